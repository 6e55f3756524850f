/*
 * Implements the basic widget: it loads itself and its children from a layout record, shows one
 * frame of a sprite sheet or a photo, and passes colour, opacity, alignment and touch settings
 * down the tree. Load reads one record and LoadChild the nested ones, with createByType choosing
 * the class; createCopyNUi and CopyUi duplicate a finished tree in the same recursive way. The
 * picture is a child sprite that the pane also retains, and frame changes go through ShowFrame.
 * Fills read from a file stay in screen coordinates until PlaceFillInNodeSpace runs on the
 * assembled tree.
 */
#include "ui/NUiPane.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "anim/NSpriteTexture.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Scissor.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "foundation/FileMem.h"
#include "ui/NUiButton.h"
#include "ui/NUiClipPane.h"
#include "ui/NUiGame.h"
#include "ui/NUiNode.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiRead.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

using uiread::Flag;
using uiread::Value;

// Children with a negative tag count as internal and are left out of the walks that use this test;
// the pane's own sprite fails the cast.
bool IsWidget(engine::Node* node) {
    return node && node->getTag() >= 0 && dynamic_cast<NUiPane*>(node);
}

}  // namespace

// The result is autoreleased: a caller that wants to keep it adds it to a parent or retains it.
NUiPane* NUiPane::createNUi() {
    auto* pane = new NUiPane();
    if (!pane->Init()) {
        delete pane;
        return nullptr;
    }
    pane->autorelease();
    return pane;
}

// An unknown type gives null, which makes LoadChild give up and createCopyNUi return null.
NUiPane* NUiPane::createByType(int type) {
    switch (type) {
        case eUI_PANE_TYPE_PANE:
            return NUiPane::createNUi();
        case eUI_PANE_TYPE_BUTTON:
            return NUiButton::createNUi();
        case eUI_PANE_TYPE_PROGRESS_BAR:
            return NUiProgressBar::createNUi();
        case eUI_PANE_TYPE_NUMBER_PANE:
            return NUiNumberPane::createNUi();
        case eUI_PANE_TYPE_TEXT:
            return NUiText::createNUi();
        case eUI_PANE_TYPE_SCROLL_VIEW:
            return NUiScrollView::createNUi();
        case eUI_PANE_TYPE_RESIZE_PANE:
            return NUiResizePane::createNUi();
        case eUI_PANE_TYPE_CLIP_PANE:
            return NUiClipPane::createNUi();
        default:
            return nullptr;
    }
}

// The copy gets the class named by the source's pane type. CopyUi passes the same offset on, so
// the tags of the whole subtree shift by one amount.
NUiPane* NUiPane::createCopyNUi(NUiPane* source, int tagOffset) {
    if (!source) return nullptr;
    NUiPane* copy = createByType(source->GetPaneType());
    if (!copy) return nullptr;
    // Tags from a file may sit near the int range's end: the sum wraps instead of overflowing.
    copy->setTag(
        static_cast<int>(static_cast<uint32_t>(source->getTag()) + static_cast<uint32_t>(tagOffset)));
    copy->CopyUi(source, tagOffset);
    return copy;
}

NUiPane::NUiPane() = default;

NUiPane::~NUiPane() {
    if (m_pPaneSprite) m_pPaneSprite->release();
}

bool NUiPane::Init() {
    if (!engine::Control::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0, 0));
    // Calls the Node version directly, past the override that realigns children. The window's size
    // is only a start value; a sheet or the size in the record replaces it.
    engine::Node::setContentSize(engine::Director::getInstance()->getWinSize());
    return true;
}

// Takes ownership only; adding the sprite to the pane or removing it is left to the caller. The
// new sprite is retained before the old one is released.
void NUiPane::setPaneSprite(engine::Sprite* sprite) {
    if (sprite == m_pPaneSprite) return;
    if (sprite) sprite->retain();
    if (m_pPaneSprite) m_pPaneSprite->release();
    m_pPaneSprite = sprite;
}

NSpriteTexture* NUiPane::GetPaneSheet() const {
    return m_pPaneSprite ? dynamic_cast<NSpriteTexture*>(m_pPaneSprite->getTexture()) : nullptr;
}

// Reads a 16-bit length and then that many bytes. The buffer is zeroed first, so a shorter name
// ends with a terminator.
bool NUiPane::ReadName(File* file, char (&name)[kUiNameBufferSize]) {
    std::memset(name, 0, sizeof(name));
    uint16_t length = Value<uint16_t>(file, 0);
    // The buffer keeps a terminator: a name of the buffer's size or longer cannot be held.
    if (length >= kUiNameBufferSize) return false;
    file->Read(name, length);
    return true;
}

// The order of the reads is the file format: each value the version contains has to be consumed,
// even if it is applied later or not at all, or the following fields shift. A false result means
// there is no file or a name does not fit its buffer.
bool NUiPane::Load(File* file, short version) {
    if (!file) return false;
    setTag(Value<int32_t>(file, getTag()));
    setVisible(Flag(file, true));
    setTouchEnabled(Flag(file, true));
    bool flip = version >= 4 ? Flag(file, false) : false;
    bool scissor = version >= 6 ? Flag(file, false) : false;
    float x = Value<float>(file, 0), y = Value<float>(file, 0);
    setPosition(x, y);
    float ax = Value<float>(file, 0), ay = Value<float>(file, 0);
    setAnchorPoint(engine::Vec2(ax, ay));
    // Up to version 6 one scale serves both axes; from 7 on there are two.
    if (version <= 6) {
        setScale(Value<float>(file, 1));
    } else {
        float sx = Value<float>(file, 1), sy = Value<float>(file, 1);
        setScaleX(sx);
        setScaleY(sy);
    }
    if (Flag(file, false)) {
        char name[kUiNameBufferSize];
        if (!ReadName(file, name)) return false;
        int16_t frame = Value<int16_t>(file, -1);
        int16_t disabled = Value<int16_t>(file, -1);
        m_nDisableIdx = disabled;
        NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(name, false);
        // The frame is checked before anything is shown: with a missing sheet or a frame outside
        // it the pane gets no sprite and keeps its size.
        if (sheet && frame >= 0 && frame < sheet->GetSpriteCount()) {
            SetSamsFile(name);
            SetSprIdx(frame);
        }
    } else {
        float w = Value<float>(file, getContentSize().width);
        float h = Value<float>(file, getContentSize().height);
        setContentSize(engine::Size(w, h));
    }
    if (Flag(file, false)) {
        engine::Rect rect;
        rect.origin.x = Value<float>(file, 0);
        rect.origin.y = Value<float>(file, 0);
        rect.size.width = Value<float>(file, 0);
        rect.size.height = Value<float>(file, 0);
        engine::Color4F color;
        color.r = Value<float>(file, 1);
        color.g = Value<float>(file, 1);
        color.b = Value<float>(file, 1);
        color.a = Value<float>(file, 1);
        // SetFill clears the on-screen flag, so the flag has to be raised after this call.
        SetFill(true, rect, color);
        // The file gives the origin on the layout's screen; it becomes the pane's own once the tree stands.
        m_bFillOnScreen = true;
    }
    if (version >= 8) {
        setRotationX(Value<float>(file, 0));
        setRotationY(Value<float>(file, 0));
    }
    if (version >= 9) {
        SetUiAlign(Value<int32_t>(file, 0));
        SetUiResize(Value<int32_t>(file, 0));
    }
    if (version >= 10) setOpacity(Value<uint8_t>(file, 255));
    // The flip is kept in the sprite, which exists only after the sheet has been read, so it is
    // applied at the end.
    setFlipX(flip);
    m_bScissor = scissor;
    return true;
}

// Reads a count and then each child with its own subtree, depth first. At depth kUiMaxDepth a
// count of 0 still passes, but one more level fails. After a failure the children added so far
// stay in the tree.
bool NUiPane::LoadChild(File* file, short version, int depth) {
    if (!file) return false;
    uint16_t count = Value<uint16_t>(file, 0);
    if (count > 0 && depth + 1 > kUiMaxDepth) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        if (file->Read(&type, 1) != 1) return true;  // the file ends: the tree ends here
        // Records carry no length: after a type without a class nothing that follows can be trusted.
        NUiPane* child = createByType(type);
        if (!child) return false;
        if (!child->Load(file, version)) return false;
        // Added before its own children are read, so the child already has its parent while its
        // subtree is built.
        addChild(child);
        if (!child->LoadChild(file, version, depth + 1)) return false;
    }
    return true;
}

void NUiPane::setFlipX(bool flip) {
    if (m_pPaneSprite) m_pPaneSprite->setFlipX(flip);
}

// Without a sprite there is nowhere to keep a flip, so the answer is false.
bool NUiPane::getFlipX() const {
    return m_pPaneSprite && m_pPaneSprite->isFlipX();
}

bool NUiPane::IsTouchInPane(engine::Touch* touch) const {
    return isTouchInside(touch);
}

// Keeps the parts of a list that are scrolled out of view from taking touches. A pane outside a
// scroll view passes, as does a null touch.
bool NUiPane::IsTouchInScrollView(engine::Touch* touch) const {
    NUiPane* scroll = GetIsScrollViewParne();
    if (!scroll || !touch) return true;
    engine::Node* up = scroll->getParent();
    // boundingBox is in the space of the scroll view's parent, so the touch is brought there
    // first.
    engine::Vec2 p = up ? up->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return scroll->boundingBox().containsPoint(p);
}

// With m_bEatTouch set the touch is claimed before position, visibility or the enabled state are
// looked at.
bool NUiPane::TouchBegan(engine::Touch* touch) {
    if (m_bEatTouch) return true;
    return IsTouchInPane(touch) && isEnabled() && isVisible() && isAllParentsVisible() &&
           IsTouchInScrollView(touch);
}

// Claims at most one touch and takes it out of the set, so whoever gets the set next does not see
// it. The loop runs over a copy because the set changes, and the reference keeps the pane alive
// through the call.
void NUiPane::touchesBegan(engine::TouchSet& touches) {
    engine::RefPtr<NUiPane> keep(this);
    std::vector<engine::Touch*> list(touches.begin(), touches.end());
    for (engine::Touch* touch : list) {
        if (TouchBegan(touch)) {
            touches.removeObject(touch);
            return;
        }
    }
}

// Copies of the set: a handler called on the way may change it or release this pane.
void NUiPane::touchesMoved(engine::TouchSet& touches) {
    engine::RefPtr<NUiPane> keep(this);
    std::vector<engine::Touch*> list(touches.begin(), touches.end());
    for (engine::Touch* touch : list) TouchMoved(touch);
}

void NUiPane::touchesEnded(engine::TouchSet& touches) {
    engine::RefPtr<NUiPane> keep(this);
    std::vector<engine::Touch*> list(touches.begin(), touches.end());
    for (engine::Touch* touch : list) TouchEnded(touch);
}

void NUiPane::touchesCancelled(engine::TouchSet& touches) {
    engine::RefPtr<NUiPane> keep(this);
    std::vector<engine::Touch*> list(touches.begin(), touches.end());
    for (engine::Touch* touch : list) TouchCancelled(touch);
}

// An index outside the sheet gives the sprite an empty rectangle, so it shows nothing. The false
// result tells the caller not to take over that zero size.
bool NUiPane::ShowFrame(engine::Sprite* sprite, NSpriteTexture* sheet, int index, bool force) {
    if (!sprite || !sheet) return false;
    bool valid = index >= 0 && index < sheet->GetSpriteCount();
    engine::Rect rect = valid ? sheet->GetSpriteRect(index) : engine::Rect();
    sprite->setTextureRect(rect, false, rect.size, force);
    return valid;
}

// Gives the sprite the pane's present colour and opacity, which a newly made sprite does not have
// yet.
void NUiPane::ApplySpriteTint() {
    if (!m_pPaneSprite) return;
    m_pPaneSprite->setColor(getColor());
    m_pPaneSprite->setOpacity(getOpacity());
}

// Returns 1 when the sheet is shown, also if it was there already, and 0 on failure. An empty name
// or a missing sheet fails before the current sprite is touched.
int NUiPane::SetSamsFile(const char* name) {
    if (!name || !*name) return 0;
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(name, false);
    if (!sheet) return 0;
    if (m_pPaneSprite && m_pPaneSprite->getTexture() == sheet) return 1;
    if (m_pPaneSprite) {
        // The pane's own reference keeps the sprite alive while it leaves the tree; setPaneSprite
        // then lets go of it.
        m_pPaneSprite->removeFromParent();
        setPaneSprite(nullptr);
    }
    engine::Sprite* sprite = sheet->CreateFrameSprite(0);
    if (!sprite) return 0;
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    setPaneSprite(sprite);
    addChild(sprite);
    // An index set before the sheet is honoured now. If it lies outside this sheet frame 0 is
    // shown, while m_nSprIdx keeps its value.
    int frame = m_nSprIdx >= 0 && m_nSprIdx < sheet->GetSpriteCount() ? m_nSprIdx : 0;
    ShowFrame(sprite, sheet, frame, true);
    setContentSize(sprite->getContentSize());
    ApplySpriteTint();
    return 1;
}

// Without a sprite the index is only remembered for SetSamsFile. An index outside the sheet blanks
// the picture but leaves the pane's size as it was.
void NUiPane::SetSprIdx(int index) {
    if (index == m_nSprIdx) return;
    m_nSprIdx = static_cast<int16_t>(index);
    if (!m_pPaneSprite) return;
    if (ShowFrame(m_pPaneSprite, GetPaneSheet(), index, false))
        setContentSize(m_pPaneSprite->getContentSize());
    ApplySpriteTint();
}

// The frame is stored in any case and drawn at once only if the pane is disabled now; otherwise
// setEnabled shows it later.
void NUiPane::SetDisableIdx(int index) {
    m_nDisableIdx = static_cast<int16_t>(index);
    if (isEnabled() || !m_pPaneSprite) return;
    NSpriteTexture* sheet = GetPaneSheet();
    if (sheet && index >= 0 && index < sheet->GetSpriteCount()) {
        ShowFrame(m_pPaneSprite, sheet, index, false);
        setContentSize(m_pPaneSprite->getContentSize());
    }
}

void NUiPane::setEnabled(bool enabled) {
    if (enabled != isEnabled() && m_pPaneSprite) {
        NSpriteTexture* sheet = GetPaneSheet();
        // With no usable frame for the new state, such as a disabled index of -1, the picture
        // stays as it is.
        int index = enabled ? m_nSprIdx : m_nDisableIdx;
        if (sheet && index >= 0 && index < sheet->GetSpriteCount()) {
            ShowFrame(m_pPaneSprite, sheet, index, false);
            setContentSize(m_pPaneSprite->getContentSize());
        }
    }
    // Comes last because the test above compares with the state before the change.
    engine::Control::setEnabled(enabled);
}

// The colour replaces that of the child widgets all the way down; it is not blended with theirs.
void NUiPane::setColor(const engine::Color3B& color) {
    engine::Control::setColor(color);
    if (m_pPaneSprite) m_pPaneSprite->setColor(getColor());
    for (engine::Node* child : std::vector<engine::Node*>(getChildren()))
        if (IsWidget(child)) static_cast<NUiPane*>(child)->setColor(getColor());
}

void NUiPane::setOpacity(uint8_t opacity) {
    engine::Control::setOpacity(opacity);
    if (m_pPaneSprite) m_pPaneSprite->setOpacity(getOpacity());
    for (engine::Node* child : std::vector<engine::Node*>(getChildren()))
        if (IsWidget(child)) static_cast<NUiPane*>(child)->setOpacity(getOpacity());
}

// Darkens for a press and undoes it with rate 0: at 0.5 a channel of 200 becomes 100, and 0 brings
// back the saved 200. A non-zero call saves the current colour as its base, so go back to 0 before
// using another rate.
void NUiPane::SetHighlightedColorRate(float rate) {
    if (rate != 0) m_SavedColor = getColor();
    auto channel = [rate](uint8_t c) { return static_cast<uint8_t>(c - c * rate); };
    engine::Color3B c(channel(m_SavedColor.r), channel(m_SavedColor.g), channel(m_SavedColor.b));
    // The base version is called because NUiPane::setColor would paint the children in this
    // colour; here each child darkens its own.
    engine::Control::setColor(c);
    if (m_pPaneSprite) m_pPaneSprite->setColor(c);
    for (engine::Node* child : std::vector<engine::Node*>(getChildren()))
        if (IsWidget(child)) static_cast<NUiPane*>(child)->SetHighlightedColorRate(rate);
}

// Aligned children are placed by the parent's size, so a change of size has to move them.
void NUiPane::setContentSize(const engine::Size& size) {
    engine::Control::setContentSize(size);
    for (engine::Node* child : std::vector<engine::Node*>(getChildren()))
        if (auto* pane = dynamic_cast<NUiPane*>(child)) pane->UpdateAlign();
}

void NUiPane::SetUiAlign(int code) {
    bool changed = code != m_nAlign;
    m_nAlign = code;
    // While a record loads the pane has no parent yet, so the code is only stored; a later
    // UpdateAlign on the pane or one above it applies it.
    if (changed && getParent()) UpdateAlign();
}

// Placed in the parent's own space, so that a parent away from the origin keeps its children on itself.
void NUiPane::UpdateAlign() {
    engine::Node* parent = getParent();
    if (parent && m_nAlign >= 1 && m_nAlign <= 9) {
        const engine::Size& p = parent->getContentSize();
        engine::Rect box = boundingBox();
        float w = box.size.width, h = box.size.height;
        // Codes 1 to 9 run row by row from the top left. Code 6 gives column 2 and row 1, the
        // middle of the right edge: a 100 x 40 box in a 600 x 960 parent gets left 500 and bottom
        // 460.
        int column = (m_nAlign - 1) % 3, row = (m_nAlign - 1) / 3;
        float left = column == 0 ? 0 : column == 1 ? p.width / 2 - w / 2 : p.width - w;
        float bottom = row == 0 ? p.height - h : row == 1 ? p.height / 2 - h / 2 : 0;
        const engine::Vec2& a = getAnchorPoint();
        // A position refers to the anchor point, so its share of the box is added: with a centred
        // anchor the example ends at 550, 480.
        setPosition(left + w * a.x, bottom + h * a.y);
    }
    for (engine::Node* child : std::vector<engine::Node*>(getChildren()))
        if (auto* pane = dynamic_cast<NUiPane*>(child)) pane->UpdateAlign();
}

// Reaches the child widgets at any depth, but not those below a child with a negative tag.
void NUiPane::SetEatTouch(bool on) {
    m_bEatTouch = on;
    for (engine::Node* child : getChildren())
        if (IsWidget(child)) static_cast<NUiPane*>(child)->SetEatTouch(on);
}

void NUiPane::SetResetTouch() {
    if (isTouchEnabled()) {
        // The switch drops what the widget tracked; the new registration brings it to the front.
        setTouchEnabled(false);
        setTouchEnabled(true);
        if (isRunning()) registerWithTouchDispatcher();
    }
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        // Of the children with negative tags only nested NUiGame layers are reset.
        if (child->getTag() < 0) {
            if (auto* layer = dynamic_cast<NUiGame*>(child)) layer->SetResetTouch();
        } else if (auto* pane = dynamic_cast<NUiPane*>(child)) {
            pane->SetResetTouch();
        }
    }
}

// Takes the rectangle in the pane's own space and so drops any pending conversion from the screen.
void NUiPane::SetFill(bool on, const engine::Rect& rect, const engine::Color4F& color) {
    m_bFill = on;
    m_FillRect = rect;
    m_FillColor = color;
    m_bFillOnScreen = false;
}

// Needs the pane in its final place, since the conversion goes through the parents. The flag makes
// a second call harmless to the origin; the size is not converted.
void NUiPane::PlaceFillInNodeSpace() {
    if (m_bFillOnScreen) {
        m_FillRect.origin = convertToNodeSpace(m_FillRect.origin);
        m_bFillOnScreen = false;
    }
    for (engine::Node* child : getChildren())
        if (auto* pane = dynamic_cast<NUiPane*>(child)) pane->PlaceFillInNodeSpace();
}

// The pane's rectangle in world space, with the scales of all ancestors multiplied in. It is
// upright: rotation does not change its shape.
engine::Rect NUiPane::GetViewRect() const {
    engine::Vec2 origin = convertToWorldSpace(engine::Vec2());
    float sx = 1, sy = 1;
    for (const engine::Node* n = this; n; n = n->getParent()) {
        sx *= n->getScaleX();
        sy *= n->getScaleY();
    }
    const engine::Size& size = getContentSize();
    // A mirrored pane extends to the left of its origin: at x 300, 100 wide and with scale -1, the
    // rectangle starts at 200 and is 100 wide.
    if (sx < 0) {
        origin.x += sx * size.width;
        sx = -sx;
    }
    if (sy < 0) {
        origin.y += sy * size.height;
        sy = -sy;
    }
    return engine::Rect(origin.x, origin.y, size.width * sx, size.height * sy);
}

// Finds the nearest scroll view above the pane; the search begins at the parent, so a scroll view
// does not find itself.
NUiPane* NUiPane::GetIsScrollViewParne() const {
    for (engine::Node* n = getParent(); n; n = n->getParent())
        if (auto* pane = dynamic_cast<NUiPane*>(n); pane && pane->GetPaneType() == eUI_PANE_TYPE_SCROLL_VIEW)
            return pane;
    return nullptr;
}

NUiPane* NUiPane::GetIsButtonParent() const {
    for (engine::Node* n = getParent(); n; n = n->getParent())
        if (auto* pane = dynamic_cast<NUiPane*>(n); pane && pane->GetPaneType() == eUI_PANE_TYPE_BUTTON)
            return pane;
    return nullptr;
}

// Finds the ancestor directly below the topmost pane. With root, A, B and this pane nested in that
// order the result is A; directly under root it is root, and without a pane as parent it is null.
NUiPane* NUiPane::GetTooltipParentUi() const {
    NUiPane* last = nullptr;
    for (engine::Node* n = getParent(); n; n = n->getParent()) {
        auto* pane = dynamic_cast<NUiPane*>(n);
        if (!pane) break;
        last = pane;
        engine::Node* up = pane->getParent();
        if (dynamic_cast<NUiPane*>(up) && !dynamic_cast<NUiPane*>(up->getParent())) return pane;
    }
    return last;
}

void NUiPane::LoadPhotoAsync(const std::string& path) {
    // The callback holds this reference, so the pane outlives a load that ends after its screen
    // has closed.
    engine::RefPtr<NUiPane> self(this);
    engine::TextureCache::getInstance().addImageAsync(path, [self](engine::Texture2D* texture) {
        if (texture) self->OnPhotoLoadEnd(texture);
    });
}

// Replaces the picture and leaves the pane's size alone, unlike SetSamsFile, which takes the size
// of the frame.
void NUiPane::OnPhotoLoadEnd(engine::Texture2D* texture) {
    if (!texture) return;
    if (m_pPaneSprite && m_pPaneSprite->getTexture() == texture) return;
    if (m_pPaneSprite) {
        m_pPaneSprite->removeFromParent();
        setPaneSprite(nullptr);
    }
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    if (!sprite) return;
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size& t = sprite->getContentSize();
    const engine::Size& s = getContentSize();
    // Stretches each axis separately: a 200 x 100 photo in a 50 x 50 pane gets the scales 0.25 and
    // 0.5.
    if (t.width > 0 && t.height > 0) sprite->setScale(s.width / t.width, s.height / t.height);
    setPaneSprite(sprite);
    addChild(sprite);
}

int NUiPane::CopyUi(NUiPane* source, int tagOffset) {
    if (!source) return 0;
    setPosition(source->getPosition());
    setScaleX(source->getScaleX());
    setScaleY(source->getScaleY());
    setVisible(source->isVisible());
    setTouchEnabled(source->isTouchEnabled());
    setAnchorPoint(source->getAnchorPoint());
    SetDisableIdx(source->GetDisableIdx());
    SetFill(source->m_bFill, source->m_FillRect, source->m_FillColor);
    // Follows SetFill, which clears the flag. A source whose fill still waits for conversion
    // passes that state on.
    m_bFillOnScreen = source->m_bFillOnScreen;
    NSpriteTexture* sheet = source->GetPaneSheet();
    // Only a sheet with a path can be loaded again by name; a plain pane or one with a photo hands
    // over its size alone.
    if (sheet && sheet->GetSheetPath()[0]) {
        SetSamsFile(sheet->GetSheetPath());
        SetSprIdx(source->GetSprIdx());
    } else {
        setContentSize(source->getContentSize());
    }
    // Needs the sprite that SetSamsFile has just made.
    setFlipX(source->getFlipX());
    m_bScissor = source->m_bScissor;
    // Other classes copy their children in their own CopyUi, as NUiNumberPane does; doing it here
    // as well would double them.
    if (m_nType == eUI_PANE_TYPE_PANE) CopyUiChild(source, tagOffset);
    return 1;
}

// Internal nodes are skipped, since CopyUi rebuilds the sprite itself. A child is added once its
// own subtree is complete.
void NUiPane::CopyUiChild(NUiPane* source, int tagOffset) {
    if (!source) return;
    for (engine::Node* child : std::vector<engine::Node*>(source->getChildren())) {
        if (!IsWidget(child)) continue;
        if (NUiPane* copy = createCopyNUi(static_cast<NUiPane*>(child), tagOffset)) addChild(copy);
    }
}

void NUiPane::draw() {
    if (!m_bFill) return;
    // Drawn in the pane's own space, so the fill moves, scales and is copied with its pane.
    const engine::Rect r = NUiNode::SpreadIntoBands(this, m_FillRect);
    const engine::Vec2 origin = r.origin;
    const engine::Size size = r.size;
    engine::Color4F c = m_FillColor;
    // The fill fades with the pane: an alpha of 0.8 at a displayed opacity of 51 is drawn with
    // 0.16.
    c.a *= getDisplayedOpacity() / 255.0f;
    engine::fillRect(origin, origin + engine::Vec2(size.width, size.height), c);
}

void NUiPane::visit() {
    if (!isVisible()) return;
    if (!m_bScissor) {
        engine::Control::visit();
        return;
    }
    // Inside an enclosing clip only the overlap is drawn; nothing when the two do not meet.
    if (engine::Scissor::push(GetViewRect())) engine::Control::visit();
    // Runs even when push returned false, so that each push has its pop.
    engine::Scissor::pop();
}

/*
 * Turns touches into control events and keeps the pressed look in step with them. TouchBegan calls
 * Press, which records the finger and highlights the button; the highlight starts the long-press
 * timer, and moving away, release, cancel or the long press itself can end the press. The pane
 * sprite, label and add-on share one batch node and one sheet, so SetSamsFile discards all three
 * when the sheet changes. Handlers may release the button, so the touch methods hold a reference
 * to it while they send events.
 */
#include "ui/NUiButton.h"

#include <vector>

#include "anim/NSpriteTexture.h"
#include "battle/NStage.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Touch.h"
#include "ui/NUiRead.h"

namespace {

const char* const kLongPressKey = "NUiButton.longPress";

// Detaches before releasing: the button's own reference keeps the sprite alive through
// removeFromParent. The pointer is nulled so that the destructor does not release it a second
// time.
void Drop(engine::Sprite*& sprite) {
    if (!sprite) return;
    sprite->removeFromParent();
    sprite->release();
    sprite = nullptr;
}

}  // namespace

NUiButton* NUiButton::createNUi() {
    auto* button = new NUiButton();
    if (!button->Init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

NUiButton::NUiButton() {
    m_nType = eUI_PANE_TYPE_BUTTON;
}

NUiButton::~NUiButton() {
    if (m_pLabelSprite) m_pLabelSprite->release();
    if (m_pAddSprite) m_pAddSprite->release();
}

bool NUiButton::Init() {
    if (!NUiPane::Init()) return false;
    setTouchEnabled(true);
    return true;
}

// Swaps the held reference only. Putting the sprite into the batch, or taking the old one out, is
// left to the caller.
void NUiButton::setLabelSprite(engine::Sprite* sprite) {
    if (sprite == m_pLabelSprite) return;
    if (sprite) sprite->retain();
    if (m_pLabelSprite) m_pLabelSprite->release();
    m_pLabelSprite = sprite;
}

void NUiButton::setAddSprite(engine::Sprite* sprite) {
    if (sprite == m_pAddSprite) return;
    if (sprite) sprite->retain();
    if (m_pAddSprite) m_pAddSprite->release();
    m_pAddSprite = sprite;
}

bool NUiButton::Load(File* file, short version) {
    if (!NUiPane::Load(file, version)) return false;
    // The index is stored even while the button has no sheet; SetSamsFile then builds the label
    // from it.
    SetLabelIdx(uiread::Value<int32_t>(file, -1));
    int32_t add = uiread::Value<int32_t>(file, -1);
    // The position is in the data only for an index above 0. Reading it in the other case would
    // shift everything that follows.
    if (add > 0) {
        float x = uiread::Value<float>(file, 0), y = uiread::Value<float>(file, 0);
        SetAddFrontImgIdx(add, engine::Vec2(x, y));
    }
    return true;
}

int NUiButton::CopyUi(NUiPane* source, int tagOffset) {
    if (!NUiPane::CopyUi(source, tagOffset)) return 0;
    if (auto* button = dynamic_cast<NUiButton*>(source)) {
        SetAddFrontImgIdx(button->m_nAddIdx, button->GetAddImgPos());
        SetLabelIdx(button->m_nLabelIdx);
        m_SoundType = button->m_SoundType;
    }
    CopyUiChild(source, tagOffset);
    return 1;
}

// An existing batch is returned as it is, even when it draws another sheet; SetSamsFile switches
// its texture in that case.
engine::SpriteBatchNode* NUiButton::GetOrMakeBatch(NSpriteTexture* sheet) {
    if (auto* batch = dynamic_cast<engine::SpriteBatchNode*>(getChildByTag(kUiBatchTag))) return batch;
    if (!sheet) return nullptr;
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(sheet, 29);
    if (batch) addChild(batch, 0, kUiBatchTag);
    return batch;
}

int NUiButton::SetSamsFile(const char* name) {
    if (!name || !*name) return 0;
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(name, false);
    if (!sheet) return 0;
    if (m_pPaneSprite && m_pPaneSprite->getTexture() == sheet) return 1;
    if (m_pPaneSprite) {
        m_pPaneSprite->removeFromParent();
        setPaneSprite(nullptr);
    }
    Drop(m_pLabelSprite);
    Drop(m_pAddSprite);
    // The add-on is not rebuilt for the new sheet. With the index reset, a later SetAddFrontImgIdx
    // with the same number creates the image instead of only moving it.
    m_nAddIdx = -1;
    engine::SpriteBatchNode* batch = GetOrMakeBatch(sheet);
    if (!batch) return 0;
    // Sprites in a batch must use the batch's texture, so the old children go before the switch.
    if (batch->getTexture() != sheet) {
        batch->removeAllChildren();
        batch->setTexture(sheet);
    }
    engine::Sprite* sprite = sheet->CreateFrameSprite(0);
    if (!sprite) return 0;
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    setPaneSprite(sprite);
    batch->addChild(sprite);
    // A frame number outside the sheet falls back to 0: with 4 frames, 3 stays 3 and 4 becomes 0.
    int frame = m_nSprIdx >= 0 && m_nSprIdx < sheet->GetSpriteCount() ? m_nSprIdx : 0;
    ShowFrame(sprite, sheet, frame, true);
    setContentSize(sprite->getContentSize());
    ApplySpriteTint();
    // The label follows the new sheet.
    int label = m_nLabelIdx;
    // SetLabelIdx returns early on an unchanged index, so the index is cleared first to force a
    // new label sprite.
    m_nLabelIdx = -1;
    if (label >= 0) SetLabelIdx(label);
    return 1;
}

void NUiButton::SetLabelIdx(int index) {
    if (index == m_nLabelIdx) return;
    m_nLabelIdx = index;
    NSpriteTexture* sheet = GetPaneSheet();
    if (!sheet) return;
    engine::SpriteBatchNode* batch = GetOrMakeBatch(sheet);
    if (!batch) return;
    if (m_pLabelSprite && m_pLabelSprite->getTexture() != m_pPaneSprite->getTexture()) Drop(m_pLabelSprite);
    if (m_pLabelSprite) {
        ShowFrame(m_pLabelSprite, sheet, index, false);
    } else if (index >= 0 && index < sheet->GetSpriteCount()) {
        engine::Sprite* label = sheet->CreateFrameSprite(index);
        if (!label) return;
        label->setAnchorPoint(engine::Vec2(0, 0));
        setLabelSprite(label);
        batch->addChild(label);
    }
    if (!m_pLabelSprite) return;
    // The label is anchored at its lower left corner, so it is centred by hand: a pane at x 0 with
    // width 100 and a label of width 40 give 0 + 50 - 20 = 30.
    engine::Rect pane = m_pPaneSprite->boundingBox(), box = m_pLabelSprite->boundingBox();
    m_pLabelSprite->setPosition(pane.origin.x + pane.size.width / 2 - box.size.width / 2,
                                pane.origin.y + pane.size.height / 2 - box.size.height / 2);
    TintImages();
}

int NUiButton::SetAddFrontImgIdx(int index, const engine::Vec2& position) {
    // The same index only moves the image. The 0 returned here means that no new image was made.
    if (index == m_nAddIdx) {
        m_AddPos = position;
        if (m_pAddSprite) m_pAddSprite->setPosition(position);
        return 0;
    }
    m_nAddIdx = index;
    m_AddPos = position;
    Drop(m_pAddSprite);
    // Looks for the batch but does not make one. Without it the index and position stay stored and
    // no image is shown.
    auto* batch = dynamic_cast<engine::SpriteBatchNode*>(getChildByTag(kUiBatchTag));
    auto* sheet = batch ? dynamic_cast<NSpriteTexture*>(batch->getTexture()) : nullptr;
    engine::Sprite* add = sheet ? sheet->CreateFrameSprite(index) : nullptr;
    if (!add) return 0;
    add->setAnchorPoint(engine::Vec2(0, 0));
    add->setPosition(position);
    setAddSprite(add);
    batch->addChild(add, kAddSpriteZ);
    TintImages();
    return 1;
}

engine::Vec2 NUiButton::GetAddImgPos() const {
    return m_pAddSprite ? m_pAddSprite->getPosition() : engine::Vec2();
}

// Runs after a change of colour, opacity or highlight rate and after a label or add-on is made, so
// that both match the button.
void NUiButton::TintImages() {
    for (engine::Sprite* s : {m_pLabelSprite, m_pAddSprite}) {
        if (!s) continue;
        s->setColor(getColor());
        s->setOpacity(getOpacity());
    }
}

void NUiButton::setColor(const engine::Color3B& color) {
    NUiPane::setColor(color);
    TintImages();
}

void NUiButton::setOpacity(uint8_t opacity) {
    NUiPane::setOpacity(opacity);
    TintImages();
}

void NUiButton::SetHighlightedColorRate(float rate) {
    NUiPane::SetHighlightedColorRate(rate);
    TintImages();
}

void NUiButton::setHighlighted(bool on) {
    // A repeated call stops here; going on would schedule the long press again.
    if (on == isHighlighted()) return;
    bool longPress = hasHandlerForEvent(eUI_EVENT_LONG_PRESS);
    if (longPress) {
        if (on)
            scheduleOnce([this](float dt) { OnLongPress(dt); }, kLongPressKey, kLongPressSeconds);
        else
            unschedule(kLongPressKey);
    }
    SetHighlightedColorRate(on ? kPressedColorRate : 0.0f);
    engine::Control::setHighlighted(on);
    // Ends a scaling that still runs, so a quick press and release do not work against each other.
    stopActionByTag(kPressScaleTag);
    // Taken once, at the first change, so repeated presses shrink from the same size: a rest scale
    // of 1 goes to 0.98 and back to 1. The value 0 marks it as not taken yet.
    if (m_fRestScale == 0) m_fRestScale = getScale();
    float to = on && isEnabled() ? m_fRestScale - kPressShrink : m_fRestScale;
    engine::Action* scale = engine::ScaleTo::create(0.02f, to);
    scale->setTag(kPressScaleTag);
    runAction(scale);
}

void NUiButton::PlayClickSound() {
    const char* name = m_SoundType == 0 ? "FX_Button_01" : m_SoundType == 2 ? "FX_monsterslot_01" : nullptr;
    if (name && g_pNStage) g_pNStage->PlayEffectSound(name, false);
}

void NUiButton::Press(engine::Touch* touch, unsigned event) {
    m_bPressed = true;
    m_nTouchId = touch->getId();
    setHighlighted(true);
    sendActionsForControlEvents(event);
}

void NUiButton::DropPress(bool sendExit) {
    m_bPressed = false;
    m_nTouchId = -1;
    setHighlighted(false);
    if (sendExit) sendActionsForControlEvents(eUI_EVENT_DRAG_EXIT);
}

bool NUiButton::TouchBegan(engine::Touch* touch) {
    // The touch is claimed, but there is no press and no event.
    if (m_bEatTouch) return true;
    if (!touch || !isTouchInside(touch) || !isEnabled() || !isVisible() || !isAllParentsVisible())
        return false;
    // One finger at a time: a second one is refused while the first holds the button.
    if (m_bPressed) return false;
    if (!IsTouchInScrollView(touch)) return false;
    NUiPane* scroll = GetIsScrollViewParne();
    // Inside a scroll view the button is pressed all the same, but the touch is claimed only if
    // GetIsButtonParent() holds.
    bool claim = !scroll || GetIsButtonParent();
    engine::RefPtr<NUiButton> keep(this);
    Press(touch, eUI_EVENT_TOUCH_DOWN);
    PlayClickSound();
    return claim;
}

void NUiButton::TouchMoved(engine::Touch* touch) {
    if (!touch || !isAllParentsVisible()) return;
    if (!isEnabled()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    // Only the pressing finger moves a pressed button.
    if (m_bPressed && touch->getId() != m_nTouchId) return;
    engine::RefPtr<NUiButton> keep(this);
    if (isTouchInside(touch)) {
        if (!isHighlighted()) {
            // A finger that slides in presses only a button with a DRAG_ENTER handler. On other
            // buttons a dropped press therefore does not come back when the finger returns.
            if (!m_bPressed && hasHandlerForEvent(eUI_EVENT_DRAG_ENTER)) Press(touch, eUI_EVENT_DRAG_ENTER);
            return;
        }
        sendActionsForControlEvents(eUI_EVENT_DRAG_INSIDE);
        engine::Vec2 step = touch->getLocation() - touch->getPreviousLocation();
        // A fast move counts as scrolling. The step is compared squared: (4, 4) gives 32 and drops
        // the press, (5, 2) gives 29 and keeps it. A button with a DRAG_ENTER handler is exempt.
        if (m_bPressed && GetIsScrollViewParne() && step.x * step.x + step.y * step.y > kScrollDropStep2 &&
            !hasHandlerForEvent(eUI_EVENT_DRAG_ENTER))
            DropPress(true);
        return;
    }
    if (isHighlighted()) {
        if (m_bPressed) DropPress(true);
    } else {
        sendActionsForControlEvents(eUI_EVENT_DRAG_OUTSIDE);
    }
}

void NUiButton::TouchEnded(engine::Touch* touch) {
    if (!touch) return;
    if (m_bPressed && touch->getId() != m_nTouchId) return;
    engine::RefPtr<NUiButton> keep(this);
    bool live = isEnabled() && isVisible() && isAllParentsVisible();
    if (live && m_bPressed) {
        // A release outside ends the press too: a later release inside must not count as a click.
        bool inside = isTouchInside(touch);
        // Cleared before the event goes out, so a handler already sees the button as not pressed.
        m_bPressed = false;
        m_nTouchId = -1;
        sendActionsForControlEvents(inside ? eUI_EVENT_TOUCH_UP_INSIDE : eUI_EVENT_TOUCH_UP_OUTSIDE);
    }
    // Also reached when the button was disabled or hidden during the press, which then ends
    // without an event.
    m_bPressed = false;
    m_nTouchId = -1;
    setHighlighted(false);
}

void NUiButton::TouchCancelled(engine::Touch* touch) {
    if (!touch || !m_bPressed || touch->getId() != m_nTouchId) return;
    engine::RefPtr<NUiButton> keep(this);
    m_bPressed = false;
    m_nTouchId = -1;
    setHighlighted(false);
    sendActionsForControlEvents(eUI_EVENT_TOUCH_CANCEL);
}

void NUiButton::OnLongPress(float) {
    if (!isVisible() || !isAllParentsVisible() || !m_bPressed) return;
    engine::RefPtr<NUiButton> keep(this);
    // Dropping the press means that the later release sends no click. With m_bKeepPress set, the
    // release can still send one after the long press.
    if (!m_bKeepPress) DropPress(false);
    sendActionsForControlEvents(eUI_EVENT_LONG_PRESS);
}

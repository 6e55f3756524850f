/*
 * Draws an integer as a row of digit sprites in one batch node, which hangs under the pane with a
 * reserved tag. The setters for value, alignment and prefix store their field and call
 * UpdateNumber, which splits the number into frames, reuses the sprites there are and places the
 * batch in the pane. Until SetSamsFile has supplied a sheet there is no batch and UpdateNumber
 * returns -1, but the stored fields take effect as soon as the sheet arrives.
 */
#include "ui/NUiNumberPane.h"

#include <algorithm>
#include <vector>

#include "anim/NSpriteTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "ui/NUiRead.h"

NUiNumberPane* NUiNumberPane::createNUi() {
    auto* pane = new NUiNumberPane();
    if (!pane->Init()) {
        delete pane;
        return nullptr;
    }
    pane->autorelease();
    return pane;
}

NUiNumberPane::NUiNumberPane() {
    m_nType = eUI_PANE_TYPE_NUMBER_PANE;
}

// Looked up by tag each time instead of being kept in a field; null until a sheet has been set.
engine::SpriteBatchNode* NUiNumberPane::GetBatch() const {
    return dynamic_cast<engine::SpriteBatchNode*>(getChildByTag(kUiBatchTag));
}

const char* NUiNumberPane::GetImgSamsName() const {
    engine::SpriteBatchNode* batch = GetBatch();
    auto* sheet = batch ? dynamic_cast<NSpriteTexture*>(batch->getTexture()) : nullptr;
    return sheet ? sheet->GetSheetPath() : nullptr;
}

// The reads follow the record's order, so a field that an older version lacks is skipped and not
// read. The gap is stored directly, hence the explicit UpdateNumber after it.
bool NUiNumberPane::Load(File* file, short version) {
    if (!NUiPane::Load(file, version)) return false;
    if (version >= 3) SetIsX(uiread::Flag(file, false));
    SetAlignType(uiread::Value<int32_t>(file, 0));
    if (version >= 5) {
        m_fGap = uiread::Value<float>(file, 0);
        UpdateNumber();
    }
    if (uiread::Flag(file, false)) {
        char name[kUiNameBufferSize];
        if (!ReadName(file, name)) return false;
        SetSamsFile(name);
    }
    return true;
}

// The look is copied but not the value: the copy goes on showing its own m_nNumber. Children are
// copied here because the base does that only for plain panes.
int NUiNumberPane::CopyUi(NUiPane* source, int tagOffset) {
    if (!NUiPane::CopyUi(source, tagOffset)) return 0;
    if (auto* number = dynamic_cast<NUiNumberPane*>(source)) {
        SetAlignType(number->m_nAlign);
        SetIsX(number->m_bIsX);
        if (const char* name = number->GetImgSamsName()) SetSamsFile(name);
        m_fGap = number->m_fGap;
        UpdateNumber();
    }
    CopyUiChild(source, tagOffset);
    return 1;
}

int NUiNumberPane::SetSamsFile(const char* name) {
    if (!name || !*name) return 0;
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(name, false);
    if (!sheet) return 0;
    engine::SpriteBatchNode* batch = GetBatch();
    if (!batch) {
        batch = engine::SpriteBatchNode::createWithTexture(sheet, 29);
        if (!batch) return 0;
        batch->setContentSize(getContentSize());
        addChild(batch, 0, kUiBatchTag);
        setAnchorPoint(engine::Vec2(0, 0));
    } else if (batch->getTexture() != sheet) {
        // The old sprites belong to the former texture, so they go before the batch changes sheet;
        // UpdateNumber makes new ones.
        batch->removeAllChildren();
        batch->setTexture(sheet);
    }
    UpdateNumber();
    return 1;
}

// The value starts at 0, so SetNumber(0) on a new pane returns -1; the zero itself is drawn when
// the sheet is set.
float NUiNumberPane::SetNumber(int value) {
    if (value == m_nNumber) return -1.0f;
    m_nNumber = value;
    return UpdateNumber();
}

void NUiNumberPane::SetAlignType(int align) {
    if (align == m_nAlign) return;
    m_nAlign = align;
    UpdateNumber();
}

void NUiNumberPane::SetIsX(bool on) {
    if (on == m_bIsX) return;
    m_bIsX = on;
    UpdateNumber();
}

float NUiNumberPane::UpdateNumber() {
    engine::SpriteBatchNode* batch = GetBatch();
    auto* sheet = batch ? dynamic_cast<NSpriteTexture*>(batch->getTexture()) : nullptr;
    if (!sheet) return -1.0f;

    // Least significant first; the prefix and the minus sign come after the most significant digit, so
    // that they are drawn first.
    std::vector<int> entries;
    // Wider than int, so that negating the smallest int does not overflow.
    long long v = m_nNumber;
    bool negative = v < 0;
    if (negative) v = -v;
    // The loop runs at least once, so 0 gives one digit. With the prefix on, -305 becomes 5, 0, 3,
    // 11, 10 and is drawn from the back.
    do {
        entries.push_back(static_cast<int>(v % 10));
        v /= 10;
    } while (v > 0);
    // A sheet without a minus frame cannot show a negative number: its digits alone would read as the
    // positive one, so nothing is shown.
    if (negative && sheet->GetSpriteCount() <= kMinusFrame) entries.clear();
    if (negative && !entries.empty()) entries.push_back(kMinusFrame);
    if (m_bIsX && !entries.empty()) entries.push_back(kPrefixFrame);
    // An int gives at most ten digits and two signs, so twelve entries fit well under the cap.
    if (entries.size() > static_cast<size_t>(kMaxEntries)) entries.resize(kMaxEntries);

    // Sprites are reused by position; only missing ones are made.
    while (batch->getChildrenCount() < entries.size()) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(sheet, engine::Rect());
        if (!sprite) return -1.0f;
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        batch->addChild(sprite);
    }
    std::vector<engine::Node*> sprites(batch->getChildren());
    float x = 0, width = 0, height = 0;
    // Counts down so that the last entry, the leftmost sign or digit, is placed at x 0.
    for (size_t i = entries.size(); i-- > 0;) {
        auto* sprite = dynamic_cast<engine::Sprite*>(sprites[i]);
        if (!sprite) continue;
        engine::Rect rect = sheet->GetSpriteRect(entries[i]);
        ShowFrame(sprite, sheet, entries[i], false);
        sprite->setColor(m_DigitColor);
        sprite->setOpacity(getOpacity());
        sprite->setPosition(x, 0);
        x += rect.size.width + m_fGap;
        // The gap is counted after the last digit too: three digits 20 wide with a gap of 2 make
        // 66.
        width += rect.size.width + m_fGap;
        height = std::max(height, rect.size.height);
    }
    // Surplus sprites of a longer number before go, from the end.
    while (batch->getChildrenCount() > entries.size()) batch->removeChild(batch->getChildren().back(), true);

    batch->setContentSize(engine::Size(width, height));
    const engine::Size& pane = getContentSize();
    switch (m_nAlign) {
        case eNUMBER_ALIGN_LEFT:
            batch->setAnchorPoint(engine::Vec2(0, 0.5f));
            batch->setPosition(0, pane.height / 2);
            break;
        case eNUMBER_ALIGN_CENTER:
            batch->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            batch->setPosition(pane.width / 2, pane.height / 2);
            break;
        case eNUMBER_ALIGN_RIGHT:
            batch->setAnchorPoint(engine::Vec2(1, 0.5f));
            batch->setPosition(pane.width, pane.height / 2);
            break;
        default:
            batch->setAnchorPoint(engine::Vec2(0, 0));
            batch->setPosition(0, 0);
            break;
    }
    // The left edge of the number in the parent's space, for a pane anchored at its left. A pane
    // at x 100, 200 wide, with a centred number 66 wide gives 100 + (100 - 33) = 167.
    return getPositionX() + (batch->getPositionX() - width * batch->getAnchorPoint().x) * getScaleX();
}

// The batch is no NUiPane, so the base's walk over child widgets passes it by and the digits are
// set here.
void NUiNumberPane::setOpacity(uint8_t opacity) {
    NUiPane::setOpacity(opacity);
    if (engine::SpriteBatchNode* batch = GetBatch())
        for (engine::Node* digit : batch->getChildren()) digit->setOpacity(getOpacity());
}

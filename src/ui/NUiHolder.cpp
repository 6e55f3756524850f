/*
 * Drops the widget references that the holders keep and tints the status bars. Each Clear sets the
 * retaining accessors to null; the holders' destructors call it too, so it has to work on a holder
 * that is already empty. A holder that contains others clears them along with itself. Init colours
 * whatever bars are set at that moment, so it belongs after the setters.
 */
#include "ui/NUiHolder.h"

namespace {

// Bar colours by status kind, and the colours the bonus bar blends towards.
const engine::Color3B kStatusColor[3] = {{0, 255, 0}, {255, 30, 85}, {0, 168, 255}};
const engine::Color3B kStatusAddColor[3] = {{200, 255, 200}, {255, 150, 180}, {150, 220, 255}};

// Keeps the index inside the three-entry colour tables: 2 stays 2, while 3 or -1 becomes 0 and
// takes the HP colour.
int StatusKind(int status) {
    return status >= 0 && status < 3 ? status : 0;
}

}  // namespace

void stCharGradeUi::Clear() {
    setUiPane(nullptr);
    for (auto& star : m_UiStar) star = nullptr;
}

void stCharSlotUi::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiPaneCharBg(nullptr);
    setUiPaneCharImg(nullptr);
    setUiPaneCharEdge(nullptr);
    setUiTextCharLevel(nullptr);
    setUiTextEnLevel(nullptr);
    m_GradeUi.Clear();
}

void stCharSlotWithSkillUi::Clear() {
    setUiBtn(nullptr);
    setUiPaneBg(nullptr);
    setUiPaneImg(nullptr);
    setUiPaneEdge(nullptr);
    setUiPaneType(nullptr);
    setUiPaneFriendSKill(nullptr);
    setUiTextLevel(nullptr);
    setUiTextEnLevel(nullptr);
    m_GradeUi.Clear();
}

void stCharFriendUi::Clear() {
    setUiBtn(nullptr);
    setUiPaneCharBg(nullptr);
    setUiPaneCharImg(nullptr);
    setUiPaneCharEdge(nullptr);
}

void stCharStatusUi::Clear() {
    setUiResizeStatus(nullptr);
    setUiTextStatus(nullptr);
}

void stCharStatusUi::Init(int status) {
    if (NUiResizePane* bar = getUiResizeStatus()) bar->setColor(kStatusColor[StatusKind(status)]);
}

// Empties the nested monster slot and the marks of the cell; m_nServerIdx is not touched.
void stBoxItemSlot::Clear() {
    m_CharSlotUi.Clear();
    setUiPaneNew(nullptr);
    setUiTextNew(nullptr);
    setUiPaneTeam(nullptr);
    setUiTextTeam(nullptr);
    setUiPaneEnSelect(nullptr);
    setUiPaneSellSelect(nullptr);
}

void stBoxItem::Clear() {
    for (auto& slot : m_Slot) slot.Clear();
    setUiPane(nullptr);
}

void stUiTip::Clear() {
    setUiPane(nullptr);
    setUiText(nullptr);
    setUiBg(nullptr);
}

void stUiCount::Clear() {
    setUiPane(nullptr);
    setUiTextCount(nullptr);
    setUiText(nullptr);
}

void stPartyStatusUi::Clear() {
    setUiPane(nullptr);
    setUiTextValue(nullptr);
}

void stMoveUi::Clear() {
    setUiPane(nullptr);
}

// A null pane drops the one held but leaves m_StartPos at its former value, so the position has a
// meaning only while a pane is held.
void stMoveUi::Set(NUiPane* pane) {
    setUiPane(pane);
    if (pane) m_StartPos = pane->getPosition();
}

void stUiMenu::Clear() {
    setUiText(nullptr);
    setUiResizeBg(nullptr);
}

void stUiGuilRaidItem::Clear() {
    setUiPane(nullptr);
    setUiPaneBg(nullptr);
    setUiTextTitle(nullptr);
    setUiTextTime(nullptr);
    setUiTextHp(nullptr);
    setUiPaneHpBg(nullptr);
    setUiBarHp(nullptr);
    // With the flag down, the next fill of this holder may lift its panel again; m_nRaidID keeps
    // its value.
    m_bRaised = false;
}

void stUiEventShopGoodItem::Clear() {
    setUiPaneItem(nullptr);
    setUiPaneOther(nullptr);
    setUiPaneOtherIcon(nullptr);
    setUiTextOtherCn(nullptr);
    m_CharSlotUi.Clear();
}

void stUiEventShopItem::Clear() {
    setUiPane(nullptr);
    setUiTextTitle(nullptr);
    setUiPaneBg(nullptr);
    setUiPaneItemBase(nullptr);
    setUiTextPrice(nullptr);
    setUiBtnBuy(nullptr);
    // Destroys the goods through their unique_ptr, so raw pointers to them end here.
    m_GoodItems.clear();
}

void stStatusUi::Clear() {
    setUiResizeStatus(nullptr);
    setUiResizeStatusAdd(nullptr);
    setUiTextStatus(nullptr);
    setUiTextStatusAdd(nullptr);
}

void stStatusUi::Init(int status) {
    const int k = StatusKind(status);
    if (NUiResizePane* bar = getUiResizeStatus()) bar->setColor(kStatusColor[k]);
    if (NUiResizePane* add = getUiResizeStatusAdd())
        add->SetColorAni(0.2f, kStatusColor[k], kStatusAddColor[k]);
    if (NUiText* text = getUiTextStatusAdd()) text->SetFontColorAni(0.2f, {200, 255, 200}, {43, 255, 0});
}

// Called from the destructor this resolves to this class's version; ~stStatusUi then clears its
// own four widgets again and finds them null.
void stStatusEnhanceUi::Clear() {
    stStatusUi::Clear();
    setUiResizeStatusEnadd(nullptr);
    setUiTextStatusEnadd(nullptr);
}

// The gain layer has the same yellow for HP, attack and move, so the status matters only to the
// base.
void stStatusEnhanceUi::Init(int status) {
    stStatusUi::Init(status);
    if (NUiResizePane* bar = getUiResizeStatusEnadd()) bar->SetColorAni(0.2f, {255, 255, 210}, {255, 255, 0});
    if (NUiText* text = getUiTextStatusEnadd()) text->SetFontColorAni(0.2f, {255, 255, 210}, {255, 255, 0});
}

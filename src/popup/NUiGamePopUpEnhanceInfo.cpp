/*
 * Binds the enhancement window's widgets by layout tag and plays an outcome as a level count-up.
 * CustomizeByType must have filled the holders first. SetResultMobInfo then stores the monster
 * before and after, swaps the material pane for the result pane and leaves the result animation
 * paused. PlayResult resumes that animation and starts the experience bar. From there the bar
 * drives the count: its wrap events reach OnBarWrap, which raises m_ShownLevel by one until it
 * meets the final level.
 */
#include "popup/NUiGamePopUpEnhanceInfo.h"

#include <algorithm>

#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "popup/NUiGamePopUpInfo.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiText.h"

namespace {

// Bar time for one gained level: a gain of 3 levels runs for 1.5 seconds.
constexpr float kSecondsPerLevel = 0.5f;

// Experience needed at a level, or 0 when the table has no row for it. PlayResult checks for that
// 0 before dividing.
int LevelExp(int level) {
    const TblLevel* row = g_pNTblLevel->GetRecord(level);
    return row ? int(row->nExp) : 0;
}

}  // namespace

// The base Init is given no layout name, so the name has to be set before the call.
bool NUiGamePopUpEnhanceInfo::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpEnhanceInfo::CustomizeByType() {
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    auto resize = [this](int tag) { return dynamic_cast<NUiResizePane*>(GetFindTagUi(tag)); };
    // A slot's five widgets carry consecutive tags from its button on: the base slot uses 12 to
    // 16, the first material slot 64 to 68 and the last one 84 to 88.
    auto slot = [this, text](stCharSlotUi& s, int button) {
        s.setUiBtn(dynamic_cast<NUiButton*>(GetFindTagUi(button)));
        s.setUiPaneCharBg(GetFindTagUi(button + 1));
        s.setUiPaneCharImg(GetFindTagUi(button + 2));
        s.setUiPaneCharEdge(GetFindTagUi(button + 3));
        s.setUiTextCharLevel(text(button + 4));
    };
    setUiTextCurExp(text(22));
    setUiTextNextExp(text(24));
    setUiTextGoalLevel(text(29));
    setUiBarExp(dynamic_cast<NUiProgressBar*>(GetFindTagUi(31)));
    setUiPaneAttackType(GetFindTagUi(19));
    setUiTextAttackType(text(20));
    setUiPaneFriendIcon(GetFindTagUi(25));
    slot(m_TargetSlot, 12);
    // The rows start at tags 34, 42 and 50 and use six tags each, so row 0 covers 34 to 39. The
    // titles of the rows sit one tag before them, at 33, 41 and 49 in the label table below.
    for (int k = 0; k < 3; ++k) {
        const int t = StatusRowTag(k);
        m_StatusUi[k].setUiResizeStatusAdd(resize(t));
        m_StatusUi[k].setUiResizeStatus(resize(t + 1));
        m_StatusUi[k].setUiTextStatus(text(t + 2));
        m_StatusUi[k].setUiTextStatusAdd(text(t + 3));
        m_StatusUi[k].setUiResizeStatusEnadd(resize(t + 4));
        m_StatusUi[k].setUiTextStatusEnadd(text(t + 5));
        m_StatusUi[k].Init(k);
    }
    setUiPaneSrc(GetFindTagUi(56));
    for (int j = 0; j < kSrcCount; ++j) slot(m_SrcSlot[j], SrcSlotTag(j));
    setUiTextNeedMoeny(text(61));
    setUiTextGetExp(text(63));
    setUiPaneResult(GetFindTagUi(1));
    // Hidden until SetResultMobInfo has an outcome to show.
    if (NUiPane* p = getUiPaneResult()) p->setVisible(false);
    setUipaneResultAni(GetFindTagUi(2));
    setUiTextResult(text(3));
    const std::pair<int, int> labels[] = {{18, 87}, {21, 97},  {23, 98},  {27, 99},  {33, 12}, {41, 13},
                                          {49, 14}, {58, 88},  {60, 100}, {62, 101}, {91, 102}, {94, 103},
                                          {6, 22}};
    for (auto [tag, id] : labels)
        if (NUiText* t = text(tag)) t->SetTextTable(id);
    // A null pane or one that is not a button fails the cast and is skipped, so a layout may lack
    // any of these. Slot buttons are read back from the slots, which is why the slots are filled
    // before this point.
    auto bind = [this](NUiPane* pane, unsigned event, void (NUiGamePopUpEnhanceInfo::*handler)(engine::Ref*, unsigned)) {
        if (auto* b = dynamic_cast<NUiButton*>(pane))
            b->addHandlerForControlEvents([this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
                                          event);
    };
    bind(GetFindTagUi(89), eUI_EVENT_TOUCH_UP_INSIDE, &NUiGamePopUpEnhanceInfo::OnCloseUp);
    bind(GetFindTagUi(92), eUI_EVENT_TOUCH_UP_INSIDE, &NUiGamePopUpEnhanceInfo::OnConfirmUp);
    bind(GetFindTagUi(4), eUI_EVENT_TOUCH_UP_INSIDE, &NUiGamePopUpEnhanceInfo::OnCloseUp);
    // A tap on a material slot closes the window, just as the close buttons do.
    for (auto& s : m_SrcSlot) bind(s.getUiBtn(), eUI_EVENT_TOUCH_UP_INSIDE, &NUiGamePopUpEnhanceInfo::OnCloseUp);
    bind(m_TargetSlot.getUiBtn(), eUI_EVENT_LONG_PRESS, &NUiGamePopUpEnhanceInfo::OnTargetLongPress);
    // Without this handler the bar would still run, but the level text and the experience goal
    // would stay at the old level.
    if (NUiProgressBar* bar = getUiBarExp())
        bar->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnBarWrap(s, e); },
                                        eUI_EVENT_BAR_WRAP);
}

void NUiGamePopUpEnhanceInfo::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

// Opens the card of the base whose index NUiGamePopUpEnhanceTarget::OnConfirmUp left in the lobby.
void NUiGamePopUpEnhanceInfo::OnTargetLongPress(engine::Ref*, unsigned) {
    NUiGamePopUpInfo::OpenOwned(g_pNLobby->m_EnhanceBaseIdx);
}

// Prepares the outcome without starting it. Both monsters are copied because PlayResult and the
// later bar events still need them after this call has returned.
void NUiGamePopUpEnhanceInfo::SetResultMobInfo(int kind, const stPlayerInfo& before, const stPlayerInfo& after) {
    m_Before = before;
    m_After = after;
    if (NUiPane* p = getUiPaneSrc()) p->setVisible(false);
    if (NUiPane* p = getUiPaneResult()) p->setVisible(true);
    if (NUiPane* pane = getUipaneResultAni()) {
        NKoAniAction* ani = NKoAniAction::createForUi(kResultAni, pane);
        setAniResult(ani);
        if (ani) {
            // The motion is started and paused at once, so it waits at its beginning until
            // PlayResult resumes it.
            ani->PlayMotion(kind, pane);
            ani->PauseMotion();
        }
    }
    if (NUiText* t = getUiTextResult())
        t->SetText(NFormat::Str("%s.%d", g_pNTblString->GetString(66), after.nLevel).c_str());
    // Move gains are kept in hundredths like the move text.
    const int gains[3] = {after.nHpBonus - before.nHpBonus, after.nOffenceBonus - before.nOffenceBonus,
                          int((after.fMoveBonus - before.fMoveBonus) * 1000)};
    NUiHelper::SetCharEnhanceStatus(&m_After, m_StatusUi, before.nLevel, gains);
    // The count starts from the old level, not the new one; OnBarWrap moves it on.
    m_ShownLevel = before.nLevel;
    ShowLevel(m_ShownLevel);
}

// Going from level 5 to 7 with 30 experience left over, the goals are the full amount of level 5,
// then that of level 6, then 30.
int NUiGamePopUpEnhanceInfo::NextExpGoal() const {
    return m_ShownLevel < m_After.nLevel ? LevelExp(m_ShownLevel) : m_After.nExp;
}

// Call after SetResultMobInfo, which supplies both monsters and the paused animation.
void NUiGamePopUpEnhanceInfo::PlayResult() {
    if (NKoAniAction* ani = getAniResult()) ani->ResumeMotion();
    const int gain = std::max(0, m_After.nLevel - m_Before.nLevel);
    const int need = LevelExp(m_After.nLevel);
    const float share = need > 0 ? float(m_After.nExp) / float(need) : 0.0f;
    // The target rate is the levels gained plus the filled part of the last bar. With 2 levels
    // gained and 30 of 100 experience, the bar runs to 2.3 in 1 second.
    if (NUiProgressBar* bar = getUiBarExp())
        bar->SetAutoRate(bar->GetRate(), float(gain) + share, float(gain) * kSecondsPerLevel, true);
    if (NUiText* t = getUiTextNextExp()) t->SetGoalNumber(m_Before.nExp, NextExpGoal(), 0.5f, NUiText::eTEXT_GOAL_NUMBER);
}

void NUiGamePopUpEnhanceInfo::OnBarWrap(engine::Ref*, unsigned) {
    // Keeps a surplus wrap event from pushing the shown level past the final one.
    if (m_ShownLevel >= m_After.nLevel) return;
    ++m_ShownLevel;
    // The text restarts from 0 because a new level begins with an empty bar. m_ShownLevel has to
    // be raised first, since NextExpGoal reads it.
    if (NUiText* t = getUiTextNextExp()) t->SetGoalNumber(0, NextExpGoal(), 0.5f, NUiText::eTEXT_GOAL_NUMBER);
    ShowLevel(m_ShownLevel);
}

// Shows the maximum-level text once the level reaches the species' limit, otherwise the number.
// During a count-up the text therefore changes on the step that reaches the limit. A species
// without a table row gets the number.
void NUiGamePopUpEnhanceInfo::ShowLevel(int level) {
    NUiText* t = getUiTextGoalLevel();
    if (!t) return;
    const TblChar* row = g_pNTblChar->GetRecord(m_After.nTableID);
    if (row && level >= int(row->nMaxLevel))
        t->SetTextTable(67);
    else
        t->SetText(NFormat::Str("%s.%d", g_pNTblString->GetString(66), level).c_str());
}

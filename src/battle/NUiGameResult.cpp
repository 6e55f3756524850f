/*
 * Plays the result screens of a quest, a duel, a guild raid and a guild battle, each as a numbered
 * sequence of steps. An opener shows one layout, stores or prepares its data and starts the title
 * animation, whose trigger sets the steps going. A step reveals a pane, counts a number or fills a
 * bar, and its action then calls NextStep for the following one. Each type has its own counter in
 * m_nStep, and a missing widget moves the sequence on instead of stopping it. The buttons leave a
 * return type with the lobby and send a request. Init must run before an opener, since it binds
 * the panes and records the levels from which the bars start.
 */
#include "battle/NUiGameResult.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "anim/NKoAniAction.h"
#include "battle/NStage.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpOpenCapsule.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiNode.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

namespace {

constexpr const char* kTitleAni = "ui_qb_battle_result2.nani";
constexpr const char* kGuildTitleAni = "ui_nqb_guild_arena_result1.nani";
constexpr const char* kLevelUpAni = "ui_qb_battle_result_lvup.nani";
// Seconds from the start of a count or a bar fill to the next step. CountThenNext gives the same
// value to the number it counts.
constexpr float kStepWait = 0.3f;

using NUiNode::Show;

// Gives an empty string while the string table is not there, so the callers still format their
// number.
std::string Str(int id) {
    return g_pNTblString ? g_pNTblString->GetString(id) : std::string();
}

// String 66 goes before the number. snprintf cuts the text to the buffer, so a long table string
// cannot run past it.
std::string LevelText(int level) {
    std::string head = Str(66);
    char buf[300];
    std::snprintf(buf, sizeof buf, "%s%d", head.c_str(), level);
    return buf;
}

std::string Counted(int value, int stringId) {
    std::string tail = Str(stringId);
    char buf[300];
    std::snprintf(buf, sizeof buf, "%d%s", value, tail.c_str());
    return buf;
}

// A null pane or one of another type fails the cast and is passed over, so callers hand in the
// result of a tag lookup unchecked.
void SetTextTable(NUiPane* pane, int id) {
    if (auto* t = dynamic_cast<NUiText*>(pane)) t->SetTextTable(id);
}

// The trigger number arrives as a pointer to int. Null gives 0, which matches no case of the
// capsule handler.
int Trigger(void* data) {
    return data ? *static_cast<int*>(data) : 0;
}

// The member at place i of the selected party. The callers check for null before they use it.
stPlayerInfo* PartyMember(int i) {
    return g_pNMyInfo->GetpPartyPlayerInfo(g_pNMyInfo->GetSelectPartyIdx(), i);
}

// The fill of an experience bar from `exp` at `level` by `gain`: the bar's start and end (whole passes are
// levels gained) and the levels gained. `need(L)` is the experience of level L, 0 when there is none; the
// fill stops at the level cap.
struct Fill {
    float start = 0, end = 0;
    int gained = 0;
};
// For example, level 5 with 80 of 100 gains 150, and level 6 needs 200. The total is 230, one pass
// takes 100, and 130 of 200 remain: start is 0.8, end 1.65 and gained 1. False means there is
// nothing to fill, because the level is at the cap or has no experience value, and out is then
// left as it was.
template <typename Need>
bool ComputeFill(int level, int exp, int gain, int cap, Need need, Fill& out) {
    long long n = need(level);
    if (level >= cap || n <= 0) return false;
    out.start = static_cast<float>(exp) / static_cast<float>(n);
    // The sum is made in 64 bits, as gain and exp together could overflow an int.
    long long total = static_cast<long long>(gain) + exp;
    int L = level;
    out.gained = 0;
    while (total >= n) {
        ++out.gained;
        ++L;
        long long next = need(L);
        // At the cap, or where the table ends, the rest of the gain is dropped and the bar stops
        // exactly at a full pass. With level 9, cap 10, 50 of 100 and a gain of 500, end is 1.0. n
        // keeps the last positive need, so the division below never meets a zero.
        if (L >= cap || next <= 0) {
            total = 0;
            break;
        }
        // The level just completed is paid for before n moves to the next one. The other order
        // would charge the wrong level.
        total -= n;
        n = next;
    }
    out.end = static_cast<float>(total) / static_cast<float>(n) + static_cast<float>(out.gained);
    return true;
}

// A level without a row gives 0, which ComputeFill reads as the end of the levels. Larger table
// values are held at INT_MAX, so the conversion cannot turn negative.
int PlayerNeed(int level) {
    const TblPlayerLevel* row = g_pNTblPlayerLevel ? g_pNTblPlayerLevel->GetRecord(level) : nullptr;
    if (!row) return 0;
    uint32_t exp = row->nExp;  // a packed field: copied before std::min takes it by reference
    return static_cast<int>(std::min<uint32_t>(exp, INT_MAX));
}

// The same contract as PlayerNeed, from the monster table. It depends on the level alone; a
// monster's own top level reaches ComputeFill as the cap.
int MonsterNeed(int level) {
    const TblLevel* row = g_pNTblLevel ? g_pNTblLevel->GetRecord(level) : nullptr;
    if (!row) return 0;
    uint32_t exp = row->nExp;  // a packed field: copied before std::min takes it by reference
    return static_cast<int>(std::min<uint32_t>(exp, INT_MAX));
}

}  // namespace

// The widgets of a slot have consecutive tags from base: the pane itself, its button at +1, and so
// on to the stars from +8. With base 16 the button is 17 and the first star 24. A root limits the
// search to one pane, as the copied capsule rows need; without it the whole screen is searched.
void NUiGameResult::BindSlot(stCharSlotUi& slot, const NUiGame* screen, NUiPane* root, int base) {
    auto find = [&](int tag) -> NUiPane* {
        return root ? NUiGame::GetFindTagUi(root, tag) : screen->GetFindTagUi(tag);
    };
    slot.setUiPane(find(base));
    slot.setUiBtn(dynamic_cast<NUiButton*>(find(base + 1)));
    slot.setUiPaneCharBg(find(base + 2));
    slot.setUiPaneCharImg(find(base + 3));
    slot.setUiPaneCharEdge(find(base + 4));
    slot.setUiTextCharLevel(dynamic_cast<NUiText*>(find(base + 5)));
    slot.setUiTextEnLevel(dynamic_cast<NUiText*>(find(base + 6)));
    slot.m_GradeUi.setUiPane(find(base + 7));
    for (int i = 0; i < stCharGradeUi::kStarCount; ++i) slot.m_GradeUi.m_UiStar[i] = find(base + 8 + i);
}

void NUiGameResult::FillSlot(const stPlayerInfo* monster, stCharSlotUi& slot) {
    if (!monster) return;
    // SetBoxSlot takes a pointer it could write through, so it gets a copy and the model's monster
    // stays as it is.
    stPlayerInfo shown = *monster;
    NUiHelper::SetBoxSlot(&shown, &slot, false);
}

NUiGameResult* NUiGameResult::create() {
    return new NUiGameResult();  // NUiGame puts itself into the pool
}

NUiGameResult::~NUiGameResult() {
    // The animations may outlive the screen for a moment in the action manager: their callbacks go first.
    for (NKoAniAction* a : {getAniQuestTitle(), getAniBattle(), getAniRaid(), getAniGuildPvP()})
        if (a) a->AddCallbackTrigger(nullptr, nullptr);
    for (auto& b : m_Balls)
        if (NKoAniAction* a = b->getAniCapsule()) {
            // Both callbacks were set by UpdateQuestInfo with this screen as their target, so both
            // are taken off before the rows are released.
            a->AddCallbackTrigger(nullptr, nullptr);
            a->AddCallbackAniEnd(nullptr, nullptr);
        }
    for (auto& row : m_PartyRows) row.Clear();
    for (auto& i : m_Items) i->Clear();
    for (auto& b : m_Balls) b->Clear();
    m_Items.clear();
    m_Balls.clear();
}

void NUiGameResult::BindButton(int tag, void (NUiGameResult::*handler)(engine::Ref*, unsigned),
                               int captionTag, int stringId) {
    if (auto* b = dynamic_cast<NUiButton*>(GetFindTagUi(tag))) {
        // The old registration goes first. UpdateRaidInfo binds the same buttons at each opening,
        // and a second registration could run the handler twice for one touch.
        b->removeTargetWithActionForControlEvents(this, nullptr, eUI_EVENT_TOUCH_UP_INSIDE);
        b->addTargetWithActionForControlEvents(this, static_cast<engine::SEL_ControlHandler>(handler),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    }
    SetTextTable(GetFindTagUi(captionTag), stringId);
}

bool NUiGameResult::Init() {
    if (!NUiGame::Init() || !Load(kLayout)) return false;
    // Panes fetched with hide set wait for a step or an opener to show them. The layouts are
    // fetched without it, because ShowOnly decides which one is visible.
    auto pane = [this](int tag, bool hide) {
        NUiPane* p = GetFindTagUi(tag);
        if (hide) Show(p, false);
        return p;
    };
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    // Prepares a title and holds it paused until StartTitle resumes it. Null stands for a title
    // without pane or animation, and StartTitle then goes on without waiting.
    auto title = [this](NUiPane* p, const char* file, int motion, SEL_KoCallFunc cb) -> NKoAniAction* {
        NKoAniAction* a = p ? NKoAniAction::createForUi(file, p) : nullptr;
        if (!a) return nullptr;
        a->PlayMotion(motion, p);
        a->PauseMotion();
        a->AddCallbackTrigger(this, cb);
        return a;
    };

    // The quest layout.
    setUiPaneQuestLayout(pane(1, false));
    Show(getUiPaneQuestLayout(), true);
    setUiPaneQuestBtns(pane(96, true));
    setUiPaneQuestAni(pane(2, false));
    setAniQuestTitle(
        title(getUiPaneQuestAni(), kTitleAni, 0, kocallfunc_selector(NUiGameResult::OnQuestTitleAniEvent)));
    setUiPaneQuestMoney(pane(4, true));
    setUiPaneQuestExp(pane(7, true));
    setUiTextQuestMoney(text(6));
    setUiTextQuestLevel(text(12));
    setUiBarQuestExp(dynamic_cast<NUiProgressBar*>(GetFindTagUi(9)));
    if (NUiProgressBar* bar = getUiBarQuestExp()) {
        // The bar raises this event when a fill passes its end, once for a level gained.
        // OnBarExpMax uses it to raise the level text in time with the bar.
        bar->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameResult::OnBarExpMax),
                                                 eUI_EVENT_BAR_WRAP);
        bar->setUiPaneEdge(GetFindTagUi(10));
        bar->setUiTextRate(text(13));
    }
    setUiPaneQuestLevelUpAni(pane(14, false));
    if (NUiPane* p = getUiPaneQuestLevelUpAni()) {
        setAniQuestLevelUp(NKoAniAction::createForUi(kLevelUpAni, p));
        if (getAniQuestLevelUp()) getAniQuestLevelUp()->PauseMotion();
    }
    setUiTextStageName(text(3));
    Show(getUiTextStageName(), false);
    // The name is built only when the stage has a table row and the layout has the text. Stage 3,
    // round 5 gives "3-5" followed by the name.
    if (const TblStage* row = g_pNStage->GetCurStageTable(); row && getUiTextStageName()) {
        char buf[300];
        std::snprintf(buf, sizeof buf, "%d-%d %s", row->nStage, row->nRound, row->szName.c_str());
        getUiTextStageName()->SetText(buf);
    }
    setUiPaneQuestParty(pane(15, true));
    setUiPaneItem(pane(70, true));
    SetTextTable(GetFindTagUi(72), 138);
    setUiPaneBall(pane(77, true));
    SetTextTable(GetFindTagUi(79), 139);
    BindButton(97, &NUiGameResult::OnGetNextBtnUp, 98, 1175);
    BindButton(99, &NUiGameResult::OnGetRetryBtnUp, 100, 1176);
    BindButton(101, &NUiGameResult::OnGetWorldBtnUp, 102, 1177);
    BindButton(103, &NUiGameResult::OnGetLobbyBtnUp, 104, 1162);

    // Player versus player.
    setUiPaneBattleLayout(pane(105, false));
    setUiPaneBattleAni(pane(106, true));
    setAniBattle(
        title(getUiPaneBattleAni(), kTitleAni, 1, kocallfunc_selector(NUiGameResult::OnBattleTitleAniLast)));
    setUiPaneBattleMoney(pane(155, true));
    setUiTextBattleMoney(text(157));
    setUiPaneBattleScore(pane(158, true));
    setUiTextBattleScore(text(161));
    SetTextTable(GetFindTagUi(160), 1061);
    setUiPaneBattleWinsScore(pane(162, true));
    setUiTextBattleWinsScore(text(164));
    SetTextTable(GetFindTagUi(163), 1062);
    setUiPaneBattleCurScore(pane(165, true));
    setUiTextBattleCurScore(text(167));
    SetTextTable(GetFindTagUi(166), 1063);
    setUiPaneBattleBtns(pane(168, true));
    BindButton(169, &NUiGameResult::OnBattleInfoUp, 170, 1064);
    BindButton(171, &NUiGameResult::OnBattleAgainUp, 172, 1173);
    BindButton(173, &NUiGameResult::OnBattleDoneUp, 174, 1174);
    BindButton(175, &NUiGameResult::OnBattleLobbyUp, 176, 1162);

    // Guild raid: the rest is bound when it opens.
    setUiPaneRaidLayout(pane(177, false));
    setUiPaneRaidAni(pane(178, true));
    setAniRaid(
        title(getUiPaneRaidAni(), kGuildTitleAni, 0, kocallfunc_selector(NUiGameResult::OnRaidTitleAniLast)));
    setUiPaneRaidParty(pane(184, true));
    setUiPaneRaidMoney(pane(199, true));
    setUiTextRaidMoney(text(201));
    m_RaidBoss.setUiPane(pane(202, true));
    m_RaidBoss.setUiPaneBg(GetFindTagUi(203));
    m_RaidBoss.setUiTextTitle(text(204));
    m_RaidBoss.setUiTextTime(text(205));
    m_RaidBoss.setUiPaneHpBg(GetFindTagUi(206));
    m_RaidBoss.setUiBarHp(dynamic_cast<NUiProgressBar*>(GetFindTagUi(207)));
    m_RaidBoss.setUiTextHp(text(208));
    setUiPaneRaidBtns(pane(209, true));

    // Guild battle.
    setUiPaneGuildPvPLayout(pane(216, false));
    setUiPaneGuildPvPAni(pane(217, true));
    setAniGuildPvP(title(getUiPaneGuildPvPAni(), kGuildTitleAni, 1,
                         kocallfunc_selector(NUiGameResult::OnGuildPvPTitleAniLast)));
    setUiPaneGuildPvPMoney(pane(238, true));
    setUiTextGuildPvPMoney(text(240));
    setUiPaneGuildPvPScore(pane(241, true));
    setUiTextGuildPvPScore(text(244));
    SetTextTable(GetFindTagUi(243), 1061);
    setUiPaneGuildPvPWinsScore(pane(245, true));
    setUiTextGuildPvPWinsScore(text(247));
    SetTextTable(GetFindTagUi(246), 1062);
    setUiPaneGuildPvPCurScore(pane(248, true));
    setUiTextGuildPvPCurScore(text(250));
    SetTextTable(GetFindTagUi(249), 1659);
    setUiPaneGuildPvPBtns(pane(251, true));
    BindButton(252, &NUiGameResult::OnGuildPvPAgainUp, 253, 1173);
    BindButton(254, &NUiGameResult::OnGuildPvPDoneUp, 255, 1174);
    BindButton(256, &NUiGameResult::OnGuildPvPLobbyUp, 257, 1162);

    // The fills start at these values and add the stage's experience themselves. They must be read
    // before the reward reaches the model, or the bars would start too far on and count the gain
    // twice.
    m_nPlayerLevel = g_pNMyInfo->m_Rank;
    m_nPlayerExp = g_pNMyInfo->m_CurExp;
    for (int i = 0; i < 3; ++i) {
        const stPlayerInfo* m = PartyMember(i);
        m_Party[i] = m ? stSnapshot{m->nServerIdx, m->nLevel, m->nExp} : stSnapshot{};
    }
    InitPartyInfo();
    SetUiVisible(false);
    return true;
}

// Binds the three party rows for the current mode. In a duel the slots start at tags 113, 127 and
// 141 and have no experience bar. Otherwise the bars are at 31, 49 and 67, with each slot 15 below
// its bar, at 16, 34 and 52.
void NUiGameResult::InitPartyInfo() {
    const bool duel = g_pNStage->IsPVPMode();
    for (int i = 0; i < 3; ++i) {
        stUiResultParty& row = m_PartyRows[i];
        // The row is emptied first because a duel sets neither bar nor level-up animation. Steps 5
        // and 6 of the quest test the bar for null.
        row.Clear();
        if (duel) {
            BindSlot(row.slot, this, nullptr, 113 + 14 * i);
        } else {
            const int b = 31 + 18 * i;
            row.setUiBarExp(dynamic_cast<NUiProgressBar*>(GetFindTagUi(b)));
            if (NUiProgressBar* bar = row.getUiBarExp()) {
                bar->addTargetWithActionForControlEvents(
                    this, cccontrol_selector(NUiGameResult::OnCharBarExpMax), eUI_EVENT_BAR_WRAP);
                bar->setUiPaneEdge(GetFindTagUi(b + 1));
            }
            row.setUiPaneAni(GetFindTagUi(b + 2));
            if (NUiPane* p = row.getUiPaneAni()) {
                row.setAniLevelUp(NKoAniAction::createForUi(kLevelUpAni, p));
                if (row.getAniLevelUp()) row.getAniLevelUp()->PauseMotion();
            }
            BindSlot(row.slot, this, nullptr, b - 15);
        }
        const stPlayerInfo* m = PartyMember(i);
        // A party place can be empty, either as null or as an entry with table id 0. Its slot is
        // hidden and not filled.
        const bool has = m && m->nTableID > 0;
        if (has) FillSlot(m, row.slot);
        Show(row.slot.getUiPane(), has);
    }
}

// Makes the screen itself visible, then shows the given layout and hides the other three, so a
// layout from an earlier opening does not stay behind.
void NUiGameResult::ShowOnly(NUiPane* layout) {
    SetUiVisible(true);
    for (NUiPane* p :
         {getUiPaneQuestLayout(), getUiPaneBattleLayout(), getUiPaneRaidLayout(), getUiPaneGuildPvPLayout()})
        Show(p, p == layout);
}

void NUiGameResult::SetVisibleResult(bool visible) {
    if (!visible) {
        SetUiVisible(false);
        return;
    }
    ShowOnly(getUiPaneQuestLayout());
    // The rows must exist before the title starts. Without a title StartTitle runs the first step
    // at once, and later steps read m_Items and m_Balls.
    UpdateQuestInfo();
    StartTitle(getUiPaneQuestAni(), getAniQuestTitle(), 0, eRESULT_QUEST);
}

// In a quest step 0 is already the stage name, so the title's trigger runs it. In the other types
// step 0 stands for the title itself. It is used up here, which takes the counter from 0 to 1, and
// the trigger handlers wait for that 1.
void NUiGameResult::StartTitle(NUiPane* pane, NKoAniAction* ani, int motion, eRESULT_TYPE type) {
    Show(pane, true);
    if (!pane || !ani) {
        // No title to wait on: the sequence goes on as if its trigger had come.
        NextStep(type);
        if (type != eRESULT_QUEST) NextStep(type);
        return;
    }
    // Init left the title paused, so it is resumed before its motion is played.
    ani->ResumeMotion();
    ani->PlayMotion(motion, pane);
    if (type != eRESULT_QUEST) NextStep(type);  // step 0 is this title; its trigger runs step 1
}

void NUiGameResult::SetVisibleBattleResult(bool won, int gold, int score, int winScore, int totalScore) {
    ShowOnly(getUiPaneBattleLayout());
    // The steps read these members long after this call has returned, so they are set before the
    // title can start the sequence.
    m_bWin = won, m_nGold = gold, m_nScore = score, m_nWinScore = winScore, m_nTotalScore = totalScore;
    UpdateBattleInfo();
    // The duel title has a motion for each outcome: 0 for a win, 1 for a loss.
    StartTitle(getUiPaneBattleAni(), getAniBattle(), won ? 0 : 1, eRESULT_PVP);
}

void NUiGameResult::SetVisibleGuildPvPResult(bool won, int gold, int score, int winScore, int totalScore) {
    ShowOnly(getUiPaneGuildPvPLayout());
    m_bWin = won, m_nGold = gold, m_nScore = score, m_nWinScore = winScore, m_nTotalScore = totalScore;
    UpdateGuildPvPInfo();
    // The guild title animation is shared: the raid plays its motion 0 and the guild battle motion
    // 1, whatever the outcome.
    StartTitle(getUiPaneGuildPvPAni(), getAniGuildPvP(), 1, eRESULT_GUILD_PVP);
}

void NUiGameResult::SetVisibleRaidResut(int gold) {
    ShowOnly(getUiPaneRaidLayout());
    m_nRaidGold = gold;
    UpdateRaidInfo();
    StartTitle(getUiPaneRaidAni(), getAniRaid(), 0, eRESULT_RAID);
}

// The wins text is looked up here and kept hidden until step 1 sets and reveals it.
void NUiGameResult::UpdateBattleInfo() {
    SetTextTable(GetFindTagUi(107), 1060);
    setUiTextBattleWins(dynamic_cast<NUiText*>(GetFindTagUi(111)));
    Show(getUiTextBattleWins(), false);
}

void NUiGameResult::UpdateGuildPvPInfo() {
    SetTextTable(GetFindTagUi(218), 1658);
    setUiTextGuildPvPWins(dynamic_cast<NUiText*>(GetFindTagUi(222)));
    Show(getUiTextGuildPvPWins(), false);
    // The guild battle shows one monster, the first of the selected party, and not the three party
    // rows.
    BindSlot(m_GuildPvPLeader, this, nullptr, 224);
    FillSlot(PartyMember(0), m_GuildPvPLeader);
}

void NUiGameResult::UpdateRaidInfo() {
    SetTextTable(GetFindTagUi(179), 1604);
    setUiTextRaidCount(dynamic_cast<NUiText*>(GetFindTagUi(183)));
    Show(getUiTextRaidCount(), false);
    BindButton(210, &NUiGameResult::OnRaidAgainUp, 211, 1176);
    BindButton(212, &NUiGameResult::OnRaidDoneUp, 213, 1174);
    BindButton(214, &NUiGameResult::OnRaidLobbyUp, 215, 1162);
    // The slot is only bound here. Step 2 of the raid fills it just before the party pane is
    // revealed.
    BindSlot(m_RaidLeader, this, nullptr, 185);
}

// Builds one row for each evolution item and each capsule the stage reports, after dropping the
// rows of an earlier call. The first row is the layout's own pane, and further ones are copies of
// it. Everything is left hidden and paused for ShowMaterials and OpenFirstCapsule to start.
void NUiGameResult::UpdateQuestInfo() {
    for (auto& i : m_Items) i->Clear();
    for (auto& b : m_Balls) b->Clear();
    m_Items.clear();
    m_Balls.clear();
    NUiPane* itemTempl = GetFindTagUi(73);
    for (int i = 0; i < g_pNStage->GetEvoItemCount() && itemTempl && itemTempl->getParent(); ++i) {
        const stItemGetInfo* entry = g_pNStage->GetEvoItemAtIndex(i);
        if (!entry) continue;
        NUiPane* rowPane = itemTempl;
        if (i > 0) {
            // Tags in copy i are shifted by kCopyTagStep * i, and the lookups below add the same
            // shift. With the plain tag they would not find the copy's widgets.
            rowPane = NUiPane::createCopyNUi(itemTempl, kCopyTagStep * i);
            if (!rowPane) continue;
            itemTempl->getParent()->addChild(rowPane, itemTempl->getZOrder(), rowPane->getTag());
            // Rows go to the right by the template's width. With a width of 80, entry 2 stands 160
            // from the first. The offset follows the entry's index, so a skipped entry leaves its
            // place free.
            rowPane->setPosition(
                engine::Vec2(itemTempl->getPositionX() + i * itemTempl->getContentSize().width,
                             itemTempl->getPositionY()));
        }
        auto row = std::make_unique<stResultItem>();
        row->setUiPane(rowPane);
        row->setUiPaneIcon(GetFindTagUi(rowPane, 75 + kCopyTagStep * i));
        row->setUiTextCount(dynamic_cast<NUiText*>(GetFindTagUi(rowPane, 76 + kCopyTagStep * i)));
        rowPane->setVisible(false);
        if (row->getUiTextCount()) row->getUiTextCount()->SetText(entry->nCount, true);
        if (NUiPane* icon = row->getUiPaneIcon()) {
            row->setAniItem(NKoAniAction::createForUi("UI_evolutionstone.nani", icon));
            const TblEvItem* ev = g_pNTblEvItem->GetRecord(entry->nID);
            if (row->getAniItem()) {
                // The item's table row names the motion that shows its picture, and motion 0
                // stands in when there is no row. The animation stays paused until ShowMaterials
                // shows the item.
                row->getAniItem()->PlayMotion(ev ? ev->nResID : 0, icon);
                row->getAniItem()->PauseMotion();
            }
        }
        m_Items.push_back(std::move(row));
    }
    if (g_pNStage->GetEvoItemCount() == 0) Show(itemTempl, false);

    NUiPane* ballTempl = GetFindTagUi(80);
    for (int i = 0; i < g_pNStage->GetCapItemCount() && ballTempl && ballTempl->getParent(); ++i) {
        const stItemGetInfo* entry = g_pNStage->GetCapItemAtIndex(i);
        if (!entry) continue;
        NUiPane* rowPane = ballTempl;
        if (i > 0) {
            rowPane = NUiPane::createCopyNUi(ballTempl, kCopyTagStep * i);
            if (!rowPane) continue;
            ballTempl->getParent()->addChild(rowPane, ballTempl->getZOrder(), rowPane->getTag());
            rowPane->setPosition(
                engine::Vec2(ballTempl->getPositionX() + 103.0f * i, ballTempl->getPositionY()));
        }
        auto row = std::make_unique<stResutlBall>();
        // Kind and species are kept in the row because the capsule popup needs them when the
        // second trigger comes.
        row->nKind = entry->nKind;
        row->nSpecies = entry->nID;
        row->setUiPane(rowPane);
        row->setUiPaneNani(GetFindTagUi(rowPane, 81 + kCopyTagStep * i));
        BindSlot(row->slot, this, rowPane, 82 + kCopyTagStep * i);
        stPlayerInfo shown;
        // Only the table id is known for a capsule's monster, so the slot is filled from an
        // otherwise default entry. The slot stays hidden until the capsule's first trigger.
        shown.nTableID = entry->nID;
        FillSlot(&shown, row->slot);
        Show(row->slot.getUiPane(), false);
        if (NUiPane* nani = row->getUiPaneNani()) {
            row->setAniCapsule(NKoAniAction::createForUi("UI_capsule.nani", nani));
            if (NKoAniAction* a = row->getAniCapsule()) {
                a->AddCallbackAniEnd(this, kocallfunc_selector(NUiGameResult::OnOpenCapsuleAniEnd));
                a->AddCallbackTrigger(this, kocallfunc_selector(NUiGameResult::OnOpenCapsuleAniTrigger));
                // Kinds 9, 10 and 11 begin at motions 0, 3 and 6. The opening is played as the
                // current motion plus one, so a capsule of kind 10 goes from 3 to 4. Another kind
                // starts no motion here.
                const int first = entry->nKind == 9    ? 0
                                  : entry->nKind == 10 ? 3
                                  : entry->nKind == 11 ? 6
                                                       : -1;
                if (first >= 0) a->PlayMotion(first, nani);
                a->PauseMotion();
            }
        }
        m_Balls.push_back(std::move(row));
    }
    if (g_pNStage->GetCapItemCount() == 0) Show(ballTempl, false);
}

engine::FiniteTimeAction* NUiGameResult::GetMoveShowAction(bool callNext, eRESULT_TYPE type, float delay) {
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay != 0) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::Spawn::create(engine::FadeIn::create(0.3f),
                                          engine::MoveBy::create(0.3f, engine::Vec2(0, 10))));
    if (callNext) {
        NUiGameResult* self = this;
        steps.push_back(engine::CallFunc::create([self, type] { self->NextStep(type); }));
    }
    return engine::Sequence::create(steps);
}

void NUiGameResult::PlayMoveShowAction(NUiPane* pane, bool callNext, eRESULT_TYPE type, float delay) {
    if (!pane) return;
    pane->setVisible(true);
    // The pane is lowered by the 10 that the action raises it, so it ends where the layout put it:
    // a pane at 200 starts at 190. Playing it again during the move would leave it at another
    // height.
    pane->setPositionY(pane->getPositionY() - 10);
    pane->setOpacity(0);
    pane->runAction(GetMoveShowAction(callNext, type, delay));
}

// A pane the layout lacks counts as revealed. PlayMoveShowAction returns without calling NextStep
// in that case, so the sequence would stop there.
void NUiGameResult::Reveal(NUiPane* pane, eRESULT_TYPE type) {
    if (!pane) {
        NextStep(type);
        return;
    }
    PlayMoveShowAction(pane, true, type, 0);
}

// Counts the text up from 0 to the value and goes on after kStepWait. The delay and the call run
// as an action on the text itself, so without a text the next step is called directly.
void NUiGameResult::CountThenNext(NUiText* text, int value, eRESULT_TYPE type) {
    if (!text) {
        NextStep(type);
        return;
    }
    text->setVisible(true);
    text->SetGoalNumber(0, value, kStepWait, NUiText::eTEXT_GOAL_COMMA);
    NUiGameResult* self = this;
    text->runAction(
        engine::Sequence::create(engine::DelayTime::create(kStepWait),
                                 engine::CallFunc::create([self, type] { self->NextStep(type); })));
}

// The one way forward for all four sequences. A step with nothing to show calls it from inside
// itself, so several steps may run nested in one call. The limits in the four handlers end that
// chain.
void NUiGameResult::NextStep(eRESULT_TYPE type) {
    switch (type) {
        case eRESULT_QUEST:
            OnResultGetActionEnd(nullptr);
            break;
        case eRESULT_PVP:
            OnResultBattleActionEnd(nullptr);
            break;
        case eRESULT_RAID:
            OnResultRaidActionEnd(nullptr);
            break;
        case eRESULT_GUILD_PVP:
            OnResultGuildPvPActionEnd(nullptr);
            break;
    }
}

void NUiGameResult::OnResultGetActionEnd(engine::Node*) {
    if (m_nStep[eRESULT_QUEST] > 11) return;
    // The counter is raised before QuestStep is entered, so a step that calls NextStep at once
    // gets the following number and not its own again. After step 11 the counter is 12 and further
    // calls are ignored.
    QuestStep(m_nStep[eRESULT_QUEST]++);
}

void NUiGameResult::QuestStep(int step) {
    const eRESULT_TYPE q = eRESULT_QUEST;
    switch (step) {
        case 0:
            Reveal(getUiTextStageName(), q);
            break;
        case 1:
            Reveal(getUiPaneQuestMoney(), q);
            break;
        case 2:
            CountThenNext(getUiTextQuestMoney(), g_pNStage->GetGold(), q);
            break;
        case 3:
            // The level and the starting rate are set while the pane is still hidden, so it
            // appears with the values from before the battle and step 4 fills from there.
            if (getUiTextQuestLevel()) getUiTextQuestLevel()->SetText(LevelText(m_nPlayerLevel).c_str());
            if (const int need = PlayerNeed(m_nPlayerLevel); need > 0 && getUiBarQuestExp())
                getUiBarQuestExp()->SetRate(static_cast<float>(m_nPlayerExp) / static_cast<float>(need));
            Reveal(getUiPaneQuestExp(), q);
            break;
        case 4:
            FillAccountExp();
            break;
        case 5:
            // The party bars also get their old rates before the reveal. Empty places and levels
            // without an experience value are left as they are.
            for (int i = 0; i < 3; ++i) {
                const int need = MonsterNeed(m_Party[i].nLevel);
                if (m_Party[i].nServerIdx >= 1 && need > 0 && m_PartyRows[i].getUiBarExp())
                    m_PartyRows[i].getUiBarExp()->SetRate(static_cast<float>(m_Party[i].nExp) /
                                                          static_cast<float>(need));
            }
            Reveal(getUiPaneQuestParty(), q);
            break;
        case 6:
            FillPartyExp();
            break;
        case 7:
            Reveal(getUiPaneItem(), q);
            break;
        case 8:
            ShowMaterials();
            break;
        case 9:
            Reveal(getUiPaneBall(), q);
            break;
        case 10:
            OpenFirstCapsule();
            break;
        case 11:
            Reveal(getUiPaneQuestBtns(), q);
            break;
        default:
            break;
    }
}

// Without a bar, or with the account at the top level, there is nothing to fill and the sequence
// goes on. Otherwise the next step comes after the fixed kStepWait and does not depend on the fill
// having ended.
void NUiGameResult::FillAccountExp() {
    NUiProgressBar* bar = getUiBarQuestExp();
    Fill f;
    if (!bar ||
        !ComputeFill(m_nPlayerLevel, m_nPlayerExp, g_pNStage->GetExp(), kTopPlayerLevel, PlayerNeed, f)) {
        NextStep(eRESULT_QUEST);
        return;
    }
    // The end rate may be above 1. An end of 2.3 means two full passes, each with a wrap event,
    // and a stop at 0.3.
    bar->SetAutoRate(f.start, f.end, 1.0f, true);
    NUiGameResult* self = this;
    bar->runAction(
        engine::Sequence::create(engine::DelayTime::create(kStepWait),
                                 engine::CallFunc::create([self] { self->NextStep(eRESULT_QUEST); })));
}

// Starts the bars of the party together. Only the first bar that really fills carries the call to
// NextStep, since one call from each bar would skip steps. When no bar fills, the call after the
// loop takes its place.
void NUiGameResult::FillPartyExp() {
    bool first = true;
    for (int i = 0; i < 3; ++i) {
        const stSnapshot& s = m_Party[i];
        NUiProgressBar* bar = m_PartyRows[i].getUiBarExp();
        // The snapshot holds only a server index, level and experience. The monster is looked up
        // again for its table id, and a place whose monster is no longer found is skipped.
        if (s.nServerIdx < 1 || !bar || !g_pNMyInfo->GetPlayerInfoServerIdx(s.nServerIdx)) continue;
        const stPlayerInfo* m = g_pNMyInfo->GetPlayerInfoServerIdx(s.nServerIdx);
        const TblChar* row = g_pNTblChar->GetRecord(m->nTableID);
        Fill f;
        // The cap comes from the monster's own table row, so members of one party can stop at
        // different levels.
        if (!row || !ComputeFill(s.nLevel, s.nExp, g_pNStage->GetExp(), row->nMaxLevel, MonsterNeed, f))
            continue;
        bar->SetAutoRate(f.start, f.end, 1.0f, true);
        if (!first) continue;
        first = false;
        NUiGameResult* self = this;
        bar->runAction(
            engine::Sequence::create(engine::DelayTime::create(kStepWait),
                                     engine::CallFunc::create([self] { self->NextStep(eRESULT_QUEST); })));
    }
    if (first) NextStep(eRESULT_QUEST);
}

// Runs once for each wrap of the account bar and raises the shown level by one from the recorded
// level. It is held at kTopPlayerLevel.
void NUiGameResult::OnBarExpMax(engine::Ref*, unsigned) {
    if (NKoAniAction* a = getAniQuestLevelUp(); a && getUiPaneQuestLevelUpAni()) {
        a->ResumeMotion();
        a->PlayMotion(0, getUiPaneQuestLevelUpAni());
    }
    g_pNStage->PlayEffectSound("FX_levelup_01");
    if (!getUiTextQuestLevel()) return;
    m_nPlayerLevel = std::min(m_nPlayerLevel + 1, kTopPlayerLevel);
    getUiTextQuestLevel()->SetText(LevelText(m_nPlayerLevel).c_str());
}

void NUiGameResult::OnCharBarExpMax(engine::Ref* sender, unsigned) {
    for (int i = 0; i < 3; ++i) {
        stUiResultParty& row = m_PartyRows[i];
        // The three party bars share this handler, and the sender tells which row has gained a
        // level. A null sender matches none, although rows without a bar hold null too.
        if (!sender || row.getUiBarExp() != sender) continue;
        if (row.getAniLevelUp() && row.getUiPaneAni()) {
            row.getAniLevelUp()->ResumeMotion();
            row.getAniLevelUp()->PlayMotion(0, row.getUiPaneAni());
        }
        g_pNStage->PlayEffectSound("FX_levelup_01");
        NUiText* level = row.slot.getUiTextCharLevel();
        if (!level) return;
        // INT_MAX means no limit, for a monster or a table row that cannot be found. The level
        // then simply goes up by one.
        int cap = INT_MAX;
        if (const stPlayerInfo* m = g_pNMyInfo->GetPlayerInfoServerIdx(m_Party[i].nServerIdx))
            if (const TblChar* c = g_pNTblChar->GetRecord(m->nTableID)) cap = c->nMaxLevel;
        m_Party[i].nLevel = std::min(m_Party[i].nLevel + 1, cap);
        level->SetText(LevelText(m_Party[i].nLevel).c_str());
        return;
    }
}

void NUiGameResult::ShowMaterials() {
    // The last row that can be animated is found first, because its count text carries the call to
    // NextStep. Rows without icon, text or animation are skipped, so the last entry of the list
    // may not be the one.
    int last = -1;
    for (int i = 0; i < GetItemRowCount(); ++i)
        if (m_Items[i]->getUiPaneIcon() && m_Items[i]->getUiTextCount() && m_Items[i]->getAniItem()) last = i;
    if (last < 0) {
        NextStep(eRESULT_QUEST);
        return;
    }
    NUiGameResult* self = this;
    for (int i = 0; i <= last; ++i) {
        stResultItem& row = *m_Items[i];
        if (!row.getUiPaneIcon() || !row.getUiTextCount() || !row.getAniItem()) continue;
        Show(row.getUiPane(), true);
        row.getAniItem()->ResumeMotion();
        // Icon and count start 5 above their places and transparent, and the move in appear brings
        // them back down by the same 5.
        for (NUiPane* p : {row.getUiPaneIcon(), static_cast<NUiPane*>(row.getUiTextCount())}) {
            p->setOpacity(0);
            p->setPositionY(p->getPositionY() + 5);
        }
        // A new action is built at each call, since one action object cannot run on two nodes.
        auto appear = [] {
            return engine::Spawn::create(engine::FadeIn::create(0.15f),
                                         engine::MoveBy::create(0.15f, engine::Vec2(0, -5)));
        };
        // The rows follow each other by 0.3 seconds, and a count comes 0.15 after its icon. In row
        // 2 the icon starts at 0.6, the count at 0.75, and both are there at 0.9.
        row.getUiPaneIcon()->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.3f * i), appear()));
        std::vector<engine::FiniteTimeAction*> count = {engine::DelayTime::create(0.3f * i + 0.15f),
                                                        appear()};
        if (i == last) count.push_back(engine::CallFunc::create([self] { self->NextStep(eRESULT_QUEST); }));
        row.getUiTextCount()->runAction(engine::Sequence::create(count));
    }
}

void NUiGameResult::OpenFirstCapsule() {
    // Every capsule needs its animation to drive the opening; without them the capsules are simply shown.
    bool animated = !m_Balls.empty();
    for (auto& b : m_Balls) animated = animated && b->getAniCapsule() && b->getAniCapsule()->GetCurMotion();
    if (!animated) {
        for (auto& b : m_Balls) {
            Show(b->getUiPane(), true);
            Show(b->slot.getUiPane(), true);
        }
        NextStep(eRESULT_QUEST);
        return;
    }
    Show(m_Balls[0]->getUiPane(), true);
    // Only the first capsule is started. Its third trigger starts the next one, and the last
    // capsule's third trigger begins the opening with capsule 0.
    m_Balls[0]->getAniCapsule()->ResumeMotion();
}

// The animation events bring only the pane they ran on, so the row is found by comparing pointers.
// A null or foreign pane gives -1, and the handlers do nothing with it.
int NUiGameResult::GetOpenCapsuleIdx(NUiPane* pane) const {
    if (!pane) return -1;
    for (int i = 0; i < GetCapsuleRowCount(); ++i)
        if (m_Balls[i]->getUiPaneNani() == pane) return i;
    return -1;
}

// Trigger 1 shows the monster's slot, 2 opens the popup for a species not yet in the book, and 3
// passes the start on to the next capsule. After the last capsule, 3 begins the opening round with
// capsule 0.
void NUiGameResult::OnOpenCapsuleAniTrigger(engine::Node* node, void* data) {
    const int idx = GetOpenCapsuleIdx(dynamic_cast<NUiPane*>(node));
    if (idx < 0) return;
    stResutlBall& row = *m_Balls[idx];
    switch (Trigger(data)) {
        case 1:
            if (NUiPane* p = row.slot.getUiPane()) {
                p->setVisible(true);
                // The slot grows from a fifth of its size, and the back ease takes it slightly
                // past full size before it settles.
                p->setScale(0.2f);
                p->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)));
            }
            break;
        case 2:
            if (g_pNMyInfo->IsBook(row.nSpecies)) break;
            if (auto* reveal = dynamic_cast<NUiGamePopUpOpenCapsule*>(
                    g_pNPopUpMgr->AddPopUp(static_cast<eUI_POPUP_TYPE>(9), nullptr, nullptr))) {
                // The capsule popup opens the next capsule when it is removed.
                stPlayerInfo shown;
                shown.nTableID = row.nSpecies;
                reveal->SetGetInfo(stGetMonsterInfo(shown, row.nKind));
                // The popup is told which capsule follows, so its closing can continue the round
                // at idx + 1.
                reveal->m_ReturnIdx = static_cast<int8_t>(idx + 1);
                m_nNextCapsule = idx + 1;
                // The species enters the book as soon as its popup is up, so a second capsule with
                // the same species in this result opens without a popup.
                g_pNMyInfo->AddBookId(row.nSpecies);
            }
            break;
        case 3:
            if (idx + 1 < GetCapsuleRowCount()) {
                Show(m_Balls[idx + 1]->getUiPane(), true);
                // The animation is used without a check here. OpenFirstCapsule starts the capsules
                // only when each row has one.
                m_Balls[idx + 1]->getAniCapsule()->ResumeMotion();
            } else if (NKoAniAction* a = m_Balls[0]->getAniCapsule();
                       a && m_OpenedCapsules.insert(0).second) {
                a->PlayMotion(a->GetCurMotionIndex() + 1, m_Balls[0]->getUiPaneNani());
                g_pNStage->PlayEffectSound("FX_capsuleopen_02");
            }
            break;
        default:
            break;
    }
}

// The end of one capsule asks for the next. After the last, idx + 1 equals the row count, which
// PlayNextCapsuleOpen takes as the end of the round.
void NUiGameResult::OnOpenCapsuleAniEnd(engine::Node* node, void*) {
    const int idx = GetOpenCapsuleIdx(dynamic_cast<NUiPane*>(node));
    if (idx >= 0) PlayNextCapsuleOpen(idx + 1);
}

// Opens the capsule at index, or ends the round when there is none. m_OpenedCapsules holds the
// indexes already opened, and the row count itself marks the end: with three capsules, 0 to 2 are
// openings and 3 is the step onward.
void NUiGameResult::PlayNextCapsuleOpen(int index) {
    if (index < 0) return;
    if (index >= GetCapsuleRowCount()) {
        // The end event and the popup's close may both ask: the sequence goes on once.
        if (m_OpenedCapsules.insert(GetCapsuleRowCount()).second) NextStep(eRESULT_QUEST);
        return;
    }
    // While the capsule popup is up the opening waits. This test stands before the insert, so the
    // refused request is not recorded and the popup's close can ask for the same index again.
    if (g_pNPopUpMgr->GetPopUp(static_cast<eUI_POPUP_TYPE>(9))) return;
    if (!m_OpenedCapsules.insert(index).second) return;
    g_pNStage->PlayEffectSound("FX_capsuleopen_02");
    if (NKoAniAction* a = m_Balls[index]->getAniCapsule())
        a->PlayMotion(a->GetCurMotionIndex() + 1, m_Balls[index]->getUiPaneNani());
}

// --- the three other sequences

void NUiGameResult::OnQuestTitleAniEvent(engine::Node*, void*) {
    // The title may raise more than one trigger; only the first starts the sequence.
    if (m_nStep[eRESULT_QUEST] == 0) NextStep(eRESULT_QUEST);
}

// StartTitle has left the counter at 1, so the first trigger runs step 1. Later triggers find a
// higher number and are ignored. The raid and guild titles work the same way.
void NUiGameResult::OnBattleTitleAniLast(engine::Node*, void*) {
    if (m_nStep[eRESULT_PVP] == 1) NextStep(eRESULT_PVP);
}

void NUiGameResult::OnRaidTitleAniLast(engine::Node*, void*) {
    if (m_nStep[eRESULT_RAID] == 1) NextStep(eRESULT_RAID);
}

void NUiGameResult::OnGuildPvPTitleAniLast(engine::Node*, void*) {
    if (m_nStep[eRESULT_GUILD_PVP] == 1) NextStep(eRESULT_GUILD_PVP);
}

void NUiGameResult::OnResultBattleActionEnd(engine::Node*) {
    // Steps 0 to 12 run once each; after the last the counter stays at 13.
    if (m_nStep[eRESULT_PVP] > 12) return;
    PvPStep(m_nStep[eRESULT_PVP]++, eRESULT_PVP);
}

void NUiGameResult::OnResultGuildPvPActionEnd(engine::Node*) {
    if (m_nStep[eRESULT_GUILD_PVP] > 12) return;
    PvPStep(m_nStep[eRESULT_GUILD_PVP]++, eRESULT_GUILD_PVP);
}

// One sequence serves the duel and the guild battle. The type picks the widgets at each step and
// is passed on, so that the right counter advances.
void NUiGameResult::PvPStep(int step, eRESULT_TYPE type) {
    const bool guild = type == eRESULT_GUILD_PVP;
    NUiText* wins = guild ? getUiTextGuildPvPWins() : getUiTextBattleWins();
    switch (step) {
        case 0:
            break;  // the title, started by the opener; its trigger runs step 1
        case 1:
            // The text gets its value while it is still hidden. A missing text is passed on as
            // null, and Reveal then goes straight to the next step.
            if (wins) wins->SetText(Counted(m_nWinScore, 1169).c_str());
            Reveal(wins, type);
            break;
        case 3:
            Reveal(guild ? getUiPaneGuildPvPMoney() : getUiPaneBattleMoney(), type);
            break;
        case 4:
            CountThenNext(guild ? getUiTextGuildPvPMoney() : getUiTextBattleMoney(), m_nGold, type);
            break;
        case 6:
            Reveal(guild ? getUiPaneGuildPvPScore() : getUiPaneBattleScore(), type);
            break;
        case 7:
            CountThenNext(guild ? getUiTextGuildPvPScore() : getUiTextBattleScore(), m_nScore, type);
            break;
        case 8:
            Reveal(guild ? getUiPaneGuildPvPWinsScore() : getUiPaneBattleWinsScore(), type);
            break;
        case 9:
            CountThenNext(guild ? getUiTextGuildPvPWinsScore() : getUiTextBattleWinsScore(), m_nWinScore,
                          type);
            break;
        case 10:
            Reveal(guild ? getUiPaneGuildPvPCurScore() : getUiPaneBattleCurScore(), type);
            break;
        case 11:
            CountThenNext(guild ? getUiTextGuildPvPCurScore() : getUiTextBattleCurScore(), m_nTotalScore,
                          type);
            break;
        case 12:
            // The buttons are shown directly and not through Reveal, because no step follows them.
            Show(guild ? getUiPaneGuildPvPBtns() : getUiPaneBattleBtns(), true);
            break;
        default:  // 2 and 5: nothing, on at once
            NextStep(type);
            break;
    }
}

void NUiGameResult::OnResultRaidActionEnd(engine::Node*) {
    if (m_nStep[eRESULT_RAID] > 6) return;
    // The counter is raised before the switch, as a step without its widget calls NextStep from
    // inside this function.
    const int step = m_nStep[eRESULT_RAID]++;
    const eRESULT_TYPE r = eRESULT_RAID;
    switch (step) {
        case 0:
            break;  // the title
        case 1:
            // The guild model holds the tries left ("cnt"), so "%d left" shows them as they are.
            if (NUiText* t = getUiTextRaidCount())
                t->SetText(NFormat::Str(Str(1605).c_str(), g_pNGuildInfo->m_RaidCount).c_str());
            Reveal(getUiTextRaidCount(), r);
            break;
        case 2:
            FillSlot(PartyMember(0), m_RaidLeader);
            Reveal(getUiPaneRaidParty(), r);
            break;
        case 3:
            // Without gold the money pane stays hidden. Step 4 still runs, so the boss panel comes
            // after the count's usual wait.
            if (m_nRaidGold >= 1)
                Reveal(getUiPaneRaidMoney(), r);
            else
                NextStep(r);
            break;
        case 4:
            CountThenNext(getUiTextRaidMoney(), m_nRaidGold, r);
            break;
        case 5: {
            // The boss panel is filled before it is revealed, so it fades in with its final
            // content.
            NUiHelper::SetRaidMobInfo(&m_RaidBoss, g_pNGuildInfo->m_RaidMapID, false);
            NUiPane* panel = m_RaidBoss.getUiPane();
            Reveal(panel, r);
            break;
        }
        case 6:
            Show(getUiPaneRaidBtns(), true);
            break;
        default:
            break;
    }
}

// --- the way back

void NUiGameResult::GoLobby() {
    g_Http->SendNormalStageEventListReq();
}

// The return type is stored before the request goes out, because GoLobby itself carries no
// destination. The button handlers below differ only in this number, and the four lobby buttons
// share 0.
void NUiGameResult::Leave(int returnType) {
    g_pNLobby->m_ReturnType = returnType;
    GoLobby();
}

void NUiGameResult::OnGetNextBtnUp(engine::Ref*, unsigned) {
    Leave(3);
}
void NUiGameResult::OnGetRetryBtnUp(engine::Ref*, unsigned) {
    Leave(4);
}
void NUiGameResult::OnGetWorldBtnUp(engine::Ref*, unsigned) {
    Leave(1);
}
void NUiGameResult::OnGetLobbyBtnUp(engine::Ref*, unsigned) {
    Leave(0);
}
void NUiGameResult::OnBattleAgainUp(engine::Ref*, unsigned) {
    Leave(5);
}
void NUiGameResult::OnBattleDoneUp(engine::Ref*, unsigned) {
    Leave(6);
}
void NUiGameResult::OnBattleLobbyUp(engine::Ref*, unsigned) {
    Leave(0);
}
void NUiGameResult::OnRaidAgainUp(engine::Ref*, unsigned) {
    Leave(8);
}
void NUiGameResult::OnRaidDoneUp(engine::Ref*, unsigned) {
    Leave(7);
}
void NUiGameResult::OnRaidLobbyUp(engine::Ref*, unsigned) {
    Leave(0);
}
void NUiGameResult::OnGuildPvPAgainUp(engine::Ref*, unsigned) {
    Leave(9);
}
void NUiGameResult::OnGuildPvPDoneUp(engine::Ref*, unsigned) {
    Leave(10);
}
void NUiGameResult::OnGuildPvPLobbyUp(engine::Ref*, unsigned) {
    Leave(0);
}

void NUiGameResult::OnBattleInfoUp(engine::Ref*, unsigned) {
    auto* popup = dynamic_cast<NUiGamePopUpFriendInfo*>(
        g_pNPopUpMgr->AddPopUp(static_cast<eUI_POPUP_TYPE>(23), nullptr, nullptr));
    // The cast gives null when no popup of this type was created, and then there is nothing to
    // fill.
    if (!popup) return;
    stPlayerInfo party[3];
    for (int i = 0; i < 3; ++i)
        if (const stPlayerInfo* m = g_pNMyInfo->GetBattlePlayerInfoIdx(i)) party[i] = *m;
    NMyInfo* me = g_pNMyInfo;
    popup->SetPartyInfo(party, me->m_BattleUID, 1, me->m_BattleFRank, me->m_BattleRank, me->m_BattleScore);
}

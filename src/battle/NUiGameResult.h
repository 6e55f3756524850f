/*
 * Holds the widgets, animations, rows and figures behind the battle result screen, and declares
 * the steps that bring them into view. The SetVisible calls take the figures of a finished battle.
 * The shared step functions take an eRESULT_TYPE that tells one mode's sequence from another's,
 * while animation callbacks and button handlers are the other ways in. Widgets are kept through
 * retaining pairs, and the item and capsule rows are owned by the screen. An object from create
 * needs Init before it is used.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "anim/NKoAniAction.h"
#include "battle/NUiRetain.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

// FillSlot only takes a pointer to it, so the name is enough here and the full type need not be
// included.
struct stPlayerInfo;

// The result screen of a battle, in four layouts of one file: a cleared quest, player versus player, guild
// raid and guild battle. Each reveals its parts one step after another and ends with its end buttons, which
// set the lobby's return code and go back to the lobby.
class NUiGameResult : public NUiGame {
public:
    // The values run from 0 without gaps, so they can serve as array indexes; m_nStep has exactly
    // four entries to match. A fifth mode would need that array to grow too.
    enum eRESULT_TYPE { eRESULT_QUEST = 0, eRESULT_PVP = 1, eRESULT_RAID = 2, eRESULT_GUILD_PVP = 3 };

    // A monster slot's widgets, filled here until the shared slot filler exists.
    // Binds a monster slot's fourteen widgets from `base` on, in the order pane, button, background,
    // portrait, edge, level, enhance, grade, six stars, looking inside `root` (or the whole screen when
    // null).
    static void BindSlot(stCharSlotUi& slot, const NUiGame* screen, NUiPane* root, int base);
    static void FillSlot(const stPlayerInfo* monster, stCharSlotUi& slot);

    class stUiResultParty {
        // NUI_RETAIN ends in a private section, which is why each class using it has to open
        // public again before its own members.
        NUI_RETAIN(NUiProgressBar, UiBarExp)
        NUI_RETAIN(NUiPane, UiPaneAni)
        NUI_RETAIN(NKoAniAction, AniLevelUp)

    public:
        // The accessors from NUI_RETAIN are virtual, so the class can be overridden; a virtual
        // destructor keeps deletion through a base pointer defined.
        virtual ~stUiResultParty() = default;
        // Setting null drops this row's references at once, while the row object itself lives on
        // and can be filled again. Without it they would be held until the row is destroyed.
        void Clear() {
            setUiBarExp(nullptr);
            setUiPaneAni(nullptr);
            setAniLevelUp(nullptr);
            slot.Clear();
        }
        stCharSlotUi slot;
    };

    class stResultItem {
        NUI_RETAIN(NUiPane, UiPane)
        NUI_RETAIN(NUiPane, UiPaneIcon)
        NUI_RETAIN(NUiText, UiTextCount)
        NUI_RETAIN(NKoAniAction, AniItem)

    public:
        virtual ~stResultItem() = default;
        // Needed only to let go early: destroying the row releases the same four references
        // through their holders.
        void Clear() {
            setUiPane(nullptr);
            setUiPaneIcon(nullptr);
            setUiTextCount(nullptr);
            setAniItem(nullptr);
        }
    };

    class stResutlBall {
        NUI_RETAIN(NUiPane, UiPane)
        NUI_RETAIN(NUiPane, UiPaneNani)
        NUI_RETAIN(NKoAniAction, AniCapsule)

    public:
        virtual ~stResutlBall() = default;
        // Clears the widgets and the slot only; nKind and nSpecies keep their last values until
        // they are assigned again.
        void Clear() {
            setUiPane(nullptr);
            setUiPaneNani(nullptr);
            setAniCapsule(nullptr);
            slot.Clear();
        }
        stCharSlotUi slot;
        int nKind = 0;
        int nSpecies = 0;
    };

    // From here on the pairs are grouped by layout: quest, battle, raid, then guild battle. A
    // getter returns null until its setter has been given an object, so users of these must allow
    // for null.
    NUI_RETAIN(NUiPane, UiPaneQuestLayout)
    NUI_RETAIN(NUiText, UiTextStageName)
    NUI_RETAIN(NUiPane, UiPaneQuestAni)
    NUI_RETAIN(NKoAniAction, AniQuestTitle)
    NUI_RETAIN(NUiPane, UiPaneQuestMoney)
    NUI_RETAIN(NUiText, UiTextQuestMoney)
    NUI_RETAIN(NUiPane, UiPaneQuestExp)
    NUI_RETAIN(NUiProgressBar, UiBarQuestExp)
    NUI_RETAIN(NUiText, UiTextQuestLevel)
    NUI_RETAIN(NUiPane, UiPaneQuestLevelUpAni)
    NUI_RETAIN(NKoAniAction, AniQuestLevelUp)
    NUI_RETAIN(NUiPane, UiPaneQuestParty)
    NUI_RETAIN(NUiPane, UiPaneItem)
    NUI_RETAIN(NUiPane, UiPaneBall)
    NUI_RETAIN(NUiPane, UiPaneQuestBtns)
    NUI_RETAIN(NUiPane, UiPaneBattleLayout)
    NUI_RETAIN(NUiPane, UiPaneBattleAni)
    NUI_RETAIN(NKoAniAction, AniBattle)
    NUI_RETAIN(NUiPane, UiPaneBattleMoney)
    NUI_RETAIN(NUiText, UiTextBattleMoney)
    NUI_RETAIN(NUiPane, UiPaneBattleScore)
    NUI_RETAIN(NUiText, UiTextBattleScore)
    NUI_RETAIN(NUiPane, UiPaneBattleWinsScore)
    NUI_RETAIN(NUiText, UiTextBattleWinsScore)
    NUI_RETAIN(NUiPane, UiPaneBattleCurScore)
    NUI_RETAIN(NUiText, UiTextBattleCurScore)
    NUI_RETAIN(NUiPane, UiPaneBattleBtns)
    NUI_RETAIN(NUiText, UiTextBattleWins)
    NUI_RETAIN(NUiPane, UiPaneRaidLayout)
    NUI_RETAIN(NUiPane, UiPaneRaidAni)
    NUI_RETAIN(NKoAniAction, AniRaid)
    NUI_RETAIN(NUiPane, UiPaneRaidParty)
    NUI_RETAIN(NUiPane, UiPaneRaidMoney)
    NUI_RETAIN(NUiText, UiTextRaidMoney)
    NUI_RETAIN(NUiPane, UiPaneRaidBtns)
    NUI_RETAIN(NUiText, UiTextRaidCount)
    NUI_RETAIN(NUiPane, UiPaneGuildPvPLayout)
    NUI_RETAIN(NUiPane, UiPaneGuildPvPAni)
    NUI_RETAIN(NKoAniAction, AniGuildPvP)
    NUI_RETAIN(NUiPane, UiPaneGuildPvPMoney)
    NUI_RETAIN(NUiText, UiTextGuildPvPMoney)
    NUI_RETAIN(NUiPane, UiPaneGuildPvPScore)
    NUI_RETAIN(NUiText, UiTextGuildPvPScore)
    NUI_RETAIN(NUiPane, UiPaneGuildPvPWinsScore)
    NUI_RETAIN(NUiText, UiTextGuildPvPWinsScore)
    NUI_RETAIN(NUiPane, UiPaneGuildPvPCurScore)
    NUI_RETAIN(NUiText, UiTextGuildPvPCurScore)
    NUI_RETAIN(NUiPane, UiPaneGuildPvPBtns)
    NUI_RETAIN(NUiText, UiTextGuildPvPWins)

public:
    static constexpr const char* kLayout = "gui_qb_result.ngui";
    static constexpr int kCopyTagStep = 1000;
    static constexpr int kTopPlayerLevel = 99;

    static NUiGameResult* create();  // autoreleased, not yet initialised
    ~NUiGameResult() override;

    bool Init() override;
    // Forwards to the base class and adds nothing; the figures of a result come in through the
    // separate SetVisible calls below.
    void SetUiVisible(bool visible) override { NUiGame::SetUiVisible(visible); }
    void SetVisibleResult(bool visible);
    void SetVisibleBattleResult(bool won, int gold, int score, int winScore, int totalScore);
    void SetVisibleGuildPvPResult(bool won, int gold, int score, int winScore, int totalScore);
    void SetVisibleRaidResut(int gold);
    // Static, so it can be called without a result screen at hand and cannot touch any of its
    // members.
    static void GoLobby();

    void InitPartyInfo();
    void UpdateQuestInfo();
    void UpdateBattleInfo();
    void UpdateRaidInfo();
    void UpdateGuildPvPInfo();
    void PlayNextCapsuleOpen(int index);
    void PlayMoveShowAction(NUiPane* pane, bool callNext, eRESULT_TYPE type, float delay);
    engine::FiniteTimeAction* GetMoveShowAction(bool callNext, eRESULT_TYPE type, float delay);
    int GetOpenCapsuleIdx(NUiPane* pane) const;

    void OnResultGetActionEnd(engine::Node* node);
    void OnResultBattleActionEnd(engine::Node* node);
    void OnResultRaidActionEnd(engine::Node* node);
    void OnResultGuildPvPActionEnd(engine::Node* node);
    void OnQuestTitleAniEvent(engine::Node* node, void* data);
    void OnBattleTitleAniLast(engine::Node* node, void* data);
    void OnRaidTitleAniLast(engine::Node* node, void* data);
    void OnGuildPvPTitleAniLast(engine::Node* node, void* data);
    void OnBarExpMax(engine::Ref* sender, unsigned event);
    void OnCharBarExpMax(engine::Ref* sender, unsigned event);
    void OnOpenCapsuleAniTrigger(engine::Node* node, void* data);
    void OnOpenCapsuleAniEnd(engine::Node* node, void* data);

    // The handlers from here to OnGuildPvPLobbyUp share the parameter list that BindButton's
    // member pointer asks for; one with a different list would not compile there.
    void OnGetNextBtnUp(engine::Ref* sender, unsigned event);
    void OnGetRetryBtnUp(engine::Ref* sender, unsigned event);
    void OnGetWorldBtnUp(engine::Ref* sender, unsigned event);
    void OnGetLobbyBtnUp(engine::Ref* sender, unsigned event);
    void OnBattleInfoUp(engine::Ref* sender, unsigned event);
    void OnBattleAgainUp(engine::Ref* sender, unsigned event);
    void OnBattleDoneUp(engine::Ref* sender, unsigned event);
    void OnBattleLobbyUp(engine::Ref* sender, unsigned event);
    void OnRaidAgainUp(engine::Ref* sender, unsigned event);
    void OnRaidDoneUp(engine::Ref* sender, unsigned event);
    void OnRaidLobbyUp(engine::Ref* sender, unsigned event);
    void OnGuildPvPAgainUp(engine::Ref* sender, unsigned event);
    void OnGuildPvPDoneUp(engine::Ref* sender, unsigned event);
    void OnGuildPvPLobbyUp(engine::Ref* sender, unsigned event);

    int GetPlayerLevel() const { return m_nPlayerLevel; }
    // The remainder wraps the index into the three snapshots, so 4 reads entry 1. It must not be
    // negative, since -1 % 3 stays -1 in C++.
    int GetPartyLevel(int i) const { return m_Party[i % 3].nLevel; }
    int GetItemRowCount() const { return static_cast<int>(m_Items.size()); }
    int GetCapsuleRowCount() const { return static_cast<int>(m_Balls.size()); }

private:
    // Plain numbers copied for one party member, so reading them later does not depend on the
    // object they came from. All start at 0.
    struct stSnapshot {
        int32_t nServerIdx = 0, nLevel = 0, nExp = 0;
    };
    // Takes a member function of this class, not a free function, so the handler runs on a result
    // screen object.
    void BindButton(int tag, void (NUiGameResult::*handler)(engine::Ref*, unsigned), int captionTag,
                    int stringId);
    void Leave(int returnType);
    void ShowOnly(NUiPane* layout);
    // Reveals the pane, or runs the next step at once when the pane is missing, so no sequence stalls.
    void Reveal(NUiPane* pane, eRESULT_TYPE type);
    void CountThenNext(NUiText* text, int value, eRESULT_TYPE type);
    void NextStep(eRESULT_TYPE type);
    void StartTitle(NUiPane* pane, NKoAniAction* ani, int motion, eRESULT_TYPE type);
    // Has no type parameter because it serves the quest sequence alone, whereas PvPStep is told
    // which mode it is working for.
    void QuestStep(int step);
    void PvPStep(int step, eRESULT_TYPE type);
    void FillAccountExp();
    void FillPartyExp();
    void ShowMaterials();
    void OpenFirstCapsule();

    // The party size 3 is written out here, in m_Party and in GetPartyLevel's remainder; all of
    // them have to change together.
    stUiResultParty m_PartyRows[3];
    // The vector owns its rows through pointers, so a row keeps its address when the vector grows,
    // and erasing an entry deletes the row and releases its widgets.
    std::vector<std::unique_ptr<stResultItem>> m_Items;
    std::vector<std::unique_ptr<stResutlBall>> m_Balls;
    stCharSlotUi m_RaidLeader;
    stUiGuilRaidItem m_RaidBoss;
    stCharSlotUi m_GuildPvPLeader;
    // Eight-bit counters that start at 0; a value past 255 would wrap round to 0.
    uint8_t m_nStep[4] = {};
    int32_t m_nPlayerLevel = 0;
    int32_t m_nPlayerExp = 0;
    stSnapshot m_Party[3];
    // SetVisibleBattleResult and SetVisibleGuildPvPResult take the same five figures, and there is
    // one set of fields for them, not one for each mode. Raid gold has its own field.
    bool m_bWin = false;
    int32_t m_nScore = 0, m_nWinScore = 0, m_nTotalScore = 0, m_nGold = 0;
    int32_t m_nRaidGold = 0;
    // A set holds each index once, so inserting 2 twice still leaves a single entry and its size
    // counts distinct capsules.
    std::set<int> m_OpenedCapsules;
    // -1 can never be a position in m_Balls, so it marks that no capsule is chosen; test for it
    // before indexing.
    int m_nNextCapsule = -1;
};

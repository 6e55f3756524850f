#pragma once

#include <memory>
#include <vector>

#include "anim/NKoAniAction.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollGuildPvPRank.h"
#include "ui/NUiScrollHelperList.h"
#include "ui/NUiScrollRaidMember.h"

class NUiScrollView;
struct TblStage;
struct stSpecialStageInfo;

// The quest screen: the world map, the stage lists, the ready screen and the PvP, raid and guild-PvP
// lists, switched as sub-screens; it starts battles through the server.
class NUiGameQuest : public NUiGame {
public:
    enum eQUEST_SUB_TYPE {
        eQUEST_SUB_WORLD = 0,
        eQUEST_SUB_NORMAL_STAGE = 1,
        eQUEST_SUB_SPECIAL_STAGE = 2,
        eQUEST_SUB_READY = 3,
        eQUEST_SUB_HELPER = 4,
        eQUEST_SUB_PVP_RANK = 5,
        eQUEST_SUB_PVP_REWARD = 6,
        eQUEST_SUB_RAID_LIST = 7,
        eQUEST_SUB_RAID_REWARD = 8,
        eQUEST_SUB_RAID_MEMBER = 9,
        eQUEST_SUB_GUILD_PVP_RANK = 10,
        eQUEST_SUB_GUILD_PVP_REWARD = 11,
    };
    static constexpr float kUnlockSeconds = 1.0f;

    // One world of the map, one round marker of a stage list.
    struct stWorldItem {
        NUiPane* pane = nullptr;
        NUiButton* button = nullptr;
        NUiText* name = nullptr;
        NUiPane* lock = nullptr;    // the time text on a special world
        NUiPane* image = nullptr;   // the world's picture
        NUiPane* leader = nullptr;  // normal worlds: the party leader's mark
        engine::Vec2 leaderPos;     // where the mark rests, so its bobbing never drifts
        NUiText* title = nullptr;   // special worlds: the kind of the world
        NUiPane* event = nullptr;   // special worlds
        engine::RefPtr<NKoAniAction> lockAni;
        int id = -1;
    };
    struct stRoundItem {
        static constexpr int kFriendCount = 3;
        NUiPane* pane = nullptr;
        NUiButton* button = nullptr;
        NUiPane* image = nullptr;
        NUiButton* friendButton = nullptr;  // normal rounds only
        NUiText* name = nullptr;
        NUiPane* friends[kFriendCount] = {};  // portraits of the friends last seen on the round
        int id = -1;
        int stage = 0;  // the normal stage item the round lies in
    };
    // One stage of the normal list: its picture, with its rounds on it.
    struct stStageItem {
        NUiPane* pane = nullptr;
        NUiPane* image = nullptr;
        int offset = 0;  // tag offset of its widgets
        int id = -1;     // its first round
    };

    // One ready page: the three members of one party and its totals.
    struct stReadyItem {
        NUI_HOLD(NUiPane, UiPane)
    public:
        static constexpr int kSlotCount = 3;
        stReadyItem() = default;
        ~stReadyItem() { Clear(); }
        void Clear();
        stCharSlotWithSkillUi m_Slot[kSlotCount];
        engine::RefPtr<NUiPane> m_UiPaneSelect[kSlotCount];  // replacement marks
        engine::RefPtr<NKoAniAction> m_AniSelect[kSlotCount];
        stPartyStatusUi m_Status[2];  // HP, attack
    };
    static constexpr int kReadyPageCount = 5;

    // One leader page of the guild modes: the leader of one party and its status bars.
    struct stUiReadyLeaderItem {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiPane, UiPaneStatus)
        NUI_HOLD(NUiButton, UiBtn)
    public:
        stUiReadyLeaderItem() = default;
        ~stUiReadyLeaderItem() { Clear(); }
        void Clear();
        stCharSlotWithSkillUi m_Slot;
        stCharStatusUi m_Status[3];  // HP, attack, move
    };

    // One monster of the stage the ready screen is about to start.
    struct stMobSlotUi {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiButton, UiBtn)
        NUI_HOLD(NUiPane, UiPaneBg)
        NUI_HOLD(NUiPane, UiPaneImg)
        NUI_HOLD(NUiPane, UiPaneEdge)
    public:
        virtual ~stMobSlotUi() { Clear(); }
        void Clear();
        int m_nMobID = 0;
    };
    // One row of the PvP ranking.
    struct stUiPvPRankItem {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextRank)
        NUI_HOLD(NUiText, UiTextScore)
        NUI_HOLD(NUiText, UiTextName)
        NUI_HOLD(NUiButton, UiBtnLeader)
    public:
        virtual ~stUiPvPRankItem() { Clear(); }
        void Clear();
        stCharSlotUi m_Leader;
        int m_nUID = 0;
    };
    // One row of a reward table: the ranks it is for, its icon and amount.
    struct stUiPvPRewardItem {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextRank)
        NUI_HOLD(NUiPane, UiPaneIcon)
        NUI_HOLD(NUiText, UiTextCount)
    public:
        virtual ~stUiPvPRewardItem() { Clear(); }
        virtual void Clear();
    };
    struct stUiGuildPvPRewardItem : stUiPvPRewardItem {
        NUI_HOLD(NUiText, UiTextTitle)
    public:
        ~stUiGuildPvPRewardItem() override { Clear(); }
        void Clear() override;
    };
    struct stUiGuilRaidRewardItem {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextTitle)
        NUI_HOLD(NUiText, UiTextInfo)
        NUI_HOLD(NUiPane, UiPaneIcon1)
        NUI_HOLD(NUiPane, UiPaneIcon2)
        NUI_HOLD(NUiText, UiTextCount1)
        NUI_HOLD(NUiText, UiTextCount2)
    public:
        virtual ~stUiGuilRaidRewardItem() { Clear(); }
        void Clear();
    };
    // The PvP ranking over the shared ring of twelve row views.
    class NScrollPvPRank : public NUiScrollList<stUiPvPRankItem> {
    public:
        int GetMaxUiItemCount() override;
        void AddItem() override;

    protected:
        void FillRow(int row, int index) override;
    };
    static constexpr int kMoveUiCount = 11;
    static constexpr int kSubUiCount = 12;

    NUiGameQuest();

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void onExit() override;
    void SetSubUiType(char sub) override;
    void OnEndUiOpen(engine::Node* node) override;
    void OnEndUiClose(engine::Node* node) override;

    int GetOldSubUiType() const;
    void OnBackUp(engine::Ref* sender, unsigned event);

    void SetSelectNormalWorld(int worldID);
    void SetSelectSpecialWorld(int worldID);
    void SetSelectWorldID(int worldID, bool normal);
    bool GetIsAbleNormalWorld(int worldID) const;
    const TblStage* GetStageTable(int id) const;

    virtual void UpdateWorldNormal();
    virtual void UpdateWorldSpecial();
    void InitWorldSpeacial();
    // Only the leader mark, on the world of the newest playable round.
    void UpdateWorldLeader();
    virtual void ReUpdateWorldSpecial();
    virtual void UpdateNormal();
    void InitNormalStage();
    void InitRoundList();
    // The party leader's mark on the newest playable round, when it lies in the world shown.
    void UpdateNomalPlayerPos();
    virtual void UpdateSpecial();
    virtual void UpdateReady();
    virtual void UpdateFriend();
    virtual void UpdateMyBattleInfo();
    virtual void UpdateGuildRadeList();
    virtual void UpdateGuildRadeReward();
    virtual void UpdateBattleRank();
    virtual void UpdateBattleReward();
    virtual void UpdateRaidmember();
    virtual void UpdateGuildPvPRank();
    virtual void UpdateGuildPvPReward();
    virtual void UpdateSort();
    void UpdateRaidEtcInfo();
    void UpdateBattleMenu();
    void UpdateGuildRadeMenu();
    void UpdateGuildPvPMenu();
    void InitReadyMob();
    void SetReadyMobInfo(stMobSlotUi* slot, int mobID);
    void OnBattleMenuUp(engine::Ref* sender, unsigned event);
    void OnGuildRadeMenuUp(engine::Ref* sender, unsigned event);
    void OnGuildPvPMenuUp(engine::Ref* sender, unsigned event);
    void OnFriendSortUp(engine::Ref* sender, unsigned event);
    void OnRoundFriendUp(int roundID);
    void OnBattleRankCharUp(engine::Ref* sender, unsigned event);
    // The PvP ranking's scroll callback: recycles its rows for a move of `change`.
    void OnBattleRankScrollMove(engine::Node* view, void* change);

    void OnRoundUp(int roundID);
    void OnSpecialRoundUp(int roundID);
    void OnGoFriendUp(engine::Ref* sender, unsigned event);
    void OnGoGameUp(engine::Ref* sender, unsigned event);
    void GoGame();
    void OnGoPvPUp(engine::Ref* sender, unsigned event);
    void OnBattleReady(engine::Ref* sender, unsigned event);
    void OnGuildRadeReayUp(engine::Ref* sender, unsigned event);
    void OnGuildPvPReady(engine::Ref* sender, unsigned event);
    void OnGoRaidMemberUp(engine::Ref* sender, unsigned event);
    void OnRaidMemberGoGameUp(engine::Ref* sender, unsigned event);
    void GoRaidGame();
    void GoGuildPvPGame();
    void SetSelectBattleItem(int index);
    void ClearBattleItem();
    // Stage header taps: nothing registers these, and their lookups find no button, so no flow reaches
    // them; nor the showing and hiding of a sub-screen's layout pane on its own.
    void OnNormalStageUp(engine::Ref* sender, unsigned event);
    void OnSpecialStageUp(engine::Ref* sender, unsigned event);
    int GetNormalStageBtnIdx(NUiButton* button) const;
    int GetSpecialStageBtnIdx(NUiButton* button) const;
    void ShowSubUi(char sub);
    void CloseSubUi(char sub);
    // The layout pane of a sub-screen, -1 for none.
    static int GetConvertSubToLayout(char sub);

    void UpdateReadyParty();
    // The guild modes show one leader page per party in place of the ready pages.
    static bool IsLeaderMode();
    // Arrows, dots and caption for the page shown; from user input it also makes that party current.
    void OnReadyScrollMoveEnd(bool fromUser);
    void OnReadyCharUp(engine::Ref* sender, unsigned event);
    // The leader pages' counterparts of the above, for the guild modes.
    void OnReadyLeaderScrollMoveEnd(bool fromUser);
    void OnReadyLeaderUp(engine::Ref* sender, unsigned event);
    void OnReadyLeaderTouchDownTimer(engine::Ref* sender, unsigned event);
    NUiButton* GetReadyCharBtn(int row, int col);
    void SetReadypartySelect(bool on, int party, int slot);
    void CheckPartyMemberCount() {}
    const stReadyItem* GetReadyItem(int page) const {
        return page >= 0 && page < static_cast<int>(m_ReadyItems.size()) ? m_ReadyItems[page].get() : nullptr;
    }
    const stUiReadyLeaderItem* GetReadyLeaderItem(int page) const {
        return page >= 0 && page < static_cast<int>(m_ReadyLeaderItems.size())
                   ? m_ReadyLeaderItems[page].get()
                   : nullptr;
    }

    // The helper list; null when the layout has none.
    virtual NUiScrollHelperList* getUiScrollFriend() { return m_UiScrollFriend.get(); }
    virtual NUiPane* getUiBtnTopPvPReward() const { return m_UiBtnTopPvPReward; }
    virtual NUiPane* getUiBtnTopGuildRadeReward() const { return m_UiBtnTopGuildRadeReward; }
    virtual NUiPane* getUiBtnTopGuildPvPReward() const { return m_UiBtnTopGuildPvPReward; }

    // What the sub-screens show, for the screens that read them back.
    const std::vector<stWorldItem>& GetNormalWorlds() const { return m_NormalWorlds; }
    const std::vector<stWorldItem>& GetSpecialWorlds() const { return m_SpecialWorlds; }
    const std::vector<stRoundItem>& GetRounds() const { return m_Rounds; }
    const std::vector<stStageItem>& GetNormalStages() const { return m_NormalStages; }
    NUiPane* GetNormalPlayer() const { return m_UiPaneNormalPlayer; }
    NUiScrollView* GetScrollNormal() const { return m_UiScrollNormal; }
    NKoAniAction* getAniReadyBattle() const { return m_AniReadyBattle.get(); }
    const std::vector<stRoundItem>& GetSpecialRounds() const { return m_SpecialRounds; }
    NUiText* GetTitleText() const { return m_UiTextBack; }
    NScrollPvPRank* getUiScrollBattleRank() const { return m_ScrollBattleRank.get(); }
    NUiScrollRaidMember* getScrollRaidMember() const { return m_ScrollRaidMember.get(); }
    NUiScrollGuildPvPRank* getScrollGuildPvP() const { return m_ScrollGuildPvP.get(); }
    const std::vector<std::unique_ptr<stMobSlotUi>>& GetMobSlots() const { return m_MobSlots; }
    const std::vector<std::unique_ptr<stUiPvPRewardItem>>& GetBattleRewardItems() const {
        return m_BattleRewards;
    }
    const std::vector<std::unique_ptr<stUiGuilRaidItem>>& GetGuildRaidItems() const { return m_RaidItems; }
    const std::vector<std::unique_ptr<stUiGuilRaidRewardItem>>& GetGuildRaidRewardItems() const {
        return m_RaidRewards;
    }
    const std::vector<std::unique_ptr<stUiGuildPvPRewardItem>>& GetGuildPvPRewardItems() const {
        return m_GuildPvPRewards;
    }
    const stMoveUi& GetMoveUi(int i) const { return m_MoveUi[i]; }

    int m_SelectWorldID = 0;
    bool m_bNormalWorld = true;
    int m_SelectRoundID = 0;
    int m_UnlockWorldID = -1;

private:
    NUiText* Text(int tag) const;
    NUiButton* Button(int tag) const;
    void Bind(int tag, void (NUiGameQuest::*handler)(engine::Ref*, unsigned));
    NUiPane* Copy(NUiPane* source, int& offset);
    void SetTopInfo(int sub);
    void ChangeSubUi(int oldSub, int newSub);
    void FillSpecialRounds(const TblStage* first);
    void PlayDecoration(int tag, const char* file, int motion);
    void FillRound(stRoundItem& item, const TblStage* r, float pictureHeight, bool normal);
    stRoundItem& AddRound(NUiPane* pane, int offset, bool normal, int stage);
    // The list's container height: `height`, or at least the scroll view's parent's.
    static void SetContainerHeight(NUiScrollView* scroll, float height, bool atLeastParent);
    void PlayUnlock(int worldID);
    void OnUnlockAniEnd(engine::Node* node, void* data);
    void EndUnlock();
    void SetWorldNormalInfo(stWorldItem& item, int index);
    void SetWorldSpeacial(stWorldItem& item, const stSpecialStageInfo& info);
    void CreateReadyItem();
    void CreateReadyLeaderItem();
    template <class OnPage>
    void MakePages(NUiScrollView* scroll, NUiPane* templ, float& width, OnPage page);
    // Page count, arrows, caption and dots of one page strip; true when the page changed by the user's hand.
    bool PageMoveEnd(NUiScrollView* scroll, float width, int arrowTag, int dotTag, NUiText* caption,
                     bool fromUser);
    void FillRoundFriends(stRoundItem& item, int roundID);
    void CreateHelperList();
    void CreateMoveUi();
    void CreateMenus();
    void CreateBattleRankItem();
    void CreateBattleRewardItem();
    void CreateGuildRaidList();
    void CreateGuildRaidReward();
    void CreateGuildPvPRewardItem();
    void CreateMemberLists();
    void FillRewardRows(std::vector<std::unique_ptr<stUiPvPRewardItem>>* pvp,
                        std::vector<std::unique_ptr<stUiGuildPvPRewardItem>>* guild);
    void OpenMoveUi(int holder, int kind);
    void CloseMoveUi(int holder, int kind);

    NUiButton* m_UiBtnBack = nullptr;
    NUiText* m_UiTextBack = nullptr;
    NUiPane* m_UiBtnTopPvPReward = nullptr;
    NUiPane* m_UiBtnTopGuildRadeReward = nullptr;
    NUiPane* m_UiBtnTopGuildPvPReward = nullptr;
    NUiText* m_UiTextBattleItem = nullptr;
    NUiText* m_UiTextPartyIdx = nullptr;
    NUiText* m_UiTextFriendGoAdv = nullptr;
    NUiPane* m_LayoutPane[9] = {};
    std::vector<stWorldItem> m_NormalWorlds;
    std::vector<stWorldItem> m_SpecialWorlds;
    std::vector<stRoundItem> m_Rounds;
    std::vector<stRoundItem> m_SpecialRounds;
    std::vector<stStageItem> m_NormalStages;
    std::vector<int> m_StageTags;  // the stage template's own children, kept in each copy
    NUiScrollView* m_UiScrollWorldNormal = nullptr;
    NUiScrollView* m_UiScrollWorldSpecail = nullptr;
    NUiScrollView* m_UiScrollNormal = nullptr;
    NUiScrollView* m_UiScrollSpecial = nullptr;
    NUiPane* m_UiPaneNormalPlayer = nullptr;
    NUiPane* m_UiPaneNormalPlayerImg = nullptr;
    engine::RefPtr<NKoAniAction> m_AniNormalPlayer;
    engine::RefPtr<NKoAniAction> m_AniReadyBattle;
    std::vector<engine::RefPtr<NKoAniAction>> m_Decorations;  // the back mark, trophies and battle items
    engine::Vec2 m_NormalPlayerImgPos;
    bool m_bUnlockHold = false;  // the unlock holds the busy indicator
    NUiScrollView* m_UiScrollReady = nullptr;
    float m_ReadyPageWidth = 0.0f;
    std::vector<std::unique_ptr<stReadyItem>> m_ReadyItems;
    NUiScrollView* m_UiScrollReadyLeader = nullptr;
    float m_ReadyLeaderPageWidth = 0.0f;
    NUiText* m_UiTextPartyLeaderIdx = nullptr;
    std::vector<std::unique_ptr<stUiReadyLeaderItem>> m_ReadyLeaderItems;
    engine::RefPtr<NUiScrollHelperList> m_UiScrollFriend;
    stMoveUi m_MoveUi[kMoveUiCount];
    stUiMenu m_BattleMenu[2], m_GuildRadeMenu[2], m_GuildPvPMenu[2];
    std::vector<std::unique_ptr<stMobSlotUi>> m_MobSlots;
    engine::RefPtr<NScrollPvPRank> m_ScrollBattleRank;
    std::vector<std::unique_ptr<stUiPvPRewardItem>> m_BattleRewards;
    std::vector<std::unique_ptr<stUiGuilRaidItem>> m_RaidItems;
    stUiGuilRaidItem m_RaidReadyItem;  // the boss panel of the ready screen
    std::vector<std::unique_ptr<stUiGuilRaidRewardItem>> m_RaidRewards;
    std::vector<std::unique_ptr<stUiGuildPvPRewardItem>> m_GuildPvPRewards;
    engine::RefPtr<NUiScrollRaidMember> m_ScrollRaidMember;
    engine::RefPtr<NUiScrollGuildPvPRank> m_ScrollGuildPvP;
};

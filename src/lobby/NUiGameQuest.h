#pragma once

#include <memory>
#include <vector>

#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollHelperList.h"

class NUiScrollView;
struct TblStage;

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
        NUiPane* lock = nullptr;
        int id = -1;
    };
    struct stRoundItem {
        NUiPane* pane = nullptr;
        NUiButton* button = nullptr;
        NUiPane* image = nullptr;
        NUiText* name = nullptr;
        int id = -1;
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
        stPartyStatusUi m_Status[2];                         // HP, attack
    };
    static constexpr int kReadyPageCount = 5;

    NUiGameQuest();

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void SetSubUiType(char sub) override;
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
    virtual void ReUpdateWorldSpecial();
    virtual void UpdateNormal();
    virtual void UpdateSpecial();
    virtual void UpdateReady();
    virtual void UpdateFriend();
    virtual void UpdateMyBattleInfo();
    virtual void UpdateGuildRadeList() {}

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

    void UpdateReadyParty();
    // Arrows, dots and caption for the page shown; from user input it also makes that party current.
    void OnReadyScrollMoveEnd(bool fromUser);
    void OnReadyCharUp(engine::Ref* sender, unsigned event);
    NUiButton* GetReadyCharBtn(int row, int col);
    void SetReadypartySelect(bool on, int party, int slot);
    void CheckPartyMemberCount() {}
    const stReadyItem* GetReadyItem(int page) const {
        return page >= 0 && page < static_cast<int>(m_ReadyItems.size()) ? m_ReadyItems[page].get() : nullptr;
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
    NUiText* GetTitleText() const { return m_UiTextBack; }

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
    void FillRounds(const TblStage* first, bool normal);
    void PlayUnlock(int worldID);
    void CreateReadyItem();
    void CreateHelperList();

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
    int m_CopyCount = 0;
    NUiScrollView* m_UiScrollReady = nullptr;
    float m_ReadyPageWidth = 0.0f;
    std::vector<std::unique_ptr<stReadyItem>> m_ReadyItems;
    engine::RefPtr<NUiScrollHelperList> m_UiScrollFriend;
};

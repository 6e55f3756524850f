/*
 * Replaces screens and services with subclasses whose overrides store the last arguments or raise
 * a counter. Most overrides stop there, while a few also run the real method because its effect is
 * wanted. Screens come from static create functions that follow the engine's reference counting.
 * The patcher and the lobby driver are instead plain objects that take over a game global through
 * ScopedGlobal for as long as they live. Tests run the model, bridge or battle code and then read
 * the public fields.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/shell/NTitleScene.h"
#include "app/startup/NPatch.h"
#include "battle/NUiGameBasic.h"
#include "battle/NUiGameBuff.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameChat.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "support/ScopedGlobal.h"
#include "ui/NUiPane.h"
#include "ui/NUiScrollHelperList.h"

// Recording stand-ins for the screens, displays and services the model, the bridge and the battle call
// before those are built: each keeps what it was last asked and how often.
namespace testsupport {

// Screen roots put themselves into the autorelease pool; other nodes are put there here.
template <typename T>
T* CreateNode() {
    auto* node = new T();
    // The test is made at compile time on the base class. Autoreleasing a screen root here as well
    // would enter it in the pool twice, and so release it once too often.
    if constexpr (!std::is_base_of_v<NUiGame, T>) node->autorelease();
    return node;
}

class RecordingUiGameLobby : public NUiGameLobby {
public:
    static RecordingUiGameLobby* create() { return CreateNode<RecordingUiGameLobby>(); }
    // The shown values start at 0, so the counter is what tells a display set to 0 from one that
    // was never set.
    void SetCash(int cash) override {
        shownCash = cash;
        ++setCashCount;
    }
    void SetMoney(int money) override {
        shownMoney = money;
        ++setMoneyCount;
    }
    void SetStamina(int cur, int minutes, int seconds) override {
        shownStamina = cur;
        shownStaminaMin = minutes;
        shownStaminaSec = seconds;
        ++setStaminaCount;
    }
    void UpdateShopNew() override { ++updateShopNewCount; }
    void UpdateMailNew() override { ++updateMailNewCount; }
    void UpdateMissionNew() override { ++updateMissionNewCount; }
    // Null is stored as an empty string, since assigning a null pointer to a std::string is
    // undefined.
    void SetChatMsg(const char* text) override { chatMsg = text ? text : ""; }
    void UpdateMonsterNew() override { ++updateMonsterNewCount; }
    void UpdateFriendNew() override { ++updateFriendNewCount; }
    void OnAdvUp(engine::Ref* sender, unsigned event) override { ++advUpCount; }

    std::string chatMsg;
    int shownCash = 0, shownMoney = 0;
    int shownStamina = 0, shownStaminaMin = 0, shownStaminaSec = 0;
    int setCashCount = 0, setMoneyCount = 0, setStaminaCount = 0, updateShopNewCount = 0;
    int updateMailNewCount = 0, updateMissionNewCount = 0;
    int updateMonsterNewCount = 0, updateFriendNewCount = 0, advUpCount = 0;
};

// Serves as the rank list that RecordingUiGameQuest hands out, so a refresh of that list can be
// counted without building its rows.
class RecordingUiScrollFriend : public NUiScrollHelperList {
public:
    void UpdateList() override { ++updateListCount; }
    int updateListCount = 0;
};

class RecordingUiGameChat : public NUiGameChat {
public:
    // A screen root puts itself into the autorelease pool.
    static RecordingUiGameChat* create() { return new RecordingUiGameChat(); }
    void UpdateChannel() override { ++channelUpdates; }
    void RefreshChat() override { ++refreshes; }

    int channelUpdates = 0;
    int refreshes = 0;
};

class RecordingUiGameQuest : public NUiGameQuest {
public:
    static RecordingUiGameQuest* create() { return CreateNode<RecordingUiGameQuest>(); }
    void UpdateMyBattleInfo() override { ++updateMyBattleInfoCount; }
    void UpdateReady() override { ++updateReadyCount; }
    // Counts first and then runs the real sort, so its results are there for the test as well.
    // UpdateRaidmember works the same way, unlike the ready and battle info updates, which only
    // count.
    void UpdateSort() override {
        ++updateSortCount;
        NUiGameQuest::UpdateSort();
    }
    void UpdateRaidmember() override {
        ++updateRaidmemberCount;
        NUiGameQuest::UpdateRaidmember();
    }
    // Records the sub-screens asked for; the real switch is not run, so no lobby switch follows.
    void SetSubUiType(char type) override {
        // Stored as int, so the values compare and print as numbers rather than characters. The
        // member below is still set, so code that reads the current sub-screen sees the one last
        // asked for.
        subUiTypes.push_back(type);
        m_SubUiType = type;
    }
    // This getter and the next return objects made together with the screen, so callers get a
    // valid list and button even though the real layout was never built.
    NUiScrollHelperList* getUiScrollFriend() override { return rankList; }
    NUiPane* getUiBtnTopPvPReward() const override { return rewardButton; }
    // Gives back the references taken by the retain calls in the member initialisers below. Each
    // retain needs its release here, or the list and the button would leak.
    ~RecordingUiGameQuest() override {
        rankList->release();
        rewardButton->release();
    }
    int updateMyBattleInfoCount = 0;
    int updateReadyCount = 0;
    int updateSortCount = 0, updateRaidmemberCount = 0;
    std::vector<int> subUiTypes;
    RecordingUiScrollFriend* rankList = [] {         // held until the screen goes
        auto* list = new RecordingUiScrollFriend();  // lists autorelease themselves
        list->retain();
        return list;
    }();
    // The initialiser runs once for each screen, so no two screens share a button. The retain
    // keeps the button alive when the autorelease pool is emptied before the screen goes.
    NUiPane* rewardButton = [] {
        NUiPane* pane = NUiPane::createNUi();
        pane->retain();
        return pane;
    }();
};

class RecordingUiGameMonster : public NUiGameMonster {
public:
    static RecordingUiGameMonster* create() { return CreateNode<RecordingUiGameMonster>(); }
    // Keeps every result in call order as a success flag and the earlier bonus.
    // SetEnhanceSueccess(true, 2) appends {true, 2}.
    void SetEnhanceSueccess(bool success, int bonusBefore) override {
        enhanceTold.push_back({success, bonusBefore});
    }
    void ReUpdateBox() override { ++reUpdateBoxCount; }
    void UpdateSellModeCount() override { ++updateSellModeCountCount; }
    // Only counts, unlike the sort of RecordingUiGameQuest, so the box order is not changed
    // through this call.
    void UpdateSort() override { ++updateSortCount; }
    std::vector<std::pair<bool, int>> enhanceTold;
    int reUpdateBoxCount = 0, updateSellModeCountCount = 0, updateSortCount = 0;
};

class RecordingUiGameGotcha : public NUiGameGotcha {
public:
    static RecordingUiGameGotcha* create() { return CreateNode<RecordingUiGameGotcha>(); }
    void UpdateGotchaMain() override { ++updateGotchaMainCount; }
    int updateGotchaMainCount = 0;
};

class RecordingUiGameFriend : public NUiGameFriend {
public:
    static RecordingUiGameFriend* create() { return CreateNode<RecordingUiGameFriend>(); }
    void UpdateSearch() override { ++updateSearchCount; }
    void ReUpdateSearch() override { ++reUpdateSearchCount; }
    void ReUpdateGameFriend() override { ++reUpdateGameFriendCount; }
    void ReUpdateAgreeFriend() override { ++reUpdateAgreeFriendCount; }
    int updateSearchCount = 0, reUpdateSearchCount = 0, reUpdateGameFriendCount = 0,
        reUpdateAgreeFriendCount = 0;
};

class RecordingUiGameMail : public NUiGameMail {
public:
    static RecordingUiGameMail* create() { return CreateNode<RecordingUiGameMail>(); }
    void ReUpdateItemList() override { ++reUpdateItemListCount; }
    int reUpdateItemListCount = 0;
};

// The title layer, counting each state it enters; the entry actions themselves do not run.
class RecordingTitleScene : public NTitleScene {
public:
    // init is called on the finished object, so a state change it makes through SetTitleState
    // reaches the counting override too.
    static RecordingTitleScene* create() {
        auto* title = CreateNode<RecordingTitleScene>();
        title->init();
        return title;
    }
    void SetTitleState(eTitle_State state) override {
        // Compared before the base call, while GetTitleState still gives the old state. Asking for
        // the current state again is passed on but not counted.
        if (state != GetTitleState()) ++enterCount[state];
        NTitleScene::SetTitleState(state);
    }
    // Indexed directly by state, so state values must stay within 0 to 8. A larger enum needs a
    // larger array.
    int enterCount[9] = {};

protected:
    void EnterState(eTitle_State) override {}
};

// A unit's buff display that keeps the icons and effects it is told to show.
class RecordingUiGameBuff : public NUiGameBuff {
public:
    static RecordingUiGameBuff* create() {
        auto* ui = new RecordingUiGameBuff();  // the screen base puts itself into the pool
        ui->Init();
        return ui;
    }
    // Turns of zero or less are stored as 0, so a buff that has run out reads the same as one
    // never shown: SetVisibleBuff(3, -1) makes Turns(3) return 0.
    void SetVisibleBuff(int kind, int turns) override { turnsShown[kind] = turns > 0 ? turns : 0; }
    // The duration is not kept and no timer runs, so the effect counts as shown until
    // SetHideBuffEff is called for the same kind.
    void SetVisibleBuffEff(int kind, float seconds) override { effectShown[kind] = true; }
    void SetHideBuffEff(int kind) override { effectShown[kind] = false; }
    // Looks up with find because operator[] would insert an entry and cannot be used in a const
    // method.
    int Turns(int kind) const {
        auto it = turnsShown.find(kind);
        return it == turnsShown.end() ? 0 : it->second;
    }
    bool Effect(int kind) const {
        auto it = effectShown.find(kind);
        return it != effectShown.end() && it->second;
    }

    std::map<int, int> turnsShown;
    std::map<int, bool> effectShown;
};

// Has no create function of its own. The round and its maximum are kept from the last call, and
// setRoundCount tells whether a call came at all.
class RecordingUiGameBasic : public NUiGameBasic {
public:
    void SetRound(int r, int max) override {
        round = r;
        maxRound = max;
        ++setRoundCount;
    }
    int round = 0, maxRound = 0, setRoundCount = 0;
};

// The patcher, counting its two entries. Installed as g_pNPatch for its life.
class RecordingPatch : public NPatch {
public:
    RecordingPatch() : m_Install(g_pNPatch, this) {}
    void OnRetry() override { ++retryCount; }
    void StartDownListFile() override { ++startDownListCount; }
    int retryCount = 0;
    int startDownListCount = 0;

private:
    // As a member it is destroyed before the NPatch base, so the global already points back to the
    // old patcher when the base destructor runs. Nested recorders must go in reverse order of
    // creation for the right pointer to come back.
    ScopedGlobal<NPatch> m_Install;
};

// The lobby driver, counting the special-stage timer starts. Installed as g_pNLobby for its life.
class RecordingLobby : public NLobby {
public:
    RecordingLobby() : m_Install(g_pNLobby, this) {}
    // Does not call the base method, so a test can check that the timer was asked for without one
    // being started.
    void CreateUpdateSpecialStageTick() override { ++createSpecialStageTickCount; }
    int createSpecialStageTickCount = 0;

private:
    ScopedGlobal<NLobby> m_Install;
};

}  // namespace testsupport

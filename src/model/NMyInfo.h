#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "foundation/NSingleton.h"
#include "model/NAccountRecord.h"

// The client's copy of the signed-in account. The server answers write into it; screens, popups and the
// battle read it. Never added to a scene: the scenes call Update by hand every frame.
class NMyInfo : public engine::Node, public NSingleton<NMyInfo> {
public:
    static constexpr int kPartyCount = 5;
    static constexpr int kPartySlotCount = 3;
    static constexpr int kHelperSlot = 3;  // the selected helper's monster counts as slot 3 of every party
    static constexpr int kMaxSellCount = 20;

    NMyInfo();
    ~NMyInfo() override;

    void Clear();
    void Update(float dt);

    // --- profile, currencies, stamina
    int GetUID() const { return m_UID; }
    void SetMoney(int gold);
    void SetCash(int gems);
    void SetCurStamina(int cur);
    void SetStamina(int cur, int max);
    void SetRemainStaminaTime(int minutes, int seconds);
    void SetFreeDraw(int n) { m_FreeCard = n; }
    void SetMyBattleInfo(int rank, int score, int win, int count, int totalWin);
    void SetRemainBattleEnd(int minutes);

    // --- parties (party 0..4, slot 0..2; slot 3 is the selected helper)
    void SetSelectPartyIdx(int party) { m_SelectPartyIdx = party; }
    int GetSelectPartyIdx() const { return m_SelectPartyIdx; }
    // The server index stored in a slot; -1 for a party or slot out of range.
    int GetPartyServerIdx(int party, int slot) const;
    stPlayerInfo* GetpPartyPlayerInfo(int party, int slot);
    int GetCurPartyPlayerServerIdx(int slot);
    int GetCurPartyPlayerTbID(int slot);
    bool IsFullParty();
    bool IsCurPartyPlayerByServerIdx(int sid) const;
    bool IsPartyPlayerByServerIdx(int sid) const;
    void GetPlayerPartyInfo(int sid, int* party, int* slot) const;
    void GetPlayerPartyInfo(int sid, int& party, int& slot) const { GetPlayerPartyInfo(sid, &party, &slot); }
    bool SetParyPlayerIdx(int party, int slot, int boxPos);
    bool SetExChangeSameParyIdx(int party, int slotA, int slotB);
    void SetParyPlayerServerIdxFromServer(int party, int slot, int sid);
    void SetPartyPlayerOut(int sid);
    void ClearParty(int party);
    // The server's answer to a party change: an accepted party is what the server holds now; a refused
    // one goes back to what the server held before.
    void OnPartyChangeAnswer(int party, const int sids[kPartySlotCount], bool accepted);

    // --- box
    void AddPlayerInfo(stPlayerInfo& info);
    int GetPlayerInfoCount() const { return static_cast<int>(m_PlayerList.size()); }
    const std::vector<stPlayerInfo>& GetPlayerList() const { return m_PlayerList; }
    stPlayerInfo* GetPlayerInfoIdx(int pos);
    stPlayerInfo* GetPlayerInfoServerIdx(int sid);
    // Box position of the monster, -1 when it is not owned.
    int GetPlayerHaveIdxFromServerIdx(int sid) const;
    int GetPlayerHaveServerIdxFromIdx(int pos) const;
    bool IsHavePlayer(int tableId) const;
    bool IsLockPlayer(int sid) const;
    int DeletePlayerServerIdx(int sid);
    int GetNewPlayerCount() const;
    void ClearNewPlayer();
    bool GetIsEmptySlot() const { return GetPlayerInfoCount() < m_MaxCharSlot; }
    void SortPlayer(int sortType);
    void ReSortPlayer() { SortPlayer(m_PlayerSortType); }
    void ClearPlayerList() { m_PlayerList.clear(); }

    // --- sell selection
    bool AddSellSID(int sid);
    void DelSellSID(int sid);
    bool IsSellSID(int sid) const;
    void ClearSellSID() { m_SellSIDList.clear(); }
    const std::vector<int>& GetSellSIDList() const { return m_SellSIDList; }
    std::string GetManySellPopUpMsg();

    // --- draw results
    void AddGetPlayerInfo(stPlayerInfo& info);
    int GetGetPlayerInfoCount() const { return static_cast<int>(m_GetPlayerList.size()); }
    stGetMonsterInfo* GetGetPlayerInfoIdx(int pos);
    void ClearGetPlayerList() { m_GetPlayerList.clear(); }
    void UpdateGetPlayerList();

    // --- the PvP opponent's party
    void AddBattlePlayerInfo(stPlayerInfo& info);
    int GetBattlePlayerInfoCount() const { return static_cast<int>(m_BattlePlayerList.size()); }
    stPlayerInfo* GetBattlePlayerInfoIdx(int pos);
    void ClearBattlePlayerInfo() { m_BattlePlayerList.clear(); }

    // --- evolution items and the collection book
    void AddEvItemInfo(stEvItemInfo& info);
    int GetEvItemInfoCount() const { return static_cast<int>(m_EvItemList.size()); }
    stEvItemInfo* GetEvItemInfoID(int tableId);
    int GetEvItemCountID(int tableId);
    void ClearEvItemInfo() { m_EvItemList.clear(); }
    void AddBookId(int tableId);
    bool IsBook(int tableId) const;
    int GetBookCount() const { return static_cast<int>(m_BookList.size()); }
    void ClearBook() { m_BookList.clear(); }

    // --- stages
    void AddStageClearInfo(stStageClearInfo& info);
    stStageClearInfo* GetStageClearInfo(int stageId);
    stStageClearInfo* GetSpecialStageClearInfo(int stageId);
    void ClearStageClearInfo() { m_StageClearList.clear(); }
    void ClearSpecialStageClearInfo() { m_SpecialStageClearList.clear(); }
    void AddSpecialStageInfo(stSpecialStageInfo& info) { m_SpecialStageList.push_back(info); }
    int GetSpecialStageInfoCount() const { return static_cast<int>(m_SpecialStageList.size()); }
    stSpecialStageInfo* GetSpecialStageInfoIdx(int pos);
    stSpecialStageInfo* GetSpecialStageInfoID(int stageId);
    void ClearSpecialStageInfo() { m_SpecialStageList.clear(); }
    int GetNewAbleRoundID();

    // --- battle items chosen for the next battle
    void AddBattleItem(int id);
    void DeleteBattleItem(int id);
    int GetIsBattleItem(int id) const;
    int GetBattleItemCount() const { return static_cast<int>(m_BattleItemList.size()); }
    int GetBattleItemIDFromIdx(int pos) const;
    void ClearBattleItem() { m_BattleItemList.clear(); }
    int GetHaveBattleItemValue(int type);

    // --- tutorials (steps 0..36; other steps are ignored)
    bool AlreadyTutorial(int type) const;
    void SetAlreadyTutorial(int type, bool report);
    bool StartTutorial(int type);
    void ClearTutorialInfo();

    // --- helpers
    void AddHelperInfo(stHelperInfo& info);
    int GetHelperInfoCount() const { return static_cast<int>(m_HelperList.size()); }
    stHelperInfo* GetHelperInfoIdx(int pos);
    stHelperInfo* GetHelperInfoID(int uid);
    stHelperInfo* GetSelectHelperInfo();
    void ClearHelperInfo() { m_HelperList.clear(); }
    void SortHelper(int sortType);
    void ReSortHelper() { SortHelper(m_HelperSortType); }

    // --- friend requests and recommendations
    void AddAskInfo(stAskInfo& info);
    int GetAskInfoCount() const { return static_cast<int>(m_AskList.size()); }
    stAskInfo* GetAskInfoIdx(int pos);
    stAskInfo* GetAskInfoID(int uid);
    void DeleteAskInfo(int uid);
    void ClearAskInfo() { m_AskList.clear(); }
    void AddRecommendInfo(stAskInfo& info);
    int GetRecommendInfoCount() const { return static_cast<int>(m_RecommendList.size()); }
    stAskInfo* GetRecommendInfoIdx(int pos);
    stAskInfo* GetRecommendInfoID(int uid);
    bool DeleteRecommendInfoID(int uid);
    void ClearRecommendInfo() { m_RecommendList.clear(); }

    // --- game friends
    void AddFriendInfo(stGameFriendInfo& info);
    int GetFriendInfoCount() const { return static_cast<int>(m_FriendList.size()); }
    stGameFriendInfo* GetFriendInfoIdx(int pos);
    stGameFriendInfo* GetFriendInfoID(int uid);
    bool GetIsGameFriend(int uid) const;
    void DeleteFriendInfo(int uid);
    void ClearFriendInfo() { m_FriendList.clear(); }
    void SortFriend(int sortType);
    void GetFriendListOnStage(std::vector<stGameFriendInfo>& out, int max, int stageId) const;

    // --- Facebook friends: the device's list and the server's list
    void AddFbFriendListServer(stFBFriendInfo& info) { m_FbFriendServerList.push_back(info); }
    int GetFbFriendInfoServerCount() const { return static_cast<int>(m_FbFriendServerList.size()); }
    stFBFriendInfo* GetFbFriendInfoServerIdx(int pos);
    void ClearFbFriendInfoServer() { m_FbFriendServerList.clear(); }
    // Filling the device's list marks it loaded; an empty device list counts only once marked loaded.
    void AddFbFriendInfo(stFBFriendInfo& info);
    void SetFbFriendInfoLoaded(bool loaded) { m_bFbFriendLoaded = loaded; }
    bool IsFbFriendInfoLoaded() const { return m_bFbFriendLoaded; }
    int GetFbFriendInfoCount() const { return static_cast<int>(m_FbFriendList.size()); }
    stFBFriendInfo* GetFbFriendInfoIdx(int pos);
    stFBFriendInfo* GetFbFriendInfoUID(int uid);
    void ClearFbFriendInfo();
    void CompareFbList();

    // --- mail (the list owns the mails)
    void AddMailInfo(stMailInfo* mail);
    int GetMailInfoCount(int kind) const;
    stMailInfo* GetMailInfoIdx(int n, int kind);
    stMailInfo* GetMailInfoServerIdx(int index, int kind);
    void DeleteMailInfoServerIdx(int index, bool all, int kind);
    void ClearMailInfo() { m_MailList.clear(); }
    void PeriodMailTimeMinus();
    void PeriodMailDelete();

    // --- missions (kind 0 day, 1 week, 2 sum)
    void AddMissionInfo(stMissionInfo& info);
    stMissionInfo* GetMissionInfoID(int id, int kind);
    stMissionInfo* GetMissionInfoIdx(int n, int kind);
    int GetMissionInfoCount(int kind) const;
    bool GetIsMissionReward(int kind) const;
    stMissionInfo* GetMissionInfoCurSum(int kind, int subKind);
    void InitMissioInfo();
    void AddMissionCountByType(int subKind, int n);
    void SetMissionInfoFromServer(int id, int count, int state);
    void SortMissionInfo(int kind);
    void ClearMissionInfo();
    // The games-service achievement unlocked when a mission id of the achievement set (1010, 1510 .. 6510)
    // reaches its reward; a deployment setting.
    static std::string GetMissionAchievementID(int missionId);

    // --- PvP ranking and notices
    void AddPvPRankInfo(stPvPRankInfo& info);
    int GetPvPRankInfoCount() const { return static_cast<int>(m_PvPRankList.size()); }
    stPvPRankInfo* GetPvPRankInfoIdx(int pos);
    stPvPRankInfo* GetPvPRankInfoID(int uid);
    void ClearPvPRankInfo() { m_PvPRankList.clear(); }
    void AddNoticeInfo(stNoticeInfo& info) { m_NoticeList.push_back(info); }
    int GetNoticeInfoCount() const { return static_cast<int>(m_NoticeList.size()); }
    stNoticeInfo* GetNoticeInfoIdx(int pos);
    void ClearNoticeInfo() { m_NoticeList.clear(); }

    // --- shop and rewarded videos
    void BuyItem(int shopId);
    bool CanIBuyShop(int shopId);
    void SendBuyItemPacket(int shopId, const char* data);
    void CheckEventCashPopup();
    void OnUnityAdsPlayFinish(int id);

    // --- values the answers write and the screens read
    int m_UID = 0;
    int m_Rank = 0;
    std::string m_NickName;
    int m_CurExp = 0;
    int m_Gold = 0;
    int m_Cash = 0;
    int m_FriendPoint = 0;
    int m_MaxCharSlot = 1;
    int m_MaxFriendSlot = 1;
    int m_CurStamina = 0;
    int m_MaxStamina = 1;
    int m_RemainStaminaMin = 0;
    int m_RemainStaminaSec = 0;
    int m_FreeCard = 0;
    bool m_bBuyCash = false;
    bool m_bVIP = false;
    int m_VIPDay = 0;
    bool m_bReview = false;
    bool m_bVIPCash = false;
    bool m_bVorla = false;
    bool m_bCoupon = false;
    bool m_bCredit = false;
    std::string m_DeviceID;

    // PvP
    int m_RemainBattleEnd = 0;  // minutes left in the ranking period
    int m_PvPRank = 0;
    int m_PvPScore = 0;
    int m_PvPWin = 0;
    int m_PvPCount = 0;
    int m_PvPTotWin = 0;
    bool m_bPvPReward = false;
    int m_BattleUID = 0;  // the current opponent
    std::string m_BattleNickName;
    int m_BattleFRank = 0;
    int m_BattleRank = 0;
    int m_BattleScore = 0;

    // The helper chosen for the next quest battle.
    stPlayerInfo m_SelectHelperPlayer;
    int m_SelectHelperUID = 0;

    int m_PlayerSortType = 0;
    int m_FriendSortType = 0;
    int m_HelperSortType = 0;

    unsigned int m_EventShopTime = 0;  // GetTickCount deadline of the timed gem offer; 0 none
    int m_BannerIcon = 0;
    bool m_bBannerOpen = false;
    std::string m_BannerURL;
    std::string m_EventShopStartTime;
    std::string m_EventShopEndTime;
    int m_LastEventShopID = 0;
    int m_FBRewardLevel = 0;  // 0..7
    int m_ShopReturnUiType = -1;
    bool m_bMailPoll = false;  // the lobby asks for the mail list every 3 s while this is on
    int m_ShopReturnWorldID = -1;
    float m_CMCashSec = 0.0f;  // rewarded-video cooldowns in seconds
    float m_CMGoldSec = 0.0f;

private:
    bool IsPartyRange(int party, int slot) const;
    bool IsLobbyScene() const;
    void SendPartyChange(int party);
    void RefreshGuildLeader(int party, bool slot0Changed);
    std::vector<stMissionInfo>* MissionList(int kind);
    const std::vector<stMissionInfo>* MissionList(int kind) const;

    int m_SelectPartyIdx = -1;
    int m_Party[kPartyCount][kPartySlotCount] = {};
    int m_ServerParty[kPartyCount][kPartySlotCount] = {};  // as the server last confirmed it

    std::vector<stPlayerInfo> m_PlayerList;
    std::vector<stGetMonsterInfo> m_GetPlayerList;
    std::vector<stPlayerInfo> m_BattlePlayerList;
    std::vector<stEvItemInfo> m_EvItemList;
    std::vector<int> m_BookList;
    std::vector<stStageClearInfo> m_StageClearList;
    std::vector<stStageClearInfo> m_SpecialStageClearList;
    std::vector<stSpecialStageInfo> m_SpecialStageList;
    std::vector<int> m_BattleItemList;
    std::vector<int> m_SellSIDList;
    bool m_AlreadyTutorial[eTUTORIAL_TYPE_MAX] = {};

    std::vector<stHelperInfo> m_HelperList;
    std::vector<stAskInfo> m_AskList;
    std::vector<stAskInfo> m_RecommendList;
    std::vector<stGameFriendInfo> m_FriendList;
    std::vector<std::unique_ptr<stMailInfo>> m_MailList;
    std::vector<stMissionInfo> m_MissionList[3];
    std::vector<stPvPRankInfo> m_PvPRankList;
    std::vector<stNoticeInfo> m_NoticeList;
    std::vector<stFBFriendInfo> m_FbFriendList;
    std::vector<stFBFriendInfo> m_FbFriendServerList;
    bool m_bFbFriendLoaded = false;
};

extern NMyInfo* g_pNMyInfo;

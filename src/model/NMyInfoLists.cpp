// The social, mail, mission, ranking, notice and shop lists of the account.
#include <algorithm>
#include <cstdio>
#include <map>

#include "app/bridge/NSocialBase.h"
#include "app/bridge/NUnityAds.h"
#include "battle/NStage.h"
#include "foundation/CMyTime.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameShop.h"
#include "model/NModelUtil.h"
#include "model/NMyInfo.h"
#include "model/NSort.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiScrollShop.h"

using namespace NModelUtil;

namespace {

// The number is cast without a range check, so pass only values that eUI_POPUP_TYPE covers.
eUI_POPUP_TYPE PopUp(int type) {
    return static_cast<eUI_POPUP_TYPE>(type);
}

// The map is built on the first call and then shared by later ones. The reference is not const, so
// an entry replaced through it shows up in every later lookup.
std::map<int, std::string>& AchievementIds() {
    // One games-service achievement per mission of the set; the deployment may replace them.
    static std::map<int, std::string> ids = [] {
        std::map<int, std::string> m;
        // Gives twelve entries, 1010, 1510 and so on up to 6510; 1510 maps to
        // "achievement_mission_1510".
        for (int id = 1010; id <= 6510; id += 500) m[id] = "achievement_mission_" + std::to_string(id);
        return m;
    }();
    return ids;
}

}  // namespace

// --- helpers

void NMyInfo::AddHelperInfo(stHelperInfo& info) {
    // Runs on the caller's record before the copy is made, so the stored helper carries the
    // updated values. Called after push_back, it would miss the entry in the list.
    NHelper::UpdateEnhanceStat(&info.PlayerInfo);
    m_HelperList.push_back(info);
}

stHelperInfo* NMyInfo::GetHelperInfoIdx(int pos) {
    return AtPos(m_HelperList, pos);
}

stHelperInfo* NMyInfo::GetHelperInfoID(int uid) {
    return FindIf(m_HelperList, [uid](const stHelperInfo& h) { return h.nUID == uid; });
}

// A chosen helper that is no longer in the list gives null too, so test the result even when a
// choice is set.
stHelperInfo* NMyInfo::GetSelectHelperInfo() {
    if (m_SelectHelperUID == 0) return nullptr;  // 0: no helper chosen
    return GetHelperInfoID(m_SelectHelperUID);
}

void NMyInfo::SortHelper(int sortType) {
    // The type is kept even when GetHelperComp has no test for it (anything outside 0 to 5); the
    // list then stays in its present order.
    m_HelperSortType = sortType;
    if (NSort::HelperComp comp = NSort::GetHelperComp(sortType))
        std::sort(m_HelperList.begin(), m_HelperList.end(), comp);
}

// --- friend requests and recommendations

void NMyInfo::AddAskInfo(stAskInfo& info) {
    NHelper::UpdateEnhanceStat(&info.PlayerInfo);
    m_AskList.push_back(info);
}

stAskInfo* NMyInfo::GetAskInfoIdx(int pos) {
    return AtPos(m_AskList, pos);
}

stAskInfo* NMyInfo::GetAskInfoID(int uid) {
    return FindIf(m_AskList, [uid](const stAskInfo& a) { return a.nUID == uid; });
}

// A negative uid empties the whole list; any other uid removes the first request that carries it.
void NMyInfo::DeleteAskInfo(int uid) {
    if (uid < 0) {
        m_AskList.clear();
        return;
    }
    EraseFirst(m_AskList, [uid](const stAskInfo& a) { return a.nUID == uid; });
}

void NMyInfo::AddRecommendInfo(stAskInfo& info) {
    NHelper::UpdateEnhanceStat(&info.PlayerInfo);
    m_RecommendList.push_back(info);
}

stAskInfo* NMyInfo::GetRecommendInfoIdx(int pos) {
    return AtPos(m_RecommendList, pos);
}

stAskInfo* NMyInfo::GetRecommendInfoID(int uid) {
    return FindIf(m_RecommendList, [uid](const stAskInfo& a) { return a.nUID == uid; });
}

bool NMyInfo::DeleteRecommendInfoID(int uid) {
    return EraseFirst(m_RecommendList, [uid](const stAskInfo& a) { return a.nUID == uid; });
}

// --- game friends

void NMyInfo::AddFriendInfo(stGameFriendInfo& info) {
    NHelper::UpdateEnhanceStat(&info.PlayerInfo);
    // The first record of a friend wins: a later one with the same nFID is dropped, whereas
    // AddPvPRankInfo overwrites. To refresh a friend, delete the old entry first.
    if (GetIsGameFriend(info.nFID)) return;
    m_FriendList.push_back(info);
}

stGameFriendInfo* NMyInfo::GetFriendInfoIdx(int pos) {
    return AtPos(m_FriendList, pos);
}

stGameFriendInfo* NMyInfo::GetFriendInfoID(int uid) {
    return FindIf(m_FriendList, [uid](const stGameFriendInfo& f) { return f.nFID == uid; });
}

bool NMyInfo::GetIsGameFriend(int uid) const {
    return std::any_of(m_FriendList.begin(), m_FriendList.end(),
                       [uid](const stGameFriendInfo& f) { return f.nFID == uid; });
}

void NMyInfo::DeleteFriendInfo(int uid) {
    EraseFirst(m_FriendList, [uid](const stGameFriendInfo& f) { return f.nFID == uid; });
}

void NMyInfo::SortFriend(int sortType) {
    // A type past the login order falls back to names, so a caller that steps the type up by one
    // goes from logins to names. The corrected type is the one stored.
    if (sortType > eFRIEND_SORT_LOGIN) sortType = eFRIEND_SORT_NAME;
    m_FriendSortType = sortType;
    if (sortType == eFRIEND_SORT_NAME)
        std::sort(m_FriendList.begin(), m_FriendList.end(), NSort::CompGameFriendSortName);
    else if (sortType == eFRIEND_SORT_LOGIN)
        std::sort(m_FriendList.begin(), m_FriendList.end(), NSort::CompGameFriendSortLogin);
}

// Appends copies to `out` without clearing it, in the present order of the friend list. A negative
// max means no limit and 0 adds nothing; with max 2 and three friends on the stage, the first two
// are copied.
void NMyInfo::GetFriendListOnStage(std::vector<stGameFriendInfo>& out, int max, int stageId) const {
    int added = 0;
    for (const auto& f : m_FriendList) {
        if (max >= 0 && added >= max) break;
        if (f.nLastStageID != stageId) continue;
        out.push_back(f);
        ++added;
    }
}

// --- Facebook friends

stFBFriendInfo* NMyInfo::GetFbFriendInfoServerIdx(int pos) {
    return AtPos(m_FbFriendServerList, pos);
}

void NMyInfo::AddFbFriendInfo(stFBFriendInfo& info) {
    m_FbFriendList.push_back(info);
    // CompareFbList reads this flag before it marks any server friend for removal, so a path that
    // fills the device list must set it as well.
    m_bFbFriendLoaded = true;
}

stFBFriendInfo* NMyInfo::GetFbFriendInfoIdx(int pos) {
    return AtPos(m_FbFriendList, pos);
}

stFBFriendInfo* NMyInfo::GetFbFriendInfoUID(int uid) {
    return FindIf(m_FbFriendList, [uid](const stFBFriendInfo& f) { return f.nUID == uid; });
}

void NMyInfo::ClearFbFriendInfo() {
    m_FbFriendList.clear();
    m_bFbFriendLoaded = false;
}

// Matches the two lists by Account and asks the server to even them out. With A and B on the
// device and B and C on the server, B takes the server's nUID, A is marked 1 (to add) and C is
// marked 2 (to remove). However many entries are marked, at most one request of each kind goes
// out.
void NMyInfo::CompareFbList() {
    bool add = false, remove = false;
    for (auto& device : m_FbFriendList) {
        bool found = false;
        for (const auto& server : m_FbFriendServerList)
            if (server.Account == device.Account) {
                device.nUID = server.nUID;  // with several matches the last one wins
                found = true;
            }
        if (!found) {
            device.nCompare = 1;
            add = true;
        }
    }
    // Until the device's list is known, a server friend missing from it says nothing: removing them all
    // would drop every Facebook friend of the account.
    if (m_bFbFriendLoaded) {
        for (auto& server : m_FbFriendServerList) {
            bool found =
                std::any_of(m_FbFriendList.begin(), m_FbFriendList.end(),
                            [&server](const stFBFriendInfo& d) { return d.Account == server.Account; });
            if (!found) {
                server.nCompare = 2;
                remove = true;
            }
        }
    }
    // Sent after both loops, so the marks on all entries are in place before either request is
    // made.
    if (add) g_Http->SendFBAddFriendReq();
    if (remove) g_Http->SendFBDelFriendReq();
}

// --- mail

void NMyInfo::AddMailInfo(stMailInfo* mail) {
    // The list takes ownership of the pointer, so the caller must not delete it. Null is turned
    // away here because the loops over the list use each entry without a test.
    if (mail) m_MailList.emplace_back(mail);
}

int NMyInfo::GetMailInfoCount(int kind) const {
    // The "all" kind is special only in this count; the lookups and the delete compare nKind with
    // the kind exactly as given.
    if (kind == eLOBBY_MAIL_TYPE_ALL) return static_cast<int>(m_MailList.size());
    return static_cast<int>(std::count_if(m_MailList.begin(), m_MailList.end(),
                                          [kind](const auto& m) { return m->nKind == kind; }));
}

stMailInfo* NMyInfo::GetMailInfoIdx(int n, int kind) {
    if (n < 0) return nullptr;
    for (const auto& m : m_MailList)
        if (m->nKind == kind && n-- == 0) return m.get();
    return nullptr;
}

// Here index is the mail's own nIdx, not a position in the list, and both it and the kind must
// match.
stMailInfo* NMyInfo::GetMailInfoServerIdx(int index, int kind) {
    for (const auto& m : m_MailList)
        if (m->nKind == kind && m->nIdx == index) return m.get();
    return nullptr;
}

// With `all` set, index is ignored and every mail of the kind goes. Drop pointers obtained from
// the mail getters before calling, as the list gives up the mails it removes.
void NMyInfo::DeleteMailInfoServerIdx(int index, bool all, int kind) {
    if (all) {
        std::erase_if(m_MailList, [kind](const auto& m) { return m->nKind == kind; });
        return;
    }
    EraseFirst(m_MailList, [index, kind](const auto& m) { return m->nKind == kind && m->nIdx == index; });
}

// Takes one unit off each period mail per call, so the caller's timer sets the pace. Outside the
// lobby nothing is counted down. Removal is left to PeriodMailDelete.
void NMyInfo::PeriodMailTimeMinus() {
    if (m_MailList.empty() || !IsLobbyScene()) return;
    for (auto& m : m_MailList)
        if (m->bPeriod) --m->nRemainMin;
}

void NMyInfo::PeriodMailDelete() {
    // The test is below zero, so a mail at 0 is still kept. One that starts at 1 survives the
    // first countdown (0) and is removed after the second (-1).
    size_t removed = std::erase_if(m_MailList, [](const auto& m) { return m->bPeriod && m->nRemainMin < 0; });
    // The mail window is rebuilt only when its contents changed; it may also not exist, hence the
    // null test that follows.
    if (removed == 0) return;
    if (NUiGameMail* mail = LobbyMgr()->getUiGameMail()) mail->ReUpdateItemList();
}

// --- missions

std::vector<stMissionInfo>* NMyInfo::MissionList(int kind) {
    return (kind >= eMISSION_KIND_DAY && kind <= eMISSION_KIND_SUM) ? &m_MissionList[kind] : nullptr;
}

const std::vector<stMissionInfo>* NMyInfo::MissionList(int kind) const {
    return (kind >= eMISSION_KIND_DAY && kind <= eMISSION_KIND_SUM) ? &m_MissionList[kind] : nullptr;
}

void NMyInfo::AddMissionInfo(stMissionInfo& info) {
    const TblMission* row = g_pNTblMission->GetRecord(info.nID);
    if (!row) return;
    // The table decides the kind and sub-kind, whatever the caller filled in, and both are written
    // back into the caller's record. An id without a row is ignored.
    info.nKind = row->eKind;
    info.nSubKind = row->eMissionType;
    std::vector<stMissionInfo>* list = MissionList(info.nKind);
    if (!list) return;
    int id = info.nID;
    // A known mission is overwritten whole, its count and state included, so each id appears once
    // per list. Adding a new one may move the vector's storage, which invalidates pointers
    // returned by the mission getters.
    if (stMissionInfo* known = FindIf(*list, [id](const stMissionInfo& m) { return m.nID == id; }))
        *known = info;
    else
        list->push_back(info);
}

stMissionInfo* NMyInfo::GetMissionInfoID(int id, int kind) {
    std::vector<stMissionInfo>* list = MissionList(kind);
    if (!list) return nullptr;
    return FindIf(*list, [id](const stMissionInfo& m) { return m.nID == id; });
}

// For sum missions n counts only those not done, matching GetMissionInfoCount, so a loop from 0 to
// that count meets no null. With states done, open, open the count is 2 and n = 0 returns the
// second entry.
stMissionInfo* NMyInfo::GetMissionInfoIdx(int n, int kind) {
    std::vector<stMissionInfo>* list = MissionList(kind);
    if (!list || n < 0) return nullptr;
    if (kind != eMISSION_KIND_SUM) return AtPos(*list, n);
    // Done sum missions are not shown.
    for (auto& m : *list)
        if (m.nState != eMISSION_STATE_DONE && n-- == 0) return &m;
    return nullptr;
}

int NMyInfo::GetMissionInfoCount(int kind) const {
    const std::vector<stMissionInfo>* list = MissionList(kind);
    if (!list) return 0;
    if (kind != eMISSION_KIND_SUM) return static_cast<int>(list->size());
    return static_cast<int>(std::count_if(
        list->begin(), list->end(), [](const stMissionInfo& m) { return m.nState != eMISSION_STATE_DONE; }));
}

bool NMyInfo::GetIsMissionReward(int kind) const {
    const std::vector<stMissionInfo>* list = MissionList(kind);
    if (!list) return false;
    return std::any_of(list->begin(), list->end(),
                       [](const stMissionInfo& m) { return m.nState == eMISSION_STATE_REWARD; });
}

// Returns the first sum mission still short of the reward state, which relies on the state values
// rising towards reward. After SortMissionInfo that is the one with the lowest id among the
// matches.
stMissionInfo* NMyInfo::GetMissionInfoCurSum(int kind, int subKind) {
    return FindIf(m_MissionList[eMISSION_KIND_SUM], [kind, subKind](const stMissionInfo& m) {
        return m.nKind == kind && m.nSubKind == subKind && m.nState < eMISSION_STATE_REWARD;
    });
}

void NMyInfo::InitMissioInfo() {
    auto addDefault = [this](const TblMission* row) {
        // Missions already in the list must be left alone: AddMissionInfo would replace them with
        // a blank record and lose their count and state.
        if (!row || GetMissionInfoID(row->nID, row->eKind)) return;
        stMissionInfo m;
        m.nID = row->nID;
        AddMissionInfo(m);
    };
    // The day and week rows, walked by position until the first position without a row.
    for (int pos = 0;; ++pos) {
        const TblMission* row = g_pNTblMission->GetRecordOrder(pos);
        if (!row) break;
        if (row->eKind == eMISSION_KIND_DAY || row->eKind == eMISSION_KIND_WEEK) addDefault(row);
    }
    // Sum rows were passed over above because they form chains. Only the row the table gives for
    // each sub-kind, 0 to 11, is added here; SetMissionInfoFromServer adds the followers. A
    // sub-kind without a row yields null, which addDefault ignores.
    for (int subKind = 0; subKind < 12; ++subKind)
        addDefault(g_pNTblMission->GetRecordSum(eMISSION_KIND_SUM, subKind));
}

// Reports progress of n on one sub-kind to the server and leaves the stored counts untouched. The
// slots are fixed as day, week, sum, and a slot without a mission stays 0: with n = 3 and only a
// day row, the counts sent are 3, 0, 0.
void NMyInfo::AddMissionCountByType(int subKind, int n) {
    int ids[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    if (const TblMission* day = g_pNTblMission->GetRecordDay(eMISSION_KIND_DAY, subKind)) {
        ids[0] = day->nID;
        counts[0] = n;
    }
    if (const TblMission* week = g_pNTblMission->GetRecordWeek(eMISSION_KIND_WEEK, subKind)) {
        ids[1] = week->nID;
        counts[1] = n;
    }
    if (const stMissionInfo* sum = GetMissionInfoCurSum(eMISSION_KIND_SUM, subKind)) {
        ids[2] = sum->nID;
        counts[2] = n;
    }
    g_Http->SendMissionCountReq(ids, counts);
}

void NMyInfo::SetMissionInfoFromServer(int id, int count, int state) {
    const TblMission* row = g_pNTblMission->GetRecord(id);
    if (!row) return;
    int kind = row->eKind;
    stMissionInfo* rec = GetMissionInfoID(id, kind);
    // A mission not yet held is created first. The second lookup is needed because AddMissionInfo
    // stores a copy, and it still gives null when the row's kind has no list.
    if (!rec) {
        stMissionInfo fresh;
        fresh.nID = id;
        AddMissionInfo(fresh);
        rec = GetMissionInfoID(id, kind);
        if (!rec) return;
    }
    // Read before the overwrite, since the log calls take both the old and the new count.
    int oldCount = rec->nCount;
    rec->nCount = count;
    rec->nState = state;
    if (kind == eMISSION_KIND_DAY)
        g_pNLogMgr->LogMissionDay(id, oldCount, count);
    else if (kind == eMISSION_KIND_WEEK)
        g_pNLogMgr->LogMissionWeek(id, oldCount, count);
    else
        g_pNLogMgr->LogMissionSum(id, oldCount, count);

    if (state == eMISSION_STATE_REWARD) {
        std::string achievement = GetMissionAchievementID(id);
        // Only ids in the achievement map unlock something; for others the id string is empty and
        // the call is skipped.
        if (!achievement.empty()) g_pNGooglePlus->UnlockAchievement(achievement.c_str());
        // Reaching the reward state brings in the next link of the chain. The new entry goes into
        // the same kind of list `rec` points into and may move it, so `rec` must not be used from
        // here on.
        if (kind == eMISSION_KIND_SUM && row->nNextID > 0) {
            stMissionInfo next;
            next.nID = row->nNextID;
            AddMissionInfo(next);
        }
    }
    // Comes last because the order depends on the new state, and a follower added above has to be
    // placed too.
    SortMissionInfo(kind);
}

// The "all" kind is handled first, as MissionList knows only the single kinds.
void NMyInfo::SortMissionInfo(int kind) {
    if (kind == eMISSION_KIND_ALL) {
        for (auto& list : m_MissionList) std::sort(list.begin(), list.end(), NSort::CompMissionSort);
        return;
    }
    if (std::vector<stMissionInfo>* list = MissionList(kind))
        std::sort(list->begin(), list->end(), NSort::CompMissionSort);
}

void NMyInfo::ClearMissionInfo() {
    for (auto& list : m_MissionList) list.clear();
}

std::string NMyInfo::GetMissionAchievementID(int missionId) {
    auto it = AchievementIds().find(missionId);
    return it == AchievementIds().end() ? std::string() : it->second;
}

// --- PvP ranking and notices

void NMyInfo::AddPvPRankInfo(stPvPRankInfo& info) {
    // Keeps one row per user: a second record with the same nUID replaces the first in place, so
    // the row keeps its position.
    if (stPvPRankInfo* known = GetPvPRankInfoID(info.nUID))
        *known = info;
    else
        m_PvPRankList.push_back(info);
}

stPvPRankInfo* NMyInfo::GetPvPRankInfoIdx(int pos) {
    return AtPos(m_PvPRankList, pos);
}

stPvPRankInfo* NMyInfo::GetPvPRankInfoID(int uid) {
    return FindIf(m_PvPRankList, [uid](const stPvPRankInfo& r) { return r.nUID == uid; });
}

stNoticeInfo* NMyInfo::GetNoticeInfoIdx(int pos) {
    return AtPos(m_NoticeList, pos);
}

// --- shop and rewarded videos

void NMyInfo::BuyItem(int shopId) {
    const TblShop* row = g_pNTblShop->GetRecord(shopId);
    if (!row) return;
    if (row->eType == 10 && m_bVIP) return;                        // the VIP pack while VIP runs
    // Treats ids up to the last one bought as used, so event items need rising ids: with 105 as
    // the last, 104 and 105 are refused and 106 goes on.
    if (row->eType == 100 && shopId <= m_LastEventShopID) return;  // an event item already bought

    std::string name = row->szName.str();
    // A packed field goes by value: the formatter takes its arguments by reference.
    const int bonus = row->nBonus;
    if (row->eType != 10 && bonus >= 1)
        name = name + " + " + NFormat::Str(g_pNTblString->GetString(1220).c_str(), bonus);

    std::string price;
    // Price type 1 is paid from m_Cash and type 2 from m_Gold, as in CanIBuyShop. Other types show
    // the bare price in the shop's own format.
    if (row->ePriceType == 1)
        price = g_pNTblString->GetString(1038) + " " + NHelper::GetCommaString(row->GetPrice());
    else if (row->ePriceType == 2)
        price = g_pNTblString->GetString(1039) + " " + NHelper::GetCommaString(row->GetPrice());
    else
        price = NHelper::GetCommaStringShop(static_cast<unsigned int>(row->GetPrice()));

    std::string message =
        NFormat::Str(g_pNTblString->GetString(row->eType == 4 ? 1645 : 1224).c_str(), name, price);

    switch (row->eType) {
        case 200: {
            std::string text =
                NFormat::Str(g_pNTblString->GetString(1731).c_str(), g_pNTblString->GetString(10), 1);
            g_pNPopUpMgr->AddPopUp(PopUp(76), nullptr, text.c_str());
            break;
        }
        case 201:
            // Each video item has its own waiting time, m_CMCashSec here and m_CMGoldSec for 202.
            // While it is above zero, or no ad can be shown, the call does nothing.
            if (m_CMCashSec <= 0.0f && g_pNUnityAds->GetCanShowAds())
                g_pNUnityAds->ShowAds("rewardedVideoZone", 201);
            break;
        case 202:
            if (m_CMGoldSec <= 0.0f && g_pNUnityAds->GetCanShowAds())
                g_pNUnityAds->ShowAds("rewardedVideoZone", 202);
            break;
        default:
            // The popup carries the shop id as text, so the item chosen stays with the question;
            // AddPopUp may return null, hence the test.
            if (NUiGamePopUpBase* popup = g_pNPopUpMgr->AddPopUp(PopUp(42), nullptr, message.c_str()))
                popup->SetCustomData(std::to_string(shopId));
            break;
    }
}

// More than a test: a shortage also opens a popup, so call it only when the player should see
// that. A balance equal to the price is enough, and price types other than 1 and 2 have no balance
// to compare and pass.
bool NMyInfo::CanIBuyShop(int shopId) {
    const TblShop* row = g_pNTblShop->GetRecord(shopId);
    if (!row) return false;
    if (row->ePriceType == 1) {
        if (m_Cash >= row->GetPrice()) return true;
        g_pNPopUpMgr->AddPopUp(PopUp(15), 176);
        return false;
    }
    if (row->ePriceType == 2) {
        if (m_Gold >= row->GetPrice()) return true;
        g_pNPopUpMgr->AddPopUp(PopUp(1), 162);
        return false;
    }
    return true;
}

void NMyInfo::SendBuyItemPacket(int shopId, const char* data) {
    const TblShop* row = g_pNTblShop->GetRecord(shopId);
    if (!row) return;
    // Event items have a request of their own; `data` is handed on unchanged in both cases.
    if (row->eType == 100)
        g_Http->SendGoogleEventShopBuyInAppReq(shopId, data);
    else
        g_Http->SendGoogleInappReq(shopId, data);
}

void NMyInfo::CheckEventCashPopup() {
    // The tick wraps after 49 days: the time left, taken modulo 2^32, is what stays valid across it.
    uint32_t left = static_cast<uint32_t>(m_EventShopTime) - GetTickCount();
    // Below half the range means the end is still ahead. With an end of 0x10 and a tick of
    // 0xFFFFFFF0, left is 0x20, 32 ms, and the popup opens; one tick past the end it is 0xFFFFFFFF
    // and does not. This holds for ends less than about 24.8 days away.
    if (m_EventShopTime != 0 && left != 0 && left < 0x80000000u)
        g_pNPopUpMgr->AddPopUp(PopUp(64), nullptr, nullptr);
}

void NMyInfo::OnUnityAdsPlayFinish(int id) {
    if (NUiGameShop* shop = LobbyMgr()->getUiGameShop())
        if (NUiScrollShop* list = shop->getScroll()) list->UpdateAdsTimer();
    // Sent even when the shop window or its list does not exist; only the timer display depends on
    // them.
    g_Http->SendUnityAdsRewardReq(id);
}

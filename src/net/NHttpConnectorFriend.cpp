// Friend, helper and Facebook-friend requests.
#include <string>

#include "battle/NStage.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameLobby.h"
#include "model/NMyInfo.h"
#include "net/NAnswerRead.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpMgr.h"

using namespace NAnswerRead;

namespace {

// A nickname is at most this many characters; a search never sends more.
constexpr int kMaxNickChars = 10;

NJson::Value UidOnly() {
    NJson::Value v(NJson::objectValue);
    NHttpConnector::SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    return v;
}

void Message(int type, int stringId) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), stringId);
}

NUiGameFriend* FriendScreen() {
    return g_pNLobby->GetUiGameLobbyMgr()->getUiGameFriend();
}

bool InLobby() {
    return g_pNStage->GetSceneType() == eSCENE_TYPE_LOBBY;
}

// A leader or helper monster: only species, level, server index and, where sent, enhancement level.
stPlayerInfo Leader(const NJson::Value& o, bool withEnhance) {
    stPlayerInfo info;
    info.nTableID = NHttpConnector::GetJsonInt(o, "nID", "0");
    info.nLevel = NHttpConnector::GetJsonInt(o, "Lev", "1");
    info.nServerIdx = NHttpConnector::GetJsonInt(o, "SID", "-1");
    if (withEnhance) info.nEnhanceLevel = NHttpConnector::GetJsonInt(o, "EnLev", "0");
    return info;
}

stAskInfo AskInfo(const NJson::Value& o, const char* uidKey, const char* valueKey, bool withEnhance) {
    return stAskInfo(NHttpConnector::GetJsonInt(o, uidKey, "0"), NHttpConnector::GetJsonInt(o, "Rank", "0"),
                     NHttpConnector::GetJsonInt(o, valueKey, "0"),
                     NHttpConnector::GetJsonString(o, "NickName", ""), Leader(o, withEnhance));
}

stGameFriendInfo FriendInfo(const NJson::Value& o, bool withWaits) {
    int day = 0, time = 0;
    ReadDayTime(o, "JoinTime", day, time);
    int um = withWaits ? NHttpConnector::GetJsonInt(o, "UM", "0") : 0;
    int sm = withWaits ? NHttpConnector::GetJsonInt(o, "SM", "0") : 0;
    return stGameFriendInfo(
        NHttpConnector::GetJsonInt(o, "FID", "0"), NHttpConnector::GetJsonInt(o, "Rank", "0"),
        NHttpConnector::GetJsonInt(o, "PM", "0"), NHttpConnector::GetJsonString(o, "NickName", ""), day, time,
        um, sm, NHttpConnector::GetJsonInt(o, "stage", "0"), NHttpConnector::GetJsonInt(o, "bNew", "0") == 1,
        Leader(o, false));
}

void RefillFriendList() {
    if (NUiGameFriend* screen = FriendScreen()) screen->ReUpdateGameFriend();
}

}  // namespace

// --- requests

void NHttpConnector::SendFriendListReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_FriendList, v, true);
}

void NHttpConnector::SendFriendAskListReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_FriendAskList, v, true);
}

void NHttpConnector::SendFriendRecommendReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_FriendRecommend, v, true);
}

void NHttpConnector::SendFriendFindReq(const char* nick) {
    std::string text = CutUtf8(nick ? nick : "", kMaxNickChars);
    if (text.empty()) return;
    NJson::Value v(NJson::objectValue);
    SetJsonString(v, "Nick", text.c_str());
    Send(eHttp_FriendFind, v, true);
}

void NHttpConnector::SendFriendAskReq(int toUID) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "FROM_UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "TO_UID", toUID);
    Send(eHttp_FriendAsk, v, true);
}

void NHttpConnector::SendFriendAnswerReq(int fromUID, bool accept) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "FROM_UID", fromUID);
    SetJsonInt(v, "TO_UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "bOK", accept ? 1 : 0);
    Send(eHttp_FriendAnswer, v, true);
}

void NHttpConnector::SendFriendDelReq(int friendUID) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "FID", friendUID);
    Send(eHttp_FriendDel, v, true);
}

void NHttpConnector::SendFriendGiveStaminaReq(int friendUID) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "FID", friendUID);
    Send(eHttp_FriendGiveStamina, v, true);
}

void NHttpConnector::SendSendManyStaminaReq() {
    NJson::Value v = UidOnly();
    NJson::Value list(NJson::arrayValue);
    for (int i = 0; i < g_pNMyInfo->GetFriendInfoCount(); ++i) {
        const stGameFriendInfo* f = g_pNMyInfo->GetFriendInfoIdx(i);
        if (!f || f->nSM > 0) continue;
        NJson::Value row(NJson::objectValue);
        SetJsonInt(row, "UID", f->nFID);
        list.append(row);
    }
    if (list.empty()) return;
    v["LIST"] = list;
    Send(eHttp_SendManyStamina, v, true);
}

void NHttpConnector::SendHelperListReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_HelperList, v, true);
}

void NHttpConnector::SendFriendPartyInfoReq(int friendUID) {
    NJson::Value v = UidOnly();
    SetJsonInt(v, "FID", friendUID);
    Send(eHttp_FriendPartyInfo, v, true);
}

void NHttpConnector::SendFBFriendListReq() {
    NJson::Value v = UidOnly();
    Send(eHttp_FBFriendList, v, true);
}

void NHttpConnector::SendFBAddFriendReq() {
    NJson::Value v = UidOnly();
    NJson::Value& list = v["LIST"] = NJson::Value(NJson::arrayValue);
    for (int i = 0; i < g_pNMyInfo->GetFbFriendInfoCount(); ++i) {
        stFBFriendInfo* info = g_pNMyInfo->GetFbFriendInfoIdx(i);
        if (!info || info->nCompare != 1) continue;
        NJson::Value row(NJson::objectValue);
        SetJsonString(row, "FBAccount", info->Account.c_str());
        list.append(row);
        info->nCompare = 0;
    }
    Send(eHttp_FBAddFriend, v, true);
}

void NHttpConnector::SendFBDelFriendReq() {
    NJson::Value v = UidOnly();
    NJson::Value& list = v["LIST"] = NJson::Value(NJson::arrayValue);
    for (int i = 0; i < g_pNMyInfo->GetFbFriendInfoServerCount(); ++i) {
        stFBFriendInfo* info = g_pNMyInfo->GetFbFriendInfoServerIdx(i);
        if (!info || info->nCompare != 2) continue;
        NJson::Value row(NJson::objectValue);
        SetJsonString(row, "FBAccount", info->Account.c_str());
        list.append(row);
        info->nCompare = 0;
    }
    Send(eHttp_FBDelFriend, v, true);
}

// --- answers: the connector has parsed the result and stopped the busy indicator before these run

void NHttpConnector::RecvFriendListAck(NJson::Value& root) {
    g_pNMyInfo->ClearFriendInfo();
    if (const NJson::Value* friends = Array(root, "FRIEND"))
        for (const NJson::Value& f : *friends) {
            stGameFriendInfo info = FriendInfo(f, true);
            g_pNMyInfo->AddFriendInfo(info);  // a friend listed twice keeps the first record
        }
    g_pNMyInfo->SortFriend(eFRIEND_SORT_NAME);
    SendTitleChainNext(eHttp_FriendList + 1, root);
}

void NHttpConnector::RecvFriendAskListAck(NJson::Value& root) {
    g_pNMyInfo->ClearAskInfo();
    if (const NJson::Value* asks = Array(root, "ORDER"))
        for (const NJson::Value& a : *asks) {
            stAskInfo info = AskInfo(a, "FROM_UID", "M", false);
            g_pNMyInfo->AddAskInfo(info);
        }
    SendTitleChainNext(eHttp_FriendAskList + 1, root);
}

void NHttpConnector::RecvFriendRecommendAck(NJson::Value& root) {
    g_pNMyInfo->ClearRecommendInfo();
    if (const NJson::Value* list = Array(root, "LIST"))
        for (const NJson::Value& r : *list) {
            stAskInfo info = AskInfo(r, "UID", "PM", true);
            g_pNMyInfo->AddRecommendInfo(info);
        }
    if (InLobby())
        if (NUiGameFriend* screen = FriendScreen()) screen->UpdateSearch();
    SendTitleChainNext(eHttp_FriendRecommend + 1, root);
}

void NHttpConnector::RecvFriendFindAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") != 1) return Message(1, 1027);
    stAskInfo info = AskInfo(root, "UID", "PM", true);
    if (info.nUID <= 0) return Drop("RecvFriendFindAck", "player", info.nUID);
    g_pNMyInfo->ClearRecommendInfo();
    g_pNMyInfo->AddRecommendInfo(info);
    if (NUiGameFriend* screen = FriendScreen()) screen->ReUpdateSearch();
}

void NHttpConnector::RecvFriendAskAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result != 1) {
        int text = result == -1 ? 1029 : (result == -2 || result == -3) ? 1030 : result == -4 ? 1025 : 0;
        if (text) Message(g_pNStage->GetSceneType() == eSCENE_TYPE_BATTLE ? 16 : 1, text);
        return;
    }
    const int toUid = GetJsonInt(root, "TO_UID", "0");
    std::string name;
    if (NUiGameFriend* screen = FriendScreen()) {
        if (screen->m_AskFrom == NUiGameFriend::eASK_FROM_FACEBOOK) {
            const stFBFriendInfo* fb = g_pNMyInfo->GetFbFriendInfoUID(toUid);
            if (!fb) return Drop("RecvFriendAskAck", "Facebook friend", toUid);
            name = fb->Name;
            screen->m_AskFrom = NUiGameFriend::eASK_FROM_NONE;
        } else if (screen->m_AskFrom == NUiGameFriend::eASK_FROM_SEARCH) {
            name = GetJsonString(root, "NickName", "");
            screen->m_AskFrom = NUiGameFriend::eASK_FROM_NONE;
        }
    }
    std::string text = NFormat::Str(g_pNTblString->GetString(1143).c_str(), name);
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), nullptr, text.c_str());
    if (g_pNMyInfo->DeleteRecommendInfoID(toUid))
        if (NUiGameFriend* screen = FriendScreen()) screen->ReUpdateSearch();
}

void NHttpConnector::RecvFriendAnswerAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result == -2) return Message(1, 1024);
    if (result == -3) return Message(1, 1025);
    if (result != 1 && result != -1) return;
    const int fid = GetJsonInt(root, "FID", "0");
    // Only a request the list holds is answered.
    if (fid <= 0 || !g_pNMyInfo->GetAskInfoID(fid)) return Drop("RecvFriendAnswerAck", "friend request", fid);
    NUiGameFriend* screen = FriendScreen();
    if (result == 1) {
        stGameFriendInfo info = FriendInfo(root, false);
        g_pNMyInfo->AddFriendInfo(info);
    }
    if (InLobby()) {
        g_pNMyInfo->DeleteAskInfo(fid);
        if (screen) {
            screen->ReUpdateAgreeFriend();
            if (result == 1) screen->m_bHelperListDirty = true;
        }
    }
    if (result != 1) return;
    g_pNLogMgr->LogFriendAdd(fid);
    if (NUiGameLobby* lobby = g_pNLobby->GetUiGameLobbyMgr()->getUiGameLobby()) lobby->UpdateFriendNew();
}

void NHttpConnector::RecvFriendDelAck(NJson::Value& root) {
    const int fid = GetJsonInt(root, "FID", "0");
    if (fid <= 0) return;
    if (!g_pNMyInfo->GetIsGameFriend(fid)) return Drop("RecvFriendDelAck", "friend", fid);
    g_pNMyInfo->DeleteFriendInfo(fid);
    if (NUiGameFriend* screen = FriendScreen()) {
        screen->ReUpdateGameFriend();
        screen->m_bHelperListDirty = true;
    }
    g_pNLogMgr->LogFriendDel(fid);
}

void NHttpConnector::RecvFriendGiveStaminaAck(NJson::Value& root) {
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(27));
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(23));
    if (GetJsonInt(root, "Result", "0") != 1) return;
    const int fid = GetJsonInt(root, "FID", "0");
    // The stamina was given whether or not the friend is still listed here: the mission counts it.
    if (stGameFriendInfo* f = g_pNMyInfo->GetFriendInfoID(fid))
        ReadInt(root, "SM", f->nSM);
    else
        Drop("RecvFriendGiveStaminaAck", "friend", fid);
    RefillFriendList();
    g_pNMyInfo->AddMissionCountByType(4, 1);
}

void NHttpConnector::RecvSendManyStaminaAck(NJson::Value& root) {
    const NJson::Value* list = Array(root, "LIST");
    if (!list) return;
    int count = 0;
    for (const NJson::Value& e : *list) {
        if (GetJsonInt(e, "Result", "0") != 1) continue;
        const int fid = GetJsonInt(e, "FID", "0");
        if (stGameFriendInfo* f = g_pNMyInfo->GetFriendInfoID(fid))
            ReadInt(e, "SM", f->nSM);
        else
            Drop("RecvSendManyStaminaAck", "friend", fid);
        ++count;
    }
    g_pNMyInfo->AddMissionCountByType(4, count);
    RefillFriendList();
}

void NHttpConnector::RecvHelperListAck(NJson::Value& root) {
    g_pNMyInfo->ClearHelperInfo();
    struct Source {
        const char* array;
        const char* uidKey;
        bool isFriend;
    };
    for (const Source& src : {Source{"HELPER", "UID", false}, Source{"FRIEND", "FID", true}}) {
        const NJson::Value* helpers = Array(root, src.array);
        if (!helpers) continue;
        for (const NJson::Value& h : *helpers) {
            stHelperInfo info(GetJsonInt(h, src.uidKey, "0"), GetJsonInt(h, "Rank", "0"), src.isFriend,
                              GetJsonString(h, "NickName", ""), Leader(h, true));
            g_pNMyInfo->AddHelperInfo(info);
        }
    }
    g_pNMyInfo->ReSortHelper();
    SendTitleChainNext(eHttp_HelperList + 1, root);
}

void NHttpConnector::RecvFriendPartyInfoAck(NJson::Value& root) {
    const int fid = GetJsonInt(root, "FID", "0");
    const NJson::Value* monsters = Array(root, "MONSTER");
    if (!monsters) return;
    if (!g_pNMyInfo->GetIsGameFriend(fid)) return Drop("RecvFriendPartyInfoAck", "friend", fid);
    stPlayerInfo party[3];
    for (NJson::ArrayIndex i = 0; i < monsters->size() && i < 3; ++i) {
        const NJson::Value& m = (*monsters)[i];
        party[i].nTableID = GetJsonInt(m, "nID", "0");
        party[i].nLevel = GetJsonInt(m, "Lev", "1");
        party[i].nEnhanceLevel = GetJsonInt(m, "EnLev", "0");
        NHelper::UpdateEnhanceStat(&party[i]);
    }
    auto* popup =
        dynamic_cast<NUiGamePopUpFriendInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(23), nullptr, nullptr));
    if (popup) popup->SetPartyInfo(party, fid, eFRIEND_INFO_TYPE_FRIEND, 1, 0, 0);
}

void NHttpConnector::RecvFBFriendListAck(NJson::Value& root) {
    g_pNMyInfo->ClearFbFriendInfoServer();
    const NJson::Value* list = Array(root, "LIST");
    if (!list) return SendTitleChainNext(eHttp_FBFriendList + 1, root);  // offers the retry of the list
    for (const NJson::Value& f : *list) {
        stFBFriendInfo info;
        info.nUID = GetJsonInt(f, "FID", "0");
        info.Account = GetJsonString(f, "FBAccount", "");
        g_pNMyInfo->AddFbFriendListServer(info);
    }
    static const char* const kSteps[] = {"b1", "b10", "b20", "b30", "b40", "b50", "b60"};
    for (int step = 0; step < 7; ++step)
        if (GetJsonInt(root, kSteps[step], "0") == 1) g_pNMyInfo->m_FBRewardLevel = step + 1;
    g_pNMyInfo->CompareFbList();
    SendTitleChainNext(eHttp_FBFriendList + 1, root);
}

// Read for their code only: the lists are compared afresh at the next Facebook answer.
void NHttpConnector::RecvAddFBFriendAck(NJson::Value& root) {
    GetJsonInt(root, "Result", "0");
}
void NHttpConnector::RecvDelFBFriendAck(NJson::Value& root) {
    GetJsonInt(root, "Result", "0");
}

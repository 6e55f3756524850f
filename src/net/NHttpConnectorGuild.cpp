// Guild management requests.
#include <string>

#include "foundation/NHelper.h"
#include "lobby/NUiGameGuild.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NHttpAnswerUtil.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpGuildSkill.h"

using namespace NHttpAnswer;

namespace {

// Both limits count characters, not bytes: a name of 12 three-byte characters passes whole with
// its 36 bytes.
constexpr int kMaxGuildNameChars = 12;
constexpr int kMaxGuildNoticeChars = 100;

// Cuts a text after that many UTF-8 characters, never inside one, and masks prohibited words unless the
// text is a search (masking it would search for another name).
std::string CleanText(const char* text, int maxChars, bool mask = true) {
    // A null text becomes an empty string here, so callers may pass null and get an empty result
    // back.
    std::string s = text ? text : "";
    size_t end = 0;
    int chars = 0;
    while (end < s.size() && chars < maxChars) {
        unsigned char c = static_cast<unsigned char>(s[end]);
        // The lead byte tells how long the character is: 0x41 gives 1, 0xC3 gives 2, 0xEA gives 3,
        // 0xF0 gives 4. A stray continuation byte (0x80 to 0xBF) counts as one character of one
        // byte, so the loop moves on with any input.
        size_t len = c < 0x80 ? 1 : (c >= 0xF0 ? 4 : (c >= 0xE0 ? 3 : (c >= 0xC0 ? 2 : 1)));
        // A last character whose bytes run past the end is dropped. With "a" followed by a lone
        // 0xEA, end is 1, len is 3 and the size is 2, so the loop stops and "a" remains.
        if (end + len > s.size()) break;
        end += len;
        ++chars;
    }
    s.resize(end);
    // Masking comes after the cut, so it works on just the part of the text that is kept.
    if (mask) NHelper::ConvertProhibitWord(s);
    return s;
}

// The screen can be null, so every caller tests the pointer before using it. The model is updated
// either way.
NUiGameGuild* GuildScreen() {
    return Screens()->getUiGameGuild();
}

// Reads the guild's own fields from the top level of an answer; members are read separately by
// AddMembers or ReadMember. Without withRank the place is set to 0, not left alone, so g should be
// a fresh object or one whose rank may be lost.
void ReadSummary(stGuildInfo& g, const NJson::Value& root, bool withRank) {
    g.nGuildID = NHttpConnector::GetJsonInt(root, "GuildID", "0");
    g.nLevel = NHttpConnector::GetJsonInt(root, "lev", "0");
    g.nExp = NHttpConnector::GetJsonInt(root, "exp", "0");
    g.nPoint = NHttpConnector::GetJsonInt(root, "point", "0");
    g.nMasterUID = NHttpConnector::GetJsonInt(root, "masterUID", "0");
    static const char* const kSkills[] = {"skill1", "skill2", "skill3", "skill4"};
    // The enum value bounds the loop while the key table has four entries, so a new skill type
    // needs a key here and in RecvGuildSkillBuyAck, or the index runs past the table.
    for (int i = 0; i < eGUILD_SKILL_TYPE_MAX; ++i)
        g.nSkill[i] = NHttpConnector::GetJsonInt(root, kSkills[i], "0");
    g.nLimitLev = NHttpConnector::GetJsonInt(root, "LimitLev", "0");
    g.nMark = NHttpConnector::GetJsonInt(root, "mark", "0");
    g.nStatus = NHttpConnector::GetJsonInt(root, "status", "0");
    g.nMaxUser = NHttpConnector::GetJsonInt(root, "maxuser", "0");
    g.Name = NHttpConnector::GetJsonString(root, "Name", "0");
    g.Notice = NHttpConnector::GetJsonString(root, "noti", "0");
    g.nRank = withRank ? NHttpConnector::GetJsonInt(root, "Rank", "0") : 0;
}

// Without withLeader the leader's level and enhance level are not read and keep whatever a new
// stGuildMemberInfo holds. RecvGuildOtherInfoAck and RecvGuildApprovalAck read members this way.
stGuildMemberInfo ReadMember(const NJson::Value& m, bool withLeader) {
    stGuildMemberInfo info;
    info.nUID = NHttpConnector::GetJsonInt(m, "UID", "0");
    info.nGuildID = NHttpConnector::GetJsonInt(m, "GuildID", "0");
    info.nPos = NHttpConnector::GetJsonInt(m, "pos", "0");
    info.nLeaderID = NHttpConnector::GetJsonInt(m, "LeaderID", "0");
    if (withLeader) {
        info.nLeaderLev = NHttpConnector::GetJsonInt(m, "LeaderLev", "0");
        info.nLeaderEnLev = NHttpConnector::GetJsonInt(m, "LeaderEnLev", "0");
    }
    info.nUserLev = NHttpConnector::GetJsonInt(m, "UserLev", "0");
    info.NickName = NHttpConnector::GetJsonString(m, "NickName", "0");
    return info;
}

// Adds to the member list in the model without emptying it, so a caller that wants a replacement
// must clear first, as RecvCreateGuildAck does. An answer with no LIST array changes nothing and
// skips the sorting.
void AddMembers(const NJson::Value& root) {
    const NJson::Value* list = Array(root, "LIST");
    if (!list) return;
    for (const NJson::Value& m : *list) {
        stGuildMemberInfo info = ReadMember(m, true);
        // An entry without a positive UID is not a usable member and is left out.
        if (info.nUID > 0) g_pNGuildInfo->AddMyGuildMember(info);
    }
    // Sorting waits until all entries are in. The same two calls, in the same order, follow a
    // single added member in RecvGuildApprovalAck and a new master in RecvGuildMasterChangeAck.
    g_pNGuildInfo->SortMyGuildMember();
    g_pNGuildInfo->ReSortGuildMemberUID();
}

// Serves both the entries of a recommendation list and the single guild of a search answer, which
// end up in the same list of the model.
stGuildRecommandInfo ReadFoundGuild(const NJson::Value& m) {
    stGuildRecommandInfo info;
    info.nGuildID = NHttpConnector::GetJsonInt(m, "GuildID", "0");
    info.nLevel = NHttpConnector::GetJsonInt(m, "lev", "0");
    info.nMark = NHttpConnector::GetJsonInt(m, "mark", "0");
    info.Name = NHttpConnector::GetJsonString(m, "Name", "0");
    return info;
}

}  // namespace

void NHttpConnector::SendCreateGuildReq(const char* name, int limit, int status, int mark,
                                        const char* notice) {
    std::string cleanName = CleanText(name, kMaxGuildNameChars);
    // The test is made on the cleaned name, so null and empty names send no request and no answer
    // will follow. An empty notice does not stop the request.
    if (cleanName.empty()) return;
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "Name", cleanName.c_str());
    SetJsonInt(v, "Limit", limit);
    SetJsonInt(v, "Status", status);
    SetJsonInt(v, "Mark", mark);
    // The temporary string lives until the end of this statement, so its c_str() pointer is valid
    // during the call and must not be kept after it.
    SetJsonString(v, "Noti", CleanText(notice, kMaxGuildNoticeChars).c_str());
    Send(eHttp_CreateGuild, v, true);
}

// The answer may make the player a member at once or only record an application; RecvGuildJoinAck
// tells the two apart by Result 1 and 2.
void NHttpConnector::SendGuildJoinReq(int guildId) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "GuildID", guildId);
    Send(eHttp_GuildJoin, v, true);
}

void NHttpConnector::SendGuildMyInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildMyInfo, v, true);
}

// Only the guild's id goes out, without the player's UID. The answer fills a popup and leaves the
// player's own guild in the model untouched.
void NHttpConnector::SendGuildOtherInfoReq(int guildId) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "GuildID", guildId);
    Send(eHttp_GuildOtherInfo, v, true);
}

// Carries neither a guild id nor a name. The notice is cut and masked as at creation, and an empty
// one is sent too.
void NHttpConnector::SendGuildEditReq(int limit, int status, int mark, const char* notice) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "Limit", limit);
    SetJsonInt(v, "Status", status);
    SetJsonInt(v, "Mark", mark);
    SetJsonString(v, "Noti", CleanText(notice, kMaxGuildNoticeChars).c_str());
    Send(eHttp_GuildEdit, v, true);
}

// The guild is the player's own; the id is the caller's and goes nowhere.
void NHttpConnector::SendGuildDelReq(int) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildDel, v, true);
}

void NHttpConnector::SendGuildRankListReq(int min, int max) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "Min", min);
    SetJsonInt(v, "Max", max);
    Send(eHttp_GuildRankList, v, true);
}

void NHttpConnector::SendGuildRecommandReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildRecommand, v, true);
}

// The text is cut to the same 12 characters as a name at creation, so a typed text of 15
// characters is searched by its first 12.
void NHttpConnector::SendGuildSearchReq(const char* name) {
    std::string clean = CleanText(name, kMaxGuildNameChars, false);
    if (clean.empty()) return;
    NJson::Value v(NJson::objectValue);
    SetJsonString(v, "Name", clean.c_str());
    Send(eHttp_GuildSearch, v, true);
}

void NHttpConnector::SendGuildMemberPartyReq(int destUid, int type) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "DestUID", destUid);
    SetJsonInt(v, "Type", type);
    Send(eHttp_GuildMemberParty, v, true);
}

void NHttpConnector::SendGuildOutReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildOut, v, true);
}

// Asks for the guild the player has applied to. SendGuildGuildRequestedListReq asks for the
// opposite side, the players who have applied to the guild.
void NHttpConnector::SendGuildMyRequestListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildMyRequestList, v, true);
}

void NHttpConnector::SendGuildGuildRequestedListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildGuildRequestedList, v, true);
}

// Acceptance and refusal share one request and differ only in bOK, sent as 1 or 0.
void NHttpConnector::SendGuildApprovalReq(bool ok, int destUid) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "DestUID", destUid);
    SetJsonInt(v, "bOK", ok ? 1 : 0);
    Send(eHttp_GuildApproval, v, true);
}

void NHttpConnector::SendGuildJoinCancelReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildJoinCancel, v, true);
}

void NHttpConnector::SendGuildSkillBuyReq(int id, bool cash) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "nID", id);
    SetJsonInt(v, "bCash", cash ? 1 : 0);
    Send(eHttp_GuildSkillBuy, v, true);
}

void NHttpConnector::SendGuildMasterChangeReq(int destUid) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "DestUID", destUid);
    Send(eHttp_GuildMasterChange, v, true);
}

void NHttpConnector::SendGuildMemberOutReq(int destUid) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "DestUID", destUid);
    Send(eHttp_GuildMemberOut, v, true);
}

void NHttpConnector::RecvCreateGuildAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    // The listed refusals show their message or popup and return before anything in the model
    // changes.
    switch (result) {
        case -1:
            Message(1567);
            return;
        case -2:
            g_pNPopUpMgr->AddPopUp(PopUp(15), 176);
            return;
        case -3:
            Message(1564);
            return;
        default:
            break;
    }
    // Only a made guild replaces the model: a refused one leaves the guild the player had.
    if (result != 1) return;
    // The old guild must go before the new members are read, because AddMembers only adds to the
    // list.
    g_pNGuildInfo->Clear();
    stGuildInfo summary;
    // The summary is read without a rank, so the place starts at 0 and is filled in by the answer
    // to the ranking request sent below.
    ReadSummary(summary, root, false);
    g_pNGuildInfo->m_MyGuild = summary;
    AddMembers(root);
    // The cash is touched only if the answer names it; otherwise the amount already held stays.
    if (Has(root, "Cash")) g_pNMyInfo->SetCash(GetJsonInt(root, "Cash", "0"));
    ClosePopUp(51);
    if (NUiGameGuild* screen = GuildScreen()) screen->SetSubUiType(2);
    g_Tcp->SendChangeGuild(summary.nGuildID);
    // This has to come after m_MyGuild is set: RecvGuildRankListAck finds the player's guild in
    // the list by that id. A guild that is not in the returned list keeps place 0.
    SendGuildRankListReq(1, 200);
    AddReservPacket(eHttp_GuildRaidInfo);
    AddReservPacket(eHttp_GuildPvPInfo);
    g_pNLogMgr->LogGuildCreate(summary.nGuildID, summary.nMasterUID);
}

void NHttpConnector::RecvGuildJoinAck(NJson::Value& root) {
    NGuildInfo* guild = g_pNGuildInfo;
    switch (GetJsonInt(root, "Result", "0")) {
        case 1: {
            stGuildInfo summary;
            ReadSummary(summary, root, true);
            // A summary without a valid guild id must not overwrite the one in the model.
            if (summary.nGuildID >= 1) {
                guild->m_MyGuild = summary;
                AddMembers(root);
            }
            ClosePopUp(50);
            if (NUiGameGuild* screen = GuildScreen()) screen->SetSubUiType(2);
            g_Tcp->SendChangeGuild(summary.nGuildID);
            // The player is now a member, so the application that may have been waiting is wiped.
            guild->m_RequestGuildID = 0;
            guild->m_RequestGuildLevel = 0;
            guild->m_RequestGuildMark = 0;
            SendGuildRaidInfoReq();
            AddReservPacket(eHttp_GuildPvPInfo);
            break;
        }
        case 2:
            // Result 2 records a waiting application and leaves m_MyGuild alone. These are the
            // same four fields that RecvGuildMyRequestListAck fills.
            guild->m_RequestGuildID = GetJsonInt(root, "GuildID", "0");
            guild->m_RequestGuildLevel = GetJsonInt(root, "lev", "0");
            guild->m_RequestGuildMark = GetJsonInt(root, "mark", "0");
            guild->m_RequestGuildName = GetJsonString(root, "Name", "0");
            if (NUiGameGuild* screen = GuildScreen()) screen->UpdateRecommand();
            Message(1575);
            break;
        case -1:
            Message(1533);
            break;
        case -2: {
            // The message needs a guild name, taken from the guild popup if it is open. If it is
            // closed or of another type the cast gives null, and the word "Guild" stands in.
            auto* shown = dynamic_cast<NUiGamePopUpGuildInfo*>(g_pNPopUpMgr->GetPopUp(PopUp(50)));
            std::string name = shown ? shown->GetGuildName() : std::string("Guild");
            MessageText(Formatted(1532, name));
            break;
        }
        case -3:
            Message(1564);
            break;
        case -4:
            Message(1580);
            break;
        default:
            break;
    }
}

void NHttpConnector::RecvGuildMyInfoAck(NJson::Value& root) {
    const bool lobby = InScene(eSCENE_TYPE_LOBBY);
    // Whichever clear is chosen, it must run before AddMembers, which would otherwise add the
    // answer's members to those already listed.
    if (lobby)
        g_pNGuildInfo->ClearLeaderChangeGuildInfo();
    else
        g_pNGuildInfo->Clear();
    stGuildInfo summary;
    // The id is read on its own first, because it decides whether there is a guild to read at all.
    summary.nGuildID = GetJsonInt(root, "GuildID", "0");
    if (summary.nGuildID >= 1) {
        ReadSummary(summary, root, true);
        g_pNGuildInfo->m_MyGuild = summary;
        AddMembers(root);
    } else {
        // No guild in the answer means the player is in none, so a fresh summary replaces what was
        // held.
        g_pNGuildInfo->m_MyGuild = stGuildInfo();
    }
    if (lobby) {
        if (NUiGameGuild* screen = GuildScreen())
            if (NUiScrollGuildMember* list = screen->getScrollMember()) list->UpdateList();
    }
    // The value passed is this request's id plus one, so the order of the eHttp values matters to
    // this call. It runs with or without a guild in the answer; an early return added above would
    // skip it.
    SendTitleChainNext(eHttp_GuildMyInfo + 1, root);
}

void NHttpConnector::RecvGuildOtherInfoAck(NJson::Value& root) {
    // An answer without a valid guild id opens no popup.
    if (GetJsonInt(root, "GuildID", "0") < 1) return;
    auto* popup = dynamic_cast<NUiGamePopUpGuildInfo*>(g_pNPopUpMgr->AddPopUp(PopUp(50), nullptr, nullptr));
    if (!popup) return;
    stGuildInfo summary;
    ReadSummary(summary, root, true);
    popup->SetGuildInfo(summary);
    // The members go to the popup and not to the model, so looking at another guild does not mix
    // its members with the player's own.
    if (const NJson::Value* list = Array(root, "LIST"))
        for (const NJson::Value& m : *list) popup->AddGuildMember(ReadMember(m, false));
    // Sorting and redrawing come last, once the summary and all members are in the popup.
    popup->SortGuildMember();
    popup->UpdateGuild();
}

void NHttpConnector::RecvGuildEditAck(NJson::Value& root) {
    stGuildInfo& mine = g_pNGuildInfo->m_MyGuild;
    // Each field changes only if the answer holds its key: an answer with just "mark" sets nMark
    // and leaves notice, level limit and status as they were.
    if (Has(root, "noti")) mine.Notice = GetJsonString(root, "noti", "0");
    if (Has(root, "LimitLev")) mine.nLimitLev = GetJsonInt(root, "LimitLev", "0");
    if (Has(root, "status")) mine.nStatus = GetJsonInt(root, "status", "0");
    if (Has(root, "mark")) mine.nMark = GetJsonInt(root, "mark", "0");
    if (NUiGameGuild* screen = GuildScreen()) screen->UpdateMyGuild();
    ClosePopUp(51);
}

void NHttpConnector::RecvGuildDelAck(NJson::Value& root) {
    switch (GetJsonInt(root, "Result", "0")) {
        case 1: {
            // Both ids are copied before ClearMyGuild, because the log call at the end still needs
            // them.
            int guildId = g_pNGuildInfo->m_MyGuild.nGuildID;
            int master = g_pNGuildInfo->m_MyGuild.nMasterUID;
            ClosePopUp(51);
            g_pNGuildInfo->ClearMyGuild();
            // The screen gets type 0 where the guild is gone, here and in RecvGuildOutAck, and
            // type 2 where one has just been gained.
            if (NUiGameGuild* screen = GuildScreen()) screen->SetSubUiType(0);
            SendGuildRecommandReq();
            AddReservPacket(eHttp_GuildRankList);
            // Guild id 0 stands for no guild, the counterpart of the real id sent after creating
            // or joining.
            g_Tcp->SendChangeGuild(0);
            g_pNLogMgr->LogGuildDestroy(guildId, master);
            break;
        }
        case -1:
            Message(1568);
            break;
        case -2:
            Message(1569);
            break;
        default:
            break;
    }
}

void NHttpConnector::RecvGuildRankListAck(NJson::Value& root) {
    // The old ranking is dropped even if the answer has no list, so the screen does not go on
    // showing outdated places.
    g_pNGuildInfo->ClearGuildRankInfo();
    // The own guild takes its place from the ranking: a new guild's answer names none, and its page would
    // show place 0 until the next log-in.
    stGuildInfo& mine = g_pNGuildInfo->m_MyGuild;
    bool placed = false;
    if (const NJson::Value* list = Array(root, "LIST")) {
        for (const NJson::Value& m : *list) {
            stGuildRankInfo info;
            info.nGuildID = GetJsonInt(m, "GuildID", "0");
            info.nRank = GetJsonInt(m, "Rank", "0");
            info.nMark = GetJsonInt(m, "mark", "0");
            info.nValue = GetJsonInt(m, "exp", "0");
            info.Name = GetJsonString(m, "Name", "0");
            g_pNGuildInfo->AddGuildRankInfo(info);
            // With own guild 7 at place 0, an entry with id 7 and place 35 sets nRank to 35 and
            // placed to true. If the place is already 35, nothing is marked. The test for an id
            // above 0 keeps a player without a guild from matching an entry whose id is 0.
            if (mine.nGuildID > 0 && info.nGuildID == mine.nGuildID && info.nRank != mine.nRank) {
                mine.nRank = info.nRank;
                placed = true;
            }
        }
    }
    if (InScene(eSCENE_TYPE_LOBBY))
        if (NUiGameGuild* screen = GuildScreen()) {
            screen->UpdateRank();
            // The guild's own page is redrawn only when its place has changed; the ranking is
            // redrawn each time.
            if (placed) screen->UpdateMyGuild();
        }
    SendTitleChainNext(eHttp_GuildRankList + 1, root);
}

void NHttpConnector::RecvGuildRecommandAck(NJson::Value& root) {
    // Recommendations and search results share this list, so each successful answer of one kind
    // replaces what the other had put there.
    g_pNGuildInfo->ClearGuildRecommnadInfo();
    if (const NJson::Value* list = Array(root, "LIST")) {
        for (const NJson::Value& m : *list) {
            stGuildRecommandInfo info = ReadFoundGuild(m);
            g_pNGuildInfo->AddGuildRecommandInfo(info);
        }
    }
    if (InScene(eSCENE_TYPE_LOBBY))
        if (NUiGameGuild* screen = GuildScreen()) screen->UpdateRecommand();
    SendTitleChainNext(eHttp_GuildRecommand + 1, root);
}

void NHttpConnector::RecvGuildSearchAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result == 1) {
        // The list is emptied only for a found guild, so after a failed search the guilds shown
        // before remain. The found guild sits at the top level of the answer, not in a LIST array.
        g_pNGuildInfo->ClearGuildRecommnadInfo();
        stGuildRecommandInfo info = ReadFoundGuild(root);
        g_pNGuildInfo->AddGuildRecommandInfo(info);
        if (NUiGameGuild* screen = GuildScreen()) screen->UpdateRecommand();
    } else if (result == -1) {
        Message(1570);
    }
}

void NHttpConnector::RecvGuildMemberPartyAck(NJson::Value& root) {
    const NJson::Value* monsters = Array(root, "MONSTER");
    // Without a MONSTER array there is no party to show, so no popup opens.
    if (!monsters) return;
    stPlayerInfo party[3];
    // The position in the answer is the party slot. Entries beyond the third are ignored, and with
    // fewer than three the remaining slots keep their initial state.
    for (NJson::ArrayIndex i = 0; i < monsters->size() && i < 3; ++i) {
        const NJson::Value& m = (*monsters)[i];
        party[i].nTableID = GetJsonInt(m, "nID", "0");
        party[i].nLevel = GetJsonInt(m, "Lev", "0");
        party[i].nEnhanceLevel = GetJsonInt(m, "EnLev", "0");
        // Runs after the table id, level and enhance level are set, so the stats are worked out
        // from the complete entry.
        NHelper::UpdateEnhanceStat(&party[i]);
    }
    auto* popup = dynamic_cast<NUiGamePopUpFriendInfo*>(g_pNPopUpMgr->AddPopUp(PopUp(23), nullptr, nullptr));
    if (!popup) return;
    // The party array is local and ends with this method, so the popup must not hold on to the
    // pointer.
    popup->SetPartyInfo(party, GetJsonInt(root, "DestUID", "0"), GetJsonInt(root, "Type", "0"),
                        GetJsonInt(root, "UserLevel", "0"), GetJsonInt(root, "Rank", "0"),
                        GetJsonInt(root, "Score", "0"));
}

void NHttpConnector::RecvGuildOutAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    // The model is cleared only once leaving is confirmed; with any other result the player keeps
    // the guild.
    if (result == 1) {
        g_pNGuildInfo->ClearMyGuild();
        if (NUiGameGuild* screen = GuildScreen()) screen->SetSubUiType(0);
        g_Tcp->SendChangeGuild(0);
    } else if (result == -1) {
        Message(1574);
    }
}

void NHttpConnector::RecvGuildMyRequestListAck(NJson::Value& root) {
    NGuildInfo* guild = g_pNGuildInfo;
    // All four fields are written whatever the answer holds, so an earlier application does not
    // linger.
    guild->m_RequestGuildID = GetJsonInt(root, "GuildID", "0");
    guild->m_RequestGuildLevel = GetJsonInt(root, "lev", "0");
    guild->m_RequestGuildMark = GetJsonInt(root, "mark", "0");
    guild->m_RequestGuildName = GetJsonString(root, "Name", "0");
    SendTitleChainNext(eHttp_GuildMyRequestList + 1, root);
}

void NHttpConnector::RecvGuildGuildRequestedListAck(NJson::Value& root) {
    // An answer without a list leaves the known applicants in place, and the screen is still
    // refreshed.
    if (const NJson::Value* list = Array(root, "LIST")) {
        for (const NJson::Value& m : *list) {
            stGuildApprovalWaitInfo info;
            info.nUID = GetJsonInt(m, "UID", "0");
            info.nLeaderID = GetJsonInt(m, "LeaderID", "0");
            info.nUserLev = GetJsonInt(m, "UserLev", "0");
            info.NickName = GetJsonString(m, "NickName", "0");
            // The list is not emptied between answers: an applicant already listed is not listed twice.
            if (info.nUID > 0 && !g_pNGuildInfo->GetApprovalWaintInfoUID(info.nUID))
                g_pNGuildInfo->AddApprovalWaitInfo(info);
        }
    }
    // The guild screen asks for the list while it is shown.
    if (InScene(eSCENE_TYPE_LOBBY))
        if (NUiGameGuild* screen = GuildScreen()) {
            screen->UpdateMenu();
            screen->UpdateApproval();
        }
    SendTitleChainNext(eHttp_GuildGuildRequestedList + 1, root);
}

void NHttpConnector::RecvGuildApprovalAck(NJson::Value& root) {
    ClosePopUp(23);
    int result = GetJsonInt(root, "Result", "0");
    int removed = 0;
    if (result == 1) {
        // The new member's fields stand at the top level of the answer, so the whole answer is
        // read as one member entry.
        NJson::Value member = root;
        stGuildMemberInfo info = ReadMember(member, false);
        if (info.nUID <= 0) return;
        g_pNGuildInfo->AddMyGuildMember(info);
        g_pNGuildInfo->SortMyGuildMember();
        g_pNGuildInfo->ReSortGuildMemberUID();
        // The applicant to remove is named by UID when accepted, since the answer describes the
        // new member, and by DestUID with the other handled results.
        removed = info.nUID;
    } else if (result == 0 || result == -1 || result == -2) {
        removed = GetJsonInt(root, "DestUID", "0");
    } else {
        return;
    }
    g_pNGuildInfo->DeleteApprovalWaitInfo(removed);
    if (NUiGameGuild* screen = GuildScreen()) {
        screen->UpdateMenu();
        screen->UpdateApproval();
    }
    // The messages wait until the applicant is gone from the list and the screen has been
    // refreshed.
    if (result == -2) Message(1578);
    if (result == -1) Message(1579);
}

void NHttpConnector::RecvGuildJoinCancelAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") != 1) return;
    // Only a confirmed cancel wipes the application, and it does so before the screen is redrawn.
    g_pNGuildInfo->m_RequestGuildID = 0;
    g_pNGuildInfo->m_RequestGuildLevel = 0;
    g_pNGuildInfo->m_RequestGuildMark = 0;
    if (NUiGameGuild* screen = GuildScreen()) screen->UpdateRecommand();
}

void NHttpConnector::RecvGuildSkillBuyAck(NJson::Value& root) {
    // Result 1 alone goes on to the update below; every other result returns with points, skills
    // and cash unchanged.
    switch (GetJsonInt(root, "Result", "0")) {
        case 1:
            break;
        case -1:
            Message(1583);
            return;
        case -2:
            g_pNPopUpMgr->AddPopUp(PopUp(15), 176);
            return;
        case -3:
            Message(1584);
            return;
        case -4:
            Message(1585);
            return;
        default:
            return;
    }
    stGuildInfo& mine = g_pNGuildInfo->m_MyGuild;
    // The amounts from before the purchase are kept for the log, as the lines below overwrite
    // them. With 500 points held and 300 in the answer, the log gets 500 and 300.
    int oldPoint = mine.nPoint, oldCash = g_pNMyInfo->m_Cash;
    static const char* const kSkills[] = {"skill1", "skill2", "skill3", "skill4"};
    // Only the skills named in the answer change; the others keep their level.
    for (int i = 0; i < eGUILD_SKILL_TYPE_MAX; ++i)
        if (Has(root, kSkills[i])) mine.nSkill[i] = GetJsonInt(root, kSkills[i], "0");
    if (Has(root, "point")) mine.nPoint = GetJsonInt(root, "point", "0");
    if (Has(root, "Cash")) g_pNMyInfo->SetCash(GetJsonInt(root, "Cash", "0"));
    if (NUiGameGuild* screen = GuildScreen()) screen->UpdateMyGuild();
    // GetPopUp looks for the skill popup without opening it, so nothing happens here if the player
    // has closed it. It comes after the model is updated, so the refresh can show the new state.
    if (auto* popup = dynamic_cast<NUiGamePopUpGuildSkill*>(g_pNPopUpMgr->GetPopUp(PopUp(52)))) {
        popup->UpdateSkillInfo();
        popup->SetVisibleBuy(false);
    }
    g_pNLogMgr->LogGuildBuySkill(GetJsonInt(root, "nID", "0"), oldPoint, mine.nPoint, oldCash,
                                 g_pNMyInfo->m_Cash);
}

void NHttpConnector::RecvGuildMasterChangeAck(NJson::Value& root) {
    switch (GetJsonInt(root, "Result", "0")) {
        case 1: {
            int dest = GetJsonInt(root, "DestUID", "0");
            // A master the member list does not hold would leave the guild without one.
            if (!g_pNGuildInfo->GetMyGuildMemberUID(dest)) return;
            // The master is changed before the sort, so an order that depends on the master comes
            // out right.
            g_pNGuildInfo->SetGuildMasterID(dest);
            g_pNGuildInfo->SortMyGuildMember();
            g_pNGuildInfo->ReSortGuildMemberUID();
            ClosePopUp(23);
            if (NUiGameGuild* screen = GuildScreen()) screen->UpdateMyGuild();
            break;
        }
        case -1:
            Message(1586);
            break;
        case -2:
            Message(1587);
            break;
        default:
            break;
    }
}

void NHttpConnector::RecvGuildMemberOutAck(NJson::Value& root) {
    switch (GetJsonInt(root, "Result", "0")) {
        case 1: {
            int dest = GetJsonInt(root, "DestUID", "0");
            // A UID that is not in the member list ends the handling here: nothing is deleted, and
            // popup and screen stay as they are.
            if (!g_pNGuildInfo->GetMyGuildMemberUID(dest)) return;
            // The member leaves the model before the redraw, so the page is drawn from the
            // shortened list.
            g_pNGuildInfo->DeleteMyGuildMember(dest);
            ClosePopUp(23);
            if (NUiGameGuild* screen = GuildScreen()) screen->UpdateMyGuild();
            break;
        }
        case -1:
            Message(1588);
            break;
        case -2:
            Message(1589);
            break;
        default:
            break;
    }
}

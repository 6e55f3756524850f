/*
 * Builds the chat lines that go out and keeps the ones that come in. Typed text is masked, joined
 * with the nickname through a string-table format or rank colours, and sent over g_Tcp; monster
 * announcements go out the same way as notices. Received lines enter by AddChat, which files them
 * in the channel list, the guild list or both, and then refreshes the lobby screens. Sending
 * stores nothing here, so a sent line is listed only if it comes back through AddChat.
 */
#include "net/NChatInfo.h"

#include <string>

#include "battle/NStage.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameChat.h"
#include "lobby/NUiGameLobby.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NChatPacket.h"

NChatInfo* g_pNChatInfo = NSingleton<NChatInfo>::GetInstance();

namespace {

// A table text used as the format of a line; a text whose conversions do not fit gives the plain form, so
// the line never carries a raw format.
template <typename... A>
std::string FormatLine(int stringId, const std::string& fallback, A... values) {
    std::string format = g_pNTblString->GetString(stringId);
    std::string out;
    if (format.empty() || !NFormat::Format(out, format.c_str(), values...)) return fallback;
    return out;
}

void Append(std::deque<stChatInfo>& list, const stChatInfo& info) {
    // Dropped before the push, so the list stays at 30 lines at most and index 0 is the oldest one
    // kept.
    if (list.size() >= NChatInfo::kMaxLines) list.pop_front();
    list.push_back(info);
}

}  // namespace

NChatInfo::~NChatInfo() {
    Clear();
}

void NChatInfo::Clear() {
    ClearChannelChat();
    ClearGuildChat();
    m_CurChannel = 0;
}

bool NChatInfo::IsRanker() const {
    return g_pNMyInfo->m_PvPRank >= 1 && g_pNMyInfo->m_PvPRank <= 10;
}

// Rank 3 takes the second format. A rank outside 1 to 10 returns the text without the nickname, so
// SendChatMsg asks IsRanker before it relies on this.
std::string NChatInfo::ChangeChatColor(int rank, const char* text) const {
    const char* format = nullptr;
    if (rank == 1)
        format = "`color;255;217;140;%s` : `color;255;0;0;%s`";
    else if (rank >= 2 && rank <= 5)
        format = "`color;255;217;140;%s` : `color;255;212;0;%s`";
    else if (rank >= 6 && rank <= 10)
        format = "`color;255;217;140;%s` : `color;0;216;255;%s`";
    if (!format) return text ? text : "";
    return NFormat::Str(format, g_pNMyInfo->m_NickName, text ? text : "");
}

void NChatInfo::SendChatMsg(const char* text, int chatType) {
    if (!text || !*text) return;
    std::string masked = text;
    // Only the player's text is masked; nickname and colour mark-up are added afterwards and stay
    // untouched.
    NHelper::ConvertProhibitWord(masked);
    const std::string& nick = g_pNMyInfo->m_NickName;
    std::string line;
    if (chatType == eCHAT_TYPE_CHANNEL) {
        if (IsRanker())
            line = ChangeChatColor(g_pNMyInfo->m_PvPRank, masked.c_str());
        else
            line = FormatLine(1550, nick + " : " + masked, nick, masked);
    } else if (chatType == eCHAT_TYPE_GUILD) {
        line = FormatLine(1554, nick + " : " + masked, nick, masked);
    }
    SendMsg(line.c_str(), chatType);
}

void NChatInfo::SendAnnouncement(int monsterId, int stringId) {
    const TblChar* row = g_pNTblChar->GetRecord(monsterId);
    if (!row) return;
    std::string name = row->szName.str();
    // The table counts grades one lower than the line shows them: 4 is announced as 5.
    int grade = int(row->nGrade) + 1;
    std::string line =
        FormatLine(stringId, g_pNMyInfo->m_NickName + " : " + name, g_pNMyInfo->m_NickName, grade, name);
    SendMsg(line.c_str(), eCHAT_TYPE_NOTICE);
}

void NChatInfo::SendGotchaMsg(int monsterId) {
    SendAnnouncement(monsterId, 1552);
}

void NChatInfo::SendEvolutionMsg(int monsterId) {
    SendAnnouncement(monsterId, 1551);
}

void NChatInfo::SendMsg(const char* text, int chatType) {
    // The packet builder bounds the text to the field and cuts it at a character boundary.
    g_Tcp->SendChat(chatType, text ? text : "");
}

void NChatInfo::AddChannelChat(stChatInfo& info) {
    Append(m_ChannelChat, info);
}

void NChatInfo::AddGuildChat(stChatInfo& info) {
    Append(m_GuildChat, info);
}

void NChatInfo::AddChat(stChatInfo& info) {
    switch (info.nChatType) {
        case eCHAT_TYPE_CHANNEL:
            AddChannelChat(info);
            break;
        case eCHAT_TYPE_GUILD:
            AddGuildChat(info);
            break;
        // A notice goes into both lists, so it uses up one of the 30 places in each.
        case eCHAT_TYPE_NOTICE:
            AddChannelChat(info);
            AddGuildChat(info);
            break;
        default:
            break;
    }
    // The line is already stored, so what arrives outside the lobby is kept as well; only the
    // screens are skipped.
    if (g_pNStage->GetSceneType() != eSCENE_TYPE_LOBBY) return;
    NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
    NUiGameChat* chat = mgr->getUiGameChat();
    if (!chat) return;
    chat->RefreshChat();
    if (NUiGameLobby* lobby = mgr->getUiGameLobby()) lobby->SetChatMsg(info.szText.c_str());
}

// The pointer is good only until its line is pushed out by a newer one or the list is cleared; an
// index out of range gives null.
const stChatInfo* NChatInfo::GetChannelChat(int i) const {
    if (i < 0 || i >= GetChannelChatCount()) return nullptr;
    return &m_ChannelChat[size_t(i)];
}

const stChatInfo* NChatInfo::GetGuildChat(int i) const {
    if (i < 0 || i >= GetGuildChatCount()) return nullptr;
    return &m_GuildChat[size_t(i)];
}

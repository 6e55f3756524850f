#pragma once

#include <deque>
#include <string>

#include "foundation/NSingleton.h"

// One chat line: its `eCHAT_TYPE` and its text (colour mark-up included).
struct stChatInfo {
    int nChatType = 0;
    std::string szText;
};

// The chat model: the current channel and the last lines of the channel and guild chats, oldest first.
class NChatInfo : public NSingleton<NChatInfo> {
public:
    static constexpr size_t kMaxLines = 30;

    virtual ~NChatInfo();

    // A line the player typed: prohibited words masked, formatted with the nickname and sent.
    void SendChatMsg(const char* text, int chatType);
    // Announcements of a drawn and of an evolved monster; nothing for an unknown monster.
    void SendGotchaMsg(int monsterId);
    void SendEvolutionMsg(int monsterId);
    // At most 511 bytes of the text, cut at a character boundary, go out in the 512-byte field.
    void SendMsg(const char* text, int chatType);

    // Files a received line by its type and tells the chat screen and the lobby ticker when they exist.
    void AddChat(stChatInfo& info);
    void AddChannelChat(stChatInfo& info);
    void AddGuildChat(stChatInfo& info);
    const stChatInfo* GetChannelChat(int i) const;
    const stChatInfo* GetGuildChat(int i) const;
    int GetChannelChatCount() const { return static_cast<int>(m_ChannelChat.size()); }
    int GetGuildChatCount() const { return static_cast<int>(m_GuildChat.size()); }
    void ClearChannelChat() { m_ChannelChat.clear(); }
    void ClearGuildChat() { m_GuildChat.clear(); }
    void Clear();

    // A PvP rank from 1 to 10.
    bool IsRanker() const;
    // The ranker's line: the nickname and the text in the colours of the rank; other ranks: the text.
    std::string ChangeChatColor(int rank, const char* text) const;

    int m_CurChannel = 0;

private:
    void SendAnnouncement(int monsterId, int stringId);

    std::deque<stChatInfo> m_ChannelChat;
    std::deque<stChatInfo> m_GuildChat;
};

extern NChatInfo* g_pNChatInfo;

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/NSingleton.h"
#include "net/NChatPacket.h"

// One chat server named by the game server. `host` is the dotted IPv4 address to connect to; it stays
// empty while a host name is being looked up, and when the look-up failed.
struct stServerInfo {
    std::string name;
    std::string host;
    uint16_t port = 0;
    bool resolving = false;
};

// The chat socket: one non-blocking TCP connection to a chat server of the list, serviced once per frame on
// the rendering thread. It frames and unframes the chat packets and reconnects when the connection drops.
class CMyTCP : public NSingleton<CMyTCP> {
public:
    static constexpr float kReConnectSeconds = 5.0f;
    static constexpr float kReConnectMaxSeconds = 60.0f;
    // A connect that has not completed by then is given up and retried.
    static constexpr float kConnectTimeoutSeconds = 10.0f;

    CMyTCP();
    ~CMyTCP();
    CMyTCP(const CMyTCP&) = delete;
    CMyTCP& operator=(const CMyTCP&) = delete;

    // Appends a server. A dotted address is used as it stands; a host name is looked up off the rendering
    // thread and the entry is usable once the answer has arrived.
    void AddServerInfo(const char* host, uint16_t port);
    void ClearServerInfo();
    // Connects to the next server of the list; whether the attempt was accepted (the connection may still
    // be in progress).
    bool Init();
    // Per frame: completes a connect in progress, sends what a partial send left, receives, then counts
    // down a pending reconnection.
    void Update(float dt);
    void Recv();
    // Frames the received bytes held after `length` more arrived; each complete packet is dispatched.
    void OnRecvBytes(const char* bytes, int length);

    void Send(const char* bytes, int length);
    void SendChat(int chatType, const char* text);
    void SendChangeChannel(int channel);
    void SendChangeGuild(int guildId);
    void SendClose() { m_bConnected = false; }
    void DisConnect();
    void SetReConnect();
    void Parse(int type, const char* packet);

    bool IsConnected() const { return m_bConnected; }
    bool IsConnecting() const { return m_bConnecting; }
    bool IsReConnect() const { return m_bReConnect; }
    float GetReConnectTime() const { return m_ReConnectTime; }
    int GetServerIndex() const { return m_ServerIdx; }
    int GetServerCount() const { return static_cast<int>(m_ServerList.size()); }
    const stServerInfo* GetServerInfo(int i) const;
    const char* GetHost() const { return m_Host; }
    uint16_t GetPort() const { return m_Port; }

private:
    void CloseSocket();
    bool Fail();
    void OnConnected();
    void CheckConnecting(float dt);
    void FlushSendBuffer();
    void ConsumeFrames();
    void OnLookupDone(unsigned generation, size_t index, const std::string& address);

    char m_RecvBuffer[kChatBufferSize];
    int m_RecvLen = 0;
    // What a non-blocking send could not take yet; always whole packets, sent before anything new.
    char m_SendBuffer[kChatBufferSize];
    int m_SendLen = 0;
    int m_Socket = -1;
    uint16_t m_Port = 0;
    bool m_bConnected = false;
    bool m_bConnecting = false;
    float m_ConnectingTime = 0.0f;
    char m_Host[20] = {};
    bool m_bReConnect = false;
    float m_ReConnectTime = kReConnectSeconds;
    // Failed attempts since the last connection; the wait grows with them.
    int m_Failures = 0;
    std::vector<stServerInfo> m_ServerList;
    int m_ServerIdx = -1;
    // Look-ups answered for an older list are ignored.
    unsigned m_Generation = 0;
};

extern CMyTCP* g_Tcp;

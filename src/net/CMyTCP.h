#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/NSingleton.h"
#include "net/CJvCryption.h"
#include "net/CThread.h"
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
// Its receive thread is never started by the game; when it runs, it takes the reading of the socket off the
// frame and the frame only unframes what the thread has received.
class CMyTCP : public NSingleton<CMyTCP>, public CThread {
public:
    static constexpr float kReConnectSeconds = 5.0f;
    static constexpr float kReConnectMaxSeconds = 60.0f;
    // A connect that has not completed by then is given up and retried.
    static constexpr float kConnectTimeoutSeconds = 10.0f;
    // The send buffer never holds more.
    static constexpr int kSendBufferLimit = kChatBufferSize - 1;
    // The receive thread looks at its flag at least this often, even if nobody wakes it.
    static constexpr int kThreadWaitMs = 1000;

    CMyTCP();
    ~CMyTCP() override;
    CMyTCP(const CMyTCP&) = delete;
    CMyTCP& operator=(const CMyTCP&) = delete;

    // Appends a server. A dotted address is used as it stands; a host name is looked up off the rendering
    // thread and the entry is usable once the answer has arrived.
    void AddServerInfo(const char* host, uint16_t port);
    void ClearServerInfo();
    // Connects to the next server of the list; whether the attempt was accepted (the connection may still
    // be in progress).
    bool Init();
    // Connects to the given address like Init(), but a failure schedules no retry.
    bool Init(const char* host, uint16_t port);
    // Connects to the given address and waits for the outcome (at most kConnectTimeoutSeconds); the
    // connected socket is then serviced per frame like any other.
    bool Connect(const char* host, uint16_t port);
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
    // The log-in frame (type 2) with its value; nothing sends it.
    void SendLogin(int value);
    // Appends bytes to the send buffer; refused whole when they would take it past kSendBufferLimit.
    bool AddSendBuffer(const char* bytes, int length);
    // Sends what the buffer holds as far as the socket takes it, keeping the rest for the next time.
    void FlushSendBuffer();
    int GetSendBufferLength() const { return m_SendLen; }
    // Compresses at most 65535 bytes and enciphers them with the CRC trailer; the result is not sent
    // (nothing reads it on the other side). Empty when the bytes cannot be packed.
    std::string SendZip(const char* bytes, int length);
    const CJvCryption& GetCipher() const { return m_Cipher; }

    // The receive thread: started with its loop flag set, stopped (and waited for) by End.
    bool Begin();
    void End();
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

protected:
    void ThreadProc() override;
    void WakeThread() override;

private:
    enum eThreadEvent { eTHREAD_NONE, eTHREAD_WAIT_FAILED, eTHREAD_CLOSED };

    void CloseSocket();
    bool Fail();
    bool Refuse(bool retry);
    bool Open(const std::string& host, uint16_t port, bool retry);
    bool SetAddress(const std::string& host, uint16_t port);
    void OnConnected();
    void CheckConnecting(float dt);
    void ConsumeFrames();
    void RecvFromThread();
    void WaitForWake(int ms);
    void OnLookupDone(unsigned generation, size_t index, const std::string& address);

    CJvCryption m_Cipher;
    char m_RecvBuffer[kChatBufferSize];
    int m_RecvLen = 0;
    // What a non-blocking send could not take yet; always whole packets, sent before anything new.
    char m_SendBuffer[kChatBufferSize];
    int m_SendLen = 0;
    int m_Socket = -1;
    uint16_t m_Port = 0;
    bool m_bConnected = false;
    bool m_bConnecting = false;
    // Whether a failure of the attempt in progress schedules the next one.
    bool m_bRetry = true;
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

    // Shared with the receive thread, under the mutex: the socket it may read (-1 none) and a count that
    // changes whenever that socket goes, what it received and not yet handed over, and how it failed.
    std::atomic<bool> m_bLoop{false};
    int m_Published = -1;
    unsigned m_SocketGen = 0;
    char m_ThreadBuffer[kChatBufferSize];
    int m_ThreadLen = 0;
    int m_ThreadEvent = eTHREAD_NONE;
    // Wakes the thread out of its wait; made by the first Begin.
    int m_WakePipe[2] = {-1, -1};
};

extern CMyTCP* g_Tcp;

#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "foundation/NSingleton.h"
#include "net/CThread.h"

// A datagram socket with a receive thread and a list of friend user ids. The game never initialises it:
// it opens no socket and starts no thread unless Init is called.
class CMyUDP : public NSingleton<CMyUDP>, public CThread {
public:
    static constexpr int kBufferSize = 10240;
    static constexpr int kPortTries = 5;
    // Datagrams not yet taken by Update; the newest are dropped beyond this.
    static constexpr size_t kMaxQueue = 256;
    static constexpr int kThreadWaitMs = 1000;

    CMyUDP();
    ~CMyUDP() override;

    // Binds to the first free port of `port` and the four after it and starts the receive thread; false
    // when none is free or the thread cannot start. Port 0 lets the system choose.
    bool Init(uint16_t port);
    // Stops the thread and closes the socket; the queue is emptied.
    void Close();
    bool IsOpen() const { return m_Socket >= 0; }
    uint16_t GetPort() const { return m_Port; }

    // One datagram of at most kBufferSize bytes to a dotted IPv4 address.
    bool SendTo(const char* host, uint16_t port, const char* bytes, int length);
    // Per frame: hands the oldest received datagram, if any, to Parse.
    void Update(float dt);
    virtual void Parse(const char* bytes, int length) {}
    size_t GetQueueSize();

    void AddFriend(int64_t userId);
    void RemoveFriend(int64_t userId);
    void ClearFriend() { m_FriendList.clear(); }
    const std::vector<int64_t>& GetFriendList() const { return m_FriendList; }

protected:
    void ThreadProc() override;
    void WakeThread() override;

private:
    int m_Socket = -1;
    uint16_t m_Port = 0;
    std::atomic<bool> m_bLoop{false};
    int m_WakePipe[2] = {-1, -1};
    // Under the mutex: written by the receive thread, read by Update.
    std::deque<std::string> m_RecvQueue;
    std::vector<int64_t> m_FriendList;
};

extern CMyUDP* g_Udp;

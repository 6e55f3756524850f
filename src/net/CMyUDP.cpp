/*
 * Receives datagrams on a background thread and hands them out one per Update call. Init opens the
 * wake pipe, binds the socket and starts ThreadProc, which appends datagrams to m_RecvQueue under
 * the inherited mutex; Update takes the oldest and passes it to Parse. Close undoes all of it, and
 * Init calls it first, so a second Init starts afresh.
 */
#include "net/CMyUDP.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

CMyUDP* g_Udp = NSingleton<CMyUDP>::GetInstance();

CMyUDP::CMyUDP() = default;

// Close runs here because WakeThread still resolves to this class; from the base destructor the
// virtual call would reach the empty one.
CMyUDP::~CMyUDP() {
    Close();
}

bool CMyUDP::Init(uint16_t port) {
    Close();
    // The thread works under the mutex; without one nothing is opened.
    if (!IsUsable()) return false;
    if (::pipe2(m_WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_WakePipe[0] = m_WakePipe[1] = -1;
        return false;
    }
    const int tries = port == 0 ? 1 : kPortTries;
    for (int i = 0; i < tries && m_Socket < 0; ++i) {
        // Starting at 65533, the tries are 65533, 65534 and 65535; the next would not fit in 16
        // bits.
        if (port != 0 && int(port) + i > 65535) break;
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        const int size = kBufferSize;
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        addr.sin_port = htons(uint16_t(port == 0 ? 0 : port + i));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
            ::close(fd);
            continue;
        }
        socklen_t length = sizeof(addr);
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
        m_Socket = fd;
        m_Port = ntohs(addr.sin_port);
    }
    if (m_Socket < 0) {
        Close();
        return false;
    }
    // Set before Begin, since the new thread tests m_bLoop at once and would otherwise leave
    // straight away.
    m_bLoop.store(true);
    if (!Begin()) {
        Close();
        return false;
    }
    return true;
}

void CMyUDP::Close() {
    // ThreadProc watches m_bLoop, so it is cleared before End wakes and joins the thread; only
    // then can the descriptors be closed and the queue emptied without the mutex.
    m_bLoop.store(false);
    End();
    if (m_Socket >= 0) ::close(m_Socket);
    m_Socket = -1;
    m_Port = 0;
    for (int& fd : m_WakePipe)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    m_RecvQueue.clear();
}

void CMyUDP::WakeThread() {
    if (m_WakePipe[1] < 0) return;
    const char byte = 1;
    // The write end does not block; if the pipe is full, a byte already waits there and wakes poll
    // just as well.
    [[maybe_unused]] ssize_t n = ::write(m_WakePipe[1], &byte, 1);
}

void CMyUDP::ThreadProc() {
    char bytes[kBufferSize];
    while (m_bLoop.load()) {
        pollfd p[2] = {{m_Socket, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        const int n = ::poll(p, 2, kThreadWaitMs);
        if (n < 0 && errno != EINTR) break;
        if (n <= 0 || !(p[0].revents & POLLIN)) continue;
        // MSG_DONTWAIT keeps the thread from blocking here, where the wake pipe could not reach
        // it, if poll's report proves stale.
        ssize_t got = ::recv(m_Socket, bytes, sizeof(bytes), MSG_DONTWAIT);
        if (got < 0) continue;
        CMutexHold hold(*this);
        if (!hold.IsHeld()) break;
        if (m_RecvQueue.size() < kMaxQueue) m_RecvQueue.emplace_back(bytes, size_t(got));
    }
}

bool CMyUDP::SendTo(const char* host, uint16_t port, const char* bytes, int length) {
    if (m_Socket < 0 || !host || !bytes || length < 0 || length > kBufferSize || port == 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, host, &addr.sin_addr) != 1) return false;
    return ::sendto(m_Socket, bytes, size_t(length), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
                    sizeof(addr)) == length;
}

void CMyUDP::Update(float dt) {
    std::string datagram;
    {
        CMutexHold hold(*this, IsRun());
        if (m_RecvQueue.empty()) return;
        // Moved out under the lock and parsed after it, so a slow Parse does not hold up the
        // receive thread.
        datagram = std::move(m_RecvQueue.front());
        m_RecvQueue.pop_front();
    }
    Parse(datagram.data(), int(datagram.size()));
}

size_t CMyUDP::GetQueueSize() {
    CMutexHold hold(*this, IsRun());
    return m_RecvQueue.size();
}

void CMyUDP::AddFriend(int64_t userId) {
    if (std::find(m_FriendList.begin(), m_FriendList.end(), userId) == m_FriendList.end())
        m_FriendList.push_back(userId);
}

void CMyUDP::RemoveFriend(int64_t userId) {
    m_FriendList.erase(std::remove(m_FriendList.begin(), m_FriendList.end(), userId), m_FriendList.end());
}

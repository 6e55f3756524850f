/*
 * Runs a chat server on the loopback address, with one background thread that polls the listening
 * socket, a wake pipe and the clients. In loop, readFrom cuts the received bytes into packets,
 * handle relays or answers them, and sendTo and flush queue and send the output. The client list
 * is used by that thread alone; m_mutex guards the flags and counts shared with callers. stop and
 * dropClients set a flag and then write to the pipe, so that a sleeping poll returns.
 */
#include "tools/lib/StandInChatServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "app/startup/NSettings.h"
#include "net/NChatPacket.h"

namespace testsupport {

StandInChatServer::StandInChatServer(int firstChannel) : m_firstChannel(firstChannel) {}

StandInChatServer::~StandInChatServer() {
    stop();
}

bool StandInChatServer::start(uint16_t port) {
    // A second start while running succeeds but keeps the old port, whatever port is asked for.
    if (m_listenFd >= 0) return true;
    // Non-blocking: each wake takes every waiting connection and never waits for one.
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) return false;
    int on = 1;
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // With port 0 the system picks a free one; getsockname below reads the real number back for
    // hostAndPort.
    addr.sin_port = htons(port);
    socklen_t length = sizeof(addr);
    // The pipe is made last, so whichever step fails, only the listening socket has to be closed.
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(m_listenFd, 128) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &length) != 0 ||
        ::pipe(m_wakePipe) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(addr.sin_port);
    // Cleared before the thread exists; otherwise a start after a stop would end its loop in the
    // first round.
    m_stopping = false;
    m_thread = std::thread([this] { loop(); });
    return true;
}

void StandInChatServer::stop() {
    if (m_listenFd < 0) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    wake();
    // The thread polls these descriptors, so they are closed only once it has ended.
    if (m_thread.joinable()) m_thread.join();
    ::close(m_listenFd);
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
    m_listenFd = -1;
    m_wakePipe[0] = m_wakePipe[1] = -1;
}

std::string StandInChatServer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

// The byte's value means nothing. Bytes left in the pipe by several calls only cause another round
// of the loop.
void StandInChatServer::wake() {
    char byte = 1;
    if (m_wakePipe[1] >= 0) (void)!::write(m_wakePipe[1], &byte, 1);
}

// Returns before the clients are gone, as the loop closes them in its next round;
// waitForClients(0, ...) can wait for that. The flag is set before the wake so that the woken loop
// finds it.
void StandInChatServer::dropClients() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dropRequested = true;
    }
    wake();
}

size_t StandInChatServer::clientCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clientCount;
}

size_t StandInChatServer::relayedLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_relayed;
}

// Waits for exactly this count: asked for 2 while 3 stay connected, it times out and returns
// false.
bool StandInChatServer::waitForClients(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_clientCount == count; });
}

// Never removes a client, only marks it: handle calls this while walking m_clients, and an erase
// there would break its loop. A packet that would take the queue past its limit is dropped and the
// client with it.
void StandInChatServer::sendTo(Client& client, const std::string& packet) {
    if (client.closing) return;
    if (client.out.size() + packet.size() > kMaxQueuedBytes) {
        client.closing = true;
        return;
    }
    // The stall time runs from when an empty queue gets bytes. Without this, a client that had
    // been sent nothing for long would count as stalled at once.
    if (client.out.empty()) client.moved = std::chrono::steady_clock::now();
    client.out += packet;
    flush(client);
}

void StandInChatServer::flush(Client& client) {
    size_t sent = 0;
    while (sent < client.out.size()) {
        ssize_t n = ::send(client.fd, client.out.data() + sent, client.out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // The socket takes no more for now. The rest stays queued, and loop asks for POLLOUT until
        // it is gone.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            client.closing = true;
            break;
        }
        sent += size_t(n);
    }
    // Removes only what was sent: of 5000 queued bytes with 3000 taken, 2000 remain.
    client.out.erase(0, sent);
    if (sent > 0) client.moved = std::chrono::steady_clock::now();
}

void StandInChatServer::acceptClient() {
    // The limit keeps a flood of connections from holding up the clients; those left over wake the
    // next poll.
    for (int taken = 0; taken < 64; ++taken) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors or memory: the pending connection stays and would wake every poll; rest a
            // while.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                m_acceptRestsUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            return;
        }
        // Accepted and closed at once, since a connection left waiting would wake every poll.
        if (m_clients.size() >= kMaxClients) {
            ::close(fd);
            continue;
        }
        addClient(fd);
    }
}

void StandInChatServer::addClient(int fd) {
    Client client;
    client.fd = fd;
    client.channel = m_firstChannel;
    client.heard = std::chrono::steady_clock::now();
    // The greeting is sent before the client joins the list; any unsent part moves along in its
    // queue.
    sendTo(client, ChatPacketInt(eCHAT_PACKET_CONNECT, m_firstChannel, GetChatFixedWord()));
    m_clients.push_back(std::move(client));
}

// Each round polls, takes the flags, serves the clients, erases the closing ones, accepts new ones
// and then publishes the count.
void StandInChatServer::loop() {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const Clock::time_point now = Clock::now();
        std::vector<pollfd> fds;
        const bool accepting = now >= m_acceptRestsUntil;
        // poll skips a negative descriptor, so the slot is kept even during a rest: 0 is the
        // listener, 1 the pipe, and client i is at i + 2.
        fds.push_back({accepting ? m_listenFd : -1, POLLIN, 0});
        fds.push_back({m_wakePipe[0], POLLIN, 0});
        // The poll wakes for the first idle client's time-out (or the end of the accept rest).
        long long waitMs =
            accepting
                ? -1
                : std::chrono::duration_cast<std::chrono::milliseconds>(m_acceptRestsUntil - now).count() + 1;
        for (const Client& c : m_clients) {
            fds.push_back({c.fd, short(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
            long long idle = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 c.heard + std::chrono::milliseconds(m_idleTimeoutMs) - now)
                                 .count() +
                             1;
            // A negative waitMs means no limit yet, so the first deadline replaces it. With a
            // time-out of 5000 ms and a client last heard 4200 ms ago, idle is 801; the extra 1
            // covers the cast's rounding down, which would wake the poll just before the deadline.
            if (waitMs < 0 || idle < waitMs) waitMs = std::max(0LL, idle);
            if (!c.out.empty()) {
                long long stall = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      c.moved + std::chrono::milliseconds(m_stallTimeoutMs) - now)
                                      .count() +
                                  1;
                if (waitMs < 0 || stall < waitMs) waitMs = std::max(0LL, stall);
            }
        }
        // The cap keeps the value within an int, and -1 passes through min unchanged to mean an
        // endless wait.
        int n = ::poll(fds.data(), nfds_t(fds.size()), int(std::min(waitMs, 60LL * 1000)));
        if (n < 0 && errno != EINTR) break;

        bool stopping = false;
        bool drop = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            stopping = m_stopping;
            drop = m_dropRequested;
            // Cleared under the same lock as it is read, so a request made after this is kept for
            // the next round.
            m_dropRequested = false;
        }
        if (fds[1].revents & POLLIN) {
            char bytes[64];
            (void)!::read(m_wakePipe[0], bytes, sizeof(bytes));
        }
        if (stopping) break;

        const Clock::time_point after = Clock::now();
        // Client i and fds[i + 2] must stay paired during this pass, which is why erasing and
        // accepting wait until after it.
        const size_t polled = m_clients.size();
        for (size_t i = 0; i < polled; ++i) {
            Client& c = m_clients[i];
            // After a time-out or an interrupted poll there are no events, but the deadlines below
            // are still checked.
            const short events = n > 0 ? fds[i + 2].revents : 0;
            if (drop) c.closing = true;
            if (!c.closing && (events & POLLOUT)) flush(c);
            // Hang-ups and errors also go to readFrom, where recv tells whether data is left or
            // the connection is over.
            if (!c.closing && (events & (POLLIN | POLLHUP | POLLERR))) {
                if (!readFrom(c))
                    c.closing = true;
                else
                    c.heard = after;
            }
            if (after - c.heard >= std::chrono::milliseconds(m_idleTimeoutMs)) c.closing = true;
            // A client that takes nothing of its queue is let go; one that reads is never.
            if (!c.out.empty() && after - c.moved >= std::chrono::milliseconds(m_stallTimeoutMs))
                c.closing = true;
        }
        for (auto it = m_clients.begin(); it != m_clients.end();) {
            if (it->closing) {
                ::close(it->fd);
                it = m_clients.erase(it);
            } else {
                ++it;
            }
        }
        if (accepting && n > 0 && (fds[0].revents & POLLIN)) acceptClient();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Published after both the closing and the accepting, so a waiter never sees a count
            // from the middle of a round.
            m_clientCount = m_clients.size();
        }
        m_changed.notify_all();
    }
    // Reached on a stop and on a failed poll alike; waiters are told that no client is left.
    for (const Client& c : m_clients) ::close(c.fd);
    m_clients.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clientCount = 0;
    m_changed.notify_all();
}

bool StandInChatServer::readFrom(Client& client) {
    char bytes[4096];
    ssize_t n = ::recv(client.fd, bytes, sizeof(bytes), 0);
    // Nothing to read just now is no failure; false is kept for a closed or broken connection.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) return false;
    client.buffer.insert(client.buffer.end(), bytes, bytes + n);
    size_t offset = 0;
    for (;;) {
        int type = 0;
        size_t size = 0;
        eChatFrame scan =
            ChatFrameScan(client.buffer.data() + offset, client.buffer.size() - offset, type, size);
        if (scan == eChatFrame::Partial) break;
        // The start of the next packet cannot be found after a bad frame, so all that was received
        // is thrown away. The client stays connected, and packets before the bad one have already
        // been handled.
        if (scan == eChatFrame::Bad) {
            client.buffer.clear();
            return true;
        }
        // The packet is copied: relaying may touch other clients, never this buffer, but stay safe.
        std::string packet(client.buffer.data() + offset, size);
        handle(client, type, packet.data());
        offset += size;
    }
    // One read may hold several packets and part of another: 30 bytes with two packets of 12 leave
    // 6 for the next read.
    client.buffer.erase(client.buffer.begin(), client.buffer.begin() + long(offset));
    // A client that only ever sends partial frames cannot grow the buffer past one frame.
    if (client.buffer.size() > size_t(kChatBufferSize)) client.buffer.clear();
    return true;
}

// Expects a whole packet as measured by ChatFrameScan and does not check the length again.
void StandInChatServer::handle(Client& from, int type, const char* packet) {
    const char* payload = packet + kChatHeaderSize;
    const unsigned word = GetChatFixedWord();
    switch (type) {
        case eCHAT_PACKET_CHAT: {
            int chatType = ChatReadInt(payload);
            // The text starts after the four bytes of the chat type.
            std::string text = ChatFieldText(payload + 4);
            std::string line = ChatPacketLine(chatType, text.c_str(), word);
            size_t relayed = 0;
            for (Client& to : m_clients) {
                // The sender is in the list too and gets its own line back. Guild 0 stands for
                // none, so the test for above 0 keeps clients without a guild from reaching each
                // other.
                bool reaches = (chatType == eCHAT_TYPE_CHANNEL && to.channel == from.channel) ||
                               (chatType == eCHAT_TYPE_GUILD && from.guild > 0 && to.guild == from.guild) ||
                               chatType == eCHAT_TYPE_NOTICE;
                if (!reaches) continue;
                sendTo(to, line);
                ++relayed;
            }
            if (relayed > 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Counts lines, not deliveries: a line that goes to three clients adds one.
                ++m_relayed;
            }
            break;
        }
        case eCHAT_PACKET_CHANGE_CHANNEL: {
            int channel = ChatReadInt(payload);
            // A channel of 0 or below is ignored, but the answer is still sent and names the
            // channel the client is in.
            if (channel > 0) from.channel = channel;
            sendTo(from, ChatPacketInt(eCHAT_PACKET_CHANNEL_CHANGED, from.channel, word));
            break;
        }
        case eCHAT_PACKET_CHANGE_GUILD:
            // Zero or a negative number leaves the guild. Unlike a channel change, this gets no
            // answer.
            from.guild = ChatReadInt(payload) > 0 ? ChatReadInt(payload) : 0;
            break;
        default:
            break;
    }
}

}  // namespace testsupport

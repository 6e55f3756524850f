/*
 * Gives a client a download that never finishes. The constructor opens a listening socket and
 * starts a thread that serves one connection, while url() gives the address to request and sent()
 * shows progress. The thread and its owner share two atomics, the stop flag and the byte count.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace testsupport {

// A loopback server that answers its first connection with a body that never ends (no length, bytes as fast
// as the client takes them) until the client hangs up.
class EndlessServer {
public:
    EndlessServer() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads back
        // which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(m_fd, 4);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] {
            int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            const char head[] = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
            ::send(c, head, sizeof(head) - 1, MSG_NOSIGNAL);
            std::string chunk(16384, 'x');
            while (!m_stop && ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) m_sent += chunk.size();
            ::close(c);
        });
    }
    // The flag ends the send loop and the shutdown wakes an accept still waiting for a client, so
    // the join also returns when nobody ever connected. The descriptor is closed after the thread
    // has finished with it.
    ~EndlessServer() {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/patchlist_1.dat"; }
    // Bytes handed to the socket in steps of 16384, so three sends give 49152; the client may have
    // read less.
    size_t sent() const { return m_sent; }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_sent{0};
    std::thread m_thread;
};

}  // namespace testsupport

/*
 * Serves one slow HTTP response from a background thread, for testing limits on total transfer
 * time. The constructor returns with the socket already listening, so the address can be used at
 * once.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace testsupport {

// A loopback server that answers its first connection with a long body, one byte every 100 ms: it never
// stalls long enough for a low-speed limit.
class TricklingServer {
public:
    TricklingServer() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // The port stays 0, so the system picks a free one, which getsockname then reports.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(m_fd, 4);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] {
            int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            const char head[] = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
            ::send(c, head, sizeof(head) - 1, MSG_NOSIGNAL);
            // 1000 bytes at 100 ms each take about 100 seconds. The stop flag is read between
            // bytes, so the destructor waits for little more than one pause.
            for (int i = 0; i < 1000 && !m_stop; ++i) {
                if (::send(c, "x", 1, MSG_NOSIGNAL) != 1) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            ::close(c);
        });
    }
    ~TricklingServer() {
        // The flag ends the sending loop and the shutdown wakes a thread still waiting in accept.
        // The socket is closed only after the join, when the thread no longer uses it.
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    std::string url() const { return "http://" + hostAndPort() + "/photo.png"; }
    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace testsupport

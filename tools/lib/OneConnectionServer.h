#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// A loopback server for a misbehaving peer: it serves its first connection with the given function (which
// sees the client socket and the stop flag) and closes it; destroying it stops and joins the server.
class OneConnectionServer {
public:
    using Serve = std::function<void(int client, const std::atomic<bool>& stop)>;

    explicit OneConnectionServer(Serve serve) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(m_fd, 4);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this, serve = std::move(serve)] {
            int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            serve(c, m_stop);
            ::close(c);
        });
    }
    ~OneConnectionServer() {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    OneConnectionServer(const OneConnectionServer&) = delete;
    OneConnectionServer& operator=(const OneConnectionServer&) = delete;

    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Answers with a body that never ends (no length, bytes as fast as the client takes them) until the client
// hangs up.
class EndlessServer {
public:
    EndlessServer()
        : m_server([this](int c, const std::atomic<bool>& stop) {
              const char head[] = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
              ::send(c, head, sizeof(head) - 1, MSG_NOSIGNAL);
              std::string chunk(16384, 'x');
              while (!stop && ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) m_sent += chunk.size();
          }) {}
    std::string url() const { return "http://" + m_server.hostAndPort() + "/patchlist_1.dat"; }
    size_t sent() const { return m_sent; }

private:
    std::atomic<size_t> m_sent{0};
    OneConnectionServer m_server;  // last: its thread counts into m_sent
};

// Answers with a long body, one byte every 100 ms: it never stalls long enough for a low-speed limit.
class TricklingServer {
public:
    TricklingServer()
        : m_server([](int c, const std::atomic<bool>& stop) {
              const char head[] = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
              ::send(c, head, sizeof(head) - 1, MSG_NOSIGNAL);
              for (int i = 0; i < 1000 && !stop; ++i) {
                  if (::send(c, "x", 1, MSG_NOSIGNAL) != 1) break;
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
          }) {}
    std::string url() const { return "http://" + hostAndPort() + "/photo.png"; }
    std::string hostAndPort() const { return m_server.hostAndPort(); }

private:
    OneConnectionServer m_server;
};

}  // namespace testsupport

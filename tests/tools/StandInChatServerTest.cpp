#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/startup/NSettings.h"
#include "net/NChatPacket.h"
#include "tools/lib/StandInChatServer.h"

using testsupport::StandInChatServer;

namespace {

int Connect(uint16_t port, int receiveBuffer = 0) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads what arrives until `bytes` came, the peer closed, or the deadline passed; the bytes read.
size_t Drain(int fd, size_t bytes, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    size_t got = 0;
    char buffer[65536];
    while (got < bytes && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        got += size_t(n);
    }
    return got;
}

bool Closed(int fd, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    char buffer[65536];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        if (::recv(fd, buffer, sizeof(buffer), 0) <= 0) return true;
    }
    return false;
}

}  // namespace

// Ten clients stop reading during a flood: the reader and the sender still get every line, and the deaf
// clients are let go once their queues made no progress for a while.
namespace {

// Sends that many 400-character channel lines as fast as the socket takes them.
void Flood(int fd, int lines) {
    const std::string line =
        ChatPacketLine(eCHAT_TYPE_CHANNEL, std::string(400, 'x').c_str(), GetChatFixedWord());
    for (int i = 0; i < lines; ++i)
        for (size_t sent = 0; sent < line.size();) {
            ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
}

}  // namespace

TEST(StandInChatServerTest, TenDeafClientsDoNotStallTheOthers) {
    StandInChatServer server;
    ASSERT_TRUE(server.start());
    std::vector<int> deaf;
    for (int i = 0; i < 10; ++i) deaf.push_back(Connect(server.port(), 4096));
    const int reader = Connect(server.port());
    const int sender = Connect(server.port());
    ASSERT_TRUE(server.waitForClients(12, 5000));

    // Far more than a deaf client's socket buffers and queue take.
    const int kLines = 12000;
    const size_t expected = kChatIntPacketSize + size_t(kLines) * kChatLinePacketSize;
    std::atomic<size_t> senderGot{0};
    std::thread echo([&] { senderGot = Drain(sender, expected, std::chrono::seconds(60)); });
    std::thread flood([&] { Flood(sender, kLines); });
    EXPECT_EQ(Drain(reader, expected, std::chrono::seconds(60)), expected);
    flood.join();
    echo.join();
    EXPECT_EQ(senderGot.load(), expected);
    EXPECT_TRUE(server.waitForClients(2, 10000));
    for (int fd : deaf) ::close(fd);
    ::close(reader);
    ::close(sender);
}

// A client that reads at the game's pace (one 65,535-byte receive a frame) through a long flood is never
// closed, however far its queue grows, and gets every line.
TEST(StandInChatServerTest, AClientReadingAtTheGamesPaceIsNeverClosed) {
    StandInChatServer server;
    server.setStallTimeout(1000);
    ASSERT_TRUE(server.start());
    const int reader = Connect(server.port());
    const int sender = Connect(server.port());
    ASSERT_TRUE(server.waitForClients(2, 5000));
    const int kLines = 16000;
    const size_t expected = kChatIntPacketSize + size_t(kLines) * kChatLinePacketSize;
    std::thread echo([&] { Drain(sender, expected, std::chrono::seconds(60)); });
    std::thread flood([&] { Flood(sender, kLines); });
    size_t got = 0;
    char buffer[65535];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool closed = false;
    while (got < expected && !closed && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
        const ssize_t n = ::recv(reader, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n == 0) closed = true;
        if (n > 0) got += size_t(n);
    }
    flood.join();
    echo.join();
    EXPECT_FALSE(closed);
    EXPECT_EQ(got, expected);
    ::close(reader);
    ::close(sender);
}

TEST(StandInChatServerTest, SilentClientsTimeOutAndConnectionsPastTheCapAreClosed) {
    {
        StandInChatServer server;
        server.setIdleTimeout(300);
        ASSERT_TRUE(server.start());
        int silent = Connect(server.port());
        ASSERT_TRUE(server.waitForClients(1, 5000));
        EXPECT_TRUE(Closed(silent, std::chrono::seconds(10)));
        EXPECT_TRUE(server.waitForClients(0, 5000));
        ::close(silent);
    }
    StandInChatServer server;
    ASSERT_TRUE(server.start());
    std::vector<int> fds;
    for (size_t i = 0; i < StandInChatServer::kMaxClients; ++i) fds.push_back(Connect(server.port()));
    ASSERT_TRUE(server.waitForClients(StandInChatServer::kMaxClients, 10000));
    int extra = Connect(server.port());
    EXPECT_TRUE(Closed(extra, std::chrono::seconds(10)));
    EXPECT_EQ(server.clientCount(), StandInChatServer::kMaxClients);
    ::close(extra);
    for (int fd : fds) ::close(fd);
}

// Out of descriptors, the pending connection cannot be taken: the server rests and takes it once
// descriptors are free again, still serving the clients it has.
TEST(StandInChatServerTest, KeepsServingAfterDescriptorsRanOut) {
    StandInChatServer server;
    ASSERT_TRUE(server.start());
    const int first = Connect(server.port());
    ASSERT_TRUE(server.waitForClients(1, 5000));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    int probe = ::dup(0);
    ASSERT_GE(probe, 0);
    ::close(probe);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(probe + 2);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> clients;
    for (int i = 0; i < 4; ++i) {
        int fd = Connect(server.port());
        if (fd >= 0) clients.push_back(fd);
    }
    usleep(300 * 1000);  // the server has met EMFILE by now
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(server.waitForClients(1 + clients.size(), 5000));
    const std::string line = ChatPacketLine(eCHAT_TYPE_CHANNEL, "still here", GetChatFixedWord());
    ASSERT_EQ(::send(first, line.data(), line.size(), MSG_NOSIGNAL), ssize_t(line.size()));
    EXPECT_EQ(Drain(first, kChatIntPacketSize + line.size(), std::chrono::seconds(10)),
              kChatIntPacketSize + line.size());
    for (int fd : clients) ::close(fd);
    ::close(first);
}

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tools/lib/LoopbackHttpServer.h"

using testsupport::LoopbackHttpServer;

namespace {

int Connect(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval timeout{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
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

// Sends the request text and reads the answer until the server closes (or 3 s pass).
std::string Exchange(int fd, const std::string& text) {
    if (!text.empty()) ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

std::string Get(uint16_t port, const std::string& path = "/") {
    int fd = Connect(port);
    if (fd < 0) return "";
    return Exchange(fd, "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
}

class LoopbackServer : public ::testing::Test {
protected:
    void SetUp() override {
        server.setDefaultHandler([](const auto&) { return LoopbackHttpServer::Response{200, "hello"}; });
    }
    LoopbackHttpServer server;
};

bool IsStatus(const std::string& answer, int status) {
    return answer.rfind("HTTP/1.1 " + std::to_string(status) + " ", 0) == 0;
}

}  // namespace

TEST_F(LoopbackServer, RepeatedContentLengthIsRefused) {
    ASSERT_TRUE(server.start());
    std::string twice = "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 8\r\n\r\nabcdefgh";
    EXPECT_TRUE(IsStatus(Exchange(Connect(server.port()), twice), 400));
    std::string once = "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
    EXPECT_TRUE(IsStatus(Exchange(Connect(server.port()), once), 200));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "abc");
}

TEST_F(LoopbackServer, ConnectionsPastTheCapGet503AndIdleOnesAreClosed) {
    server.setReceiveTimeout(1000);
    ASSERT_TRUE(server.start());
    std::vector<int> idle;
    for (int i = 0; i < LoopbackHttpServer::kMaxConnections; ++i) idle.push_back(Connect(server.port()));
    // Once the accept thread has taken them all, the next connection is refused.
    std::string busy;
    for (int i = 0; i < 40 && !IsStatus(busy, 503); ++i) {
        usleep(50 * 1000);
        busy = Get(server.port());
    }
    EXPECT_TRUE(IsStatus(busy, 503)) << busy;
    // The idle ones are closed by the time-out: each sees the end of the stream, and the server answers
    // again.
    for (int fd : idle) EXPECT_EQ(Exchange(fd, ""), "");
    EXPECT_TRUE(IsStatus(Get(server.port()), 200));
}

// The time-out is for the whole request: a client that trickles a byte well within each read's time-out
// still loses its slot, so slow clients cannot hold all of them.
TEST_F(LoopbackServer, ARequestThatTricklesInIsClosedAtItsTimeOut) {
    server.setReceiveTimeout(300);
    ASSERT_TRUE(server.start());
    int fd = Connect(server.port());
    ASSERT_GE(fd, 0);
    std::string head = "POST / HTTP/1.1\r\nContent-Length: 1000\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    bool closed = false;
    for (int i = 0; i < 200 && !closed; ++i) {
        if (::send(fd, "x", 1, MSG_NOSIGNAL) != 1) closed = true;
        usleep(50 * 1000);
        char c;
        if (::recv(fd, &c, 1, MSG_DONTWAIT) == 0) closed = true;
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(server.requests().empty());
    ::close(fd);
}

TEST_F(LoopbackServer, OnlyRecentRequestsAreKept) {
    ASSERT_TRUE(server.start());
    const size_t total = LoopbackHttpServer::kMaxRecorded + 10;
    for (size_t i = 0; i < total; ++i)
        ASSERT_TRUE(IsStatus(Get(server.port(), "/r" + std::to_string(i)), 200));
    EXPECT_TRUE(server.waitForRequests(total, 1000));
    std::vector<LoopbackHttpServer::Request> kept = server.requests();
    ASSERT_EQ(kept.size(), LoopbackHttpServer::kMaxRecorded);
    EXPECT_EQ(kept.back().path, "/r" + std::to_string(total - 1));
    EXPECT_EQ(kept.front().path, "/r10");
}

// Out of descriptors, accept() fails; once some are free the server answers again.
TEST_F(LoopbackServer, KeepsAcceptingAfterDescriptorsRanOut) {
    ASSERT_TRUE(server.start());
    // One exchange while descriptors are free: the undefined-behaviour checker checks the type of the
    // thread a connection is served on once, and that check needs a descriptor of its own (without one it
    // reports a bad object where there is none).
    ASSERT_TRUE(IsStatus(Get(server.port()), 200));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    int probe = ::dup(0);
    ASSERT_GE(probe, 0);
    ::close(probe);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(probe + 4);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> clients;
    for (int i = 0; i < 8; ++i) {
        int fd = Connect(server.port());
        if (fd >= 0) clients.push_back(fd);
    }
    usleep(200 * 1000);  // time for the server to meet EMFILE
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    for (int fd : clients) ::close(fd);
    // The connections left in the backlog are taken and dropped first; on a loaded machine that, and the
    // server's pause after a failed accept, may outlast one exchange's time-out, so ask again until it
    // answers (each ask waits for its own answer).
    std::string answer;
    for (int i = 0; i < 20 && !IsStatus(answer, 200); ++i) {
        if (i > 0) usleep(100 * 1000);
        answer = Get(server.port());
    }
    EXPECT_TRUE(IsStatus(answer, 200)) << answer;
}

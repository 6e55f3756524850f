#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A stand-in for the chat server on 127.0.0.1. Each client that connects gets the connection answer with
// the first channel; chat lines are relayed to every client of the sender's channel (channel chat), of the
// sender's guild (guild chat) or to everyone (announcements), the sender included; a change of channel is
// acknowledged, a change of guild is taken silently. Frames it cannot read empty that client's buffer, as
// the game does. One slow or silent client never holds the others: sends never block, a client whose
// queue of unsent lines passes its cap is disconnected, and so is one that sends nothing for the idle
// time-out; connections past the cap are closed at once.
class StandInChatServer {
public:
    static constexpr size_t kMaxClients = 256;
    // A client whose queued bytes make no progress for kStallTimeoutMs is let go; one that reads, however
    // slowly, is held for up to kMaxQueuedBytes (the bound of what the server keeps for one client).
    static constexpr size_t kMaxQueuedBytes = 64 * 1024 * 1024;
    static constexpr int kStallTimeoutMs = 5000;
    static constexpr int kIdleTimeoutMs = 30 * 60 * 1000;

    explicit StandInChatServer(int firstChannel = 1);
    ~StandInChatServer();
    StandInChatServer(const StandInChatServer&) = delete;
    StandInChatServer& operator=(const StandInChatServer&) = delete;

    // Binds 127.0.0.1 on the port (0: a free one) and starts serving; false when the socket cannot be set up.
    bool start(uint16_t port = 0);
    // Closes every connection and the listening socket and waits for the server thread.
    void stop();
    uint16_t port() const { return m_port; }
    std::string hostAndPort() const;

    // Closes every client connection, as a server that restarts would; new clients are still accepted.
    void dropClients();
    size_t clientCount() const;
    // Waits until exactly `count` clients are connected; false on time-out.
    bool waitForClients(size_t count, int timeoutMs) const;
    // Chat lines relayed so far.
    size_t relayedLines() const;
    // How long a client may send nothing before it is closed (before start()).
    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    // How long a client's queue may wait without a byte taken before it is closed (before start()).
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }

private:
    struct Client {
        int fd = -1;
        std::vector<char> buffer;
        int channel = 0;
        int guild = 0;
        std::string out;  // bytes not yet taken by the client
        bool closing = false;
        std::chrono::steady_clock::time_point heard;
        std::chrono::steady_clock::time_point moved;  // the queue last got smaller, or was empty
    };
    void loop();
    void wake();
    // False when the client is to be closed.
    bool readFrom(Client& client);
    void handle(Client& from, int type, const char* packet);
    // Queues the packet and sends what the socket takes now; a client past its queue cap is closed.
    static void sendTo(Client& client, const std::string& packet);
    static void flush(Client& client);
    void acceptClient();
    void addClient(int fd);

    int m_firstChannel;
    int m_idleTimeoutMs = kIdleTimeoutMs;
    int m_stallTimeoutMs = kStallTimeoutMs;
    // After a failed accept (out of descriptors) the listening socket rests until then.
    std::chrono::steady_clock::time_point m_acceptRestsUntil;
    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_dropRequested = false;
    std::vector<Client> m_clients;  // touched by the server thread only; its size is published below
    size_t m_clientCount = 0;
    size_t m_relayed = 0;
};

}  // namespace testsupport

#pragma once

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
// the game does.
class StandInChatServer {
public:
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

private:
    struct Client {
        int fd = -1;
        std::vector<char> buffer;
        int channel = 0;
        int guild = 0;
    };
    void loop();
    void wake();
    // False when the client is to be closed.
    bool readFrom(Client& client);
    void handle(Client& from, int type, const char* packet);
    static void sendTo(const Client& client, const std::string& packet);

    int m_firstChannel;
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

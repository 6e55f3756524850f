#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A tiny HTTP/1.1 server on 127.0.0.1 at a free port: a handler per path answers status + body (others get
// 404), and the recent requests it got are recorded (method, path, query, headers, body). Handlers run on
// server threads, one per connection up to a cap; connections past it get 503. A connection that sends
// less than a whole request within the time-out is closed.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;                            // without the query
        std::string query;                           // after "?", or empty
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Response {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
    };
    using Handler = std::function<Response(const Request&)>;

    static constexpr int kMaxConnections = 64;
    static constexpr int kReceiveTimeoutMs = 10000;
    // The record keeps the latest requests within both limits (always the latest one).
    static constexpr size_t kMaxRecorded = 256;
    static constexpr size_t kMaxRecordedBytes = 32 * 1024 * 1024;

    LoopbackHttpServer() = default;
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Binds 127.0.0.1 on the given port (0: a free one) and starts accepting; false when the socket cannot
    // be set up.
    bool start(uint16_t port = 0);
    // Closes the listening socket and every open connection and waits for the server threads.
    void stop();
    uint16_t port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;
    std::string hostAndPort() const;

    // How long a connection may take to send its whole request before it is closed (before start()); the
    // answer has as long again to be taken.
    void setReceiveTimeout(int ms) { m_receiveTimeoutMs = ms; }

    void setHandler(const std::string& path, Handler handler);
    // Parses the request line and headers (without the blank line); false when malformed.
    static bool parseHead(const std::string& head, Request& out);
    void setDefaultHandler(Handler handler);

    // The recent requests, oldest first.
    std::vector<Request> requests() const;
    void clearRequests();
    // Waits until at least count requests were recorded since the start (or the last clear), including
    // those the record has let go; false on time-out.
    bool waitForRequests(size_t count, int timeoutMs) const;

private:
    void acceptLoop();
    void serve(int fd);
    void record(const Request& request);
    Response answer(const Request& request);

    int m_listenFd = -1;
    int m_receiveTimeoutMs = kReceiveTimeoutMs;
    uint16_t m_port = 0;
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_recorded;
    bool m_stopping = false;
    std::map<std::string, Handler> m_handlers;
    Handler m_default;
    std::deque<Request> m_requests;
    size_t m_recordedBytes = 0;
    size_t m_recordedCount = 0;
    std::set<int> m_openFds;
    // Connection threads are detached; stop() waits until none is left.
    int m_active = 0;
    std::condition_variable m_idle;
};

}  // namespace testsupport

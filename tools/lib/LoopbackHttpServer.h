#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A tiny HTTP/1.1 server on 127.0.0.1 at a free port: a handler per path answers status + body (others get
// 404), and every request it got is recorded (method, path, query, headers, body). Handlers run on server
// threads.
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

    void setHandler(const std::string& path, Handler handler);
    void setDefaultHandler(Handler handler);

    std::vector<Request> requests() const;
    void clearRequests();
    // Waits until at least count requests were recorded; false on time-out.
    bool waitForRequests(size_t count, int timeoutMs) const;

private:
    void acceptLoop();
    void serve(int fd);
    Response answer(const Request& request);

    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_recorded;
    bool m_stopping = false;
    std::map<std::string, Handler> m_handlers;
    Handler m_default;
    std::vector<Request> m_requests;
    std::set<int> m_openFds;
    // Connection threads are detached; stop() waits until none is left.
    int m_active = 0;
    std::condition_variable m_idle;
};

}  // namespace testsupport

/*
 * Serves HTTP on loopback with one accepting thread and a detached thread for each admitted
 * connection. A connection carries a single request: serve() reads it against a deadline, records
 * it, gets the answer from a handler and closes. One mutex guards the handlers, the record, the
 * open descriptors and the active count, and handlers run outside it. stop() relies on that count
 * to know when the last detached thread has finished with this object, so registering and
 * unregistering a connection must stay paired.
 */
#include "tools/lib/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace testsupport {

namespace {

// Checked before each further read, so the collected data can pass this by up to one read buffer.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
// Compared with the declared length, before any of the rest of the body is read.
constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

// Codes not listed still give a well-formed status line: 418 goes out as "418 Status".
const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

using Deadline = std::chrono::steady_clock::time_point;

// Waits for the socket until the deadline of the whole request; false once it has passed.
bool waitFor(int fd, short events, Deadline deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // Less than a millisecond left is cut to 0 and counts as passed.
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        // A single poll is capped at 1000 seconds so that the value fits an int. A poll that runs
        // out just goes round again and checks the real deadline.
        int r = ::poll(&p, 1, int(std::min<long long>(left.count(), 1000 * 1000)));
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return false;
    }
}

// A read that gives up at the deadline of the whole request, however steadily the bytes trickle in.
ssize_t recvBefore(int fd, char* buffer, size_t size, Deadline deadline) {
    // Callers take -1 and 0 alike as the end, so a time-out, an error and a closed connection are
    // handled the same way.
    if (!waitFor(fd, POLLIN, deadline)) return -1;
    return ::recv(fd, buffer, size, 0);
}

// send may take only part of the data, hence the loop. Without a deadline no poll is made, and the
// socket's own send time-out bounds each call.
bool sendAll(int fd, const char* data, size_t size, Deadline deadline = Deadline::max()) {
    while (size > 0) {
        if (deadline != Deadline::max() && !waitFor(fd, POLLOUT, deadline)) return false;
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips blanks and tabs at both ends, so " 12\t" gives "12" and a string of blanks gives an empty
// one.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

// Splits the request line at its first two spaces: "GET /a?x=1 HTTP/1.1" gives method "GET", path
// "/a" and query "x=1". The version text is not looked at, but the space before it is required. On
// false, out may already be partly filled.
bool LoopbackHttpServer::parseHead(const std::string& head, Request& out) {
    size_t lineEnd = head.find("\r\n");
    std::string line = head.substr(0, lineEnd);
    size_t s1 = line.find(' ');
    size_t s2 = s1 == std::string::npos ? std::string::npos : line.find(' ', s1 + 1);
    if (s1 == std::string::npos || s2 == std::string::npos || s1 == 0) return false;
    out.method = line.substr(0, s1);
    std::string target = line.substr(s1 + 1, s2 - s1 - 1);
    size_t q = target.find('?');
    out.path = target.substr(0, q);
    out.query = q == std::string::npos ? "" : target.substr(q + 1);
    // A head with no line break has no headers, so the loop below is skipped.
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string::npos) end = head.size();
        std::string h = head.substr(pos, end - pos);
        size_t colon = h.find(':');
        if (colon == std::string::npos) return false;
        std::string name = lower(trim(h.substr(0, colon)));
        // Two lengths could frame the body two ways (request smuggling): refused.
        if (name == "content-length" && out.headers.count(name)) return false;
        // Other repeated headers keep their last value.
        out.headers[name] = trim(h.substr(colon + 1));
        // After the last header this lies past the end of head, which ends the loop.
        pos = end + 2;
    }
    return true;
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop();
}

// A server that already listens answers true and keeps its port, whatever port is asked for.
bool LoopbackHttpServer::start(uint16_t port) {
    if (m_listenFd >= 0) return true;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A fixed port must be usable again right after a restart.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof(addr);
    // Port 0 lets the system choose, so getsockname reads back the port really bound for port()
    // and url().
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor and the cleared flag must be in place before the thread starts, since
    // acceptLoop() reads both. Clearing the flag is also what lets a stopped server start again.
    m_listenFd = fd;
    m_port = ntohs(addr.sin_port);
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

// Must not be called from a handler: it waits for every connection thread, and the handler's own
// would still be counted.
void LoopbackHttpServer::stop() {
    if (m_listenFd < 0) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Shutting the sockets down wakes threads blocked on them; each thread still closes its
        // own descriptor.
        for (int fd : m_openFds) ::shutdown(fd, SHUT_RDWR);
    }
    ::shutdown(m_listenFd, SHUT_RDWR);
    // The listening socket is closed only after the join, so the accepting thread can't be left
    // using a number that has been given to something else.
    if (m_acceptThread.joinable()) m_acceptThread.join();
    ::close(m_listenFd);
    m_listenFd = -1;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_active == 0; });
}

std::string LoopbackHttpServer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://" + hostAndPort() + path;
}

// Matches the whole path without its query, and replaces an earlier handler for the same path. It
// may be called while the server runs.
void LoopbackHttpServer::setHandler(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

void LoopbackHttpServer::setDefaultHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = std::move(handler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<Request>(m_requests.begin(), m_requests.end());
}

// The count restarts as well, so a later waitForRequests() counts from here.
void LoopbackHttpServer::clearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_recordedBytes = 0;
    m_recordedCount = 0;
}

bool LoopbackHttpServer::waitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_recorded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return m_recordedCount >= count; });
}

void LoopbackHttpServer::record(const Request& request) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        m_recordedBytes += request.body.size();
        ++m_recordedCount;
        // A 40 MiB body pushes out all earlier requests but stays itself, because the last entry
        // is never dropped. m_recordedCount is left alone, so waiting for 300 requests works
        // although 256 are kept.
        while (m_requests.size() > 1 &&
               (m_requests.size() > kMaxRecorded || m_recordedBytes > kMaxRecordedBytes)) {
            m_recordedBytes -= m_requests.front().body.size();
            m_requests.pop_front();
        }
    }
    m_recorded.notify_all();
}

namespace {
// acceptLoop() calls this with the mutex held, so it must not lock it. The content length of 4
// counts the letters of "busy" and must change with that text.
void refuseBusy(int fd) {
    static const char kBusy[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbusy";
    sendAll(fd, kBusy, sizeof(kBusy) - 1);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}
}  // namespace

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stopping) return;
            }
            // Only a listening socket that is gone ends the loop. Anything else (a connection reset before
            // it was taken, a network error passed on by accept, no descriptors or memory left) passes:
            // wait a little for connections to close rather than stop serving.
            if (error == EBADF || error == EINVAL || error == ENOTSOCK) return;
            if (error != EINTR && error != ECONNABORTED)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us.
        timeval timeout{m_receiveTimeoutMs / 1000, (m_receiveTimeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        // One lock covers the stop check and the registration. Either this thread sees m_stopping,
        // or stop() finds the descriptor in m_openFds and shuts it down.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            ::close(fd);
            return;
        }
        if (m_active >= kMaxConnections) {
            refuseBusy(fd);
            continue;
        }
        // Registered before the thread exists, because serve() takes both entries back when it
        // ends.
        m_openFds.insert(fd);
        ++m_active;
        try {
            std::thread([this, fd] { serve(fd); }).detach();
        } catch (const std::system_error&) {
            // No thread will run serve() for this connection, so the registration is undone here;
            // otherwise stop() would wait for it forever.
            m_openFds.erase(fd);
            --m_active;
            refuseBusy(fd);
        }
    }
}

LoopbackHttpServer::Response LoopbackHttpServer::answer(const Request& request) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_handlers.find(request.path);
        // The handler is copied under the lock and called without it. A slow handler doesn't hold
        // up other connections, and a handler may itself call setHandler() or requests(). A path
        // registered with an empty handler gets 404, not the default.
        handler = it != m_handlers.end() ? it->second : m_default;
    }
    if (!handler) return Response{404, "not found", "text/plain"};
    return handler(request);
}

void LoopbackHttpServer::serve(int fd) {
    // The time-out is for the whole request: a client that trickles a byte now and then must not hold one
    // of the few slots for good.
    const Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_receiveTimeoutMs);
    std::string data;
    char buffer[16384];
    size_t headEnd = std::string::npos;
    bool ok = true;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHeaderBytes) {
            ok = false;
            break;
        }
        ssize_t n = recvBefore(fd, buffer, sizeof(buffer), deadline);
        if (n <= 0) {
            ok = false;
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
    }

    Request request;
    Response response;
    // An incomplete or oversized head is closed without an answer. Later refusals clear only ok,
    // so their error response is still sent.
    bool respond = ok;
    if (ok && !parseHead(data.substr(0, headEnd), request)) {
        response = Response{400, "bad request", "text/plain"};
        ok = false;
    }
    size_t length = 0;
    if (ok) {
        auto te = request.headers.find("transfer-encoding");
        auto cl = request.headers.find("content-length");
        // Only bodies framed by a length are read, so any transfer coding is refused, even beside
        // a content length.
        if (te != request.headers.end()) {
            response = Response{411, "length required", "text/plain"};
            ok = false;
        } else if (cl != request.headers.end()) {
            const std::string& v = cl->second;
            // At most 12 digits keep stoull in range. "999999999999" parses and gets 413 for its
            // size, while 13 digits, a sign or an empty value get 400.
            bool digits = !v.empty() && v.size() <= 12 &&
                          std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
            length = digits ? std::stoull(v) : 0;
            if (!digits || length > kMaxBodyBytes) {
                response = Response{digits ? 413 : 400, "bad length", "text/plain"};
                ok = false;
            }
        }
    }
    if (ok) {
        auto ex = request.headers.find("expect");
        // Such a client holds its body back until it is told to go on.
        if (ex != request.headers.end() && lower(ex->second) == "100-continue") {
            static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            sendAll(fd, kContinue, sizeof(kContinue) - 1);
        }
        // The reads for the head may already have brought in part of the body, or all of it.
        request.body = data.substr(headEnd + 4);
        while (request.body.size() < length) {
            ssize_t n =
                recvBefore(fd, buffer, std::min(sizeof(buffer), length - request.body.size()), deadline);
            if (n <= 0) {
                ok = respond = false;
                break;
            }
            request.body.append(buffer, static_cast<size_t>(n));
        }
        // Drops bytes beyond the declared length: "abcdef" with length 4 becomes "abcd", and
        // without a length the body is empty.
        request.body.resize(std::min(request.body.size(), length));
    }
    if (ok) {
        // Recorded before the handler runs, so waitForRequests() can return before the client has
        // its answer. Refused requests are not recorded.
        record(request);
        response = answer(request);
    }
    if (respond) {
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                           reasonPhrase(response.status) + "\r\nContent-Type: " + response.contentType +
                           "\r\nContent-Length: " + std::to_string(response.body.size()) +
                           "\r\nConnection: close\r\n\r\n";
        // Answering gets a time-out of its own: the handler may have taken a while.
        const Deadline sendBy =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(m_receiveTimeoutMs);
        if (sendAll(fd, head.data(), head.size(), sendBy))
            sendAll(fd, response.body.data(), response.body.size(), sendBy);
    }

    std::lock_guard<std::mutex> lock(m_mutex);
    // Erasing and closing under one lock keeps stop() from shutting down a number the system has
    // already reused.
    m_openFds.erase(fd);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    --m_active;
    m_idle.notify_all();
}

}  // namespace testsupport

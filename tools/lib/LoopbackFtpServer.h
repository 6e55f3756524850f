#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace testsupport {

// A real FTP server (pyftpdlib under /usr/bin/python3) on 127.0.0.1 at a free port, serving one folder
// read-only to anonymous users; it ends with stop(), the destructor, or when this process dies.
class LoopbackFtpServer {
public:
    LoopbackFtpServer() = default;
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // Starts serving root and returns once the server accepts connections; false when it could not start.
    bool start(const std::string& root, int timeoutMs = 10000);
    void stop();
    uint16_t port() const { return m_port; }
    // "ftp://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;

private:
    pid_t m_pid = -1;
    int m_stdin = -1;  // the child exits when this pipe closes
    uint16_t m_port = 0;
};

}  // namespace testsupport

/*
 * Runs a small Python FTP server in a child process and talks to it over two pipes. The child's
 * standard output brings back the port it bound, and its standard input, held open here, keeps it
 * running. start() forks, waits for the port line and keeps the process id, pipe end and port,
 * which stop() later gives up again.
 */
#include "tools/lib/LoopbackFtpServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace testsupport {

namespace {

// Prints the bound port once listening; leaves when its stdin closes, so it never outlives the test.
const char kScript[] = R"(
import logging, os, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
auth = DummyAuthorizer()
auth.add_anonymous(sys.argv[1], perm="elr")
class Handler(FTPHandler):
    pass
Handler.authorizer = auth
server = FTPServer(("127.0.0.1", 0), Handler)
def watch():
    sys.stdin.read()
    os._exit(0)
threading.Thread(target=watch, daemon=True).start()
print(server.address[1], flush=True)
server.serve_forever()
)";

}  // namespace

LoopbackFtpServer::~LoopbackFtpServer() {
    stop();
}

// While a child runs, a second call returns true at once and ignores root.
bool LoopbackFtpServer::start(const std::string& root, int timeoutMs) {
    if (m_pid > 0) return true;
    int in[2], out[2];
    // Close-on-exec matters: a child that kept the write end of its own input pipe would never see
    // it close. The dup2 copies below don't carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        execl("/usr/bin/python3", "python3", "-c", kScript, root.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // Set before the port is read, so that stop() can clean up after a failed start.
    m_pid = pid;
    m_stdin = in[1];

    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char c[64];
        ssize_t n = ::read(out[0], c, sizeof(c));
        if (n <= 0) break;
        line.append(c, static_cast<size_t>(n));
    }
    ::close(out[0]);
    long port = std::strtol(line.c_str(), nullptr, 10);
    // The newline proves the number is whole: "405" cut off from "40521" would otherwise pass as a
    // port.
    if (line.find('\n') == std::string::npos || port <= 0 || port > 65535) {
        stop();
        return false;
    }
    m_port = static_cast<uint16_t>(port);
    return true;
}

void LoopbackFtpServer::stop() {
    if (m_stdin >= 0) {
        ::close(m_stdin);
        m_stdin = -1;
    }
    // waitpid reaps the child, so no zombie stays behind.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    m_port = 0;
}

std::string LoopbackFtpServer::url(const std::string& path) const {
    return "ftp://127.0.0.1:" + std::to_string(m_port) + path;
}

}  // namespace testsupport

// Starts transfers and leaves main at once, while the transfer worker is still failing them and handing
// their completions to the main queue. The exit test runs it many times: it must always exit cleanly.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/HttpClient.h"
#include "net/NHttpConnector.h"

namespace {

// A loopback port that nobody listens on: every transfer to it fails at once.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    int port = 1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

}  // namespace

int main() {
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    // Through the game's connector, whose singleton owns the transfer client; the POSTs to one page go one
    // after another, so completions keep coming while the program exits.
    g_Http->SetWebInfo(url.c_str());
    for (int i = 0; i < 400; ++i) {
        auto* request = new engine::HttpRequest();
        request->setUrl(url);
        request->setRequestType(engine::HttpRequest::Type::POST);
        request->setRequestData("x", 1);
        request->setResponseCallback(g_Http, httpresponse_selector(NHttpConnector::RecvPhoto));
        engine::HttpClient::getInstance()->send(request);
        request->release();
    }
    std::puts("sent");
    return 0;
}

// The stand-in chat server on 127.0.0.1: relays chat lines between the game clients connected to it.
//   stand_in_chat_server [--port <n>] [--channel <n>] [--port-file <file>]
#include <cstdio>
#include <cstdlib>

#include "tools/lib/StandInChatServer.h"
#include "tools/lib/StandInMain.h"

namespace {
const char kUsage[] =
    "usage: stand_in_chat_server [--port N] [--channel N] [--port-file FILE]\n"
    "  --port N       listen on 127.0.0.1:N (default 18090; 0 picks a free port, printed)\n"
    "  --channel N    the channel each client starts in (default 1)\n"
    "  --port-file F  write the port to F once listening\n";
}

int main(int argc, char** argv) {
    if (standin::WantsHelp(argc, argv, kUsage)) return 0;
    int port = standin::PortOption(argc, argv, "--port", 18090);
    int channel = std::atoi(standin::Option(argc, argv, "--channel", "1").c_str());
    if (port < 0 || channel <= 0) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::string portFile = standin::Option(argc, argv, "--port-file", "");

    standin::BlockStopSignals();
    testsupport::StandInChatServer server(channel);
    if (!server.start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "stand_in_chat_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (!standin::WritePortFile(portFile, server.port())) {
        std::fprintf(stderr, "stand_in_chat_server: cannot write %s\n", portFile.c_str());
        return 1;
    }
    std::printf("stand_in_chat_server: listening on %s\n", server.hostAndPort().c_str());
    std::fflush(stdout);
    standin::WaitForStopSignal();
    server.stop();
    return 0;
}

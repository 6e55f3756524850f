// The stand-in log server on 127.0.0.1: each usage-log record becomes one line of the file.
//   stand_in_log_server [--port <n>] [--file <file>] [--port-file <file>]
#include <cstdio>

#include "tools/lib/StandInMain.h"
#include "tools/lib/StandInGameServer.h"

namespace {
const char kUsage[] =
    "usage: stand_in_log_server [--port N] [--file FILE] [--port-file FILE]\n"
    "  --port N   listen on 127.0.0.1:N (default 0: a free port, printed)\n"
    "  --file F   one line per usage-log record (default usage_log.txt)\n";
}

int main(int argc, char** argv) {
    if (standin::WantsHelp(argc, argv, kUsage)) return 0;
    int port = standin::PortOption(argc, argv, "--port", 0);
    // A negative port marks a bad option value; exit code 2 means wrong usage, while 1 below means
    // a failure at run time.
    if (port < 0) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::string file = standin::Option(argc, argv, "--file", "usage_log.txt");
    std::string portFile = standin::Option(argc, argv, "--port-file", "");

    // Must come before the server starts: threads inherit the signal mask of the thread that
    // creates them, so a stop signal stays pending for the wait below.
    standin::BlockStopSignals();
    testsupport::StandInLogServer server(file);
    if (!server.start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "stand_in_log_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    // Written only after start(), because with port 0 the real number is not known until the
    // socket is bound.
    if (!standin::WritePortFile(portFile, server.port())) {
        std::fprintf(stderr, "stand_in_log_server: cannot write %s\n", portFile.c_str());
        return 1;
    }
    std::printf("stand_in_log_server: listening on %s, writing %s\n", server.hostAndPort().c_str(),
                file.c_str());
    // Piped stdout is fully buffered, so without this flush a parent process could miss the line
    // while main waits.
    std::fflush(stdout);
    standin::WaitForStopSignal();
    server.stop();
    return 0;
}

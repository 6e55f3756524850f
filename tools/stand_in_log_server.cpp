// The stand-in log server on 127.0.0.1: each usage-log record becomes one line of the file.
//   stand_in_log_server --file <file> [--port-file <file>]
#include <cstdio>

#include "StandInMain.h"
#include "support/StandInGameServer.h"

int main(int argc, char** argv) {
    std::string file = standin::Option(argc, argv, "--file", "usage_log.txt");
    std::string portFile = standin::Option(argc, argv, "--port-file", "");

    standin::BlockStopSignals();
    testsupport::StandInLogServer server(file);
    if (!server.start()) {
        std::fprintf(stderr, "stand_in_log_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (!standin::WritePortFile(portFile, server.port())) {
        std::fprintf(stderr, "stand_in_log_server: cannot write %s\n", portFile.c_str());
        return 1;
    }
    std::printf("stand_in_log_server: listening on %s, writing %s\n", server.hostAndPort().c_str(),
                file.c_str());
    std::fflush(stdout);
    standin::WaitForStopSignal();
    server.stop();
    return 0;
}

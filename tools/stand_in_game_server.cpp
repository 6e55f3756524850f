// The stand-in game server on 127.0.0.1 (a free port, printed and optionally written to a file).
//   stand_in_game_server [--port <n>] [--answers <folder>] [--key <packet key>] [--log-file <file>]
//                        [--port-file <file>]
// Answers come from <folder>/<answer number>.json (the "result" object); a missing file answers "{}".
// With --log-file it also takes the usage log on the same port.
#include <cstdio>

#include "app/startup/NSettings.h"
#include "tools/lib/StandInGameServer.h"
#include "tools/lib/StandInMain.h"

namespace {
const char kUsage[] =
    "usage: stand_in_game_server [--port N] [--answers FOLDER] [--key KEY] [--log-file FILE] [--port-file "
    "FILE]\n"
    "  --port N       listen on 127.0.0.1:N (default 18080, the game's default host; 0 picks a free port)\n"
    "  --answers DIR  answers as DIR/<answer number>.json holding the result object (missing: {})\n"
    "  --log-file F   also take the usage log, one line per record into F\n";
}

int main(int argc, char** argv) {
    if (standin::WantsHelp(argc, argv, kUsage)) return 0;
    int port = standin::PortOption(argc, argv, "--port", 18080);
    if (port < 0) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::string answers = standin::Option(argc, argv, "--answers", "");
    std::string key = standin::Option(argc, argv, "--key", GetPacketKey());
    std::string logFile = standin::Option(argc, argv, "--log-file", "");
    std::string portFile = standin::Option(argc, argv, "--port-file", "");

    standin::BlockStopSignals();
    testsupport::StandInGameServer server(answers, key);
    server.setLogFile(logFile);
    if (!server.start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "stand_in_game_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (!standin::WritePortFile(portFile, server.port())) {
        std::fprintf(stderr, "stand_in_game_server: cannot write %s\n", portFile.c_str());
        return 1;
    }
    std::printf("stand_in_game_server: listening on %s\n", server.hostAndPort().c_str());
    std::fflush(stdout);
    standin::WaitForStopSignal();
    server.stop();
    return 0;
}

// The stand-in game server on 127.0.0.1 (a free port, printed and optionally written to a file).
//   stand_in_game_server [--port <n>] [--state <file>] [--tables <folder>] [--player <name>]
//                        [--chat-port <n>] [--answers <folder>] [--key <packet key>] [--log-file <file>]
//                        [--port-file <file>] [--res-version <n>] [--receipt-key <key>]
// With --state the player's account lives in that file between runs and every request is answered from it;
// <folder>/<answer number>.json (the "result" object) still wins where such a file exists. Without a state a
// missing file answers "{}". With --log-file it also takes the usage log on the same port.
#include <cstdio>

#include "app/startup/NSettings.h"
#include "tools/lib/StandInGameServer.h"
#include "tools/lib/StandInMain.h"

namespace {
const char kUsage[] =
    "usage: stand_in_game_server [--port N] [--state FILE] [--tables DIR] [--player NAME] [--chat-port N]\n"
    "                            [--answers DIR]\n"
    "                            [--key KEY] [--log-file FILE] [--port-file FILE]\n"
    "  --port N       listen on 127.0.0.1:N (default 18080, the game's default host; 0 picks a free port)\n"
    "  --state FILE   keep the player's account in FILE and answer every request from it (a damaged\n"
    "                 file is kept aside as FILE.damaged and a fresh account is made)\n"
    "  --tables DIR   the compiled tables the account is built from, the game's own (default build/Res)\n"
    "  --player NAME  a fresh account starts as a ready player of that name with its starter monsters\n"
    "  --chat-port N  the chat server the server-list answer names on 127.0.0.1 (default 18090)\n"
    "  --answers DIR  fixed answers as DIR/<answer number>.json holding the result object\n"
    "  --log-file F   also take the usage log, one line per record into F\n"
    "  --res-version N  the resource version the version answer names (the newest patch; default 0)\n"
    "  --receipt-key K  the key store purchase data is signed with (the desktop's test store has the same);\n"
    "                 without one no purchase data is taken\n";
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
    std::string state = standin::Option(argc, argv, "--state", "");
    std::string tables = standin::Option(argc, argv, "--tables", "build/Res");
    std::string player = standin::Option(argc, argv, "--player", "");
    int chatPort = standin::PortOption(argc, argv, "--chat-port", 18090);
    const int resVersion = standin::PortOption(argc, argv, "--res-version", 0);
    const std::string receiptKey = standin::Option(argc, argv, "--receipt-key", "");
    if (chatPort < 0 || resVersion < 0) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }

    standin::BlockStopSignals();
    testsupport::StandInGameServer server(answers, key);
    server.setLogFile(logFile);
    if (!state.empty()) {
        if (!server.openState(state, tables)) {
            std::fprintf(stderr, "stand_in_game_server: cannot keep the account in %s (tables from %s)\n",
                         state.c_str(), tables.c_str());
            return 1;
        }
        server.withWorld([&](testsupport::StandInWorld& w) {
            w.SetChatServer("127.0.0.1", chatPort);
            w.SetResourceVersion(resVersion);
            w.SetReceiptKey(receiptKey);
            // A scripted start cannot type a nickname: the player is made ready, as the new-account popup
            // would.
            if (!player.empty() && w.state()["nick"].asString().empty()) {
                w.state()["nick"] = player;
                NJson::Value choice(NJson::objectValue), answer(NJson::objectValue);
                choice["nID"] = "1";
                testsupport::StandInHandlers().at(9)(w, choice, answer);
            }
        });
    }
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

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup/NSettings.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "net/NPacketCodec.h"
#include "tools/lib/StandInGameServer.h"

namespace shoptest {

inline std::string SourceDir() {
    const char* source = std::getenv("QB_SOURCE_DIR");
    return source ? source
                  : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

// The compiled data set, whose tables the stand-in builds its account from.
inline std::string CompiledDir() {
    const char* build = std::getenv("QB_BINARY_DIR");
    return std::string(build ? build : ".") + "/Res";
}

// The stand-in's account, answered in memory without a socket: the shop rows the client gets at log-in.
class StandInShop {
public:
    StandInShop() : server("", GetPacketKey()) {
        EXPECT_TRUE(server.openState("", CompiledDir()));
        // A guest account that is logged in: answers need its token.
        NJson::Value login(NJson::objectValue);
        login["Account"] = Ask(eHttp_CreateGuestAccount)["gid"].asString();
        login["Pass"] = "";
        Ask(eHttp_LoginGameAccount, login);
    }
    NJson::Value Ask(int protocol, NJson::Value request = NJson::Value(NJson::objectValue)) {
        request["protocol"] = std::to_string(protocol);
        server.withWorld(
            [&](testsupport::StandInWorld& w) { request["OTP"] = w.state()["token"].asString(); });
        std::vector<char> body;
        EXPECT_TRUE(server.Answer(request, body));
        int number = 0;
        std::string result;
        EXPECT_EQ(NPacketCodec::UnpackAnswer(body.data(), body.size(), number, result),
                  NPacketCodec::eUnpack::Ok);
        NJson::Value out;
        EXPECT_TRUE(NJsonParse(result, out));
        return out;
    }
    // Fills the client's shop table from the stand-in's shop answer.
    void LoadShopTable() {
        NJson::Value answer = Ask(eHttp_ShopInfo);
        g_Http->RecvShopInfoAck(answer);
    }

    testsupport::StandInGameServer server;
};

}  // namespace shoptest

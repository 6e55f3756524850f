#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/bridge/NIndicator.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "support/ModelFixtures.h"
#include "support/RecordingPopUpMgr.h"
#include "support/RecordingScreens.h"
#include "support/TestDirs.h"
#include "tools/lib/AnswerWriter.h"

// A fresh account, connector and popup record for each test of a request family; requests and usage-log
// records are captured, answers are handed to the connector as the server's result text.
class FamilyTest : public ::testing::Test {
protected:
    static constexpr int kMyUID = 100;

    void SetUp() override {
        engine::Director::getInstance()->resetForTests();
        // Store receipts are kept in the data folder: never the user's own.
        engine::FileUtils::getInstance().setDataRoot(testsupport::FreshTestDir("qb_net_"));
        testsupport::ResetModelState();
        CSingleton<NHttpConnector>::ResetInstance();
        NSingleton<NIndicator>::ResetInstance();
        g_pNMyInfo->m_UID = kMyUID;
    }
    void TearDown() override {
        engine::Director::getInstance()->resetForTests();
        testsupport::ResetModelState();
        CSingleton<NHttpConnector>::ResetInstance();
        NSingleton<NIndicator>::ResetInstance();
    }

    static NJson::Value Obj(const std::vector<std::string>& keysAndValues) {
        return testsupport::AnswerWriter::Result(keysAndValues);
    }
    static NJson::Value List(std::initializer_list<NJson::Value> items) {
        NJson::Value a(NJson::arrayValue);
        for (const NJson::Value& v : items) a.append(v);
        return a;
    }
    // Hands the answer of this number to the connector, as the transport does after unwrapping it.
    static void Answer(int number, const NJson::Value& result) {
        g_Http->parsing(number, NJsonWriteStyled(result));
    }

    const testsupport::RecordedRequests::Request& Last(int protocol) {
        static testsupport::RecordedRequests::Request none{-1, NJson::Value()};
        for (auto it = http.requests.rbegin(); it != http.requests.rend(); ++it)
            if (it->protocol == protocol) return *it;
        ADD_FAILURE() << "no request " << protocol;
        return none;
    }
    // The request's members besides the two every request carries.
    static std::vector<std::string> Keys(const testsupport::RecordedRequests::Request& r) {
        std::vector<std::string> keys;
        for (const std::string& k : r.body.getMemberNames())
            if (k != "protocol" && k != "OTP") keys.push_back(k);
        return keys;
    }
    int LogCount(int kind) const {
        int n = 0;
        for (const auto& l : http.logs) n += l.protocol == kind;
        return n;
    }
    const testsupport::RecordedRequests::Request* LastLog(int kind) const {
        for (auto it = http.logs.rbegin(); it != http.logs.rend(); ++it)
            if (it->protocol == kind) return &*it;
        return nullptr;
    }
    std::vector<int> AskedStrings() const {
        std::vector<int> ids;
        for (const auto& a : popups.asked) ids.push_back(a.contentsId);
        return ids;
    }
    static bool SceneSwitchAsked() { return engine::Director::getInstance()->isNextScenePending(); }
    static NUiGameLobbyMgr* Screens() { return g_pNLobby->GetUiGameLobbyMgr(); }

    testsupport::RecordedRequests http;
    testsupport::RecordingPopUpMgr popups;
};

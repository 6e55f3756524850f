/*
 * Supplies the fixture for tests of answer handlers: an empty account, a new connector and
 * recorders for what the game sends, logs, shows and asks of the host. A test gives the account
 * monsters with Own, builds a result with Result and Rows, delivers it with Answer, and then reads
 * the recorders through Last, Logs and Popup.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/NStage.h"
#include "engine/scene/Director.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ModelFixtures.h"
#include "support/RecordingNative.h"
#include "support/RecordingPopUpMgr.h"
#include "support/RecordingScreens.h"
#include "tools/lib/AnswerWriter.h"

// A fresh account and connector for each test; requests and usage-log records are recorded, answers are
// handed to the connector as its transport would.
class AnswerTest : public ::testing::Test {
protected:
    static constexpr int kMyUID = 100;

    // The resets come first, because the user id and the species table are written into the state
    // they clear.
    void SetUp() override {
        engine::Director::getInstance()->resetForTests();
        CSingleton<NHttpConnector>::ResetInstance();
        testsupport::ResetModelState();
        g_pNMyInfo->m_UID = kMyUID;
        ASSERT_TRUE(testsupport::LoadCharTable({{.id = 1, .grade = 1}, {.id = 2, .grade = 3}, {.id = 3}}));
    }
    void TearDown() override {
        testsupport::ResetModelState();
        CSingleton<NHttpConnector>::ResetInstance();
        engine::Director::getInstance()->resetForTests();
    }

    // Takes keys and values in turn, so {"Result", "1"} is one member.
    static NJson::Value Result(const std::vector<std::string>& keysAndValues) {
        return testsupport::AnswerWriter::Result(keysAndValues);
    }
    static NJson::Value Rows(std::initializer_list<std::vector<std::string>> rows) {
        NJson::Value list(NJson::arrayValue);
        for (const auto& r : rows) list.append(Result(r));
        return list;
    }
    // Delivers the answer of a request number, as parsed by the connector's common frame.
    static void Answer(int request, const NJson::Value& result) {
        // An answer's number is its request's number plus one: request 109 is answered as 110.
        g_Http->parsing(request + 1, NJsonWriteStyled(result), false);
    }
    // Puts the server id first, while the constructor wants table id, level and then server id.
    static stPlayerInfo Mon(int sid, int tableId, int level = 1, int enhance = 0, bool locked = false) {
        return stPlayerInfo(tableId, level, sid, 0, enhance, 0, locked, 0, 0, false);
    }
    static void Own(std::initializer_list<stPlayerInfo> monsters) {
        for (stPlayerInfo m : monsters) g_pNMyInfo->AddPlayerInfo(m);
    }
    static NUiGameLobbyMgr* Screens() { return g_pNLobby->GetUiGameLobbyMgr(); }
    // Gives null when the popup found is not a T, so check the result before use.
    template <typename T>
    T* Popup(int type) {
        return dynamic_cast<T*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(type)));
    }
    // The usage-log records of one kind.
    std::vector<testsupport::RecordedRequests::Request> Logs(int kind) const {
        std::vector<testsupport::RecordedRequests::Request> out;
        for (const auto& l : http.logs)
            if (l.protocol == kind) out.push_back(l);
        return out;
    }
    // Needs at least one recorded request; LastProtocol covers the empty case with -1.
    const testsupport::RecordedRequests::Request& Last() const { return http.requests.back(); }
    int LastProtocol() const { return http.requests.empty() ? -1 : http.requests.back().protocol; }

    // As members, the recorders exist before SetUp and outlive TearDown, so they are still there
    // during both resets.
    testsupport::RecordingNative host;
    testsupport::RecordedRequests http;
    testsupport::RecordingPopUpMgr popups;
};

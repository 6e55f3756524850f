#pragma once

#include <gtest/gtest.h>

#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ModelFixtures.h"
#include "support/RecordingPopUpMgr.h"
#include "support/TestDirs.h"

// A fresh account for each test, with the requests it sends recorded.
class ModelTest : public ::testing::Test {
protected:
    static constexpr int kMyUID = 100;

    void SetUp() override {
        testsupport::ResetModelState();
        // Store receipts are kept in the data folder: never the user's own.
        engine::FileUtils::getInstance().setDataRoot(testsupport::FreshTestDir("qb_model_"));
        g_pNMyInfo->m_UID = kMyUID;
    }
    // Screens and popups made in a test are autoreleased; no frame runs here to drain them.
    void TearDown() override {
        testsupport::ResetModelState();
        engine::AutoreleasePool::getInstance().clear();
    }

    static stPlayerInfo Mon(int sid, int tableId, int level = 1, int enhance = 0, bool locked = false) {
        return stPlayerInfo(tableId, level, sid, 0, enhance, 0, locked, 0, 0, false);
    }
    static void Own(std::initializer_list<stPlayerInfo> monsters) {
        for (stPlayerInfo m : monsters) g_pNMyInfo->AddPlayerInfo(m);
    }
    std::vector<int> Asked() const { return popups.Types(); }
    static NUiGameLobbyMgr* Screens() { return g_pNLobby->GetUiGameLobbyMgr(); }

    testsupport::RecordedRequests http;
    testsupport::RecordingPopUpMgr popups;
};

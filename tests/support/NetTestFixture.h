#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/bridge/NIndicator.h"
#include "app/bridge/NWebView.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/RecordingNative.h"
#include "support/RecordingPopUpMgr.h"
#include "support/TestDirs.h"

namespace testsupport {

// Fresh connector, indicator, stage, popups and director for each test; requests are captured instead of
// transferred, and completed by hand with Complete/Fail.
class NetTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->resetForTests();
        // Store receipts are kept in the data folder: never the user's own.
        engine::FileUtils::getInstance().setDataRoot(FreshTestDir("qb_net_"));
        ResetAll();
        NHttpTransportReplace([this](engine::HttpRequest* r) { sent.emplace_back(r); });
    }
    void TearDown() override {
        NHttpTransportReplace(nullptr);
        engine::Director::getInstance()->resetForTests();
        ResetAll();
    }
    static void ResetAll() {
        CSingleton<NHttpConnector>::ResetInstance();
        NSingleton<NIndicator>::ResetInstance();
        NSingleton<NStage>::ResetInstance();
        NSingleton<NUiGamePopUpMgr>::ResetInstance();
        NSingleton<NWebView>::ResetInstance();
        SetSetting(eSetting::WebServerUrl, nullptr);
        SetSetting(eSetting::LogServerUrl, nullptr);
    }

    // Delivers a completion of a captured request, as the engine client does on the rendering thread.
    void Complete(engine::HttpRequest* request, const std::vector<char>& body, bool ok = true) {
        auto* response = new engine::HttpResponse(request);
        response->setSucceed(ok);
        response->setResponseCode(ok ? 200 : 0);
        // A body asked for a file goes there, as the client's worker writes it.
        const std::string& file = request->getResponseFile();
        if (file.empty()) {
            response->setResponseData(body);
        } else if (ok) {
            std::ofstream(file, std::ios::binary).write(body.data(), std::streamsize(body.size()));
        }
        if (request->getTarget() && request->getSelector())
            (request->getTarget()->*request->getSelector())(nullptr, response);
        response->release();
    }
    void Fail(engine::HttpRequest* request) { Complete(request, {}, false); }
    // The answer passed the request's size bound: the client stops the transfer as too large.
    void CapAnswer(engine::HttpRequest* request) {
        auto* response = new engine::HttpResponse(request);
        response->setSucceed(false);
        response->setTooLarge(true);
        response->setResponseCode(200);
        response->setErrorBuffer("response larger than " + std::to_string(request->getMaxResponseSize()) +
                                 " bytes");
        if (request->getTarget() && request->getSelector())
            (request->getTarget()->*request->getSelector())(nullptr, response);
        response->release();
    }
    static std::vector<char> Bytes(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }
    static bool InputOn() {
        auto* d = engine::Director::getInstance();
        return d->isTouchDispatchEnabled() && d->isKeyDispatchEnabled();
    }

    RecordingNative host;
    RecordingPopUpMgr popups;
    std::vector<engine::RefPtr<engine::HttpRequest>> sent;
};

}  // namespace testsupport

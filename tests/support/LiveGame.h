#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/NJsonText.h"
#include "support/RecordingNative.h"
#include "support/RecordingPopUpMgr.h"
#include "support/RecordingStageAudio.h"
#include "tools/lib/LiveSession.h"

namespace testsupport {

// The whole game against the stand-in game server (see LiveSession), with a recording host, sound and
// popup manager (popups open for real and are recorded).
class LiveGame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Step(float maxSeconds, const std::function<bool()>& done = {}) {
        return session.Step(maxSeconds, done);
    }
    bool Settle(float maxSeconds = 10) { return session.Settle(maxSeconds); }
    // Guest log-in into the lobby; a failure is reported with what the game was doing.
    bool EnterLobby();
    static bool InLobby() { return LiveSession::InLobby(); }
    // A released-inside touch on a button, as the widget sends it.
    static void Tap(engine::Node* button);
    std::vector<NJson::Value> Requests(int protocol) const { return session.Requests(protocol); }
    NJson::Value ServerState() { return session.ServerState(); }
    // The last request, the indicator, the popups and message boxes asked for.
    std::string LastWords() const;
    // The popups and message boxes asked for so far.
    std::string AskedFor() const;

    LiveSession session;
    StandInGameServer* server = nullptr;
    RecordingNative host;
    RecordingPopUpMgr popups;
    RecordingStageAudio audio;
};

}  // namespace testsupport

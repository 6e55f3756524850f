#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "foundation/NTbl.h"
#include "net/NAnswerRead.h"
#include "net/NJsonText.h"
#include "support/Finger.h"
#include "support/RecordingNative.h"
#include "support/RecordingPopUpMgr.h"
#include "support/RecordingStageAudio.h"
#include "tools/lib/LiveSession.h"

class NUiGameMonster;
class NUiGameResult;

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
    // As a returning player (every tutorial seen, a first party) into the lobby, past the day's login
    // calendar that greets him, by a finger's tap.
    bool EnterLobbyAsReturningPlayer(Finger& finger);
    // The host's launch through the downloads into the lobby (a LiveWholeGame fixture); every message box
    // the host is asked for is answered with its first button, as a player reading it would.
    bool LaunchIntoLobby();
    static bool InLobby() { return LiveSession::InLobby(); }
    // A released-inside touch on a button, as the widget sends it.
    static void Tap(engine::Node* button);
    // A finger's touch down and up at the middle of the control as drawn, through the director's touch
    // dispatch; true when it reached the control (shown, on the frame, nothing in front taking it).
    bool Press(engine::Node* control);
    std::vector<NJson::Value> Requests(int protocol) const { return session.Requests(protocol); }
    size_t RequestCount(int protocol) const { return session.RequestCount(protocol); }
    NJson::Value ServerState() { return session.ServerState(); }
    // Seeds for an account before its log-in, as a returning player has it: every tutorial step seen (their
    // overlays wait for touches) and the first normal world cleared (auto play opens on a cleared stage).
    static void SeeEveryTutorial(StandInWorld& world);
    static void ClearFirstWorld(StandInWorld& world);
    // A nickname, a starter and a first party of three grade-0 monsters, as a returning player has them.
    static void FillFirstParty(StandInWorld& world);
    // The button of the monster box's slot that shows the monster of that server index; null when no row
    // shows it.
    static engine::Node* BoxSlotButton(NUiGameMonster* box, int sid);
    // The battle's result screen while it is part of the running scene.
    static NUiGameResult* RunningResult();
    // The last request, the indicator, the popups and message boxes asked for.
    std::string LastWords() const;
    // The popups and message boxes asked for so far.
    std::string AskedFor() const;

    virtual bool OpenSession(const std::string& res, const std::string& source, const std::string& scratch,
                             std::string& error) {
        return session.Open(res, scratch, error);
    }

    LiveSession session;
    StandInGameServer* server = nullptr;
    RecordingNative host;
    RecordingPopUpMgr popups;
    RecordingStageAudio audio;
};

// The same with the log, chat and download stand-ins, for a start from the application launch.
class LiveWholeGame : public LiveGame {
protected:
    bool OpenSession(const std::string& res, const std::string& source, const std::string& scratch,
                     std::string& error) override {
        return session.OpenWhole(res, res + "/../Cdn", scratch, error);
    }
};

// The whole game with what a player would be stuck on collected: files of the data set that are not
// there (fonts fall back to the system's by design), answers the game drops, string ids without a row.
class ObservedWholeGame : public LiveWholeGame {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setMissingFileObserver([this](const std::string& name) {
            if (name.find(".otf") == std::string::npos && name.find(".ttf") == std::string::npos)
                missing.insert(name);
        });
        NAnswerRead::SetDropObserver([this](const std::string& what) { dropped.push_back(what); });
        NTblString::SetMissingObserver([this](int id) { missingStrings.insert(id); });
        LiveWholeGame::SetUp();
    }
    void TearDown() override {
        LiveWholeGame::TearDown();
        NAnswerRead::SetDropObserver(nullptr);
        NTblString::SetMissingObserver(nullptr);
        engine::FileUtils::getInstance().setMissingFileObserver(nullptr);
    }
    // A failure for each missing file and string id seen so far.
    void ReportMissing() const {
        for (const std::string& name : missing) ADD_FAILURE() << "missing from the data set: " << name;
        for (int id : missingStrings) ADD_FAILURE() << "string id " << id << " has no row";
    }

    std::set<std::string> missing;
    std::set<int> missingStrings;
    std::vector<std::string> dropped;
};

}  // namespace testsupport

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/NJsonText.h"
#include "tools/lib/LoopbackFtpServer.h"
#include "tools/lib/StandInChatServer.h"
#include "tools/lib/StandInGameServer.h"

namespace testsupport {

// The whole game in this process against a stand-in game server on loopback that keeps a fresh sample
// account: the compiled sample data set, the real transport, the title scene from its table step (the
// download steps are the host's scripted run's), a guest log-in through the real request chain into the
// lobby, and frames stepped with a fixed dt while the answers arrive in real time. Tests and benchmarks
// share it; the host, popups and audio are whatever the caller installed.
class LiveSession {
public:
    LiveSession();
    ~LiveSession();

    // resDir: the compiled data set, whose tables the server builds its account from as well; scratchDir:
    // an empty folder for the game's files and the server's state. False (with why) when the server cannot
    // start.
    bool Open(const std::string& resDir, const std::string& scratchDir, std::string& error);
    // Open, and the log, chat and download stand-ins as well: the download server serves a copy of cdnDir
    // (the information file and patch archives) whose information file names this game server.
    bool OpenWhole(const std::string& resDir, const std::string& cdnDir, const std::string& scratchDir,
                   std::string& error);
    void Close();

    // Steps frames (1/60 s each) until done() holds; false after maxSeconds of simulated time. Without done,
    // steps the whole time and answers true. While a transfer or an image load is on its way and nothing
    // has been posted to the rendering thread, no frame is stepped: the step waits for the answer in real
    // time, so a slow machine makes a run slower but never changes what the game sees (after a minute of
    // such waits in one step, the step stops waiting and runs its frames on).
    bool Step(float maxSeconds, const std::function<bool()>& done = {});
    // The longest stretch of simulated seconds, since the last ClearLongestWait, in which no touch could
    // reach the game outside a scene fade (the busy indicator held it).
    float LongestWait() const { return m_LongestWait; }
    void ClearLongestWait() { m_LongestWait = m_Waiting = 0; }
    // Steps until no busy request is left, the busy indicator is off and the server heard nothing new for
    // half a second of frames; false when that never happens.
    bool Settle(float maxSeconds = 10);
    // Guest log-in from the title's table step, through the new-account window's requests when the server
    // asks for them; true once the lobby runs with its main screen and the log-in chain is answered.
    bool EnterLobby(std::string& error);
    // The game as the host starts it: the application launch, the title from its opening animation, the
    // information file, the version check and the patches from the download stand-in (OpenWhole), the
    // tables, then the guest log-in as EnterLobby has it. answerBoxes is called every frame so that the
    // caller can answer the host's message boxes (the mobile-data warning) as a player would.
    bool LaunchIntoLobby(std::string& error, const std::function<void()>& answerBoxes);
    // The lobby scene runs and its main screen exists.
    static bool InLobby();

    // The decoded requests the server received with this protocol number, oldest first (among the recent
    // ones the server keeps).
    std::vector<NJson::Value> Requests(int protocol) const;
    // How many requests with this protocol number the server received in all (cheap; never capped).
    size_t RequestCount(int protocol) const;
    // A copy of the server's account state (plain numbers, as the stand-in keeps it).
    NJson::Value ServerState();
    // What a failure names: the last request the server heard and the busy indicator.
    std::string LastWords() const;

    StandInGameServer* server() { return m_Server.get(); }
    // The usage-log records the log stand-in took (OpenWhole), one line each.
    std::vector<std::string> LogLines() const;

private:
    // From the log-in window to a settled lobby.
    bool LogInAsGuest(std::string& error);
    // Holds the next frame until what is on its way has been posted, or the wait budget is spent.
    void AwaitArrivals(double& budgetSeconds);

    std::unique_ptr<StandInGameServer> m_Server;
    std::unique_ptr<StandInLogServer> m_Log;
    std::unique_ptr<StandInChatServer> m_Chat;
    std::unique_ptr<LoopbackFtpServer> m_Ftp;
    std::string m_LogFile;
    float m_Waiting = 0, m_LongestWait = 0;
    // What the last step did, for a failure's message: frames stepped and real seconds spent waiting.
    long m_LastFrames = 0;
    double m_LastWaited = 0;
};

// Puts the connector, indicator, stage, web view, configuration and settings back to their start.
void ResetLiveGlobals();

}  // namespace testsupport

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "support/Finger.h"
#include "support/LiveGame.h"

namespace engine {
class Control;
class Node;
}  // namespace engine
class NUiScrollView;

namespace exercise {

// One thing a player's hand does: a tap, a held finger, a drag, the back key, text typed into the open
// field, an answer to the host's message box, or nothing for a while; or the store's answer to a
// purchase, which the desktop host gives at once. Points are design points.
struct Event {
    enum Kind { Tap, Press, Drag, Back, Type, Box, Store, Wait };
    Kind kind = Wait;
    engine::Vec2 a, b;
    int arg = 0;         // Type: the text's index; Box: the box id; Store: the result code; Wait: frames
    int button = 0;      // Box: the button
    bool probe = false;  // sent by the lock check, not by chance
    std::string what;    // what lay under the finger, for the reader of a log

    // The replayable part, one line: kind, points and numbers.
    std::string Line() const;
};

// What the run is played as: a player who has seen every tutorial with a filled party, or a new account.
struct RunSetup {
    uint64_t seed = 1;
    int events = 1000;
    bool newPlayer = false;
    int width = 600, height = 960;
    // Wall-clock seconds after which the run ends early (0: none).
    double seconds = 0;

    // The setup a seed stands for: the mode and the frame shape turn with it.
    static RunSetup ForSeed(uint64_t seed, int events);
};

// A broken invariant.
struct Fault {
    enum Kind { Locked, Busy, OffFrame, StillList, Astray, Ended, Start };
    Kind kind;
    std::string where;  // the screen and window in front
    std::string detail;
    static const char* KindName(Kind kind);
};

// A fault the exerciser finds that another change mends: tolerated by name until it lands, each with the
// test that is to show it mended.
struct KnownFault {
    const char* name;
    const char* testToCome;
    std::function<bool(const Fault&)> matches;
};
const std::vector<KnownFault>& KnownFaults();

// Plays the real game (LiveWholeGame: the launch, the stand-ins, frames with a fixed dt) with random
// events through the director's dispatch, weighted towards the controls in front as a player presses what
// he sees, and checks after each event: the busy indicator is released within its time-out, the game is
// never locked, no window lies partly off the frame and a dragged list moves. On a broken invariant it
// writes the setup and the last 200 events, so the same run can be played again (Replay).
class GameExerciser : public testsupport::LiveWholeGame {
protected:
    // Plays the run; false (with the failure added and the log written) at the first unknown fault.
    bool Run(const RunSetup& setup);
    // The run a log file names, up to its last event; the events must come out as logged.
    bool Replay(const std::string& logFile);

    // Known faults met, by name, with how often.
    std::vector<std::pair<std::string, int>> knownMet;
    // Events played on each screen (the title, the battle, each lobby screen), to see where a run went.
    std::map<std::string, int> places;
    std::string logPath;
    int played = 0, launches = 0;

private:
    struct Target {
        engine::Control* control;
        engine::Rect box;  // the part a finger can touch: clipped to its scroll views and the frame
        bool front;
        std::string name;
    };

    bool Launch();
    // Launch again after the program ended; a start that fails is a fault with its log.
    bool Restart();
    void Collect(engine::Node* node, const engine::Rect& clip, bool front, std::vector<Target>& out,
                 std::vector<NUiScrollView*>& lists);
    void Gather();
    Event Next();
    void Play(Event& e);
    void Rest();
    bool HostAsks() const;
    void Frames(int count);
    // The list a drag was aimed at, with the finger still down at the end of the drag.
    void CheckDrag(const Event& e, NUiScrollView* list, const engine::Vec2& start);
    std::string Signature();
    std::string Where();
    // After an event: every invariant. False at an unknown fault.
    bool Check();
    // The first button, field or label with words of a window in front (a popup, the lobby screen) that
    // the frame's edge cuts, or nothing.
    std::string OffFrame();
    // The first list in front that rests (no finger, no coasting, no move on its way) outside its range.
    std::string Astray();
    bool LockProbe();
    // A fault another change is to mend: counted as met, and true.
    bool Known(const Fault& f);
    bool Report(const Fault& f);
    void WriteLog(const Fault& f);
    engine::Vec2 Inside(const engine::Rect& r);
    double Unit();
    int Below(int n) { return n > 0 ? int(rng() % uint64_t(n)) : 0; }
    uint64_t rng();

    testsupport::Finger finger{[this] { Frames(1); }};
    RunSetup m_Setup;
    uint64_t m_State = 0;
    std::vector<Target> m_Targets;
    std::vector<NUiScrollView*> m_Lists;
    std::deque<std::string> m_Recent;
    std::vector<std::string> m_Expected;  // a replay's logged lines, by event index
    size_t m_ExpectedFrom = 0;
    size_t m_Answered = 0;  // host calls looked at for message boxes
    int m_Quiet = 0;
    int m_Index = 0;
    std::string m_Diverged;
    std::set<std::string> m_StillReported;
    NUiScrollView* m_DragList = nullptr;  // the list the next drag is aimed at
    std::unique_ptr<Fault> m_StillFault;  // found by the last drag
};

}  // namespace exercise

/*
 * Plays the whole game with random but repeatable input and checks after an event that the game
 * still answers, sits inside its frame and can be left. Run draws an event with Next, Play carries
 * it out and lets the game settle, Check looks for faults, and LockProbe now and then tries to
 * come home. The choices come from one generator seeded by the run, so Replay repeats a logged run
 * by running its seed again and comparing event texts. Faults go through Report, which decides
 * whether the run goes on. The order of random draws is therefore part of what a log means.
 */
#include "GameExerciser.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "app/bridge/NIndicator.h"
#include "app/bridge/NMessageBox.h"
#include "app/bridge/NNative.h"
#include "app/shell/NGameApp.h"
#include "app/shell/NTitleScene.h"
#include "app/shell/NUiGameLogin.h"
#include "battle/NGameScene.h"
#include "battle/NStage.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/widgets/EditBox.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NGameConfig.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUp.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace exercise {

using engine::Director;
using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

// How many lines the log keeps. A replay can compare only the events among them; earlier ones are
// played unchecked.
constexpr int kRecentCount = 200;
// Events in a row that change nothing a player sees before the lock check runs.
constexpr int kQuietLimit = 25;
// The lock check runs this often anyway, so that a long run keeps coming home.
constexpr int kProbeEvery = 150;
// Rounds LockProbe gets to come home. A round spent on a message box of the host counts as well.
constexpr int kBackKeys = 8;
// The longest the busy indicator may hold the touches: the connector's answer time-out and a margin.
constexpr float kBusyLimit = NHttpConnector::kAnswerTimeout + 5.0f;

// What a player types into a field: plain words, nothing, other scripts, format conversions, a very long
// line, a line break.
const char* const kTexts[] = {"Rookie",
                              "",
                              "   ",
                              "%s%d%n%x",
                              "가나다라마바사",
                              "ありがとう",
                              "汉字测试",
                              "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"
                              "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                              "a\nb",
                              "QB-2026-0001"};
// A Type event logs its index into kTexts, not the words, so reordering or inserting texts changes
// what older logs stand for.
constexpr int kTextCount = int(sizeof(kTexts) / sizeof(kTexts[0]));

// Gives the readable name of the dynamic type, or the raw type name if demangling fails. The
// demangler's buffer comes from malloc, which is why it is released with free; free accepts null.
std::string ClassName(const void* object, const std::type_info& type) {
    if (!object) return "-";
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

// Rectangles that do not meet give a size of zero instead of a negative one: spans 0..10 and
// 20..30 give x0 = 20, x1 = 10 and a width of 0. Callers test the size to learn whether something
// is visible.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// The design rectangle of a node as drawn.
Rect WorldBox(Node* node) {
    // boundingBox is in the parent's space, so two opposite corners are converted through the
    // parent. Minimum and absolute difference put them in order again if a negative scale above
    // the node swaps them.
    const Rect box = node->boundingBox();
    Node* parent = node->getParent();
    const Vec2 a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    const Vec2 far = box.origin + Vec2(box.size.width, box.size.height);
    const Vec2 b = parent ? parent->convertToWorldSpace(far) : far;
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect Visible() {
    Director* d = Director::getInstance();
    return Rect(d->getVisibleOrigin(), d->getVisibleSize());
}

// The slack widens the outer rectangle on its four sides. With a slack of 2 a box ending at 541 is
// within a frame ending at 540, one ending at 543 is not.
bool Within(const Rect& inner, const Rect& outer, float slack) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMinY() >= outer.getMinY() - slack &&
           inner.getMaxX() <= outer.getMaxX() + slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

// Moving: an open or close animation (or any other action) runs on the node or above it.
bool Moving(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (n->getNumberOfRunningActions() > 0) return true;
    return false;
}

// Keeps the manager's child order, which FrontPopUp relies on: the last one in the list counts as
// the window in front. Windows that are closing are left out, and PopUpClosing looks for those.
std::vector<NUiGamePopUpBase*> ShownPopUps() {
    std::vector<NUiGamePopUpBase*> out;
    if (!g_pNPopUpMgr) return out;
    for (Node* child : g_pNPopUpMgr->getChildren())
        if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child); p && p->IsShow() && !p->IsClosing())
            out.push_back(p);
    return out;
}

// A lobby screen on its way in or out: the lobby takes no touches until it has arrived.
bool ScreenSwitching() {
    if (!testsupport::LiveSession::InLobby()) return false;
    NUiGameLobby* lobby = g_pNLobby->GetUiGameLobbyMgr()->getUiGameLobby();
    for (int id = 0; id < NUiGameLobby::kScreenCount; ++id)
        if (NUiPane* host = lobby->GetScreenHost(id);
            host &&
            (host->getActionByTag(NUiGame::kOpenActionTag) || host->getActionByTag(NUiGame::kCloseActionTag)))
            return true;
    return false;
}

// A window on its way out: its veil still takes the touches until it is gone.
bool PopUpClosing() {
    if (!g_pNPopUpMgr) return false;
    for (Node* child : g_pNPopUpMgr->getChildren())
        if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child); p && p->IsClosing()) return true;
    return false;
}

NUiGamePopUpBase* FrontPopUp() {
    const std::vector<NUiGamePopUpBase*> shown = ShownPopUps();
    return shown.empty() ? nullptr : shown.back();
}

// Null unless the tutorial window is shown and not on its way out, so a caller may use the result
// at once. After frames have run it has to be asked for again.
NUiGamePopUpTutorial* Tutorial() {
    if (!g_pNPopUpMgr) return nullptr;
    auto* t = dynamic_cast<NUiGamePopUpTutorial*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(43)));
    return t && t->IsShow() && !t->IsClosing() ? t : nullptr;
}

// A hole of zero size means that the step points at no target and is answered by a tap elsewhere.
bool HasHole(NUiGamePopUpTutorial* t) {
    return t->GetHole().size.width > 0 || t->GetHole().size.height > 0;
}

// Only the origin is converted; the size is taken over as it is, without a scale of the window.
Rect HoleOf(NUiGamePopUpTutorial* t) {
    return Rect(t->convertToWorldSpace(t->GetHole().origin), t->GetHole().size);
}

bool InBattle() {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildByTag(NGameScene::kTag) != nullptr;
}

// The Director reports the transition itself as the running scene until it has finished, so the
// type of that scene tells. For the same reason InBattle looks at the transition, not at the
// battle beneath it, while a fade runs.
bool Fading() {
    return dynamic_cast<engine::TransitionScene*>(Director::getInstance()->getRunningScene()) != nullptr;
}

// Null outside the lobby, and also if the manager has no screen of the current type.
NUiGame* CurrentScreen() {
    if (!testsupport::LiveSession::InLobby()) return nullptr;
    NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
    return dynamic_cast<NUiGame*>(mgr->GetScreen(mgr->m_CurUiType));
}

// The lobby's main screen with nothing over it, or the exit question in front.
bool Home() {
    if (!testsupport::LiveSession::InLobby()) return false;
    NUiGamePopUpBase* front = FrontPopUp();
    if (front) return int(front->GetPopUpType()) == 2;
    return g_pNLobby->GetUiGameLobbyMgr()->m_CurUiType == eLOBBY_UI_LOBBY;
}

// The touch-enabled widgets whose box holds a point, front first as the dispatcher offers a touch.
std::string Under(const Vec2& point) {
    std::string out;
    // Children are visited in reverse and before their parent, so the last drawn comes first in
    // the text. A hidden node ends the walk for its whole subtree. The lambda is held in a
    // std::function because it calls itself.
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!n->isVisible()) return;
        for (auto it = n->getChildren().rbegin(); it != n->getChildren().rend(); ++it) walk(*it);
        if (auto* c = dynamic_cast<engine::Control*>(n);
            c && c->isTouchEnabled() && WorldBox(c).containsPoint(point)) {
            // Names the nearest NUiGame above the control, so that a control of a closing or
            // hidden window that still covers the point can be told from the one aimed at.
            NUiGame* root = nullptr;
            for (Node* up = c->getParent(); up && !root; up = up->getParent())
                root = dynamic_cast<NUiGame*>(up);
            out += " " + ClassName(c, typeid(*c)) + " " + std::to_string(c->getTag()) +
                   (root ? " (" + ClassName(root, typeid(*root)) + ")" : "");
            if (auto* p = dynamic_cast<NUiGamePopUpBase*>(root))
                out += "[type " + std::to_string(int(p->GetPopUpType())) + (p->IsShow() ? "" : " not shown") +
                       (p->IsClosing() ? " closing" : "") + "]";
        }
    };
    if (engine::Scene* scene = Director::getInstance()->getRunningScene()) walk(scene);
    return out;
}

// Advances the state by a fixed step and mixes a copy of it for the result. The integer arithmetic
// wraps the same way everywhere, so a seed gives the same sequence on any platform, which a
// standard library distribution would not promise.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// One decimal is what the log holds, so 12.34 becomes 12.3. A replay compares these rounded texts
// and does not notice smaller differences.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", double(v));
    return buf;
}

}  // namespace

// The text is both the log entry and what a replay compares, so a change of wording or number
// format makes older logs diverge. The field what is left out here and follows in the log after "
// # ".
std::string Event::Line() const {
    switch (kind) {
        case Tap:
            return "tap " + Num(a.x) + " " + Num(a.y);
        case Press:
            return "press " + Num(a.x) + " " + Num(a.y);
        case Drag:
            return "drag " + Num(a.x) + " " + Num(a.y) + " " + Num(b.x) + " " + Num(b.y);
        case Back:
            return "back";
        case Type:
            return "type " + std::to_string(arg);
        case Box:
            return "box " + std::to_string(arg) + " " + std::to_string(button);
        case Store:
            return "store " + std::to_string(arg);
        case Wait:
            return "wait " + std::to_string(arg);
    }
    return "?";
}

// Parity picks the kind of player and the remaining bits pick the shape. Seed 1 is a new player at
// 600 x 960 (1 / 2 = 0), seed 2 a returning one at 540 x 1080 (2 / 2 = 1), and seed 9 comes round
// to 600 x 960 (4 % 4 = 0). Seeds 2n and 2n + 1 share a shape.
RunSetup RunSetup::ForSeed(uint64_t seed, int events) {
    static const int kShapes[][2] = {{600, 960}, {540, 1080}, {640, 960}, {768, 1024}};
    RunSetup s;
    s.seed = seed;
    s.events = events;
    s.newPlayer = seed % 2 == 1;
    s.width = kShapes[(seed / 2) % 4][0];
    s.height = kShapes[(seed / 2) % 4][1];
    return s;
}

const char* Fault::KindName(Kind kind) {
    switch (kind) {
        case Locked:
            return "locked";
        case Busy:
            return "busy";
        case OffFrame:
            return "off the frame";
        case StillList:
            return "a list that does not move";
        case Astray:
            return "a list at rest outside its range";
        case Ended:
            return "ended";
        case Start:
            return "no new start";
    }
    return "?";
}

// The faults a run may meet without failing. An entry is matched against the fault's fields and
// counted under its name; while the list is empty, Known matches nothing and a reported fault ends
// the run.
const std::vector<KnownFault>& KnownFaults() {
    static const std::vector<KnownFault> known = {};
    return known;
}

uint64_t GameExerciser::rng() {
    return SplitMix(m_State);
}

double GameExerciser::Unit() {
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor is 2 to the
    // power of -53. The result is at least 0 and below 1, so comparing it with 0.7 gives a chance
    // of 70 percent.
    return double(rng() >> 11) * (1.0 / 9007199254740992.0);
}

Vec2 GameExerciser::Inside(const Rect& r) {
    // Stays in the middle 60 percent of both sides, away from edges where a touch might miss: a
    // box from 50 to 150 gives x between 70 and 130. x is drawn before y, and that order has to
    // stay for logged seeds to repeat.
    const float fx = float(0.2 + 0.6 * Unit()), fy = float(0.2 + 0.6 * Unit());
    return Vec2(r.getMinX() + r.size.width * fx, r.getMinY() + r.size.height * fy);
}

bool GameExerciser::Launch() {
    // The test framework has already set the fixture up for the first launch. Later ones tear it
    // down and set it up by hand, and a fatal failure in there has to be asked for because it does
    // not leave this method by itself.
    if (launches > 0) {
        // A new start of the program, on a new account of the same kind.
        LiveWholeGame::TearDown();
        LiveWholeGame::SetUp();
        if (HasFatalFailure()) return false;
    }
    ++launches;
    // What the host was asked before belongs to the program that ended.
    host.Clear();
    popups.asked.clear();
    // m_Answered is an index into host.calls, so it goes back to zero together with the list. Left
    // at its old value it would skip the new program's first message boxes.
    m_Answered = 0;
    NGameApp::ApplyFrameSize(float(m_Setup.width), float(m_Setup.height));
    // The returning player's world is prepared on the server before the game starts, so that the
    // log-in already finds the tutorials seen, a party filled and the first world cleared.
    if (!m_Setup.newPlayer)
        server->withWorld([](testsupport::StandInWorld& w) {
            SeeEveryTutorial(w);
            FillFirstParty(w);
            ClearFirstWorld(w);
        });
    m_Quiet = 0;
    if (!m_Setup.newPlayer) {
        const bool in = LaunchIntoLobby();
        // What the host was asked during the launch counts as dealt with; otherwise Next would
        // answer those boxes a second time.
        m_Answered = host.calls.size();
        return in;
    }
    // A new account is made by the player's own hand: the exerciser's events fill the new-account window
    // (its nickname field, starter and welcome) after a tap on the guest button.
    NGameApp app;
    app.applicationDidFinishLaunching();
    g_pNGameConfig->SetFirst(false);
    // Polled while the title runs. It answers message boxes with button 0, taking the box's number
    // from behind the 17 characters of "CreateMessageBox(", until the log-in window exists and the
    // title is waiting for a choice.
    auto login = [this] {
        for (; m_Answered < host.calls.size(); ++m_Answered)
            if (host.calls[m_Answered].rfind("CreateMessageBox(", 0) == 0)
                Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(
                    nullptr, nullptr, std::atoi(host.calls[m_Answered].c_str() + 17), 0);
        NTitleScene* title = NTitleScene::GetRunningTitle();
        return title && title->GetTitleState() == NTitleScene::eTITLE_STATE_LOGIN_SELECT &&
               title->getUiGameLogin();
    };
    if (!session.Step(60, login)) {
        ADD_FAILURE() << "the title did not reach its log-in window" << LastWords();
        return false;
    }
    // Half a second more for the window to settle before its button's position is read.
    Frames(30);
    NUiPane* guest = NTitleScene::GetRunningTitle()->getUiGameLogin()->GetFindTagUi(0);
    if (!guest) {
        ADD_FAILURE() << "the log-in window has no guest button";
        return false;
    }
    const Rect box = WorldBox(guest);
    const Vec2 at(box.getMidX(), box.getMidY());
    // Goes into the log as a note without an event number, so a replay, which picks up lines
    // starting with "event", passes over it.
    m_Recent.push_back("launch: the guest button");
    finger.Tap(at);
    Rest();
    return true;
}

// True means that the game is running again and the run may go on. Signatures, targets and lists
// taken before the call describe the program that has gone.
bool GameExerciser::Restart() {
    if (Launch()) return true;
    return Report({Fault::Start, Where(),
                   "the program does not start again (launch " + std::to_string(launches) + ")"});
}

void GameExerciser::Frames(int count) {
    // Counts frames at 60 a second: Frames(30) runs half a second of game time.
    session.Step(float(count) / 60.0f);
}

// Walks the tree and collects what a finger could reach, with boxes already cut to what is
// visible. The clip shrinks at each scroll view on the way down, so a button scrolled half out of
// its list is aimed at by its visible half. The collected pointers are plain ones and hold only
// until the game runs on.
void GameExerciser::Collect(Node* node, const Rect& clip, bool front, std::vector<Target>& out,
                            std::vector<NUiScrollView*>& lists) {
    if (!node || !node->isVisible()) return;
    Rect inner = clip;
    if (auto* list = dynamic_cast<NUiScrollView*>(node)) {
        // Passed down to the children. A list view ending at 100 cuts a button from 80 to 130 down
        // to 80..100, and one with fewer than 4 units left is dropped below.
        inner = Intersect(clip, list->getViewRect());
        // A list on its way in or out is not dragged: where it will be is not where it is.
        if (front && list->isTouchEnabled() && inner.size.width > 8 && inner.size.height > 8 && !Moving(list))
            lists.push_back(list);
    } else if (auto* c = dynamic_cast<engine::Control*>(node);
               c && c->isTouchEnabled() && c->isEnabled() &&
               (dynamic_cast<NUiButton*>(node) || dynamic_cast<engine::EditBox*>(node))) {
        const Rect box = Intersect(WorldBox(c), clip);
        if (box.size.width >= 4 && box.size.height >= 4)
            out.push_back({c, box, front, ClassName(c, typeid(*c)) + " " + std::to_string(c->getTag())});
    }
    // The front flag is decided anew for the children of the window manager and inherited
    // everywhere else. A window behind another is thus still collected, but not as a front target.
    const bool popUps = node == g_pNPopUpMgr;
    NUiGamePopUpBase* shownFront = popUps ? FrontPopUp() : nullptr;
    for (Node* child : node->getChildren()) {
        // Only the window in front takes a player's touches; without one, the screen beneath does.
        const bool f = popUps ? child == shownFront : front;
        Collect(child, inner, f, out, lists);
    }
}

// Refills m_Targets and m_Lists from the scene as it stands. Signature and Astray call it too, so
// a pointer into m_Targets does not survive a call to either of them.
void GameExerciser::Gather() {
    m_Targets.clear();
    m_Lists.clear();
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    const bool anyPopUp = FrontPopUp() != nullptr;
    Collect(scene, Visible(), !anyPopUp, m_Targets, m_Lists);
    // A lobby screen is drawn over the main one: only its own lists are dragged.
    if (NUiGame* screen = CurrentScreen(); screen && !anyPopUp)
        m_Lists.erase(std::remove_if(m_Lists.begin(), m_Lists.end(),
                                     [screen](Node* list) {
                                         for (Node* n = list; n; n = n->getParent())
                                             if (n == screen) return false;
                                         return true;
                                     }),
                      m_Lists.end());
}

// Chooses the next event in order of urgency: the host's questions, an active text field, the
// tutorial, a shot in battle, then a weighted pick. The returns on the way decide how many random
// numbers are drawn, so moving a branch or adding a draw changes the rest of a seeded run.
Event GameExerciser::Next() {
    Event e;
    // The host's message box waits for an answer before anything else.
    for (; m_Answered < host.calls.size(); ++m_Answered) {
        const std::string& c = host.calls[m_Answered];
        if (c.rfind("CreateMessageBox(", 0) == 0) {
            e.kind = Event::Box;
            // The number behind the 17 characters of "CreateMessageBox(" says which box is
            // answered; atoi stops at the first character that is no digit.
            e.arg = std::atoi(c.c_str() + 17);
            e.button = Below(2);
            e.what = c;
            // The call is stepped over here because returning skips the loop's own increment;
            // without it the same box would be answered again and again.
            ++m_Answered;
            return e;
        }
        if (c.rfind("InAppPurchase(", 0) == 0) {
            // As the desktop's store: not available, the purchase fails.
            e.kind = Event::Store;
            e.what = c;
            ++m_Answered;
            return e;
        }
    }
    // Three times in ten an active field is left alone, so that taps and the back key are also
    // tried while it has the input.
    if (engine::EditBox::getActive() && Unit() < 0.7) {
        e.kind = Event::Type;
        e.arg = Below(kTextCount);
        return e;
    }
    Gather();
    m_DragList = nullptr;
    const Rect frame = Visible();
    // One draw serves the tutorial and the shot. With a tutorial open, a value below 0.6 has
    // returned before the battle is looked at, so a shot below 0.45 happens only without one.
    const double r = Unit();
    if (NUiGamePopUpTutorial* t = Tutorial(); t && r < 0.6) {
        e.what = "tutorial step " + std::to_string(int(t->GetTutorialType()));
        if (HasHole(t)) {
            e.kind = Unit() < 0.8 ? Event::Tap : Event::Press;
            e.a = Inside(Intersect(HoleOf(t), frame));
        } else {
            e.kind = Event::Tap;
            e.a = Inside(frame);
        }
        return e;
    }
    if (InBattle() && r < 0.45) {
        // A shot: pulled from the middle of the arena.
        const Rect mid(frame.getMidX() - 120, frame.getMidY() - 160, 240, 320);
        e.kind = Event::Drag;
        e.a = Inside(mid);
        const double angle = Unit() * 6.283185307179586;
        const float length = float(60 + 160 * Unit());
        e.b = e.a + Vec2(float(std::cos(angle)) * length, float(std::sin(angle)) * length);
        e.b = Vec2(std::clamp(e.b.x, frame.getMinX() + 1, frame.getMaxX() - 1),
                   std::clamp(e.b.y, frame.getMinY() + 1, frame.getMaxY() - 1));
        e.what = "a shot";
        return e;
    }
    std::vector<const Target*> fronts;
    for (const Target& t : m_Targets)
        if (t.front) fronts.push_back(&t);
    // One draw is cut into bands: below 0.56 a tap, to 0.64 a long press, to 0.76 a list drag, to
    // 0.84 a tap anywhere, to 0.88 a drag anywhere, to 0.95 the back key, then a wait of 10 to 129
    // frames. A band with nothing to act on falls through to the next: 0.3 without a front button
    // drags a list, and without a list taps anywhere.
    const double k = Unit();
    if (k < 0.64 && !fronts.empty()) {
        const Target* t = fronts[Below(int(fronts.size()))];
        e.kind = k < 0.56 ? Event::Tap : Event::Press;
        e.a = Inside(t->box);
        e.what = t->name;
        return e;
    }
    if (k < 0.76 && !m_Lists.empty()) {
        NUiScrollView* list = m_Lists[Below(int(m_Lists.size()))];
        const Rect view = Intersect(list->getViewRect(), frame);
        e.kind = Event::Drag;
        e.a = Inside(view);
        const float sign = Unit() < 0.5 ? -1.0f : 1.0f;
        int axis = list->getDirection();
        if (axis == engine::kScrollViewDirectionBoth) axis = Below(2);
        const float span =
            axis == engine::kScrollViewDirectionHorizontal ? view.size.width : view.size.height;
        // A drag covers 30 to 80 percent of the view but at least 40 units: a view 500 high gives
        // 150 to 400, one 100 high never less than 40. The clamp below may shorten it at the
        // frame's edge.
        const float length = sign * std::max(40.0f, float(span * (0.3 + 0.5 * Unit())));
        e.b = e.a + (axis == engine::kScrollViewDirectionHorizontal ? Vec2(length, 0) : Vec2(0, length));
        e.b = Vec2(std::clamp(e.b.x, frame.getMinX() + 1, frame.getMaxX() - 1),
                   std::clamp(e.b.y, frame.getMinY() + 1, frame.getMaxY() - 1));
        e.what = "list " + ClassName(list, typeid(*list)) + " " + std::to_string(list->getTag()) + " ";
        // Tells Play which list has to follow the finger. Drags that aim at no list leave it null
        // and are not checked for movement.
        m_DragList = list;
        return e;
    }
    if (k < 0.84) {
        e.kind = Event::Tap;
        e.a = Inside(frame);
        e.what = "anywhere";
        return e;
    }
    if (k < 0.88) {
        e.kind = Event::Drag;
        e.a = Inside(frame);
        e.b = Inside(frame);
        e.what = "anywhere";
        return e;
    }
    if (k < 0.95) {
        e.kind = Event::Back;
        return e;
    }
    e.kind = Event::Wait;
    e.arg = 10 + Below(120);
    return e;
}

// Looks ahead without moving m_Answered, so the question is still there for Next to answer.
bool GameExerciser::HostAsks() const {
    for (size_t i = m_Answered; i < host.calls.size(); ++i)
        if (host.calls[i].rfind("CreateMessageBox(", 0) == 0 || host.calls[i].rfind("InAppPurchase(", 0) == 0)
            return true;
    return false;
}

// Lets the game come to rest, so that the next event and the checks meet a settled state. The
// first six frames give the event time to start something, as an idle test right away could pass
// too early. A question from the host also ends the wait, because the game may stay busy until it
// is answered.
void GameExerciser::Rest() {
    Frames(6);
    // Until the game is idle, or the host waits on the player (a message box) or on its store.
    session.Step(kBusyLimit + 1, [this] {
        return HostAsks() || (g_pNIndicator->GetCount() == 0 && g_Http->m_ReservList.empty() &&
                              engine::HttpClient::getInstance()->pendingTransfers() == 0 && !Fading() &&
                              !PopUpClosing() && !ScreenSwitching());
    });
    Frames(6);
}

// Runs while the finger is still on the list. It compares the offset with the one from before the
// touch, and finds fault only if the content is longer than the view and there was room in the
// drag's direction.
void GameExerciser::CheckDrag(const Event& e, NUiScrollView* list, const Vec2& start) {
    // A list longer than its view on the axis of the drag follows the finger.
    const Vec2 moved = list->getContentOffset() - start;
    const engine::Size view = list->getViewSize();
    const engine::Size content = list->getContainerSize();
    const float scale = list->getContainer() ? list->getContainer()->getScale() : 1.0f;
    const bool across = std::abs(e.b.x - e.a.x) > std::abs(e.b.y - e.a.y);
    // The content is measured as scaled: 900 units at a scale of 0.5 are 450, longer than a view
    // of 440. A surplus of up to 2 units does not count as longer.
    const bool longer =
        across ? content.width * scale > view.width + 2 : content.height * scale > view.height + 2;
    // A list already at its end in the drag's direction stays: without bounce the end of its range, with
    // bounce the end of its overshoot (a finger may catch it there while it coasts past its range).
    const float pull = across ? e.b.x - e.a.x : e.b.y - e.a.y;
    const float at = across ? start.x : start.y;
    const float inset =
        list->m_bBounce ? engine::ScrollViewCore::kInsetRatio * (across ? view.width : view.height) : 0.0f;
    const float low = (across ? list->minContainerOffset().x : list->minContainerOffset().y) - inset;
    const float high = (across ? list->maxContainerOffset().x : list->maxContainerOffset().y) + inset;
    // With a range of -600 to 0 and no bounce, a list at 0 has no room for a positive pull (0 < -1
    // is false) but has for a negative one (0 > -599).
    const bool room = pull > 0 ? at < high - 1 : at > low + 1;
    if (!longer || !room || std::abs(across ? moved.x : moved.y) >= 1 || Tutorial() || Moving(list)) return;
    const bool taken = list->getTrackedTouchCount() > 0;
    // Kept for Check instead of reported here, since the slide is still in progress and a report
    // may start the program anew.
    m_StillFault = std::make_unique<Fault>(Fault{
        Fault::StillList, Where(),
        e.what + " (view " + Num(view.width) + " x " + Num(view.height) + ", content " +
            Num(content.width * scale) + " x " + Num(content.height * scale) +
            ") did not move under the finger; " +
            (taken ? "it took the touch" : "it did not take the touch; under the finger:" + Under(e.a))});
}

// Carries out an event and waits until the game has settled. The log line is written before the
// event takes effect, so the event that breaks something is among the last lines.
void GameExerciser::Play(Event& e) {
    const std::string line = e.Line();
    // In a replay the event is compared by its text if its index lies in the logged stretch. The
    // first difference is kept and ends the run; later ones would merely follow from it.
    if (!m_Expected.empty() && size_t(m_Index) >= m_ExpectedFrom &&
        size_t(m_Index) < m_ExpectedFrom + m_Expected.size() && m_Diverged.empty()) {
        const std::string& want = m_Expected[size_t(m_Index) - m_ExpectedFrom];
        if (want != line)
            m_Diverged = "event " + std::to_string(m_Index) + " is \"" + line + "\", logged \"" + want + "\"";
    }
    m_Recent.push_back("event " + std::to_string(m_Index) + " " + line + " # " +
                       (e.probe ? "(lock check) " : "") + e.what);
    if (m_Recent.size() > kRecentCount) m_Recent.pop_front();
    static const bool trace = std::getenv("QB_EXERCISE_TRACE") != nullptr;
    if (trace) std::printf("%s | %s\n", m_Recent.back().c_str(), Where().c_str());
    m_StillFault.reset();
    switch (e.kind) {
        case Event::Tap:
            finger.Tap(e.a);
            break;
        case Event::Press:
            finger.Hold(e.a, 45);
            break;
        case Event::Drag: {
            // Holds the list for the length of the slide, because frames run in it and the game
            // may remove the list. One without a parent has left the scene and is not checked.
            engine::RefPtr<NUiScrollView> list(m_DragList);
            const Vec2 start = list ? list->getContentOffset() : Vec2();
            finger.Slide(e.a, e.b, 8, [&] {
                if (list && list->getParent()) CheckDrag(e, list.get(), start);
            });
            break;
        }
        case Event::Back:
            Director::getInstance()->handleKeyBack();
            break;
        case Event::Type:
            if (engine::EditBox* box = engine::EditBox::getActive()) {
                // The player clears what the field holds, then types.
                for (int i = 0; i < 400 && box->deleteBackward(); ++i) {
                }
                box->insertText(kTexts[std::clamp(e.arg, 0, kTextCount - 1)]);
                box->returnKey();
            }
            break;
        case Event::Box:
            // The answer is handed straight to the native callback, as the host would do once the
            // player has pressed a button.
            Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(nullptr, nullptr, e.arg, e.button);
            break;
        case Event::Store:
            Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 3, "", e.arg);
            break;
        case Event::Wait:
            Frames(e.arg);
            break;
    }
    m_DragList = nullptr;
    Rest();
}

// Describes the place in words for reports, for the counts per place and as part of Signature. Run
// cuts the text at " sub ", so that separator has to stay.
std::string GameExerciser::Where() {
    std::string out;
    if (NTitleScene::GetRunningTitle())
        out = "title";
    else if (InBattle())
        out = "battle (stage state " + std::to_string(int(g_pNStage->GetStageState())) + ")";
    else if (NUiGame* screen = CurrentScreen())
        out = "lobby " + ClassName(screen, typeid(*screen)) + " sub " + std::to_string(screen->m_SubUiType);
    else
        out = "scene " + std::to_string(int(g_pNStage->GetSceneType()));
    if (Fading()) out += " (fading)";
    for (NUiGamePopUpBase* p : ShownPopUps()) {
        out += "; popup " + std::to_string(int(p->GetPopUpType())) + " " + ClassName(p, typeid(*p));
        // A message says what it is about.
        if (auto* text = dynamic_cast<NUiText*>(p->GetFindTagUi(5));
            text && text->GetText() && dynamic_cast<NUiGamePopUp*>(p))
            out += std::string(" \"") + std::string(text->GetText()).substr(0, 60) + "\"";
    }
    if (NUiGamePopUpTutorial* t = Tutorial())
        out += "; tutorial step " + std::to_string(int(t->GetTutorialType()));
    return out;
}

// Sums up what a player can see as a text; two equal ones count as nothing changed. List offsets
// are rounded to steps of 20, so resting at 9 or at 0 is the same while 11 differs. The call also
// refreshes m_Targets and m_Lists.
std::string GameExerciser::Signature() {
    Gather();
    std::ostringstream s;
    s << Where() << '|' << (engine::EditBox::getActive() != nullptr) << '|';
    for (const Target& t : m_Targets)
        if (t.front) s << t.control->getTag() << (t.control->isSelected() ? "s" : "") << ',';
    for (NUiScrollView* l : m_Lists) {
        const Vec2 o = l->getContentOffset();
        s << '@' << std::lround(o.x / 20) << ':' << std::lround(o.y / 20);
    }
    return s.str();
}

// Counts a fault under the first entry that matches. Its name goes into the log at the first
// meeting and after that just the count grows, so repeats do not push events out of the recent
// lines.
bool GameExerciser::Known(const Fault& f) {
    for (const KnownFault& k : KnownFaults())
        if (k.matches(f)) {
            bool counted = false;
            for (auto& [name, n] : knownMet)
                if (name == k.name) ++n, counted = true;
            if (!counted) {
                knownMet.emplace_back(k.name, 1);
                m_Recent.push_back(std::string("known fault: ") + k.name);
            }
            return true;
        }
    return false;
}

// True means go on, false means that the run has failed and its log is written. Callers pass the
// result up, and a known lock has by then been left by a new start, so the scene may be a
// different one on return.
bool GameExerciser::Report(const Fault& f) {
    if (Known(f)) {
        // A locked game is left the only way a player can: a new start.
        if (f.kind == Fault::Locked) return Restart();
        return true;
    }
    WriteLog(f);
    // Run sets this at its normal end; a failed run returns early and needs it here.
    played = m_Index;
    ADD_FAILURE() << "the exerciser (seed " << m_Setup.seed << ", event " << m_Index
                  << "): " << Fault::KindName(f.kind) << ": " << f.detail << "\n  where: " << f.where
                  << "\n  the seed and the last events are in " << logPath;
    return false;
}

void GameExerciser::WriteLog(const Fault& f) {
    namespace fs = std::filesystem;
    const char* dir = std::getenv("QB_EXERCISE_LOG_DIR");
    const char* build = std::getenv("QB_BINARY_DIR");
    // A named log folder wins; otherwise it is "exercise" below the build folder, or below the
    // current one if that is not set.
    const fs::path folder = dir && *dir ? fs::path(dir) : fs::path(build ? build : ".") / "exercise";
    std::error_code ec;
    // This form reports through ec and does not throw, so a folder that cannot be made does not
    // hide the fault being reported.
    fs::create_directories(folder, ec);
    logPath = (folder / ("exercise-" + std::to_string(m_Setup.seed) + ".txt")).string();
    std::ofstream out(logPath, std::ios::trunc);
    // Replay reads this back by the first word of a line. The header carries what ForSeed would
    // choose, and events is the index plus one, so a fault at event 41 gives 42 events and the
    // replay gets as far as event 41.
    out << "# The game exerciser found a broken invariant. Play it again with\n"
        << "#   QB_EXERCISE_REPLAY=" << logPath << " build/tests/test_exercise --gtest_filter='*Replay*'\n"
        << "seed " << m_Setup.seed << "\nplayer " << (m_Setup.newPlayer ? "new" : "returning") << "\nshape "
        << m_Setup.width << " " << m_Setup.height << "\nevents " << (m_Index + 1) << "\nfault "
        << Fault::KindName(f.kind) << ": " << f.detail << "\nwhere " << f.where << "\n# the last "
        << m_Recent.size() << " events\n";
    for (const std::string& line : m_Recent) out << line << "\n";
}

// Tries to reach the lobby, the title or the exit question from wherever the game stands, by means
// a player has. True means that a way out was found, the program ended or a known lock was left by
// a restart; what still answers is not locked.
bool GameExerciser::LockProbe() {
    const std::string at = Where();
    // Probe events count in m_Index like others, so they use up the run's number of events and are
    // compared in a replay. False means that the program has ended, which the caller of LockProbe
    // looks into.
    auto play = [&](Event e) {
        e.probe = true;
        Play(e);
        ++m_Index;
        return !Director::getInstance()->isEnded();
    };
    for (int i = 0; i < kBackKeys; ++i) {
        // An open message box of the host is answered first.
        if (m_Answered < host.calls.size()) {
            Event e = Next();
            // Next may step over calls that ask nothing and return an ordinary event; that one is
            // dropped, but its random draws are spent.
            if ((e.kind == Event::Box || e.kind == Event::Store) && !play(e)) return true;
            continue;
        }
        if (NUiGamePopUpTutorial* t = Tutorial()) {
            const int step = int(t->GetTutorialType());
            // The window is compared first, so that t is read only while it is still the tutorial
            // being shown.
            auto passed = [&] { return Tutorial() != t || int(t->GetTutorialType()) != step; };
            Event e;
            e.what = "tutorial step " + std::to_string(step);
            if (HasHole(t)) {
                const Rect hole = HoleOf(t);
                e.a = Vec2(hole.getMidX(), hole.getMidY());
                e.kind = Event::Tap;
                if (!play(e) || passed()) return true;
                // Some targets answer a long press and not a tap, so both are tried before the
                // step counts as locked.
                e.kind = Event::Press;
                if (!play(e) || passed()) return true;
                return Report({Fault::Locked, at,
                               "tutorial step " + std::to_string(step) +
                                   ": neither a tap nor a long press on its target answers"});
            }
            // A step without a target gets 70 frames before it is tapped near the bottom of the
            // frame.
            e.kind = Event::Wait;
            e.arg = 70;
            play(e);
            e.kind = Event::Tap;
            e.a = Vec2(Visible().getMidX(), Visible().getMinY() + 20);
            if (!play(e) || passed()) return true;
            return Report(
                {Fault::Locked, at, "tutorial step " + std::to_string(step) + " does not close on a tap"});
        }
        if (NTitleScene::GetRunningTitle()) return true;
        if (Home()) return true;
        // A window that its type keeps open on the back key is left by one of its own buttons.
        if (NUiGamePopUpBase* front = FrontPopUp();
            front && !NUiGamePopUpBase::IsBackKeyCloseType(int(front->GetPopUpType()))) {
            const int type = int(front->GetPopUpType());
            // While it shows no button it may be playing its animation: it gets ten seconds to show one.
            for (int tries = 0, waits = 0; tries < 4; ++tries) {
                // Signature has just gathered the targets, so the list below is current, and the
                // text serves to tell whether the tap changed anything.
                const std::string before = Signature();
                std::vector<const Target*> own;
                for (const Target& t : m_Targets)
                    if (t.front) own.push_back(&t);
                Event e;
                if (own.empty()) {
                    if (++waits > 5) break;
                    e.kind = Event::Wait;
                    e.arg = 120;
                    // Offsets the loop's increment, so a wait uses up none of the four tries. Five
                    // waits of 120 frames make the ten seconds, and the sixth look without a
                    // button gives up.
                    --tries;
                } else {
                    // Goes round the buttons: with two of them the four tries tap 0, 1, 0, 1; with
                    // five, the last is not tried.
                    const Target* button = own[size_t(tries) % own.size()];
                    e.kind = Event::Tap;
                    e.a = Vec2(button->box.getMidX(), button->box.getMidY());
                    e.what = "popup " + std::to_string(type) + ": " + button->name;
                }
                if (!play(e) || Signature() != before) return true;
            }
            return Report({Fault::Locked, at,
                           "popup " + std::to_string(type) +
                               " stays open on the back key and none of its buttons answers a tap"});
        }
        const std::string before = Signature();
        Event e;
        e.kind = Event::Back;
        e.what = "coming home";
        if (!play(e)) return true;
        // In a battle the back key answers with its pause window; that is as far home as it goes.
        if (InBattle() && Signature() != before) return true;
        if (Home()) return true;
    }
    return Report({Fault::Locked, at,
                   std::to_string(kBackKeys) +
                       " back keys reach neither the lobby nor the exit question (now: " + Where() + ")"});
}

// Returns a text for the first element not yet known as a fault that the frame's edge cuts, or an
// empty one. Windows still moving and whatever lies in a scroll view are passed over, because
// their position is not final or is meant to run past the edge.
std::string GameExerciser::OffFrame() {
    if (Fading()) return "";
    const Rect frame = Visible();
    std::string found;
    std::vector<std::pair<Node*, std::string>> windows;
    for (NUiGamePopUpBase* p : ShownPopUps())
        windows.emplace_back(p, "popup " + std::to_string(int(p->GetPopUpType())));
    // The lobby screen in front, too, once it has arrived.
    if (NUiGame* screen = CurrentScreen(); screen && screen->isVisible() && !ScreenSwitching())
        windows.emplace_back(screen, ClassName(screen, typeid(*screen)));
    for (auto& [p, name] : windows) {
        if (Moving(p)) continue;
        // What a player must press or read: its buttons, fields and labels with words (rows of a list
        // scroll out of sight by design).
        std::function<void(Node*)> walk = [&](Node* n) {
            if (!found.empty() || !n->isVisible() || dynamic_cast<NUiScrollView*>(n) || Moving(n)) return;
            std::string what;
            Rect box;
            if (auto* b = dynamic_cast<NUiButton*>(n); b && b->isTouchEnabled()) {
                what = "button " + std::to_string(b->getTag());
                box = WorldBox(b);
            } else if (auto* field = dynamic_cast<engine::EditBox*>(n); field && field->isTouchEnabled()) {
                what = "field " + std::to_string(field->getTag());
                box = WorldBox(field);
            } else if (auto* text = dynamic_cast<NUiText*>(n);
                       text && text->getTextLabel() && text->getTextLabel()->isVisible() && text->GetText()) {
                const std::string words = text->GetText();
                if (words.find_first_not_of(" \n") != std::string::npos &&
                    text->getTextLabel()->getContentSize().width > 0) {
                    what = "label " + std::to_string(text->getTag()) + " \"" + words.substr(0, 40) + "\"";
                    box = WorldBox(text->getTextLabel());
                }
            }
            // One wholly outside is parked there, not drawn: only one that the frame's edge cuts counts.
            const Rect shown = Intersect(box, frame);
            // In a frame from 0 to 540, a button from 500 to 560 is reported. One from 500 to 541
            // passes by the slack of 2, and one from 600 to 650 counts as parked.
            if (!what.empty() && shown.size.width > 0 && shown.size.height > 0 && !Within(box, frame, 2)) {
                std::string detail = name + ": " + what + " at (" + Num(box.origin.x) + ", " +
                                     Num(box.origin.y) + ", " + Num(box.size.width) + " x " +
                                     Num(box.size.height) + ") lies partly off the frame (" +
                                     Num(frame.origin.x) + ", " + Num(frame.origin.y) + ", " +
                                     Num(frame.size.width) + " x " + Num(frame.size.height) + ")";
                // A known one is counted, and the rest of the window is still looked at.
                if (!Known({Fault::OffFrame, "", detail})) found = std::move(detail);
            }
            for (Node* child : n->getChildren()) walk(child);
        };
        walk(p);
    }
    return found;
}

// A list held, coasting, animating or turning a page may be outside its range for a while, so
// those are skipped. One at rest more than one unit from its clamped offset is a fault: with a
// range of -600 to 0, resting at 5 is reported and at 0.5 is not.
std::string GameExerciser::Astray() {
    if (Fading()) return "";
    Gather();
    for (NUiScrollView* list : m_Lists) {
        if (list->getTrackedTouchCount() > 0 || list->isDecelerating() || list->isAnimatingOffset() ||
            list->IsPageMoving())
            continue;
        const Vec2 at = list->getContentOffset();
        if (list->clampedOffset(at).distance(at) <= 1) continue;
        const Vec2 lo = list->minContainerOffset(), hi = list->maxContainerOffset();
        // The limits are printed in ascending order, so the range reads the same whichever of the
        // two offsets is larger.
        return "list " + ClassName(list, typeid(*list)) + " " + std::to_string(list->getTag()) +
               " rests at (" + Num(at.x) + ", " + Num(at.y) + "), its range (" + Num(std::min(lo.x, hi.x)) +
               ".." + Num(std::max(lo.x, hi.x)) + ", " + Num(std::min(lo.y, hi.y)) + ".." +
               Num(std::max(lo.y, hi.y)) + ") (view " + Num(list->getViewSize().width) + " x " +
               Num(list->getViewSize().height) + ", content " + Num(list->getContainerSize().width) + " x " +
               Num(list->getContainerSize().height) + ")";
    }
    return "";
}

bool GameExerciser::Check() {
    if (m_StillFault) {
        const std::string key = m_StillFault->where + m_StillFault->detail;
        // The same list failing at the same place with the same text is reported once; a known one
        // is then not counted again.
        if (m_StillReported.insert(key).second && !Report(*m_StillFault)) return false;
        m_StillFault.reset();
    }
    if (session.LongestWait() > kBusyLimit)
        return Report(
            {Fault::Busy, Where(), "no touch could reach the game for " + Num(session.LongestWait()) + " s"});
    // A window seen off the frame is looked at again a second later: a slide may still be on its way.
    std::string off = OffFrame();
    if (!off.empty()) {
        Frames(60);
        off = OffFrame();
    }
    if (!off.empty()) return Report({Fault::OffFrame, Where(), off});
    if (const std::string astray = Astray(); !astray.empty()) return Report({Fault::Astray, Where(), astray});
    return true;
}

bool GameExerciser::Run(const RunSetup& setup) {
    m_Setup = setup;
    // Seeded once for the run. New starts within it go on with the same sequence, so the seed
    // determines the choices across launches too.
    m_State = setup.seed;
    m_Index = 0;
    m_Recent.clear();
    if (!Launch()) return false;
    // The time limit starts after the first launch. Zero seconds means no limit, and then the
    // number of events alone ends the run.
    const auto start = std::chrono::steady_clock::now();
    std::string before = Signature();
    while (m_Index < m_Setup.events) {
        if (m_Setup.seconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > m_Setup.seconds)
            break;
        Event e = Next();
        const std::string place = Where();
        ++places[place.substr(0, place.find(" sub "))];
        const NUiGamePopUpBase* front = FrontPopUp();
        // The exit question is the lobby's window or, before the tables are loaded, the host's own box.
        const bool exitAsked = (front && int(front->GetPopUpType()) == 2) ||
                               (e.kind == Event::Box && e.arg == eMESSAGEBOX_TYPE_EXIT_GAME);
        Play(e);
        if (!m_Diverged.empty()) {
            ADD_FAILURE() << "the replay left the logged run: " << m_Diverged;
            return false;
        }
        if (Director::getInstance()->isEnded()) {
            // Confirming the exit question ends the program; a player starts it again.
            if (!exitAsked && !Report({Fault::Ended, before, "the program ended without the exit question"}))
                return false;
            m_Recent.push_back("the program ended; started again");
            if (!Restart()) return false;
            ++m_Index;
            before = Signature();
            // Goes round without Check, since the checks would look at the new program and not at
            // what the event did.
            continue;
        }
        if (!Check()) return false;
        const std::string after = Signature();
        m_Quiet = after == before ? m_Quiet + 1 : 0;
        ++m_Index;
        // A probe runs after 25 events without a visible change, or when the index after an
        // ordinary event is a multiple of 150.
        if (m_Quiet >= kQuietLimit || m_Index % kProbeEvery == 0) {
            if (!LockProbe()) return false;
            m_Quiet = 0;
            // Coming home can end the program, for instance by a box answered on the way, so it is
            // started again before the next event.
            if (Director::getInstance()->isEnded() && !Restart()) return false;
        }
        before = Signature();
    }
    played = m_Index;
    return true;
}

// Plays no logged event itself: it takes the setup from the log, runs that seed again and leaves
// it to Play to compare the events. Lines with other first words are passed over.
bool GameExerciser::Replay(const std::string& logFile) {
    std::ifstream in(logFile);
    if (!in) {
        ADD_FAILURE() << "no log " << logFile;
        return false;
    }
    RunSetup setup;
    std::string key;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        s >> key;
        if (key == "seed")
            s >> setup.seed;
        else if (key == "player") {
            std::string kind;
            s >> kind;
            setup.newPlayer = kind == "new";
        } else if (key == "shape")
            s >> setup.width >> setup.height;
        else if (key == "events")
            s >> setup.events;
        else if (key == "event") {
            size_t index = 0;
            s >> index;
            std::string rest;
            std::getline(s, rest);
            const size_t hash = rest.find(" # ");
            // Cuts out the part that Event::Line wrote: from " tap 1.0 2.0 # name" the blank in
            // front and everything from " # " on are dropped, leaving "tap 1.0 2.0".
            rest = rest.substr(1, hash == std::string::npos ? std::string::npos : hash - 1);
            // The log starts with the oldest event it kept, which is seldom event 0 in a long run,
            // so its index marks where comparing begins.
            if (m_Expected.empty()) m_ExpectedFrom = index;
            m_Expected.push_back(rest);
        }
    }
    return Run(setup);
}

}  // namespace exercise

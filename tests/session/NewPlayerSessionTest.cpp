#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DesktopNative.h"
#include "HostOverlay.h"
#include "app/bridge/NNative.h"
#include "app/shell/NGameApp.h"
#include "app/shell/NTitleScene.h"
#include "app/shell/NUiGameLang.h"
#include "app/shell/NUiGameLogin.h"
#include "app/startup/NPatch.h"
#include "battle/NGameScene.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameResult.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "model/NModelUtil.h"
#include "model/NMyInfo.h"
#include "net/NAnswerRead.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "support/Finger.h"
#include "support/FrameShapes.h"
#include "support/LiveGame.h"
#include "support/ReadableUi.h"
#include "support/TutorialArrow.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiText.h"

namespace {

using testsupport::Labelled;
using testsupport::Shown;
using testsupport::ShowsLabel;
using testsupport::WorldBox;

using engine::Director;
using engine::Node;
using engine::Rect;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

using testsupport::Shape;

// A new player's first hour, from an empty data folder and a new stand-in account, played the way a
// player plays it: every step is a touch at the place on the frame where the control is drawn (never a
// call of its handler), typed text goes through the edit box's text input, and the host's message boxes
// are the desktop host's own, drawn in its overlay because the desktop shows no native box. Each tap
// checks that its control is shown, on the frame, labelled and not covered (the touch must reach it).
// Time is frames; before each frame the answers the stand-ins owe are in, so a run repeats.
class NewPlayerSession : public testsupport::ObservedWholeGame, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        ObservedWholeGame::SetUp();
        if (HasFatalFailure()) return;
        const Shape shape = GetParam();
        stem = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        if (const char* dir = std::getenv("QB_GALLERY_DIR"); dir && *dir) {
            std::string error;
            ASSERT_TRUE(context.create(shape.width, shape.height, &error)) << error;
            gallery = dir;
        }
        NGameApp::ApplyFrameSize(static_cast<float>(shape.width), static_cast<float>(shape.height));
        if (!gallery.empty()) Director::getInstance()->onSurfaceCreated();
        // The desktop cannot show a native box (no message system): the host draws its own.
        desktop.SetNativeBox([](const DesktopNative::Box&, int&) { return false; });
        NNative::Install(&desktop);
        overlay = HostOverlay::create(&desktop);
        Director::getInstance()->setNotificationNode(overlay);
    }
    void TearDown() override {
        Director::getInstance()->setNotificationNode(nullptr);
        ObservedWholeGame::TearDown();
        NNative::Install(nullptr);
        if (!gallery.empty()) {
            std::ofstream index(gallery + "/new_player.html");
            index << "<!doctype html><meta charset=\"utf-8\"><title>A new player's first hour</title>\n"
                     "<style>figure{display:inline-block;margin:8px}img{width:240px;border:1px solid #888}"
                     "</style>\n<h1>A new player's first hour</h1>\n";
            for (const auto& [file, title] : shots)
                index << "<figure><a href=\"" << file << "\"><img src=\"" << file << "\"></a><figcaption>"
                      << title << "</figcaption></figure>\n";
            context.destroy();
        }
    }

    // One frame, after every answer the stand-ins owe has come in. A server that never answers fails the
    // run instead of holding it.
    void Frame() {
        auto* http = engine::HttpClient::getInstance();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // An archive unpacking beside the frames owes its result through the main queue.
        auto owed = [http] {
            return http->getUnansweredCount() > 0 ||
                   (g_pNPatch && g_pNPatch->IsUnpacking() && engine::MainQueue::getInstance().pending() == 0);
        };
        while (owed() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (owed()) unanswered = true;
        Director* d = Director::getInstance();
        d->mainLoop(kFrame);
        const bool fading = dynamic_cast<engine::TransitionScene*>(d->getRunningScene()) != nullptr;
        blocked = d->isTouchDispatchEnabled() || fading ? 0 : blocked + 1;
        longestBlock = std::max(longestBlock, blocked);
        ++frames;
    }
    // Frames until done holds, at most that many; false when it never did.
    bool Frames(int most, const std::function<bool()>& done = {}) {
        for (int i = 0; i < most; ++i) {
            if (done && done()) return true;
            Frame();
        }
        return done ? done() : true;
    }
    // After each step: no frame without input for 10 s of frames, no answer dropped or left owing.
    void Check(const std::string& where, bool ok) {
        EXPECT_TRUE(ok) << where << LastWords();
        EXPECT_LT(longestBlock, 600) << where << ": no touch possible for " << longestBlock << " frames"
                                     << LastWords();
        EXPECT_TRUE(dropped.empty()) << where << ": dropped " << (dropped.empty() ? "" : dropped.front());
        EXPECT_FALSE(unanswered) << where << ": a stand-in did not answer";
        longestBlock = blocked = 0;
        dropped.clear();
        unanswered = false;
    }
    // What is on the frame now must be readable (every text where it belongs, on this frame shape too);
    // and a picture of it for the gallery.
    void Shot(const std::string& name, const std::string& title) {
        for (const std::string& fault :
             testsupport::UnreadableUi(engine::Director::getInstance()->getRunningScene()))
            ADD_FAILURE() << title << " (" << stem << "): " << fault;
        if (gallery.empty()) return;
        Frame();
        const std::string file = "new_player_" + stem + "_" + name + ".png";
        if (context.writePNG(gallery + "/" + file)) shots.emplace_back(file, title + " (" + stem + ")");
    }

    static Rect Visible() {
        Director* d = Director::getInstance();
        return Rect(d->getVisibleOrigin(), d->getVisibleSize());
    }
    static bool OnFrame(const Rect& r) {
        const Rect v = Visible();
        return r.getMinX() >= v.getMinX() - 1 && r.getMinY() >= v.getMinY() - 1 &&
               r.getMaxX() <= v.getMaxX() + 1 && r.getMaxY() <= v.getMaxY() + 1;
    }
    // A touch down and up at a design point, through the director as the host sends it (a slide when the
    // release lies elsewhere).
    void Touch(const Vec2& point, const Vec2& release) {
        finger.Slide(point, release, release != point ? 2 : 0);
    }
    // A finger held down for a second, then lifted.
    void LongPress(const Vec2& point) { finger.Hold(point, 61); }
    // A drag from the middle of a view by (dx, 0) in even steps, as a player swipes a carousel.
    void Swipe(Node* view, float dx) {
        const Vec2 middle = testsupport::Finger::Centre(view);
        finger.Slide(middle, middle + Vec2(dx, 0), 10);
    }
    // The player taps the control where it is drawn: it must be shown, on the frame, say what it does, and
    // the touch must reach it (nothing in front takes it).
    bool Tap(Node* node, const std::string& where) {
        auto* control = dynamic_cast<engine::Control*>(node);
        if (!control) {
            ADD_FAILURE() << where << ": no control to tap" << LastWords();
            return false;
        }
        const Rect box = WorldBox(control);
        EXPECT_TRUE(Shown(control)) << where << ": the control is hidden";
        EXPECT_TRUE(OnFrame(box)) << where << ": the control at (" << box.origin.x << ", " << box.origin.y
                                  << ", " << box.size.width << " x " << box.size.height
                                  << ") is off the frame";
        // A button as wide as the screen is a touch surface (the capsule machine, a tap beside a window).
        if (box.size.width < 600) EXPECT_TRUE(Labelled(control)) << where << ": the button shows no label";
        auto reached = std::make_shared<bool>(false);
        control->addHandlerForControlEvents([reached](engine::Ref*, unsigned) { *reached = true; },
                                            eUI_EVENT_TOUCH_UP_INSIDE);
        const Rect v = Visible();
        Rect onFrame = box;
        // The middle of what is on the frame of it.
        const float x0 = std::max(box.getMinX(), v.getMinX()), x1 = std::min(box.getMaxX(), v.getMaxX());
        const float y0 = std::max(box.getMinY(), v.getMinY()), y1 = std::min(box.getMaxY(), v.getMaxY());
        onFrame = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        const Vec2 at(onFrame.getMidX(), onFrame.getMidY());
        Touch(at, at);
        // What lies under the touch, for the failure.
        std::string under;
        std::function<void(Node*)> walk = [&](Node* n) {
            if (!n->isVisible()) return;
            if (auto* c = dynamic_cast<engine::Control*>(n);
                c && c->isTouchEnabled() && WorldBox(c).containsPoint(at))
                under += " " + std::to_string(c->getTag());
            for (Node* child : n->getChildren()) walk(child);
        };
        if (!*reached) walk(Director::getInstance()->getRunningScene());
        EXPECT_TRUE(*reached) << where << ": the touch at (" << at.x << ", " << at.y
                              << ") did not reach the control"
                              << (control->isEnabled() ? "" : " (it is disabled)")
                              << "; touch-enabled widgets there:" << under << LastWords();
        return *reached;
    }
    template <typename T = NUiGame>
    bool TapTag(T* root, int tag, const std::string& where) {
        if (!root) {
            ADD_FAILURE() << where << ": no window" << LastWords();
            return false;
        }
        return Tap(root->GetFindTagUi(tag), where + " (tag " + std::to_string(tag) + ")");
    }

    // The host's own box: it shows the game's labels, and the player taps its first button.
    bool AnswerBox(const std::string& where) {
        Frame();
        EXPECT_TRUE(overlay->IsBoxShown()) << where << ": no box on the frame";
        if (!overlay->IsBoxShown()) return false;
        const std::vector<std::string> texts = overlay->GetBoxTexts();
        EXPECT_GE(texts.size(), 3u);
        for (size_t i = 2; i < texts.size(); ++i)
            EXPECT_FALSE(texts[i].empty()) << where << ": a button without label";
        const Rect button = overlay->GetBoxButtons().front();
        EXPECT_TRUE(OnFrame(button)) << where << ": the box's button is off the frame";
        const Vec2 at(button.getMidX(), button.getMidY());
        // As the host routes a touch: into the frame's pixels and back.
        const Vec2 gl = Director::getInstance()->convertToGL(Director::getInstance()->convertToUI(at));
        overlay->HandleBoxTouch(gl, false);
        const int answered = desktop.GetPendingBoxData().serial;
        overlay->HandleBoxTouch(gl, true);
        Frame();
        return desktop.GetPendingBoxData().serial != answered;
    }

    static NUiGamePopUpTutorial* Tutorial() {
        auto* t = dynamic_cast<NUiGamePopUpTutorial*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(43)));
        return t && t->IsShow() && !t->IsClosing() ? t : nullptr;
    }
    // A tutorial step in front: a step with a hole is passed by tapping its target through the hole, one
    // without by a tap anywhere once it has been read (a second).
    bool PassTutorial(const std::string& where, Node* target = nullptr) {
        NUiGamePopUpTutorial* t = Tutorial();
        if (!t) return false;
        const int step = int(t->GetTutorialType());
        steps.insert(step);
        const std::string what = where + ": tutorial step " + std::to_string(step);
        // The explanation, as it is drawn, never hides what the step asks the player to use.
        if (const Rect use = AreaToUse(t, step); use.size.width > 0) {
            used.insert(step);
            const Rect bubble = testsupport::TutorialBubbleBox(t);
            EXPECT_FALSE(bubble.intersectsRect(use))
                << what << ": the text box (" << bubble.origin.y << " to " << bubble.getMaxY()
                << ") covers what it asks for (" << use.origin.y << " to " << use.getMaxY() << ")";
        }
        if (t->GetHole().size.width > 0) {
            const Rect hole(t->convertToWorldSpace(t->GetHole().origin), t->GetHole().size);
            ExpectArrowOn(t, target ? WorldBox(target) : hole, what);
            if (target) return Tap(target, what);
            const Vec2 at(hole.getMidX(), hole.getMidY());
            // The leader step closes on a long press of its slot only.
            if (step == 22) {
                LongPress(at);
                return true;
            }
            Touch(at, at);
            return true;
        }
        if (NUiResizePane* frame = t->getpRectBg(); frame && frame->isVisible())
            // Drawn by the overlay in its own space, as the arrow is.
            ExpectArrowOn(t, Rect(t->convertToWorldSpace(frame->getPosition()), frame->getContentSize()),
                          what + " (the frame it shows)");
        Frames(70, [t] { return t->IsWaitOver(); });
        const Rect v = Visible();
        const Vec2 at(v.getMidX(), v.getMinY() + 20);
        Touch(at, at);
        return true;
    }
    // What a step asks the player to use, in world points: its hole; the step that follows the choice of a
    // party slot has none, yet asks for a monster from the box's rows. Empty for a step that only explains.
    static Rect AreaToUse(NUiGamePopUpTutorial* t, int step) {
        if (t->GetHole().size.width > 0)
            return Rect(t->convertToWorldSpace(t->GetHole().origin), t->GetHole().size);
        if (step == 21)
            if (NUiGameMonster* monsters = g_pNLobby->GetUiGameLobbyMgr()->getUiGameMonster())
                return WorldBox(monsters->getUiScrollBox());
        return Rect();
    }
    // The arrow points at the step's target as it is drawn: its tip on the target's top edge or just above
    // it, within its width.
    static void ExpectArrowOn(NUiGamePopUpTutorial* t, const Rect& box, const std::string& what) {
        Vec2 tip;
        if (!testsupport::TutorialArrowTip(t, &tip)) {
            ADD_FAILURE() << what << ": no arrow points at the target";
            return;
        }
        EXPECT_TRUE(tip.x >= box.getMinX() && tip.x <= box.getMaxX() && tip.y >= box.getMaxY() - 2 &&
                    tip.y <= box.getMaxY() + 16)
            << what << ": the arrow's tip at (" << tip.x << ", " << tip.y << ") is not on the target ("
            << box.origin.x << ", " << box.origin.y << ", " << box.size.width << " x " << box.size.height
            << ")";
    }
    // Tutorial steps that show without a target of the test's own are passed until none is left.
    void PassTutorials(const std::string& where) {
        for (int i = 0; i < 10 && Tutorial(); ++i) {
            PassTutorial(where);
            Frames(30);
        }
    }

    static NUiGamePopUpBase* Front() {
        NUiGamePopUpBase* front = nullptr;
        for (Node* child : g_pNPopUpMgr->getChildren())
            if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child); p && p->IsShow() && !p->IsClosing())
                front = p;
        return front;
    }
    // The box's button that shows a monster, or null.
    static NUiButton* BoxButton(NUiGameMonster* screen, int sid) {
        for (int r = 0; r < NUiGameMonster::kBoxRowCount; ++r)
            for (int c = 0; c < stBoxItem::kSlotCount; ++c)
                if (screen->GetBoxSlotIdx(r, c) == sid)
                    return screen->GetBoxItem(r)->m_Slot[c].m_CharSlotUi.getUiBtn();
        return nullptr;
    }
    static NUiGameResult* FindResult(Node* node) {
        if (!node) return nullptr;
        if (auto* result = dynamic_cast<NUiGameResult*>(node)) return result;
        for (Node* child : node->getChildren())
            if (NUiGameResult* found = FindResult(child)) return found;
        return nullptr;
    }
    static bool InBattle() {
        engine::Scene* scene = Director::getInstance()->getRunningScene();
        return scene && dynamic_cast<NGameScene*>(scene->getChildByTag(NGameScene::kTag));
    }
    static bool InLobby() { return testsupport::LiveSession::InLobby(); }

    // Every visible control of a screen lies on the frame.
    void ExpectOnFrame(Node* root, const std::string& where) {
        if (!root) return;
        std::vector<std::string> off;
        std::function<void(Node*)> walk = [&](Node* n) {
            if (!n->isVisible()) return;
            if (auto* c = dynamic_cast<NUiButton*>(n); c && c->isTouchEnabled() && !OnFrame(WorldBox(c)))
                off.push_back(std::to_string(c->getTag()));
            // A scroll view's content leaves its view by design: the view itself must be on the frame.
            if (auto* scroll = dynamic_cast<NUiPane*>(n);
                scroll && scroll->GetPaneType() == eUI_PANE_TYPE_SCROLL_VIEW) {
                if (!OnFrame(WorldBox(scroll))) off.push_back("scroll " + std::to_string(scroll->getTag()));
                return;
            }
            for (Node* child : n->getChildren()) walk(child);
        };
        walk(root);
        std::string list;
        for (const std::string& t : off) list += " " + t;
        EXPECT_TRUE(off.empty()) << where << ": buttons off the " << stem << " frame:" << list;
    }

    std::string LastWords() const {
        std::string open;
        for (Node* child : g_pNPopUpMgr->getChildren())
            if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child))
                open += " " + std::to_string(int(p->GetPopUpType())) + (p->IsClosing() ? "(closing)" : "");
        return session.LastWords() + "; box " + std::to_string(desktop.GetPendingBox()) + "; popups" + open;
    }

    // The battle, played by aiming and releasing shots at the monsters; tutorial steps that stop it are
    // read and passed. True once the result screen shows.
    bool PlayBattle() {
        for (int i = 0; i < 60 * 60 * 8; ++i) {
            NUiGameResult* result = FindResult(Director::getInstance()->getRunningScene());
            if (result && result->isVisible()) return true;
            if (Tutorial()) {
                PassTutorial("the battle");
                continue;
            }
            NPlayerMgr* players = g_pNStage->GetPlayerMgr();
            if (!players || !players->CanAim()) {
                Frame();
                continue;
            }
            NObject_Player* unit = players->GetTurnPlayer();
            NObject_Monster* aim = nullptr;
            for (Node* child : g_pNStage->GetMonsterMgr()->getChildren())
                if (auto* m = dynamic_cast<NObject_Monster*>(child); m && m->isVisible()) aim = m;
            Vec2 from = unit->getParent()->convertToWorldSpace(unit->getPosition());
            Vec2 to = aim ? aim->getParent()->convertToWorldSpace(aim->getPosition()) : from + Vec2(0, 100);
            Vec2 dir = to - from;
            if (dir.length() < 1) dir = Vec2(0, 1);
            dir = dir * (160.0f / dir.length());
            const Vec2 start(Visible().getMidX(), Visible().getMidY());
            ++aimed;
            Touch(start, start + dir);
        }
        return false;
    }

    DesktopNative desktop;
    HostOverlay* overlay = nullptr;
    testsupport::Finger finger{[this] { Frame(); }};
    std::set<int> steps;
    std::set<int> used;  // steps whose text box was checked against what they ask for
    bool unanswered = false;
    int blocked = 0, longestBlock = 0, frames = 0, aimed = 0;
    engine::OffscreenContext context;
    std::string gallery, stem;
    // Kept across the shapes, so that the index lists every run's pictures.
    static inline std::vector<std::pair<std::string, std::string>> shots;
};

TEST_P(NewPlayerSession, FirstHourFromAnEmptyDataFolder) {
    NGameApp app;
    app.applicationDidFinishLaunching();
    auto title = [] { return NTitleScene::GetRunningTitle(); };
    auto state = [&] { return title() ? int(title()->GetTitleState()) : -1; };

    // The download step warns about mobile data in the host's box; the player confirms it.
    Check("the launch", Frames(60 * 60, [&] { return desktop.GetPendingBox() >= 0; }));
    Shot("warning", "The mobile-data warning (the host's own box)");
    Check("the warning", AnswerBox("the mobile-data warning"));

    // First run: the language window. The player opens the list, picks English and confirms.
    Check("the language window", Frames(60 * 60, [&] {
              return title() && title()->getUiGameLang() && title()->getUiGameLang()->isVisible();
          }));
    Shot("language", "Language choice");
    ASSERT_TRUE(TapTag(title()->getUiGameLang(), 0, "the language select button"));
    ASSERT_TRUE(TapTag(title()->getUiGameLang(), 8, "English"));
    Check("the language confirm", Frames(60, [] { return Front() != nullptr; }));
    ASSERT_TRUE(TapTag(Front(), 6, "the language confirm"));
    // The title starts again in that language (the data is current now, so no warning comes again).
    Check("the restart", Frames(60 * 60, [&] {
              return desktop.GetPendingBox() >= 0 || state() == NTitleScene::eTITLE_STATE_LOGIN_SELECT;
          }));
    if (desktop.GetPendingBox() >= 0) Check("the second warning", AnswerBox("the mobile-data warning again"));

    // The log-in window: guest.
    Check("the log-in window",
          Frames(60 * 60, [&] { return state() == NTitleScene::eTITLE_STATE_LOGIN_SELECT; }));
    Shot("login", "Log-in");
    ASSERT_TRUE(TapTag(title()->getUiGameLogin(), 0, "the guest button"));

    // A new account: the nickname page, typed through the edit box.
    auto setup = [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_CHAR_SELECT); };
    Check("the new-account window", Frames(60 * 30, [&] { return setup() != nullptr; }) && Frames(60));
    ASSERT_NE(setup(), nullptr) << LastWords();
    Shot("nickname", "New account: nickname");
    ASSERT_TRUE(TapTag(setup(), 12, "the nickname field"));
    engine::EditBox* box = engine::EditBox::getActive();
    ASSERT_NE(box, nullptr) << "the field opened no keyboard";
    box->insertText("Rookie");
    box->returnKey();
    Frame();
    ASSERT_TRUE(TapTag(setup(), 8, "the nickname done button"));
    Check("the nickname", Frames(60 * 5, [&] { return setup()->GetFindTagUi(16)->isVisible(); }));
    Shot("starter", "New account: starter");
    // A swipe to the left turns the carousel one place: the second starter comes to the front.
    auto* starters = dynamic_cast<NUiGamePopUpCharSelect*>(setup());
    ASSERT_NE(starters, nullptr);
    EXPECT_TRUE(ShowsLabel(starters->GetFindTagUi(21))) << "no attribute icon on the starter page";
    Swipe(starters->GetFindTagUi(37), -150);
    Check("the carousel's turn", Frames(60, [&] { return starters->GetSelectIdx() == 1; }));
    ASSERT_TRUE(TapTag(setup(), 24, "the starter choice"));
    Check("the starter page", Frames(60 * 2, [&] { return Shown(setup()->GetFindTagUi(47)); }));
    EXPECT_TRUE(ShowsLabel(starters->GetFindTagUi(44))) << "no attribute icon on the confirm page";
    ASSERT_TRUE(TapTag(setup(), 47, "the starter confirm"));
    Check("the welcome",
          Frames(60 * 5, [&] { return setup()->GetFindTagUi(53) && Shown(setup()->GetFindTagUi(58)); }));
    ASSERT_FALSE(Requests(eHttp_CharSelect).empty());
    EXPECT_EQ(Requests(eHttp_CharSelect).back()["nID"].asString(),
              std::to_string(starters->GetStarterCharID(1)));
    EXPECT_FALSE(Shown(starters->GetFindTagUi(64))) << "the welcome page shows the back button";
    Shot("welcome", "New account: welcome");
    ASSERT_TRUE(TapTag(setup(), 58, "the welcome done button"));

    // The lobby, with its first windows: the daily calendar, then the first tutorial step.
    Check("the lobby", Frames(60 * 30, [] { return InLobby(); }) && Frames(60 * 2));
    EXPECT_EQ(ServerState()["nick"].asString(), "Rookie");
    EXPECT_TRUE(g_pNMyInfo->IsFullParty()) << "a new account cannot start a quest";
    Shot("lobby_start", "Lobby: the first windows");
    NUiGameLobbyMgr* mgr = NModelUtil::LobbyMgr();
    ExpectOnFrame(mgr->getUiGameLobby(), "the lobby");
    for (int i = 0; i < 5 && Front() && !Tutorial(); ++i) {
        NUiGamePopUpBase* front = Front();
        const int type = int(front->GetPopUpType());
        ASSERT_TRUE(TapTag(front, type == 39 ? 4 : 6, "the lobby's window " + std::to_string(type)));
        Frames(60);
    }
    Check("the first tutorial", Frames(60 * 2, [] { return Tutorial() != nullptr; }));
    Shot("tutorial_lobby", "Tutorial: the adventure button");
    ASSERT_TRUE(PassTutorial("the lobby", mgr->getUiGameLobby()->GetFindTagUi(170)));

    // The quest screen: the first world, its first round, the ready screen, a helper and start.
    auto quest = [mgr] { return mgr->getUiGameQuest(); };
    auto sub = [&] { return quest() ? int(quest()->m_SubUiType) : -1; };
    Check("the world map", Frames(60 * 3, [&] { return quest() && Tutorial(); }));
    ExpectOnFrame(quest(), "the world map");
    Shot("world_map", "Quest: the world map");
    ASSERT_FALSE(quest()->GetNormalWorlds().empty());
    ASSERT_TRUE(PassTutorial("the world map", quest()->GetNormalWorlds()[0].button));
    Check("the stage list",
          Frames(60 * 3, [&] { return sub() == NUiGameQuest::eQUEST_SUB_NORMAL_STAGE && Tutorial(); }));
    Shot("stage_list", "Quest: the first world's stages");
    NUiButton* round = nullptr;
    for (const auto& r : quest()->GetRounds())
        if (!round) round = r.button;
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(PassTutorial("the stage list", round));
    Check("the ready screen",
          Frames(60 * 3, [&] { return sub() == NUiGameQuest::eQUEST_SUB_READY && Tutorial(); }));
    ExpectOnFrame(quest(), "the ready screen");
    Shot("ready", "Quest: the ready screen");
    ASSERT_TRUE(PassTutorial("the ready screen", quest()->GetFindTagUi(309)));
    Check("the helpers",
          Frames(60 * 3, [&] { return sub() == NUiGameQuest::eQUEST_SUB_HELPER && Tutorial(); }));
    Shot("helpers", "Quest: the helpers");
    ASSERT_TRUE(PassTutorial("the helpers", quest()->GetFindTagUi(159)));
    EXPECT_NE(g_pNMyInfo->GetSelectHelperInfo(), nullptr);

    // The battle, by aiming and releasing shots.
    const auto boxBefore = ServerState()["monsters"].size();
    Check("the battle starts", Frames(60 * 15, [] { return InBattle(); }) && Frames(60));
    Shot("battle", "The first battle");
    ExpectOnFrame(Director::getInstance()->getRunningScene(), "the battle");
    EXPECT_FALSE(g_pNStage->GetPlayerMgr()->GetAiMode()) << "the player aims, auto play stays off";
    Check("the battle", PlayBattle());
    EXPECT_GT(aimed, 0);
    EXPECT_GE(ServerState()["stages"].size(), 1u) << "the first round was not won";
    // Every capsule the battle counted holds a monster, and each reaches the box and the usage log.
    std::vector<int> capsules;
    for (int i = 0; i < g_pNStage->GetCapItemCount(); ++i)
        capsules.push_back(g_pNStage->GetCapItemAtIndex(i)->nID);
    ASSERT_FALSE(capsules.empty()) << "this run of the first round drops a capsule";
    for (int id : capsules) EXPECT_NE(g_pNTblChar->GetRecord(id), nullptr) << "a capsule of monster " << id;
    EXPECT_EQ(ServerState()["monsters"].size(), boxBefore + capsules.size());
    auto logged = [&](int id) {
        for (const std::string& line : session.LogLines()) {
            NJson::Value envelope, record;
            if (!NJsonParse(line, envelope) || envelope["protocol"].asString() != "29" ||
                !NJsonParse(envelope["Log"].asString(), record))
                continue;
            for (const std::string& key : record.getMemberNames())
                if (key.rfind("GetMobID", 0) == 0 && record[key].asString() == std::to_string(id))
                    return true;
        }
        return false;
    };
    for (int id : capsules)
        EXPECT_TRUE(Frames(60, [&] { return logged(id); })) << "no monster-obtained record of " << id;
    // The result counts its rewards up before its end buttons show; a capsule holding a monster the
    // player has never had opens its reveal window, which the player closes with its end button. The
    // result's buttons may already show under that window: the player closes the window first.
    NUiGameResult* result = nullptr;
    auto reveal = [] { return Front() && int(Front()->GetPopUpType()) == 9; };
    auto endShown = [&] {
        result = FindResult(Director::getInstance()->getRunningScene());
        return result && Shown(result->GetFindTagUi(103)) && !reveal();
    };
    for (int i = 0; i < 5 && !endShown(); ++i) {
        Frames(60 * 30, [&] { return endShown() || (reveal() && Shown(Front()->GetFindTagUi(7))); });
        if (reveal()) ASSERT_TRUE(TapTag(Front(), 7, "the new monster's reveal end button"));
    }
    Check("the result", endShown());
    Shot("result", "The first result");
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(TapTag(result, 103, "the result's lobby button"));
    Check("back to the lobby", Frames(60 * 30, [] { return InLobby(); }) && Frames(60 * 2));
    PassTutorials("back in the lobby");
    for (int i = 0; i < 5 && Front(); ++i) {
        TapTag(Front(), int(Front()->GetPopUpType()) == 39 ? 4 : 6, "a window back in the lobby");
        Frames(60);
        PassTutorials("back in the lobby");
    }
    Shot("lobby_back", "Lobby after the first battle");

    // A draw: the gacha screen's friend-point draw, which its tutorial points at, and its confirm.
    const size_t draws = Requests(eHttp_FriendGotcha).size();
    const auto owned = ServerState()["monsters"].size();  // the battle's capsules may have brought some
    ASSERT_TRUE(TapTag(mgr->getUiGameLobby(), 216, "the lobby's draw button"));
    Check("the gacha screen",
          Frames(60 * 3, [&] { return mgr->m_CurUiType == eLOBBY_UI_GOTCHA; }) && Frames(60));
    Shot("gacha", "The gacha screen");
    bool pressed = false;
    for (int i = 0; i < 5 && Tutorial(); ++i) {
        const bool hole = Tutorial()->GetHole().size.width > 0;
        PassTutorial("the gacha screen", hole ? mgr->getUiGameGotcha()->GetFindTagUi(14) : nullptr);
        pressed |= hole;
        Frames(30);
    }
    if (!pressed) ASSERT_TRUE(TapTag(mgr->getUiGameGotcha(), 14, "the friend-point draw"));
    Check("the draw's confirm", Frames(60, [] { return Front() != nullptr; }));
    ASSERT_TRUE(TapTag(Front(), 6, "the draw's confirm"));
    Check("the draw", Frames(60 * 10, [&] { return Requests(eHttp_FriendGotcha).size() > draws; }));
    Shot("draw", "The capsule machine");

    // The capsule machine: the player touches the machine, then takes the capsule and closes the result.
    for (int i = 0; i < 60 * 60 && Front(); ++i) {
        NUiGamePopUpBase* front = Front();
        const int type = int(front->GetPopUpType());
        const std::vector<int> buttons = type == 8 ? std::vector<int>{15, 9} : std::vector<int>{7, 6, 4};
        bool tapped = false;
        for (int tag : buttons)
            if (!tapped && Shown(front->GetFindTagUi(tag)) &&
                dynamic_cast<NUiButton*>(front->GetFindTagUi(tag))) {
                tapped = Tap(front->GetFindTagUi(tag), "the draw's window " + std::to_string(type));
                Frames(30);
            }
        if (!tapped) Frame();
    }
    Check("the draw's windows", Front() == nullptr);
    Shot("draw_done", "After the draw");
    EXPECT_EQ(ServerState()["monsters"].size(), owned + 1) << "the draw brought no monster";

    // A friend request from the friend screen's recommendations.
    const size_t asked = Requests(eHttp_FriendAsk).size();
    ASSERT_TRUE(TapTag(mgr->getUiGameGotcha(), 3, "the gacha screen's back button"));
    Check("the lobby again",
          Frames(60 * 3, [&] { return mgr->m_CurUiType == eLOBBY_UI_LOBBY; }) && Frames(60));
    ASSERT_TRUE(TapTag(mgr->getUiGameLobby(), 203, "the lobby's friend button"));
    Check("the friend screen",
          Frames(60 * 3, [&] { return mgr->m_CurUiType == eLOBBY_UI_FRIEND; }) && Frames(60));
    PassTutorials("the friend screen");
    ASSERT_TRUE(TapTag(mgr->getUiGameFriend(), 18, "the friend screen's search tab"));
    Check("the recommendations", Frames(60 * 3));
    Shot("friends", "Friends: recommendations");
    ASSERT_TRUE(TapTag(mgr->getUiGameFriend(), 87, "a recommendation's request button"));
    Frames(60);
    if (Requests(eHttp_FriendAsk).size() == asked && Front()) TapTag(Front(), 6, "the request's confirm");
    Check("the friend request", Frames(60 * 5, [&] { return Requests(eHttp_FriendAsk).size() > asked; }));

    // An enhancement: the monster screen (its tutorial leads through the party), the leader's card, its
    // enhance button, the drawn monster as the material, enhance and confirm.
    const size_t enhanced = Requests(eHttp_Enhance).size();
    Frames(60);
    for (int i = 0; i < 10 && Front(); ++i) {
        TapTag(Front(), int(Front()->GetPopUpType()) == 39 ? 4 : 6, "a window on the friend screen");
        Frames(60);
    }
    ASSERT_TRUE(TapTag(mgr->getUiGameFriend(), 2, "the friend screen's back button"));
    Check("the lobby once more",
          Frames(60 * 3, [&] { return mgr->m_CurUiType == eLOBBY_UI_LOBBY; }) && Frames(60));
    ASSERT_TRUE(TapTag(mgr->getUiGameLobby(), 207, "the lobby's monster button"));
    Check("the monster screen",
          Frames(60 * 3, [&] { return mgr->m_CurUiType == eLOBBY_UI_MONSTER; }) && Frames(60));
    Shot("monsters", "Monsters: the parties");
    ExpectOnFrame(mgr->getUiGameMonster(), "the monster screen");
    for (int i = 0; i < 12 && (Tutorial() || Front()); ++i) {
        if (Tutorial())
            PassTutorial("the monster screen");
        else if (int(Front()->GetPopUpType()) != 6)
            g_pNPopUpMgr->CloseFrontPopUp();
        else
            break;
        Frames(60);
    }
    // The slot the tutorial chose takes the drawn monster from the box; the leader step that follows is
    // passed by a long press on the leader, which opens the leader's card.
    NUiGameMonster* monsters = mgr->getUiGameMonster();
    ASSERT_EQ(monsters->m_SubUiType, 1) << "the tutorial's slot tap chose no slot" << LastWords();
    const int drawn = ServerState()["monsters"][3]["SID"].asInt();
    const int replaced = g_pNMyInfo->GetPartyServerIdx(0, monsters->m_SelectPartySlot);
    ASSERT_TRUE(Tap(BoxButton(monsters, drawn), "the drawn monster in the box"));
    Check("the leader step", Frames(60 * 3, [] { return Tutorial() != nullptr; }));
    ASSERT_NE(Tutorial(), nullptr) << LastWords();
    EXPECT_EQ(ServerState()["parties"][0][monsters->m_SelectPartySlot].asInt(), drawn);
    ASSERT_TRUE(PassTutorial("the leader step"));
    Check("the leader's card",
          Frames(60, [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(6)) != nullptr; }));
    EXPECT_EQ(Tutorial(), nullptr) << "the leader step stayed";
    Shot("leader_card", "Monsters: the leader's card after the change");
    ASSERT_TRUE(TapTag(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(6)), 12, "the card's close button"));
    Check("the card closed", Frames(60, [] { return g_pNPopUpMgr->getChildrenCount() == 0; }));
    // A swipe turns the parties to the second one, another back to the first.
    const size_t selects = Requests(eHttp_SelectParty).size();
    Swipe(monsters->getUiScrollParty(), -270);
    // The page is taken once its select request is answered.
    Check("the second party", Frames(60, [] { return g_pNMyInfo->GetSelectPartyIdx() == 1; }) && Frames(30));
    Shot("party_2", "Monsters: the second party");
    Swipe(monsters->getUiScrollParty(), 270);
    Check("the first party again", Frames(60, [] { return g_pNMyInfo->GetSelectPartyIdx() == 0; }));
    Frames(30);
    EXPECT_EQ(Requests(eHttp_SelectParty).size(), selects + 2);

    NUiGamePopUpBase* card = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(6));
    if (!card) {
        LongPress(WorldBox(mgr->getUiGameMonster()->GetSelectPartyCharBtn(0)).origin + Vec2(20, 20));
        Frames(30);
        card = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(6));
    }
    ASSERT_NE(card, nullptr) << "no monster card" << LastWords();
    Shot("card", "Monsters: the leader's card");
    ASSERT_TRUE(TapTag(card, 70, "the card's enhance button"));
    Check("the enhancement page", Frames(60 * 2, [&] {
              return mgr->getUiGameMonster()->m_SubUiType == 4 && g_pNPopUpMgr->getChildrenCount() == 0;
          }));
    // The monster the drawn one replaced is back in the box: it is the material.
    NUiButton* material = BoxButton(monsters, replaced);
    ASSERT_NE(material, nullptr) << "the replaced monster is not in the box";
    ASSERT_TRUE(Tap(material, "the material in the box"));
    Check("the material",
          Frames(60 * 2, [] { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(44)) == nullptr; }));
    Shot("enhance", "Monsters: the enhancement");
    ASSERT_TRUE(TapTag(mgr->getUiGameMonster(), 143, "the enhance button"));
    Check("the enhance confirm", Frames(60, [] { return Front() != nullptr; }));
    ASSERT_TRUE(TapTag(Front(), 6, "the enhance confirm"));
    Check("the enhancement",
          Frames(60 * 10, [&] { return Requests(eHttp_Enhance).size() > enhanced; }) && Frames(60 * 5));

    EXPECT_EQ(desktop.GetPendingBox(), -1) << "a box nobody answered";
    ReportMissing();
    // The tutorial's steps of the first hour: lobby, quest, ready screen, battle, friends, draw, monsters.
    for (int step : {0, 1, 2, 3, 4, 5, 6, 8, 9, 17, 19, 20, 21, 22, 23, 29})
        EXPECT_TRUE(steps.count(step)) << "tutorial step " << step << " never came";
    // Those that ask the player to use something: the lobby's and the quest screen's buttons, the party
    // slots, the box and the friend-point draw.
    for (int step : {0, 1, 2, 3, 4, 20, 21, 22, 29})
        EXPECT_TRUE(used.count(step)) << "tutorial step " << step << " was not checked against its target";
}

INSTANTIATE_TEST_SUITE_P(FrameShapes, NewPlayerSession, testsupport::FrameShapes(), testsupport::ShapeName);

}  // namespace

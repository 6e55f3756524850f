#include "support/LiveGame.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/bridge/NNative.h"
#include "battle/NStage.h"
#include "battle/NUiGameBattleMgr.h"
#include "battle/NUiGameResult.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Control.h"
#include "lobby/NUiGameMonster.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/TestDirs.h"
#include "ui/NUiPane.h"

namespace testsupport {

void LiveGame::SetUp() {
    // Every battle the session starts draws from the same seed, so a run can be repeated.
    engine::Random::pin(20261229u);
    // Three steps up from tests/support/LiveGame.cpp is the source root, used when QB_SOURCE_DIR
    // is not set.
    const std::filesystem::path here =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    const char* source = std::getenv("QB_SOURCE_DIR");
    const char* build = std::getenv("QB_BINARY_DIR");
    std::string error;
    ASSERT_TRUE(OpenSession(std::string(build ? build : ".") + "/Res",
                            (source ? std::filesystem::path(source) : here).string(),
                            FreshTestDir("qb_live_"), error))
        << error;
    NStage::SetAudio(&audio);
    server = session.server();
    server->withWorld([](StandInWorld& w) { w.SeedRandom(20261229u); });
}

// The session closes while the recording audio is still installed; the stage then lets go of it,
// because audio is a member that dies with the fixture.
void LiveGame::TearDown() {
    session.Close();
    NStage::SetAudio(nullptr);
    server = nullptr;
    engine::Random::unpin();
}

bool LiveGame::EnterLobby() {
    std::string error;
    if (session.EnterLobby(error)) return true;
    ADD_FAILURE() << error << AskedFor();
    return false;
}

// The account is seeded before the log-in. The calendar may not be up, in which case nothing is
// tapped and the game just settles again.
bool LiveGame::EnterLobbyAsReturningPlayer(Finger& finger) {
    server->withWorld([](StandInWorld& w) {
        SeeEveryTutorial(w);
        FillFirstParty(w);
    });
    if (!EnterLobby() || !Settle()) return false;
    if (NUiGamePopUpBase* days = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(39)))
        finger.Tap(days->GetFindTagUi(4));
    return Settle();
}

bool LiveGame::LaunchIntoLobby() {
    // Kept outside the lambda, so a box answered in one call is not answered again in the next.
    // The loop rereads the size, so a box requested during a callback is answered in the same
    // sweep.
    size_t answered = 0;
    auto answerBoxes = [&] {
        for (; answered < host.calls.size(); ++answered) {
            const std::string& c = host.calls[answered];
            // The prefix is 17 characters long, so atoi starts at the first argument:
            // "CreateMessageBox(12" gives 12.
            if (c.rfind("CreateMessageBox(", 0) == 0)
                Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(nullptr, nullptr,
                                                                      std::atoi(c.c_str() + 17), 0);
        }
    };
    std::string error;
    if (session.LaunchIntoLobby(error, answerBoxes)) return true;
    ADD_FAILURE() << error << AskedFor();
    return false;
}

void LiveGame::SeeEveryTutorial(StandInWorld& world) {
    for (int step = 0; step <= 36; ++step) world.state()["tutorials"].append(step);
}

// The first pass finds the lowest world number among the stages that are not special, with -1 for
// none yet: worlds 3, 1, 2 give 3, then 1. The second appends each normal stage of that world as
// cleared. With no normal stage nothing is appended.
void LiveGame::ClearFirstWorld(StandInWorld& world) {
    int first = -1;
    for (const auto& [id, st] : world.tables().stages)
        if (!st.special && (first < 0 || st.world < first)) first = st.world;
    for (const auto& [id, st] : world.tables().stages)
        if (!st.special && st.world == first) {
            NJson::Value cleared(NJson::objectValue);
            cleared["nID"] = id;
            cleared["State"] = 2;
            world.state()["stages"].append(cleared);
        }
}

void LiveGame::FillFirstParty(StandInWorld& world) {
    NJson::Value& s = world.state();
    s["nick"] = "Player";
    s["select"] = 1;
    int slot = 0;
    // The party holds the server indices that AddMonster returns, not species ids. Fewer than
    // three matching species leave a shorter party.
    for (const auto& [id, species] : world.tables().species)
        if (species.grade == 0 && slot < 3) s["parties"][0][slot++] = world.AddMonster(id, 10)["SID"].asInt();
}

// The battle manager can hold a result that is not on screen, so the parent chain is climbed until
// it meets the running scene; a detached result gives null.
NUiGameResult* LiveGame::RunningResult() {
    NUiGameBattleMgr* battle = g_pNStage->GetUiBattleMgr();
    NUiGameResult* result = battle ? battle->getUiGameResult() : nullptr;
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    for (engine::Node* n = result; n; n = n->getParent())
        if (n == scene) return result;
    return nullptr;
}

// The event goes straight to the control, so unlike Press this works on a hidden or covered
// button.
void LiveGame::Tap(engine::Node* button) {
    auto* control = dynamic_cast<engine::Control*>(button);
    ASSERT_NE(control, nullptr);
    control->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
}

engine::Node* LiveGame::BoxSlotButton(NUiGameMonster* box, int sid) {
    for (int r = 0; box && r < NUiGameMonster::kBoxRowCount; ++r)
        for (int c = 0; c < stBoxItem::kSlotCount; ++c)
            if (box->GetBoxSlotIdx(r, c) == sid) return box->GetBoxItem(r)->m_Slot[c].m_CharSlotUi.getUiBtn();
    return nullptr;
}

// A hidden ancestor hides the control too, so the whole chain is checked before any touch is sent.
bool LiveGame::Press(engine::Node* node) {
    auto* control = dynamic_cast<engine::Control*>(node);
    if (!control) return false;
    for (engine::Node* n = control; n; n = n->getParent())
        if (!n->isVisible()) return false;
    engine::Director* d = engine::Director::getInstance();
    // The bounding box is in the parent's coordinates, so its middle is converted through the
    // parent: a 60 by 20 box at (100, 40) gives (130, 50) before conversion.
    const engine::Rect box = control->boundingBox();
    engine::Node* parent = control->getParent();
    const engine::Vec2 middle(box.getMidX(), box.getMidY());
    const engine::Vec2 at = parent ? parent->convertToWorldSpace(middle) : middle;
    const engine::Rect frame(d->getVisibleOrigin(), d->getVisibleSize());
    if (!frame.containsPoint(at)) return false;
    // The handler stays on the control after this returns, so the flag is shared with it instead
    // of living on the stack.
    auto reached = std::make_shared<bool>(false);
    control->addHandlerForControlEvents([reached](engine::Ref*, unsigned) { *reached = true; },
                                        eUI_EVENT_TOUCH_UP_INSIDE);
    const engine::Vec2 ui = d->convertToUI(at);
    int id = 1;
    float x = ui.x, y = ui.y;
    d->handleTouchesBegin(1, &id, &x, &y);
    Step(1.0f / 60.0f);
    d->handleTouchesEnd(1, &id, &x, &y);
    Step(1.0f / 60.0f);
    return *reached;
}

std::string LiveGame::LastWords() const {
    return session.LastWords() + AskedFor();
}

// Each entry starts with "; " so the text can follow an error message directly. A negative
// contents id is left out.
std::string LiveGame::AskedFor() const {
    std::string out;
    for (const auto& a : popups.asked)
        out += "; popup " + std::to_string(a.type) + " " + a.title + " " + a.contents +
               (a.contentsId >= 0 ? " #" + std::to_string(a.contentsId) : "");
    for (const auto& c : host.calls)
        if (c.rfind("CreateMessageBox", 0) == 0) out += "; " + c;
    return out;
}

}  // namespace testsupport

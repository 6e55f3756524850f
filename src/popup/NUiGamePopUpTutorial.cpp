/*
 * Draws a tutorial overlay one step at a time and filters touches while it is up. SetTutorialType
 * drives a step: it measures the target, applies the step's side effects, fills and places the
 * text box and arrow, then starts a one-second wait. The touch handlers let touches inside the
 * hole through and decide when to close; closing records the step, undoes its pause or slot lock,
 * and may start another step. m_TouchRect is shared by drawing, touch tests and box placement: it
 * is measured in world coordinates, then moved into the overlay's own.
 */
#include "popup/NUiGamePopUpTutorial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "anim/NKoAniAction.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Monster.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBasic.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/render/DrawPrimitives.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "model/NMyInfo.h"
#include "ui/NUiNode.h"
#include "ui/NUiScrollHelperList.h"

namespace {

constexpr float kDesignW = 600, kDesignH = 960;
constexpr const char* kSelfCloseKey = "NUiGamePopUpTutorial::SelfCloseTime";

// The node's box in world coordinates; zero for no node.
engine::Rect WorldBox(const engine::Node* node) {
    if (!node) return engine::Rect();
    const engine::Size& s = node->getContentSize();
    // Two opposite corners are converted, and min and abs below put them in order, so a mirrored
    // node still gives a positive width and height.
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// An all-zero rectangle is this code's mark for "no target".
bool IsZero(const engine::Rect& r) {
    return r.origin.x == 0 && r.origin.y == 0 && r.size.width == 0 && r.size.height == 0;
}

// A box at (100, 200) sized 80 by 40 with a raise of 20 gives (140, 260). A zero box gives (0, 0),
// which callers read as "no arrow".
engine::Vec2 TopCentre(const engine::Rect& r, float raise = 0) {
    if (IsZero(r)) return engine::Vec2(0, 0);
    return engine::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height + raise);
}

NUiGameLobbyMgr* Screens() {
    return g_pNLobby->GetUiGameLobbyMgr();
}

// A widget of a lobby screen by tag, or null when the screen or the widget is missing.
engine::Node* ScreenWidget(NUiGame* screen, int tag) {
    return screen ? screen->GetFindTagUi(tag) : nullptr;
}

NUiGameBasic* BattleScreen() {
    NUiGameBattleMgr* mgr = g_pNStage->GetUiBattleMgr();
    return mgr ? mgr->getUiGameBasic() : nullptr;
}

// Battle steps pause the game while they are shown.
bool IsBattlePauseStep(int step) {
    // Opening and closing a step both ask this, so a pause taken on opening is released on
    // closing. Step 13 is left out.
    return (step >= 5 && step <= 12) || step == 14 || step == 15 || step == 16;
}

// Steps whose veil stays on.
bool KeepsVeil(int step) {
    // These are the steps with a touch target, plus step 16, which darkens the whole screen
    // without a hole.
    switch (step) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 14:
        case 16:
        case 20:
        case 22:
        case 29:
            return true;
        default:
            return false;
    }
}

}  // namespace

NUiGamePopUpTutorial::NUiGamePopUpTutorial() = default;

NUiGamePopUpTutorial::~NUiGamePopUpTutorial() {
    // The arrow runs outside the scene, so its enter step was run by hand and its exit is too.
    if (m_pArrowAni) {
        m_pArrowAni->stopAllActions();
        if (m_pArrowAni->isRunning()) m_pArrowAni->onExit();
    }
}

// Text ids come in two runs and two single values: step 28 gives 1266, step 29 gives 1598, step 34
// gives 1603, step 35 gives 1664, and later steps give 1665. A step out of range gives -1, for
// which no text is shown.
int NUiGamePopUpTutorial::GetInfoString(int step) {
    if (step < 0 || step >= kStepCount) return -1;
    if (step <= 28) return 1238 + step;
    if (step <= 34) return 1598 + (step - 29);
    return step == 35 ? 1664 : 1665;
}

// Must list the same steps as GetTouchRect: a step named here that gets a zero rectangle there is
// skipped by SetTutorialType.
bool NUiGamePopUpTutorial::HasTouchTarget(int step) {
    switch (step) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 14:
        case 20:
        case 22:
        case 29:
            return true;
        default:
            return false;
    }
}

// Builds the widgets in code instead of loading a layout, so it sets the popup and open types
// itself and goes straight to NUiGame::Init. The parts start hidden; SetTutorialType shows the
// ones a step needs.
bool NUiGamePopUpTutorial::Init(eUI_POPUP_TYPE type) {
    m_PopUpType = type;
    m_OpenType = OpenTypeOf(type);
    if (!NUiGame::Init()) return false;
    setTouchEnabled(true);

    m_pBackDark = NUiPane::createNUi();
    m_pBackDark->setContentSize(engine::Size(kDesignW, kDesignH));
    m_pBackDark->SetFill(true, engine::Rect(0, 0, kDesignW, kDesignH), engine::Color4F(0, 0, 0, 0.7f));
    // draw() reads only this pane's visible flag and paints the dark area itself, because the
    // pane's own fill could not leave a hole.
    m_pBackDark->setVisible(false);

    m_pInfoBg = NUiResizePane::createNUi();
    m_pInfoBg->SetResizeType(1);
    m_pInfoBg->SetSamsFile("UI_tutorial_ef.nspr");
    m_pInfoBg->SetResizeSprIdx(0, 1);
    m_pInfoBg->SetResizeSprIdx(3, 2);
    m_pInfoBg->SetResizeSprIdx(6, 3);
    m_pInfoBg->setPosition(61, kInfoY);
    m_pInfoBg->setContentSize(engine::Size(477, 260));
    m_pInfoBg->UpdateResize();
    m_pInfoBg->setVisible(false);

    m_pInfoText = NUiText::createNUi();
    m_pInfoText->setPosition(26, 25);
    m_pInfoText->setContentSize(engine::Size(427, 159));
    m_pInfoText->SetDimensions(engine::Size(427, 159));
    m_pInfoText->SetFontSize(24);
    m_pInfoText->SetTextAlign(4);
    m_pInfoText->SetFontColor(engine::Color3B(240, 225, 205));
    m_pInfoText->SetEnableStorke(engine::Color3B(38, 25, 11), 3);
    m_pInfoText->SetText("String Area");
    m_pInfoText->setVisible(false);
    // As a child of the box, the text moves and is drawn with it.
    m_pInfoBg->addChild(m_pInfoText.get());

    m_pRectBg = NUiResizePane::createNUi();
    m_pRectBg->SetResizeType(2);
    m_pRectBg->SetSamsFile("ui_nqb_lobby.nspr");
    // The nine pieces use consecutive frames, 92 to 100.
    for (int piece = 0; piece < 9; ++piece) m_pRectBg->SetResizeSprIdx(piece, 92 + piece);
    m_pRectBg->setVisible(false);

    m_pArrowAni = NUiPane::createNUi();
    m_pArrowAni->setPosition(300, 480);
    m_pArrowAni->setVisible(false);
    // Entered by hand before its action starts, since no parent does it; the destructor makes the
    // matching exit call.
    m_pArrowAni->onEnter();
    m_pArrow = NKoAniAction::createForUi(kArrowAni, m_pArrowAni.get());
    if (!m_pArrow) return false;
    m_pArrowAni->runAction(m_pArrow);
    m_pArrow->PlayMotion(0, m_pArrowAni.get());
    m_bShow = true;
    SetUiVisible(true);
    return true;
}

engine::Rect NUiGamePopUpTutorial::GetTouchRect(int step) const {
    NUiGameLobbyMgr* screens = Screens();
    switch (step) {
        case 0:
            return WorldBox(ScreenWidget(screens->getUiGameLobby(), 170));
        case 1:
            return WorldBox(ScreenWidget(screens->getUiGameQuest(), 525));
        case 2: {
            engine::Rect r = WorldBox(ScreenWidget(screens->getUiGameQuest(), 7));
            // Tested before the rectangle is stretched: a missing target would otherwise become
            // non-zero and pass for a real one.
            if (IsZero(r)) return r;
            // Lowers the bottom edge by 15 while the top edge stays where it was.
            r.origin.y -= 15;
            r.size.height += 15;
            return r;
        }
        case 3:
            return WorldBox(ScreenWidget(screens->getUiGameQuest(), 309));
        case 4:
            return WorldBox(ScreenWidget(screens->getUiGameQuest(), 159));
        case 14: {
            NPlayerMgr* players = g_pNStage->GetPlayerMgr();
            NObject_Player* turn = players ? players->GetTurnPlayer() : nullptr;
            // The step has a target only while the unit's GetCurTurn() is below 1; after that it
            // is treated as having none.
            if (!turn || turn->GetCurTurn() >= 1) return engine::Rect();
            // The unit's own slot index, never its place among the layer's children.
            const int index = players->GetPlayerIndex(turn);
            if (index < 0) return engine::Rect();
            // The tag combines slot and widget: slot 2 gives 2041.
            return WorldBox(ScreenWidget(BattleScreen(), index * 1000 + 41));
        }
        case 20:
        case 22: {
            NUiGameMonster* monster = screens->getUiGameMonster();
            // Step 20 points at button 1 and step 22 at button 0.
            return WorldBox(monster ? monster->GetSelectPartyCharBtn(step == 20 ? 1 : 0) : nullptr);
        }
        case 29:
            return WorldBox(ScreenWidget(dynamic_cast<NUiGame*>(screens->getUiGameGotcha()), 14));
        default:
            return engine::Rect();
    }
}

// In the overlay's own space, where the arrow is drawn: on a frame of another shape the overlay stands
// beside the bands, away from the world's origin.
engine::Vec2 NUiGamePopUpTutorial::GetArrowPosition(int step) const {
    // (0, 0) means "no arrow" and is passed through unchanged, since converting it could give
    // another point and show an arrow with no target.
    auto local = [this](const engine::Vec2& world) {
        return world.x == 0 && world.y == 0 ? world : convertToNodeSpace(world);
    };
    if (HasTouchTarget(step)) return local(TopCentre(GetTouchRect(step)));
    switch (step) {
        // The frame is already in the overlay's space, so nothing is converted. OpenProcByType
        // must have placed it first: at (0, 232) sized 600 by 708 it gives (300, 940).
        case 6:
            return m_pRectBg ? TopCentre(engine::Rect(m_pRectBg->getPosition(), m_pRectBg->getContentSize()))
                             : engine::Vec2();
        case 7: {
            NUiGameBasic* basic = BattleScreen();
            return local(TopCentre(WorldBox(basic ? basic->getpPaneEvo() : nullptr), 20));
        }
        case 11: {
            NUiGameBasic* basic = BattleScreen();
            return local(TopCentre(WorldBox(basic ? basic->getpBarHP() : nullptr), 30));
        }
        case 10: {
            NMonsterMgr* mobs = g_pNStage->GetMonsterMgr();
            NObject_Monster* monster = mobs ? mobs->GetTurnMonster() : nullptr;
            return local(TopCentre(WorldBox(monster)));
        }
        default:
            return engine::Vec2();
    }
}

void NUiGamePopUpTutorial::SetTutorialType(eTUTORIAL_TYPE type) {
    const int step = int(type);
    // Ids outside the steps come from nowhere the overlay knows: nothing is shown for them.
    if (step < 0 || step >= kStepCount) {
        // Uses the base close, as the skipped step below does, so nothing is recorded as done and
        // no closing action runs.
        if (!IsClosing()) NUiGamePopUpBase::SetUiVisible(false);
        return;
    }
    m_TutorialType = type;
    // One overlay object serves several steps in a row, so whatever the last step changed is reset
    // before the new one sets its own values.
    m_bTouchInHole = false;
    m_bCloseByTouch = true;
    m_bVeil = true;
    if (m_pInfoBg) m_pInfoBg->setPositionY(kInfoY);
    if (m_pBackDark) m_pBackDark->setVisible(true);
    if (m_pRectBg) m_pRectBg->setVisible(false);

    m_TouchRect = GetTouchRect(step);
    if (HasTouchTarget(step) && !HasHole()) {
        // The target is not on screen: a veil without a hole would hold back every touch, so the step is
        // left for a later time, not marked done.
        std::fprintf(stderr, "NUiGamePopUpTutorial: step %d has no target on screen; skipped\n", step);
        NUiGamePopUpBase::SetUiVisible(false);
        return;
    }
    // From here on the rectangle is in the overlay's space, which the touch test, the arrow and
    // draw() rely on.
    if (HasHole()) m_TouchRect.origin = convertToNodeSpace(m_TouchRect.origin);

    // Set only once the step is sure to be shown, because SetUiVisible(false) records a step as
    // done only when this is true.
    m_bStepShown = true;
    // Runs before the arrow and the box are placed: it may show the frame that the arrow points
    // at, and may move the box.
    OpenProcByType(step);

    const int text = GetInfoString(step);
    if (m_pInfoBg) m_pInfoBg->setVisible(text >= 0);
    if (m_pInfoText) {
        m_pInfoText->setVisible(text >= 0);
        if (text >= 0) m_pInfoText->SetTextTable(text);
    }

    // The hole as shown, already in the overlay's space.
    const engine::Vec2 arrow = HasTouchTarget(step) ? TopCentre(m_TouchRect) : GetArrowPosition(step);
    if (m_pArrowAni) {
        // An arrow position of (0, 0) hides the arrow.
        const bool on = arrow.x != 0 || arrow.y != 0;
        m_pArrowAni->setVisible(on);
        if (on) {
            m_pArrowAni->setPosition(arrow);
            // A game pause may have stopped it.
            m_pArrowAni->resumeSchedulerAndActions();
        }
    }

    // Comes after the step's own box position is set, so the overlap test sees the final place.
    PlaceInfoAwayFromHole();

    m_bWaitOver = false;
    // Drops a timer left by the previous step, which would otherwise end this step's one-second
    // wait early.
    unschedule(kSelfCloseKey);
    scheduleOnce([this](float dt) { SelfCloseTime(dt); }, kSelfCloseKey, 1.0f);
    // Needed when one step follows another: the close of the old step has already hidden the
    // overlay by the time this runs.
    SetUiVisible(true);
}

// The box's fixed places cover some targets (the lobby's quest button lies under y = 526.5): a box that
// hides the button it explains leaves the player nothing to press. Two steps without a hole explain what
// the box must not hide either: the pause step the pause window, and the step after a party slot was
// chosen the box list the player now picks from (its place, y = 342.5, stands over the list's top rows).
void NUiGamePopUpTutorial::PlaceInfoAwayFromHole() {
    if (!m_pInfoBg) return;
    // The arrow stands on the hole's top centre and reaches this far up.
    constexpr float kArrowRoom = 60, kGap = 8;
    engine::Rect keepOut;
    if (HasHole()) {
        keepOut = m_TouchRect;
        // Extends the area to avoid upwards, so the box does not cover the arrow either.
        keepOut.size.height += kArrowRoom;
    } else {
        engine::Node* explained = nullptr;
        if (m_TutorialType == eTUTORIAL_TYPE(13)) {
            NUiGameBattleMgr* mgr = g_pNStage->GetUiBattleMgr();
            NUiGame* pause = mgr ? mgr->getUiGamePause() : nullptr;
            explained = pause ? pause->GetFindTagUi(1) : nullptr;
        } else if (m_TutorialType == eTUTORIAL_TYPE(21)) {
            NUiGameMonster* monster = Screens()->getUiGameMonster();
            explained = monster ? monster->getUiScrollBox() : nullptr;
        }
        if (!explained) return;
        keepOut = WorldBox(explained);
        keepOut.origin = convertToNodeSpace(keepOut.origin);
    }
    const engine::Size box = m_pInfoBg->getContentSize();
    // A box that is already clear of the area keeps its place.
    if (!engine::Rect(m_pInfoBg->getPosition(), box).intersectsRect(keepOut)) return;
    // Picks the side with more room and centres the box in it, at least kGap away. For an area
    // from y = 600 to 700 and a box 260 high, above is 260 and below is 600, so y = 600 - 260 -
    // 170 = 170.
    const float above = kDesignH - keepOut.getMaxY(), below = keepOut.getMinY();
    float y = above >= below ? keepOut.getMaxY() + std::max(kGap, (above - box.height) / 2)
                             : keepOut.getMinY() - box.height - std::max(kGap, (below - box.height) / 2);
    // Keeps the box on the design area: at a height of 260, y stays between 0 and 700.
    m_pInfoBg->setPositionY(std::clamp(y, 0.0f, std::max(0.0f, kDesignH - box.height)));
}

void NUiGamePopUpTutorial::SelfCloseTime(float dt) {
    m_bWaitOver = true;
}

// Applies what a step does on opening. CloseProcByType undoes the pause and the slot lock, so a
// change to either needs its counterpart there.
void NUiGamePopUpTutorial::OpenProcByType(int step) {
    if (IsBattlePauseStep(step) && step != 13) g_pNStage->SetPause(true, false);
    if (!KeepsVeil(step)) m_bVeil = false;
    switch (step) {
        case 6:
            if (m_pRectBg) {
                m_pRectBg->setPosition(0, 232);
                m_pRectBg->setContentSize(engine::Size(600, 708));
                m_pRectBg->UpdateResize();
                m_pRectBg->setVisible(true);
            }
            break;
        case 10: {
            NMonsterMgr* mobs = g_pNStage->GetMonsterMgr();
            NObject_Monster* monster = mobs ? mobs->GetTurnMonster() : nullptr;
            // When the monster stands in the upper half of the 960-high design area, the box goes
            // to this fixed height.
            if (monster && monster->getPositionY() >= 480 && m_pInfoBg) m_pInfoBg->setPositionY(226.5f);
            break;
        }
        case 4:
            // Calls the helper list's tap handler with lobby widget 122 as the sender, as if that
            // widget had been touched. Nothing happens unless the quest screen, the list and the
            // widget all exist.
            if (NUiGameQuest* quest = Screens()->getUiGameQuest())
                if (NUiScrollHelperList* helpers = quest->getUiScrollFriend())
                    if (engine::Node* widget = ScreenWidget(Screens()->getUiGameLobby(), 122))
                        helpers->OnFriendUp(widget, eUI_EVENT_TOUCH_UP_INSIDE);
            break;
        case 15:
            // Comes after the pause above, so the parent's schedulers and actions run again while
            // this step is shown.
            if (getParent()) getParent()->resumeSchedulerAndActions();
            break;
        case 19:
        case 20:
        case 21:
        case 22:
            if (m_pInfoBg) m_pInfoBg->setPositionY(342.5f);
            if (step == 22) {
                // Only the long press on the first slot, which closes this step, may work the party.
                m_bCloseByTouch = false;
                if (NUiGameMonster* monster = Screens()->getUiGameMonster())
                    monster->m_bPartySlotEnable = false;
            }
            break;
        default:
            break;
    }
    if (m_pBackDark) m_pBackDark->setVisible(m_bVeil);
}

// Releases the pause before any following step opens: closing step 5 resumes the game, then step 6
// pauses it again for itself. The chains are 5 to 6, 19 to 20 and 23 to 29.
void NUiGamePopUpTutorial::CloseProcByType(int step) {
    if (IsBattlePauseStep(step)) g_pNStage->SetPause(false, true);
    switch (step) {
        case 5:
            SetTutorialType(eTUTORIAL_TYPE(6));
            break;
        case 13:
            if (getParent()) getParent()->resumeSchedulerAndActions();
            break;
        case 19:
            SetTutorialType(eTUTORIAL_TYPE(20));
            break;
        case 22:
            if (NUiGameMonster* monster = Screens()->getUiGameMonster()) monster->m_bPartySlotEnable = true;
            break;
        case 23:
            SetTutorialType(eTUTORIAL_TYPE(29));
            break;
        default:
            break;
    }
}

void NUiGamePopUpTutorial::SetUiVisible(bool visible) {
    if (visible) {
        NUiGamePopUpBase::SetUiVisible(true);
        return;
    }
    // A repeated close must not record the step or start its successor twice.
    if (IsClosing()) return;
    NUiGamePopUpBase::SetUiVisible(false);
    if (!m_bStepShown) return;
    // Recorded before the closing actions run, because those may call SetTutorialType, which
    // overwrites m_TutorialType with the next step.
    g_pNMyInfo->SetAlreadyTutorial(m_TutorialType, true);
    CloseProcByType(m_TutorialType);
}

void NUiGamePopUpTutorial::onExit() {
    // Taken away without its close (a scene change, a cleared manager): the party slots must not stay locked.
    if (m_TutorialType == eTUTORIAL_TYPE(22) && !IsClosing())
        if (NUiGameMonster* monster = Screens()->getUiGameMonster()) monster->m_bPartySlotEnable = true;
    NUiGamePopUpBase::onExit();
}

bool NUiGamePopUpTutorial::IsPassTouch(engine::Touch* touch) const {
    if (!touch || !HasHole()) return false;
    // The hole is kept in the overlay's space, so the touch is converted before the comparison.
    return m_TouchRect.containsPoint(convertToNodeSpace(touch->getLocation()));
}

// Removes touches outside the hole from the set and leaves those inside for the widgets beneath.
// Returns true if at least one touch was inside, so a step without a hole empties the set.
bool NUiGamePopUpTutorial::CheckPassTouch(engine::TouchSet& touches) {
    bool passed = false;
    // Loops over a copy, because removeObject changes the set during the walk.
    const std::vector<engine::Touch*> list(touches.begin(), touches.end());
    for (engine::Touch* touch : list) {
        if (IsPassTouch(touch))
            passed = true;
        else
            touches.removeObject(touch);
    }
    return passed;
}

void NUiGamePopUpTutorial::touchesBegan(engine::TouchSet& touches) {
    if (!IsShow() || IsClosing()) return;
    m_bTouchInHole = CheckPassTouch(touches);
}

void NUiGamePopUpTutorial::touchesMoved(engine::TouchSet& touches) {
    if (!IsShow() || IsClosing()) return;
    const bool passed = CheckPassTouch(touches);
    // Can only turn the flag off: a finger that slides out of the hole and back in no longer
    // counts as a press on the target.
    if (m_bTouchInHole) m_bTouchInHole = passed;
}

void NUiGamePopUpTutorial::touchesEnded(engine::TouchSet& touches) {
    if (!IsShow() || IsClosing()) return;
    const bool passed = CheckPassTouch(touches);
    // Checked after the filtering, so touches outside the hole are held back even on a step that
    // touch cannot close.
    if (!m_bCloseByTouch) return;
    if (!HasHole()) {
        // Without a hole, a touch anywhere closes the step, but only once the one-second wait is
        // over, so a tap already under way does not dismiss unread text.
        if (m_bWaitOver) SetUiVisible(false);
        return;
    }
    // The press must both begin and end in the hole, as a button press would.
    if (passed && m_bTouchInHole) SetUiVisible(false);
}

void NUiGamePopUpTutorial::touchesCancelled(engine::TouchSet& touches) {
    if (!IsShow() || IsClosing()) return;
    CheckPassTouch(touches);
}

void NUiGamePopUpTutorial::draw() {
    // The veil is drawn around the hole, so the hole stays clear without a stencil buffer.
    if (m_pBackDark && m_pBackDark->isVisible()) {
        const engine::Color4F dark(0, 0, 0, 0.7f);
        // Over the whole window, the bands of another frame shape included.
        const engine::Size band = NUiNode::FrameBands();
        const float l = -band.width, b = -band.height, r = kDesignW + band.width, t = kDesignH + band.height;
        if (!HasHole()) {
            engine::drawSolidRect(engine::Vec2(l, b), engine::Vec2(r, t), dark);
        } else {
            const engine::Rect& h = m_TouchRect;
            const float x0 = h.origin.x, y0 = h.origin.y, x1 = x0 + h.size.width, y1 = y0 + h.size.height;
            // Four strips surround the hole without overlapping, so the dark tone stays even. With
            // no bands, a hole at (100, 200) sized 80 by 40 leaves strips below y = 200, above y =
            // 240, and, between those heights, left of x = 100 and right of x = 180.
            engine::drawSolidRect(engine::Vec2(l, b), engine::Vec2(r, y0), dark);
            engine::drawSolidRect(engine::Vec2(l, y1), engine::Vec2(r, t), dark);
            engine::drawSolidRect(engine::Vec2(l, y0), engine::Vec2(x0, y1), dark);
            engine::drawSolidRect(engine::Vec2(x1, y0), engine::Vec2(r, y1), dark);
            // The hole itself gets only a faint tint, so the target stays clearly visible.
            engine::drawSolidRect(h.origin, engine::Vec2(x1, y1), engine::Color4F(0.1f, 0.1f, 0.1f, 0.1f));
        }
    }
    // These parts are not children of the overlay, so they are drawn by hand. The order puts the
    // frame lowest, then the text box, with the arrow on top.
    if (m_pRectBg) m_pRectBg->visit();
    if (m_pInfoBg) m_pInfoBg->visit();
    if (m_pArrowAni) m_pArrowAni->visit();
}

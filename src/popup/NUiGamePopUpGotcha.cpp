/*
 * Plays a capsule draw from the thrown ball to the opened capsules. SetGotchaType builds the
 * result cells and UpdateInfo the machine; the player then pulls and releases a ball, whose
 * landing shakes the machine and drops the capsules. A single draw ends in a reveal popup, a
 * larger one in a grid that opens cell by cell. Animation callbacks, timers and action sequences
 * hand one stage to the next, with direct calls standing in where an animation is absent. Cells
 * and the drawn list in g_pNMyInfo are matched by index, so that list must not change while the
 * draw plays.
 */
#include "popup/NUiGamePopUpGotcha.h"

#include "anim/NSpriteTexture.h"
#include "battle/NParticleMgr.h"
#include "battle/NStage.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NMyInfo.h"
#include "net/NChatInfo.h"
#include "popup/NUiGamePopUpOpenCapsule.h"
#include "ui/NUiHelper.h"
#include "ui/NUiNode.h"

namespace {

constexpr int kCellFirstTag = 21;
constexpr float kCellStepX = 124, kCellStepY = 133;
constexpr int kClosedCapsuleFrame = 65;
constexpr float kDropStep = 0.25f;
constexpr float kDropMove = 0.5f;
constexpr float kLastDropWait = 0.5f;
// Distance and time of a full pull. OnFire uses the same pair to time the part of a pull that was
// not finished.
constexpr float kPull = 100;
constexpr float kPullSeconds = 0.15f;
constexpr float kFlightSeconds = 0.5f;

// Trigger data arrives as a pointer to an int; null reads as 0, a value that none of the handlers
// here acts on.
int Value(void* data) {
    return data ? *static_cast<int*>(data) : 0;
}

using NUiNode::Show;

// A node's position in another node's space.
engine::Vec2 PosIn(engine::Node* node, engine::Node* space) {
    // A node's position is given in its parent's space, so the parent does the conversion to world
    // space. Without a parent the position is taken as world already.
    engine::Node* parent = node->getParent();
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space->convertToNodeSpace(world);
}

const TblChar* SpeciesOf(const stGetMonsterInfo* got) {
    return got ? g_pNTblChar->GetRecord(got->PlayerInfo.nTableID) : nullptr;
}

NUiGameGotcha* GotchaScreen() {
    return g_pNLobby->GetUiGameLobbyMgr()->getUiGameGotcha();
}

// The capsule opening for one drawn monster; null when it cannot open.
NUiGamePopUpOpenCapsule* OpenReveal(stGetMonsterInfo* got, int returnIdx) {
    auto* reveal =
        dynamic_cast<NUiGamePopUpOpenCapsule*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(9), nullptr, nullptr));
    if (!reveal || !reveal->IsShow()) return nullptr;
    reveal->SetGetInfo(*got);
    // Narrowed to eight bits, so the index has to fit in -128 to 127. A single draw passes -1, the
    // grid passes 0.
    reveal->m_ReturnIdx = static_cast<int8_t>(returnIdx);
    return reveal;
}

// Acts as the grid's pause: while the reveal popup exists, no further capsule is started.
bool RevealShown() {
    return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(9)) != nullptr;
}

}  // namespace

void NUiGamePopUpGotcha::stGotchaResultItem::Clear() {
    setUiBtn(nullptr);
    setUiPaneNani(nullptr);
    setpAniCapsule(nullptr);
    m_CharSlotUi.Clear();
}

NUiGamePopUpGotcha::NUiGamePopUpGotcha() = default;

NUiGamePopUpGotcha::~NUiGamePopUpGotcha() {
    m_ResultItems.clear();
    setAniStone(nullptr);
    setAniArrow(nullptr);
    setAniCashBallEff(nullptr);
    setSprBall(nullptr);
    setUiBtnTouch(nullptr);
    setUiPaneArrow(nullptr);
    setUiPaneBallEff(nullptr);
    setUiPaneStone(nullptr);
    setParSmog(nullptr);
    setUiPaneCrash(nullptr);
    setAniCrash(nullptr);
    setUiPaneLayout(nullptr);
    setUiPaneResultLayout(nullptr);
    setUiBtnResultDone(nullptr);
    setUiBtnResultContinue(nullptr);
}

bool NUiGamePopUpGotcha::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

// True only when there are neither cells nor drawn monsters, so the back key cannot cut a draw
// short; its results are left through the buttons.
bool NUiGamePopUpGotcha::IsBackKeyClose() {
    return m_ResultItems.empty() && g_pNMyInfo->GetGetPlayerInfoCount() == 0;
}

// Sets up the scenery and the buttons, which stay hidden until their stage. The machine, the ball
// and the cells wait for SetGotchaType, because they depend on the kind of draw and its results.
void NUiGamePopUpGotcha::CustomizeByType() {
    m_OpenType = eUI_OPEN_NONE;
    setUiPaneLayout(GetFindTagUi(0));
    if (NUiPane* scene = getUiPaneLayout()) {
        scene->setVisible(true);
        // FollowBall keeps moving this pane's anchor to steer the zoom. With the anchor ignored
        // for positioning, those changes do not shift the pane itself.
        scene->ignoreAnchorPointForPosition(true);
    }
    NUiPane* backPane = GetFindTagUi(1);
    NSpriteTexture* map = NSpriteTexture::createWithSamsFile("map_05.nspr", false);
    // Frames 0, 1 and 2 are used below, so a sheet with fewer than three leaves the background
    // bare.
    if (backPane && map && map->GetSpriteCount() >= 3) {
        map->setAliasTexParameters();
        auto frame = [map](int i, engine::Vec2 anchor, engine::Vec2 at, bool mirrored = false) {
            engine::Sprite* s = map->CreateFrameSprite(i);
            if (!s) return s;
            s->setAnchorPoint(anchor);
            s->setPosition(at);
            s->setFlipX(mirrored);
            return s;
        };
        // The ground is the battle map's floor tile: stacked as the battle stacks it, it covers the whole
        // window rather than its lowest third.
        const float tileH = map->GetSpriteRect(0).size.height * (20.0f / 19.0f);
        // Step and sprite share the 20/19 scale, so the tiles meet without a gap: a 304-high tile
        // steps by 320, and three of them reach 960. A zero height draws no ground.
        for (int i = 0; i < 3 && tileH > 0; ++i)
            if (engine::Sprite* ground = frame(0, {0, 0}, {0, i * tileH})) {
                ground->setScale(20.0f / 19.0f);
                backPane->addChild(ground, 0, 100 + i);
            }
        // Sized 600 by 960 and centred on (300, 480), so its children are placed from a lower-left
        // corner at (0, 0). Its z order of 1 puts it above the ground tiles.
        engine::Node* box = engine::Node::create();
        box->setContentSize(engine::Size(600, 960));
        box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        box->setPosition(engine::Vec2(300, 480));
        backPane->addChild(box, 1);
        const float wallW = map->GetSpriteRect(1).size.width;
        const float wallH = map->GetSpriteRect(1).size.height;
        // Equal z order makes the list order the drawing order: both copies of frame 2 come first
        // and the walls cover them. The right wall is the left one mirrored and set at 600 minus
        // its width; the second copy on each side sits 30% of a wall's height higher.
        for (engine::Sprite* s :
             {frame(2, {0, 1}, {0, 960}), frame(2, {0, 0}, {0, 0}), frame(1, {0, 0}, {0, 0}),
              frame(1, {0, 0}, {0, wallH * 0.3f}), frame(1, {0, 0}, {600 - wallW, 0}, true),
              frame(1, {0, 0}, {600 - wallW, wallH * 0.3f}, true)})
            if (s) box->addChild(s);
    }
    // Indexed from pane 5: panes 6 and 7 play the same motion, the latter flipped.
    const int decoMotion[3] = {1, 2, 2};
    for (int k = 0; k < 3; ++k)
        if (NUiPane* deco = GetFindTagUi(5 + k))
            if (NKoAniAction* ani = NKoAniAction::createForUi("UI_draw_default.nani", deco)) {
                ani->PlayMotion(decoMotion[k], deco);
                if (k == 2) ani->SetFlipX(true);
            }
    setUiBtnTouch(dynamic_cast<NUiButton*>(GetFindTagUi(9)));
    if (NUiButton* touch = getUiBtnTouch()) {
        touch->setVisible(false);
        touch->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGamePopUpGotcha::OnTouchDown),
                                                   eUI_EVENT_TOUCH_DOWN);
        touch->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGamePopUpGotcha::OnTouchUp),
                                                   eUI_EVENT_TOUCH_UP_INSIDE);
        touch->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGamePopUpGotcha::OnTouchDragEnter), eUI_EVENT_DRAG_ENTER);
    }
    setUiPaneResultLayout(GetFindTagUi(11));
    Show(getUiPaneResultLayout(), false);
    setUiBtnResultDone(dynamic_cast<NUiButton*>(GetFindTagUi(15)));
    setUiBtnResultContinue(dynamic_cast<NUiButton*>(GetFindTagUi(18)));
    if (NUiButton* done = getUiBtnResultDone()) {
        done->setVisible(false);
        done->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGamePopUpGotcha::OnResultDoneTouchUp), eUI_EVENT_TOUCH_UP_INSIDE);
    }
    if (NUiButton* again = getUiBtnResultContinue()) {
        again->setVisible(false);
        again->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGamePopUpGotcha::OnResultContinueTouchUp), eUI_EVENT_TOUCH_UP_INSIDE);
    }
    const int labels[][2] = {{14, 135}, {17, 22}, {20, 1159}};
    for (const auto& [tag, id] : labels)
        if (auto* t = dynamic_cast<NUiText*>(GetFindTagUi(tag))) t->SetTextTable(id);
}

// Needs the draw's results already in g_pNMyInfo, since the list there decides how many cells are
// made. The count argument is only kept, to tell a single draw from a larger one and to repeat the
// draw. Cells are appended, so call this once per popup.
void NUiGamePopUpGotcha::SetGotchaType(int kind, int count) {
    m_GotchaType = kind == 0 ? eGOTCHA_TYPE_FRIEND : eGOTCHA_TYPE_CASH;
    m_GotchaCount = count;
    NUiPane* templ = dynamic_cast<NUiPane*>(GetFindTagUi(kCellFirstTag));
    for (int i = 0; i < g_pNMyInfo->GetGetPlayerInfoCount(); ++i) {
        stGetMonsterInfo* got = g_pNMyInfo->GetGetPlayerInfoIdx(i);
        auto item = std::make_unique<stGotchaResultItem>();
        NUiPane* cell = templ;
        // Cell 0 is the template itself; each further cell is a copy made with this tag offset.
        // The lookups below add the same offset, so both must change together.
        const int off = i * kCellTagStep;
        if (i > 0 && templ && templ->getParent()) {
            cell = NUiPane::createCopyNUi(templ, off);
            if (cell) {
                templ->getParent()->addChild(cell, templ->getZOrder(), cell->getTag());
                // Four cells to a row: i = 5 is column 1 of row 1, so it lands 124 right of the
                // template and 133 below it.
                cell->setPosition(templ->getPosition() +
                                  engine::Vec2((i % 4) * kCellStepX, -(i / 4) * kCellStepY));
            }
        } else if (i > 0) {
            // The item is still added without a widget, so item i keeps matching drawn monster i.
            cell = nullptr;
        }
        auto find = [cell](int tag) { return cell ? NUiGame::GetFindTagUi(cell, tag) : nullptr; };
        item->setUiBtn(dynamic_cast<NUiButton*>(cell));
        item->setUiPaneNani(find(22 + off));
        stCharSlotUi& slot = item->m_CharSlotUi;
        slot.setUiPane(find(23 + off));
        slot.setUiBtn(dynamic_cast<NUiButton*>(find(24 + off)));
        slot.setUiPaneCharBg(find(25 + off));
        slot.setUiPaneCharImg(find(26 + off));
        slot.setUiPaneCharEdge(find(27 + off));
        slot.m_GradeUi.setUiPane(find(28 + off));
        for (int k = 0; k < stCharGradeUi::kStarCount; ++k) slot.m_GradeUi.m_UiStar[k] = find(29 + k + off);
        if (got) NUiHelper::SetBoxSlot(&got->PlayerInfo, slot, false);
        if (NUiButton* b = item->getUiBtn())
            b->addTargetWithActionForControlEvents(
                this, cccontrol_selector(NUiGamePopUpGotcha::OnResultSlotTouchUp), eUI_EVENT_TOUCH_UP_INSIDE);
        if (NUiPane* nani = item->getUiPaneNani()) {
            // The monster slot stays hidden behind the closed capsule until OnCapsuleEvent gets
            // event 1. A cell without an animation pane shows its slot from the start.
            Show(slot.getUiPane(), false);
            item->setpAniCapsule(NKoAniAction::createForUi(NUiGamePopUpOpenCapsule::kCapsuleAni, nani));
            if (NKoAniAction* ani = item->getpAniCapsule()) {
                ani->AddCallbackTrigger(this,
                                        kocallfunc_selector(NUiGamePopUpGotcha::OnOpenCapsuleAniTrigger));
                const int closed = NUiGamePopUpOpenCapsule::CapsuleTable(
                    got ? got->nCapsuleID : 0, NUiGamePopUpOpenCapsule::eMOTION_CLOSED);
                ani->PlayMotion(closed, nani);
                ani->SetCurMotionFrame(kClosedCapsuleFrame);
            }
        }
        m_ResultItems.push_back(std::move(item));
    }
    // With nothing drawn, the template would otherwise remain as an empty cell.
    if (templ && m_ResultItems.empty()) templ->setVisible(false);
    // Has to follow the type assignment above, because the machine's animation and the ball's
    // entrance are chosen by it.
    UpdateInfo();
}

void NUiGamePopUpGotcha::UpdateInfo() {
    setUiPaneArrow(GetFindTagUi(2));
    if (NUiPane* arrow = getUiPaneArrow()) {
        arrow->setVisible(false);
        setAniArrow(NKoAniAction::createForUi("UI_draw_default.nani", arrow));
        if (NKoAniAction* a = getAniArrow()) a->PlayMotion(0, arrow);
    }
    setUiPaneStone(GetFindTagUi(3));
    if (NUiPane* stone = getUiPaneStone()) {
        setAniStone(NKoAniAction::createForUi(
            m_GotchaType != eGOTCHA_TYPE_FRIEND ? "UI_draw_gold.nani" : "UI_draw_normal.nani", stone));
        if (NKoAniAction* a = getAniStone()) {
            // The machine's first motion reports its end here, which moves the scene on to the
            // waiting machine and the ball.
            a->AddCallbackAniEnd(this, kocallfunc_selector(NUiGamePopUpGotcha::OnStoneShowMoveEnd));
            a->AddCallbackTrigger(this, kocallfunc_selector(NUiGamePopUpGotcha::OnStoneTrigger));
            a->PlayMotion(0, stone);
        }
    }
    setUiPaneCrash(GetFindTagUi(10));
    if (NUiPane* crash = getUiPaneCrash()) {
        crash->setVisible(false);
        setAniCrash(NKoAniAction::createForUi("UI_draw_default.nani", crash));
        if (NKoAniAction* a = getAniCrash()) {
            a->PlayMotion(3, crash);
            // Loaded but held on its start; OnBallGoalEnd resumes it when the ball lands.
            a->PauseMotion();
        }
    }
    if (m_GotchaType == eGOTCHA_TYPE_CASH) {
        setUiPaneBallEff(GetFindTagUi(8));
        if (NUiPane* eff = getUiPaneBallEff()) {
            eff->setVisible(false);
            setAniCashBallEff(NKoAniAction::createForUi("UI_draw_ball_mixing.nani", eff));
            if (NKoAniAction* a = getAniCashBallEff()) {
                a->AddCallbackAniEnd(this, kocallfunc_selector(NUiGamePopUpGotcha::OnBallShowEffEnd));
                a->AddCallbackTrigger(this, kocallfunc_selector(NUiGamePopUpGotcha::OnBallShowEffTrigger));
                a->AddCallbackSound(this, kocallfunc_selector(NUiGamePopUpGotcha::OnBallSound));
                a->PlayMotion(0, eff);
                // Held until CreateBall shows the pane and resumes it, after the machine's first
                // motion has ended.
                a->PauseMotion();
            }
        }
    } else {
        // Uses the arrow pane and the machine set up above, so it cannot move up. The cash ball is
        // made later, from OnStoneShowMoveEnd.
        CreateBall();
    }
    if (!getAniStone()) {
        // Without the machine nothing can be aimed at: the capsules come out at once.
        DropCapsules();
    }
}

void NUiGamePopUpGotcha::CreateBall() {
    NKoAniAction* stone = getAniStone();
    engine::Sprite* egg = stone ? stone->GetLayerSprite("EGG") : nullptr;
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("UI_drow_ball.nspr", false);
    NUiPane* arrow = getUiPaneArrow();
    // An existing ball is kept, so a repeated call cannot add a second one.
    if (egg && sheet && arrow && !getSprBall()) {
        if (engine::Sprite* ball = sheet->CreateFrameSprite(m_GotchaType != eGOTCHA_TYPE_FRIEND ? 1 : 0)) {
            setSprBall(ball);
            egg->addChild(ball);
            // The ball is a child of the machine's EGG layer, so the arrow's position is converted
            // into that layer's space.
            ball->setPosition(PosIn(arrow, egg));
            ball->setVisible(false);
        }
        egg->setVisible(true);
        stone->SetUseCustomSprite("EGG", true);
    }
    // The mixing effect takes over from here: its trigger reveals the ball and its end shows the
    // arrow and the touch button. Without the return, the player could fire before it finished. If
    // the effect is absent, the ball is made ready at once.
    if (m_GotchaType == eGOTCHA_TYPE_CASH && getUiPaneBallEff() && getAniCashBallEff()) {
        getUiPaneBallEff()->setVisible(true);
        getAniCashBallEff()->ResumeMotion();
        return;
    }
    ShowBallReady();
}

void NUiGamePopUpGotcha::ShowBallReady() {
    if (engine::Sprite* ball = getSprBall()) {
        ball->setVisible(true);
        Show(ball->getParent(), true);
    }
    Show(getUiPaneArrow(), true);
    Show(getUiBtnTouch(), true);
}

void NUiGamePopUpGotcha::OnStoneShowMoveEnd(engine::Node*, void*) {
    NKoAniAction* stone = getAniStone();
    if (!stone) return;
    // One callback serves all motions of the machine, so the index tells which one ended. After 0
    // the machine goes to motion 1 and the ball appears; after 2, the shake, the capsules drop.
    // The ends of 1 and 3 need no action.
    switch (stone->GetCurMotionIndex()) {
        case 0:
            stone->PlayMotion(1, getUiPaneStone());
            if (m_GotchaType == eGOTCHA_TYPE_CASH) {
                CreateBall();
            } else {
                if (engine::Sprite* ball = getSprBall()) {
                    ball->setVisible(true);
                    Show(ball->getParent(), true);
                }
                stone->SetUseCustomSprite("EGG", true);
                Show(getUiBtnTouch(), true);
            }
            break;
        case 2:
            DropCapsules();
            break;
        default:
            break;
    }
}

void NUiGamePopUpGotcha::OnStoneTrigger(engine::Node*, void* data) {
    if (Value(data) != 1) return;
    if (NUiPane* holder = GetFindTagUi(4))
        if (NParticle* smoke = g_pNStage->GetParticleMgr()->CreateGroupPartilce("PA_draw.sgpar")) {
            // Size times anchor gives the anchor point in the holder's own space: a 200 by 100
            // holder anchored at its centre puts the smoke at (100, 50).
            const engine::Size& s = holder->getContentSize();
            const engine::Vec2& a = holder->getAnchorPoint();
            smoke->setPosition(engine::Vec2(s.width * a.x, s.height * a.y));
            holder->addChild(smoke);
        }
    // The id is kept so that OnBallLastMoveEnd can stop the sound once the drop is over.
    m_SmogSoundId = static_cast<int32_t>(g_pNStage->PlayEffectSound("FX_capsulesmog_01"));
}

void NUiGamePopUpGotcha::OnBallShowEffTrigger(engine::Node*, void*) {
    if (engine::Sprite* ball = getSprBall()) ball->setVisible(true);
}

void NUiGamePopUpGotcha::OnBallShowEffEnd(engine::Node*, void*) {
    Show(getUiPaneArrow(), true);
    Show(getUiBtnTouch(), true);
}

void NUiGamePopUpGotcha::OnBallSound(engine::Node*, void*) {
    g_pNStage->PlayEffectSound("FX_capsulequirbogem_01");
}

void NUiGamePopUpGotcha::OnTouchDown(engine::Ref*, unsigned) {
    NUiButton* touch = getUiBtnTouch();
    engine::Sprite* ball = getSprBall();
    if (!touch) return;
    // Enlarged while pressed, so that a finger dragged far down still lifts inside the button;
    // only that event fires the ball.
    touch->setContentSize(engine::Size(600, 2000));
    if (!ball || !ball->getParent()) return;
    // The target is measured from the button and not from the ball, so pressing again never pulls
    // the ball lower than kPull below it.
    const engine::Vec2 p = PosIn(touch, ball->getParent());
    ball->runAction(engine::MoveTo::create(kPullSeconds, engine::Vec2(p.x, p.y - kPull)));
}

void NUiGamePopUpGotcha::OnTouchUp(engine::Ref*, unsigned) {
    OnFire();
}

void NUiGamePopUpGotcha::OnFire() {
    engine::Sprite* ball = getSprBall();
    NUiPane* stone = getUiPaneStone();
    NUiButton* touch = getUiBtnTouch();
    if (!ball || !ball->getParent() || !stone || !touch) {
        // No ball to fling: it goes in at once.
        Show(touch, false);
        OnBallGoalEnd();
        return;
    }
    // Ends a pull that is still running, which would otherwise compete with the sequence below for
    // the ball's position.
    ball->stopAllActions();
    engine::Node* space = ball->getParent();
    const engine::Vec2 p = PosIn(touch, space);
    const float y = ball->getPositionY();
    float f = 0;
    std::vector<engine::FiniteTimeAction*> steps;
    if (y > p.y - kPull) {
        // Time left for an early release. With p.y at 300 and the ball at 260, 40 of 100 units are
        // done, so f = 0.6 * 0.15 = 0.09 s to reach 200 before the flight starts.
        f = (1 - (p.y - y) / kPull) * kPullSeconds;
        steps.push_back(engine::MoveTo::create(f, engine::Vec2(p.x, p.y - kPull)));
    }
    steps.push_back(engine::EaseIn::create(engine::MoveTo::create(kFlightSeconds, PosIn(stone, space)), 2));
    steps.push_back(engine::CallFunc::create([this] { OnBallGoalEnd(); }));
    ball->runAction(engine::Sequence::create(steps));
    // Hidden at once, so a second touch cannot fire the ball again.
    Show(touch, false);
    // Sound, spin and camera wait the same f as the remaining pull, so they begin together with
    // the flight.
    if (f > 0)
        scheduleOnce(schedule_selector(NUiGamePopUpGotcha::OnWaitFire), f);
    else
        ProcFire();
}

void NUiGamePopUpGotcha::OnWaitFire(float) {
    ProcFire();
}

void NUiGamePopUpGotcha::ProcFire() {
    g_pNStage->PlayEffectSound("FX_capsulequirbo_01");
    // A quarter turn every 0.1 s. It runs beside the flight because one action changes the
    // rotation and the other the position.
    if (engine::Sprite* ball = getSprBall())
        ball->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 90)));
    Show(getUiPaneArrow(), false);
    Show(getUiBtnTouch(), false);
    // Sets the anchor before the zoom begins, so the first enlarged frame is already centred near
    // the ball; the tick scheduled below keeps it there. The zoom lasts 0.5 s, as long as the
    // flight.
    FollowBall();
    if (NUiPane* scene = getUiPaneLayout()) scene->runAction(engine::ScaleTo::create(0.5f, 2));
    schedule(schedule_selector(NUiGamePopUpGotcha::OnBallGoCamaraTick));
}

void NUiGamePopUpGotcha::FollowBall() {
    NUiPane* scene = getUiPaneLayout();
    engine::Sprite* ball = getSprBall();
    if (!scene || !ball) return;
    const engine::Size& size = scene->getContentSize();
    // The size is a divisor below, so an empty pane is left alone.
    if (size.width <= 0 || size.height <= 0) return;
    const engine::Vec2 b = PosIn(ball, scene);
    // The pane scales around its anchor, given as a fraction of its size. In a 600 by 960 pane, a
    // ball at (300, 430) gives (0.5, 0.5): the point 50 above the ball stays still while the scene
    // grows.
    scene->setAnchorPoint(engine::Vec2(b.x / size.width, (b.y + 50) / size.height));
}

void NUiGamePopUpGotcha::OnBallGoCamaraTick(float) {
    FollowBall();
}

// Ends the flight and starts the shake. OnFire also calls this directly when there is nothing to
// fling, so it cannot assume that ProcFire has run or that a ball exists.
void NUiGamePopUpGotcha::OnBallGoalEnd() {
    unschedule(schedule_selector(NUiGamePopUpGotcha::OnBallGoCamaraTick));
    Show(getSprBall(), false);
    if (NUiPane* crash = getUiPaneCrash()) {
        crash->setVisible(true);
        if (NKoAniAction* a = getAniCrash()) a->ResumeMotion();
    }
    g_pNStage->PlayEffectSound("FX_holein_01");
    if (NKoAniAction* stone = getAniStone()) {
        stone->PlayMotion(2, getUiPaneStone());
        // The shake is running, and its end will call DropCapsules through OnStoneShowMoveEnd. Any
        // other index means the motion did not start and the drop has to be called here.
        if (stone->GetCurMotionIndex() == 2) return;
    }
    // The shake cannot play: its end is the drop.
    DropCapsules();
}

void NUiGamePopUpGotcha::DropCapsules() {
    // The drop can be asked for by UpdateInfo, by the end of the shake or by OnBallGoalEnd. The
    // flag lets only the first through; a second run would schedule a second ending.
    if (m_bDropped) return;
    m_bDropped = true;
    NKoAniAction* stone = getAniStone();
    NUiPane* stonePane = getUiPaneStone();
    if (stone && stonePane) stone->PlayMotion(3, stonePane);
    const int n = g_pNMyInfo->GetGetPlayerInfoCount();
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("UI_draw01.nspr", false);
    engine::Sprite* ball = getSprBall();
    engine::Sprite* egg = stone ? stone->GetLayerSprite("EGG") : nullptr;
    if (sheet && ball && stonePane && egg) {
        egg->setVisible(true);
        stone->SetUseCustomSprite("EGG", true);
        for (int i = 0; i < n; ++i) {
            stGetMonsterInfo* got = g_pNMyInfo->GetGetPlayerInfoIdx(i);
            const int frame = NUiGamePopUpOpenCapsule::CapsuleTable(got ? got->nCapsuleID : 0,
                                                                    NUiGamePopUpOpenCapsule::eBALL_FRAME);
            engine::Sprite* capsule = frame >= 0 ? sheet->CreateFrameSprite(frame) : nullptr;
            // An undrawable capsule still uses up its turn, because the delays count by i and not
            // by capsules shown.
            if (!capsule) continue;
            // Ball and capsules share the EGG layer as parent, so the hidden ball's landing
            // position can be used as it is.
            const engine::Vec2 start = ball->getPosition();
            capsule->setPosition(start);
            capsule->setScale(0.7f);
            egg->addChild(capsule);
            const float r = static_cast<float>(engine::Random::nextInt(-50, 50));
            // Each capsule lands up to 50 units to either side. The fall grows with the machine's
            // height: with the pane at y = 400, a capsule ends 450 below its start.
            const engine::Vec2 to(start.x + r, start.y - (stonePane->getPositionY() + 50));
            // All capsules are placed at once and then wait their turn: the third, i = 2, waits
            // 0.5 s, sounds, and lands at 1.0 s.
            capsule->runAction(engine::Sequence::create(
                engine::DelayTime::create(i * kDropStep), engine::CallFunc::create([] { OnBallDropSound(); }),
                engine::EaseIn::create(engine::MoveTo::create(kDropMove, to), 2)));
        }
    }
    // The last capsule's landing ends the drop, whether or not any capsule could be drawn.
    scheduleOnce(schedule_selector(NUiGamePopUpGotcha::OnBallOutEndTick), n * kDropStep);
    // Covers the last start, its fall and a short rest. Ten capsules give 9 * 0.25 + 0.5 + 0.5 =
    // 3.25 s; an empty draw still waits 1 s before moving on.
    const float last = (n > 0 ? (n - 1) * kDropStep : 0) + kDropMove + kLastDropWait;
    runAction(engine::Sequence::create(engine::DelayTime::create(last),
                                       engine::CallFunc::create([this] { OnBallLastMoveEnd(); })));
}

void NUiGamePopUpGotcha::OnBallDropSound() {
    g_pNStage->PlayEffectSound("FX_capsuledrop_01");
}

void NUiGamePopUpGotcha::OnBallOutEndTick(float) {
    // Stops the machine's drop motion after n * kDropStep seconds, 2.5 s for ten capsules, while
    // the last one may still be falling.
    if (NKoAniAction* stone = getAniStone()) stone->PauseMotion();
}

void NUiGamePopUpGotcha::OnBallLastMoveEnd() {
    g_pNStage->StopEfectSound(static_cast<unsigned>(m_SmogSoundId));
    // Tests the count asked for, not the number received: a draw of ten that brought one monster
    // still uses the grid.
    if (m_GotchaCount == 1 && g_pNMyInfo->GetGetPlayerInfoCount() > 0) {
        stGetMonsterInfo* got = g_pNMyInfo->GetGetPlayerInfoIdx(0);
        OpenReveal(got, -1);
        g_pNMyInfo->AddBookId(got->PlayerInfo.nTableID);
        // Comes last because hiding updates the shared draw list, from which got was taken.
        SetUiVisible(false);
        return;
    }
    UpdateGotchaResult();
}

void NUiGamePopUpGotcha::UpdateGotchaResult() {
    Show(getUiPaneLayout(), false);
    Show(getUiPaneResultLayout(), true);
    m_OpenIdx = 0;
    // With no cells, no capsule's end would ever bring up the buttons, so they are shown directly.
    if (m_ResultItems.empty()) return ShowResultButtons();
    OpenCapsule();
}

void NUiGamePopUpGotcha::OpenCapsule() {
    if (m_OpenIdx < 0 || m_OpenIdx >= static_cast<int>(m_ResultItems.size())) return;
    stGotchaResultItem& item = *m_ResultItems[m_OpenIdx];
    // A cell only goes from closed to opening to opened, so a repeated call for the same one does
    // nothing.
    if (item.m_State != stGotchaResultItem::eCLOSED) return;
    // Set before any event can arrive, because OnCapsuleEvent ignores cells that are not opening,
    // and that includes the events raised by hand below.
    item.m_State = stGotchaResultItem::eOPENING;
    stGetMonsterInfo* got = g_pNMyInfo->GetGetPlayerInfoIdx(m_OpenIdx);
    NKoAniAction* ani = item.getpAniCapsule();
    const int open =
        got ? NUiGamePopUpOpenCapsule::CapsuleTable(got->nCapsuleID, NUiGamePopUpOpenCapsule::eMOTION_OPEN)
            : -1;
    if (got && SpeciesOf(got) && item.getUiPaneNani() && ani && open >= 0) {
        g_pNStage->PlayEffectSound("FX_capsuleopen_02");
        ani->PlayMotion(open, item.getUiPaneNani());
        return;
    }
    // A capsule that cannot open still shows its monster and lets the grid go on.
    for (int v : {1, 2, 4}) OnCapsuleEvent(m_OpenIdx, v);
}

// Links an animation callback back to its cell. A null or unknown pane gives -1, which
// OnCapsuleEvent discards.
int NUiGamePopUpGotcha::ItemOfPane(engine::Node* pane) const {
    for (size_t i = 0; i < m_ResultItems.size(); ++i)
        if (pane && m_ResultItems[i]->getUiPaneNani() == pane) return static_cast<int>(i);
    return -1;
}

void NUiGamePopUpGotcha::OnOpenCapsuleAniTrigger(engine::Node* node, void* data) {
    OnCapsuleEvent(ItemOfPane(node), Value(data));
}

// Events act on the capsule that raised them, not on whichever one the grid has reached.
void NUiGamePopUpGotcha::OnCapsuleEvent(int idx, int value) {
    if (idx < 0 || idx >= static_cast<int>(m_ResultItems.size())) return;
    stGotchaResultItem& item = *m_ResultItems[idx];
    if (item.m_State != stGotchaResultItem::eOPENING) return;
    // Event 1 pops the monster slot up from a fifth of its size, 2 may open the reveal, and 4 ends
    // the cell. Other values are ignored.
    switch (value) {
        case 1:
            if (NUiPane* slot = item.m_CharSlotUi.getUiPane()) {
                slot->setVisible(true);
                slot->setScale(0.2f);
                slot->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)));
            }
            break;
        case 2:
            // Only a species not yet in the book is revealed. It is entered right after, so a
            // duplicate later in the same draw is passed over.
            if (stGetMonsterInfo* got = g_pNMyInfo->GetGetPlayerInfoIdx(idx);
                got && !g_pNMyInfo->IsBook(got->PlayerInfo.nTableID)) {
                OpenReveal(got, 0);
                g_pNMyInfo->AddBookId(got->PlayerInfo.nTableID);
            }
            break;
        case 4:
            // Must precede the call below, since SetNextOpenCapsule returns early while the
            // current cell is opening. If a reveal is up, the grid stays here, and
            // SetNextOpenCapsule has to be called again once it is gone.
            item.m_State = stGotchaResultItem::eOPENED;
            if (!RevealShown()) SetNextOpenCapsule();
            break;
        default:
            break;
    }
}

// Moves the grid on by at most one cell and tolerates extra calls: an opening cell is left to
// finish, and a closed one is opened instead of skipped.
void NUiGamePopUpGotcha::SetNextOpenCapsule() {
    const int count = static_cast<int>(m_ResultItems.size());
    if (m_OpenIdx >= 0 && m_OpenIdx < count) {
        switch (m_ResultItems[m_OpenIdx]->m_State) {
            case stGotchaResultItem::eOPENING:
                return;  // its own end moves the grid on
            case stGotchaResultItem::eCLOSED:
                if (!RevealShown()) OpenCapsule();
                return;
            default:
                break;
        }
    }
    // Past the last cell the index stays at count, so further calls do not show the buttons again.
    if (m_OpenIdx >= count) return;
    ++m_OpenIdx;
    if (m_OpenIdx < count) {
        // If a reveal blocks the opening, the index already points at the new closed cell, and the
        // next call opens it through the closed case above.
        if (!RevealShown()) OpenCapsule();
        return;
    }
    // Reached once, when the last cell is done: with ten cells, the index has just gone from 9 to
    // 10.
    ShowResultButtons();
}

void NUiGamePopUpGotcha::ShowResultButtons() {
    Show(getUiBtnResultDone(), true);
    Show(getUiBtnResultContinue(), true);
}

void NUiGamePopUpGotcha::OnOpenCapsuleTick(float) {
    unschedule(schedule_selector(NUiGamePopUpGotcha::OnOpenCapsuleTick));
}

void NUiGamePopUpGotcha::OnResultDoneTouchUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpGotcha::OnResultContinueTouchUp(engine::Ref*, unsigned) {
    // Repeats the draw with the same kind and the count first asked for, even if fewer monsters
    // came. This popup does not hide itself here.
    if (NUiGameGotcha* screen = GotchaScreen()) screen->OnGotchaContinue(m_GotchaType, m_GotchaCount);
}

// Showing sends the chat notices, so the draw list must be filled by then. Hiding updates that
// list first and refreshes the gotcha screen afterwards.
void NUiGamePopUpGotcha::SetUiVisible(bool visible) {
    NUiGamePopUpBase::SetUiVisible(visible);
    if (visible) return SendChatGotchaInfo();
    g_pNMyInfo->UpdateGetPlayerList();
    if (NUiGameGotcha* screen = GotchaScreen()) screen->RefreshCurSubUi();
}

void NUiGamePopUpGotcha::SendChatGotchaInfo() {
    for (int i = 0; i < g_pNMyInfo->GetGetPlayerInfoCount(); ++i) {
        const TblChar* row = SpeciesOf(g_pNMyInfo->GetGetPlayerInfoIdx(i));
        // Grade 4 and above is announced, one message for each monster, so two of the same species
        // send two. Entries without a species record are skipped.
        if (row && int(row->nGrade) > 3) g_pNChatInfo->SendGotchaMsg(int(row->nID));
    }
}

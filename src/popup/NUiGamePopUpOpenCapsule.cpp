/*
 * Plays the opening of one capsule and shows the monster that came out of it. SetGetInfo stores
 * the result and starts the chain: the capsule animation's trigger starts the back animation,
 * whose triggers carry a number that OnBackEvent turns into the portrait, the star, the particles,
 * the text and the end button. The monster's grade, looked up from the stored info at each step,
 * picks the motions and effects. Where a pane, an animation or a table entry is missing, the chain
 * is moved on by hand so that the steps still follow. CustomizeByType has to run before
 * SetGetInfo, since it finds the panes and connects the triggers. When the popup is cleared,
 * control goes back to the screen that opened it.
 */
#include "popup/NUiGamePopUpOpenCapsule.h"

#include <string>

#include "anim/NSpriteTexture.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBattleMgr.h"
#include "battle/NUiGameResult.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "popup/NUiGamePopUpGotcha.h"

namespace {

constexpr int kGradeCount = 6;
// Indexed by grade from 0 to 5, in pairs: grades 0 and 1 play motion 0, grades 2 and 3 motion 2,
// grades 4 and 5 motion 4.
const int kBackMotion[kGradeCount] = {0, 0, 2, 2, 4, 4};
constexpr float kParticleSeconds = 0.3f;

int Value(void* data) {
    // Trigger data is read as a pointer to an int. Null becomes 0, which OnBackEvent ignores.
    return data ? *static_cast<int*>(data) : 0;
}

int RandomInt() {
    return engine::Random::nextInt(0, 0x7fff);
}

// Plays a motion on a pane that was kept hidden and paused until now.
void PlayOn(NUiPane* pane, NKoAniAction* ani, int motion) {
    // A missing pane or animation is passed over quietly, so callers can hand in whatever the
    // layout gave them.
    if (!pane || !ani) return;
    pane->setVisible(true);
    ani->PlayMotion(motion, pane);
    ani->ResumeMotion();
}

}  // namespace

// Kinds 9 to 11 map to rows 0 to 2, and the step picks the column, so it must lie between 0 and 3.
// Kind 10 with step 0, for example, reads row 1 and gives 6. Any other kind gives -1, which
// UpdateInfo takes as having no reveal motion.
int NUiGamePopUpOpenCapsule::CapsuleTable(int capsuleKind, eCAPSULE_STEP step) {
    if (capsuleKind < 9 || capsuleKind > 11) return -1;
    const int row = capsuleKind - 9;
    static const int kTable[3][4] = {{5, 0, 1, 2}, {6, 3, 4, 5}, {7, 6, 7, 8}};
    return kTable[row][step];
}

void NUiGamePopUpOpenCapsule::AddOpenParticle(NUiPane* pane) {
    if (!pane) return;
    if (NParticle* p = g_pNStage->GetParticleMgr()->CreateParticle(kOpenParticle)) {
        p->setPosition(engine::Vec2(pane->getContentSize().width / 2, 0));
        pane->addChild(p);
    }
}

// Puts one frame of a sprite sheet in place of a layer's own image. All the checks come before the
// first change, so a false return leaves the layer as it was.
bool NUiGamePopUpOpenCapsule::SetLayerImage(NKoAniAction* ani, const char* layer, const char* sheet,
                                            int frame, const engine::Size* box) {
    if (!ani || !sheet) return false;
    engine::Sprite* sprite = ani->GetLayerSprite(layer);
    NSpriteTexture* tex = NSpriteTexture::createWithSamsFile(sheet, false);
    if (!sprite || !tex || frame < 0 || frame >= tex->GetSpriteCount()) return false;
    // Old size and anchor must be read before the texture rectangle and anchor are replaced below.
    // A box, when given, stands in for the old size.
    const engine::Size before = box ? *box : sprite->getContentSize();
    const engine::Vec2 anchorBefore = sprite->getAnchorPoint();
    sprite->setTexture(tex->GetCCTexture2D());
    sprite->setTextureRect(tex->GetSpriteRect(frame));
    sprite->setVisible(true);
    const engine::Vec2 anchor = tex->GetSpriteCenter(frame);
    sprite->setAnchorPoint(anchor);
    const engine::Size after = sprite->getContentSize();
    ani->SetUseCustomSprite(layer, true);
    ani->SetUseCustomAnchor(layer, true);
    // The offset is the old anchor point in pixels minus the new one. A 100 wide image anchored at
    // 0.5 replaced by an 80 wide one anchored at 0.25 gives 50 - 20 = 30 in x.
    ani->SetAddCustomPos(layer, engine::Vec2(before.width * anchorBefore.x - after.width * anchor.x,
                                             before.height * anchorBefore.y - after.height * anchor.y));
    return true;
}

NUiGamePopUpOpenCapsule::NUiGamePopUpOpenCapsule() = default;

NUiGamePopUpOpenCapsule::~NUiGamePopUpOpenCapsule() {
    setUiPaneEfOpenBack(nullptr);
    setUiPaneEfCapsule(nullptr);
    setUiPaneEfStar(nullptr);
    setUiPaneEfText(nullptr);
    setUiPanePar(nullptr);
    setUiBtnEnd(nullptr);
    setAniOpenBack(nullptr);
    setAniCapsule(nullptr);
    setAniStar(nullptr);
    setAniText(nullptr);
}

bool NUiGamePopUpOpenCapsule::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpOpenCapsule::CustomizeByType() {
    m_OpenType = eUI_OPEN_NONE;
    setUiPaneEfOpenBack(GetFindTagUi(2));
    setUiPaneEfCapsule(GetFindTagUi(3));
    setUiPaneEfStar(GetFindTagUi(4));
    setUiPaneEfText(GetFindTagUi(5));
    setUiPanePar(GetFindTagUi(6));
    setUiBtnEnd(dynamic_cast<NUiButton*>(GetFindTagUi(7)));
    if (NUiButton* end = getUiBtnEnd()) {
        // Hidden until the reveal has run far enough; OnCapsuleTrigger or OnBackEvent brings it
        // back.
        end->setVisible(false);
        end->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGamePopUpOpenCapsule::OnEndBtnUp), eUI_EVENT_TOUCH_UP_INSIDE);
    }
    // Each animation starts hidden and paused, so nothing moves until PlayOn shows and resumes it.
    // A missing pane gives a null animation, which the later steps test for.
    auto make = [](NUiPane* pane, const char* file) -> NKoAniAction* {
        if (!pane) return nullptr;
        pane->setVisible(false);
        NKoAniAction* ani = NKoAniAction::createForUi(file, pane);
        if (ani) ani->PauseMotion();
        return ani;
    };
    setAniOpenBack(make(getUiPaneEfOpenBack(), "ui_nqb_ef_gotcha1.nani"));
    setAniCapsule(make(getUiPaneEfCapsule(), kCapsuleAni));
    setAniStar(make(getUiPaneEfStar(), "ui_nqb_ef_gotcha_star.nani"));
    setAniText(make(getUiPaneEfText(), "raretext.nani"));
    if (NKoAniAction* back = getAniOpenBack()) {
        back->AddCallbackTrigger(this, kocallfunc_selector(NUiGamePopUpOpenCapsule::OnOpenBackTrigger));
        back->AddCallbackChangeMot(this, kocallfunc_selector(NUiGamePopUpOpenCapsule::OnOpenbackChangeMot));
    }
    if (NKoAniAction* capsule = getAniCapsule())
        capsule->AddCallbackTrigger(this, kocallfunc_selector(NUiGamePopUpOpenCapsule::OnCapsuleTrigger));
}

// Gives -1 when the species has no table row, so callers must test the sign before using the grade
// as an index.
int NUiGamePopUpOpenCapsule::Grade() const {
    const TblChar* row = g_pNTblChar->GetRecord(m_GetInfo.PlayerInfo.nTableID);
    return row ? int(row->nGrade) : -1;
}

void NUiGamePopUpOpenCapsule::SetGetInfo(const stGetMonsterInfo& info) {
    m_GetInfo = info;
    UpdateInfo();
}

void NUiGamePopUpOpenCapsule::UpdateInfo() {
    AddOpenParticle(GetFindTagUi(1));
    NUiPane* pane = getUiPaneEfCapsule();
    const int reveal = CapsuleTable(m_GetInfo.nCapsuleID, eMOTION_REVEAL);
    if (pane && getAniCapsule() && reveal >= 0) {
        PlayOn(pane, getAniCapsule(), reveal);
        return;
    }
    // Nothing to reveal the capsule with: the reveal goes on as if its capsule had opened.
    if (pane) pane->setVisible(true);
    // Capsule kind 12, for example, has no table row and lands here, as does a layout without the
    // capsule pane or its animation.
    OnCapsuleTrigger(nullptr, nullptr);
}

void NUiGamePopUpOpenCapsule::OnCapsuleTrigger(engine::Node*, void*) {
    const int grade = Grade();
    if (grade < 0) {
        // Without its species nothing more can be shown; the player can still leave.
        if (NUiButton* end = getUiBtnEnd()) end->setVisible(true);
        return;
    }
    NUiPane* pane = getUiPaneEfOpenBack();
    NKoAniAction* back = getAniOpenBack();
    if (!pane || !back) {
        // Without the back animation no triggers will come, so its three events are run here at
        // once, in their usual order.
        for (int v : {1, 2, 3}) OnBackEvent(v);
        return;
    }
    if (grade >= kGradeCount) return;
    PlayOn(pane, back, kBackMotion[grade]);
    g_pNStage->PlayEffectSound("FX_capsuleopen_01");
}

void NUiGamePopUpOpenCapsule::OnOpenBackTrigger(engine::Node*, void* data) {
    OnBackEvent(Value(data));
}

void NUiGamePopUpOpenCapsule::OnOpenbackChangeMot(engine::Node*, void*) {
    // The portrait is put in again whenever the back animation changes motion, as well as on event
    // 1.
    SetPortrait();
}

void NUiGamePopUpOpenCapsule::SetPortrait() {
    const TblChar* row = g_pNTblChar->GetRecord(m_GetInfo.PlayerInfo.nTableID);
    if (!row) return;
    // The id is padded to four digits, so 37 gives ch_0037_I.nspr.
    const std::string sheet = NFormat::Str("ch_%04d_I.nspr", int(row->nResID));
    SetLayerImage(getAniOpenBack(), "CHA", sheet.c_str(), 0, nullptr);
}

// Event 1 sets the portrait, 2 the star and particles, 3 the text. Grades 0 and 1 get the end
// button at event 2, while higher grades wait for event 3. Grade 4, for example, plays star motion
// 4, starts the particles, then plays text motion 4 - 2 = 2.
void NUiGamePopUpOpenCapsule::OnBackEvent(int value) {
    const int grade = Grade();
    NUiButton* end = getUiBtnEnd();
    switch (value) {
        case 1:
            SetPortrait();
            break;
        case 2:
            if (grade < 0) break;
            if (grade < kGradeCount) PlayOn(getUiPaneEfStar(), getAniStar(), grade);
            if (grade >= 2) {
                // The first particle is made directly because the timer's first tick comes an
                // interval later. The timer then repeats until Clear stops it.
                CreateParticle(true);
                schedule(schedule_selector(NUiGamePopUpOpenCapsule::OnCreateParticleTick), kParticleSeconds);
            } else if (end) {
                end->setVisible(true);
            }
            break;
        case 3:
            if (grade >= 2 && grade < kGradeCount) PlayOn(getUiPaneEfText(), getAniText(), grade - 2);
            if (end) end->setVisible(true);
            break;
        default:
            break;
    }
}

void NUiGamePopUpOpenCapsule::OnCreateParticleTick(float) {
    CreateParticle(true);
}

void NUiGamePopUpOpenCapsule::OnEndWaitTick(float) {
    unschedule(schedule_selector(NUiGamePopUpOpenCapsule::OnEndWaitTick));
    if (NUiButton* end = getUiBtnEnd()) end->setVisible(true);
}

void NUiGamePopUpOpenCapsule::CreateParticle(bool always) {
    // Unless told otherwise, skips the draws whose remainder by 5 is 4, about one call in five.
    if (!always && RandomInt() % 5 == 4) return;
    NUiPane* pane = getUiPanePar();
    const int grade = Grade();
    if (!pane || grade < 0) return;
    std::string name;
    if (grade == 2)
        name = "PA_rare.spar";
    else if (grade == 3)
        name = NFormat::Str("PA_srare0%d.spar", 1 + RandomInt() % 2);
    else if (grade == 4)
        name = NFormat::Str("PA_firework0%d.spar", 1 + RandomInt() % 5);
    if (name.empty()) return;
    NParticle* p = g_pNStage->GetParticleMgr()->CreateParticle(name.c_str());
    if (!p) return;
    // x falls between 0 and 600 and y between 190 and 590. Remainders of 450 and 120 give the
    // point (450, 310).
    p->setPosition(engine::Vec2(300 + RandomInt() % 601 - 300, 290 + RandomInt() % 401 - 100));
    pane->addChild(p);
}

void NUiGamePopUpOpenCapsule::OnEndBtnUp(engine::Ref*, unsigned) {
    // Starts the close and no more; the hand-back to the opener waits for Clear, which the manager
    // calls once the popup is no longer shown.
    SetUiVisible(false);
}

void NUiGamePopUpOpenCapsule::Clear() {
    unschedule(schedule_selector(NUiGamePopUpOpenCapsule::OnCreateParticleTick));
    // The flag goes up before the hand-back, so a second Clear cannot advance the opener twice. An
    // index of 0 returns to the gotcha popup if one is still open, a positive one such as 3 is
    // passed to the battle result screen, and a negative one returns to nobody.
    if (!m_bReturned) {
        m_bReturned = true;
        if (m_ReturnIdx == 0) {
            if (auto* machine = dynamic_cast<NUiGamePopUpGotcha*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(8))))
                machine->SetNextOpenCapsule();
        } else if (m_ReturnIdx > 0) {
            NUiGameBattleMgr* battle = g_pNStage->GetUiBattleMgr();
            if (NUiGameResult* result = battle ? battle->getUiGameResult() : nullptr)
                result->PlayNextCapsuleOpen(m_ReturnIdx);
        }
    }
    // Comes last because the base step takes the popup out of the manager's list.
    NUiGamePopUpBase::Clear();
}

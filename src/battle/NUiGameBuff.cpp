/*
 * Binds the panes of the buff layout and switches them on request: two slots with a turn count,
 * one effect pane shared by the buff kinds, and the friend-skill icon. An effect uses a pair of
 * motions. SetVisibleBuffEff starts motion m with a time, and either TickBuffEff, when that time
 * runs out, or SetHideBuffEff, on request, plays m + 1 as the ending. When the animation reports
 * its end, OnKoAniEnd hides the pane and pauses it. Widgets that were not found are null, and the
 * methods then skip that part.
 */
#include "battle/NUiGameBuff.h"

#include "anim/NKoAniAction.h"
#include "engine/actions/ActionInterval.h"
#include "ui/NUiNumberPane.h"

NUiGameBuff* NUiGameBuff::create() {
    auto* ui = new NUiGameBuff();  // NUiGame puts itself into the pool
    ui->Init();
    return ui;
}

NUiGameBuff::~NUiGameBuff() {
    for (stBuffUiSlot& s : m_Slots) s.Clear();
    // The animation holds this object as its callback target since Init, so the target is taken
    // off before the object is gone.
    if (getAniBuff()) getAniBuff()->AddCallbackAniEnd(nullptr, nullptr);
}

// Kind 0 starts motion 1 and ends with 2, kind 2 starts 7 and ends with 8. Kind 1 has a turn slot
// but no effect, so it gives -1.
int NUiGameBuff::EffectMotion(int kind) {
    switch (kind) {
        case 0:
            return 1;
        case 2:
            return 7;
        default:
            return -1;
    }
}

bool NUiGameBuff::Init() {
    if (!NUiGame::Init() || !Load(kLayout)) return false;
    const engine::Color3B digits[2] = {{144, 230, 255}, {255, 130, 130}};
    // Tags run in threes: slot 0 takes 1, 2 and 3, slot 1 takes 4, 5 and 6.
    for (int i = 0; i < 2; ++i) {
        stBuffUiSlot& s = m_Slots[i];
        s.setUiPane(GetFindTagUi(1 + 3 * i));
        s.setUiPaneImg(GetFindTagUi(2 + 3 * i));
        s.setUiNumTrun(dynamic_cast<NUiNumberPane*>(GetFindTagUi(3 + 3 * i)));
        if (s.getUiPane()) s.getUiPane()->setVisible(false);
        if (s.getUiNumTrun()) s.getUiNumTrun()->setColor(digits[i]);
    }
    setUiPaneEff(GetFindTagUi(8));
    if (NUiPane* eff = getUiPaneEff()) {
        eff->setVisible(false);
        setAniBuff(NKoAniAction::createForUi("buffitem.nani", eff));
        if (NKoAniAction* ani = getAniBuff()) {
            ani->PlayMotion(1, eff);
            ani->PauseMotion();
            ani->AddCallbackAniEnd(this, kocallfunc_selector(NUiGameBuff::OnKoAniEnd));
        }
    }
    m_fEffTime = 0;
    setUiFrSkillIcon(GetFindTagUi(7));
    if (NUiPane* icon = getUiFrSkillIcon()) {
        icon->setVisible(false);
        engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.5f, 0.5f), engine::ScaleTo::create(0.5f, 0.6f)));
        pulse->setTag(kPulseActionTag);
        icon->runAction(pulse);
    }
    return true;
}

void NUiGameBuff::SetVisibleBuff(int kind, int turns) {
    if (kind != 0 && kind != 1) return;
    stBuffUiSlot& s = m_Slots[kind];
    if (s.getUiPane()) s.getUiPane()->setVisible(turns >= 1);
    if (turns > 0 && s.getUiNumTrun()) s.getUiNumTrun()->SetNumber(turns);
}

void NUiGameBuff::SetVisibleBuffEff(int kind, float seconds) {
    NUiPane* eff = getUiPaneEff();
    NKoAniAction* ani = getAniBuff();
    if (!eff || !ani) return;
    // The running effect is stopped before the new kind is looked up, so a kind without a motion
    // also clears the pane.
    eff->setVisible(false);
    ani->PauseMotion();
    const int motion = EffectMotion(kind);
    if (motion < 0) return;
    eff->setVisible(true);
    ani->PlayMotion(motion, eff);
    ani->ResumeMotion();
    m_fEffTime = seconds;
}

void NUiGameBuff::SetHideBuffEff(int kind) {
    NUiPane* eff = getUiPaneEff();
    NKoAniAction* ani = getAniBuff();
    if (!eff || !ani || !eff->isVisible()) return;
    const int motion = EffectMotion(kind);
    // Only the effect now playing can be ended. Once motion 1 has moved on to 2, a second hide for
    // kind 0 no longer matches and does nothing.
    if (motion < 0 || ani->GetCurMotionIndex() != motion) return;
    ani->PlayMotion(motion + 1, eff);
    m_fEffTime = 0;
}

void NUiGameBuff::TickBuffEff(float dt) {
    NUiPane* eff = getUiPaneEff();
    NKoAniAction* ani = getAniBuff();
    if (!eff || !ani || m_fEffTime <= 0) return;
    m_fEffTime -= dt;
    if (m_fEffTime > 0) return;
    // The last tick usually overshoots, for example 0.05 left with dt 0.1. Zero marks the
    // countdown as over, so the ending is started once.
    m_fEffTime = 0;
    ani->PlayMotion(ani->GetCurMotionIndex() + 1, eff);
}

void NUiGameBuff::OnKoAniEnd(engine::Node*, void*) {
    if (getUiPaneEff()) getUiPaneEff()->setVisible(false);
    if (getAniBuff()) getAniBuff()->PauseMotion();
}

void NUiGameBuff::SetVisibleFriendSkillIcon(bool visible, int spriteIndex) {
    // The request is recorded before the widget check, so the getter reports it even when the
    // layout has no icon.
    m_bFrSkillIcon = visible;
    NUiPane* icon = getUiFrSkillIcon();
    if (!icon) return;
    icon->setVisible(visible);
    if (visible && spriteIndex >= 0) icon->SetSprIdx(spriteIndex);
}

bool NUiGameBuff::IsVisibleFriendSkillIcon() const {
    return m_bFrSkillIcon;
}

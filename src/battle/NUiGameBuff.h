#pragma once

#include "anim/NKoAniAction.h"
#include "battle/NUiRetain.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

// A unit's buff display: the shield and power icons with their turns left, the effect animation of the
// buff that has just started or ended, and the pulsing friend-skill icon.
class NUiGameBuff : public NUiGame {
public:
    class stBuffUiSlot {
        NUI_RETAIN(NUiPane, UiPane)
        NUI_RETAIN(NUiPane, UiPaneImg)
        NUI_RETAIN(NUiNumberPane, UiNumTrun)

    public:
        virtual ~stBuffUiSlot() = default;
        void Clear() {
            setUiPane(nullptr);
            setUiPaneImg(nullptr);
            setUiNumTrun(nullptr);
        }
    };

    NUI_RETAIN(NUiPane, UiPaneEff)
    NUI_RETAIN(NKoAniAction, AniBuff)
    NUI_RETAIN(NUiPane, UiFrSkillIcon)

public:
    static constexpr const char* kLayout = "gui_qb_buff.ngui";
    static constexpr int kPulseActionTag = 7;

    // Autoreleased and initialised (a failed load leaves an empty display).
    static NUiGameBuff* create();
    ~NUiGameBuff() override;

    bool Init() override;
    virtual void SetVisibleBuff(int kind, int turns);
    virtual void SetVisibleBuffEff(int kind, float seconds);
    virtual void SetHideBuffEff(int kind);
    virtual void TickBuffEff(float dt);
    void OnKoAniEnd(engine::Node* node, void* data);

    // The friend-skill icon (the unit picks the frame); the icon pulses on its own.
    virtual void SetVisibleFriendSkillIcon(bool visible, int spriteIndex);
    bool IsVisibleFriendSkillIcon() const;

    const stBuffUiSlot& GetSlot(int i) const { return m_Slots[i & 1]; }
    float GetEffTime() const { return m_fEffTime; }

    // Effect motion of a buff kind, -1 for none.
    static int EffectMotion(int kind);

private:
    stBuffUiSlot m_Slots[2];
    float m_fEffTime = 0;
    // What the unit last asked of the icon; it asks again only when that changes.
    bool m_bFrSkillIcon = false;
};

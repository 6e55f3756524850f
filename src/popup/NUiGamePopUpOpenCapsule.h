#pragma once

#include <cstdint>

#include "anim/NKoAniAction.h"
#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

// The capsule opening: one drawn or won monster revealed in full screen, with background, stars, rare text
// and particles that grow with its grade.
class NUiGamePopUpOpenCapsule : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_open_capsule.ngui";
    static constexpr const char* kCapsuleAni = "UI_capsule.nani";
    static constexpr const char* kOpenParticle = "PA_capsuleopen01.spar";

    // The rows of the capsule table, by capsule kind 9 to 11; -1 for a kind without an entry.
    enum eCAPSULE_STEP { eBALL_FRAME = 0, eMOTION_CLOSED = 1, eMOTION_OPEN = 2, eMOTION_REVEAL = 3 };
    static int CapsuleTable(int capsuleKind, eCAPSULE_STEP step);
    // The opening particle, centred across the pane.
    static void AddOpenParticle(NUiPane* pane);
    // Puts a frame of a sheet on an animation layer and keeps its centre where the animation placed the
    // layer's sprite; `box` is the size the animation gives the sprite, or null for its size before.
    static bool SetLayerImage(NKoAniAction* ani, const char* layer, const char* sheet, int frame,
                              const engine::Size* box);

    NUI_HOLD(NUiPane, UiPaneEfOpenBack)
    NUI_HOLD(NUiPane, UiPaneEfCapsule)
    NUI_HOLD(NUiPane, UiPaneEfStar)
    NUI_HOLD(NUiPane, UiPaneEfText)
    NUI_HOLD(NUiPane, UiPanePar)
    NUI_HOLD(NUiButton, UiBtnEnd)
    NUI_HOLD(NKoAniAction, AniOpenBack)
    NUI_HOLD(NKoAniAction, AniCapsule)
    NUI_HOLD(NKoAniAction, AniStar)
    NUI_HOLD(NKoAniAction, AniText)

public:
    NUiGamePopUpOpenCapsule();
    ~NUiGamePopUpOpenCapsule() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void Clear() override;

    void SetGetInfo(const stGetMonsterInfo& info);

    void OnEndBtnUp(engine::Ref* sender, unsigned event);
    void OnCapsuleTrigger(engine::Node* node, void* data);
    void OnOpenBackTrigger(engine::Node* node, void* data);
    void OnOpenbackChangeMot(engine::Node* node, void* data);
    void OnCreateParticleTick(float dt);
    void OnEndWaitTick(float dt);

    stGetMonsterInfo m_GetInfo;
    int8_t m_ReturnIdx = -1;

private:
    void UpdateInfo();
    void CreateParticle(bool always);
    void SetPortrait();
    void OnBackEvent(int value);
    int Grade() const;  // -1 without the species row

    bool m_bReturned = false;  // the opener hears of the removal once
};

#pragma once

#include "engine/base/Geometry.h"
#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

class NKoAniAction;

// The tutorial overlay: a dark veil with a hole over the widget to use, a text box and an arrow. Touches in
// the hole reach the screen beneath; the step closes once the player has used the target, or, for a step
// without a target, on a touch released a second after it was shown. It has no layout and draws its own
// widgets.
class NUiGamePopUpTutorial : public NUiGamePopUpBase {
public:
    static constexpr int kStepCount = 37;
    static constexpr float kInfoY = 526.5f;
    static constexpr const char* kArrowAni = "UI_tutorial_ef.nani";

    NUiGamePopUpTutorial();
    ~NUiGamePopUpTutorial() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void SetUiVisible(bool visible) override;
    void draw() override;
    void onExit() override;

    void SetTutorialType(eTUTORIAL_TYPE type);
    eTUTORIAL_TYPE GetTutorialType() const { return m_TutorialType; }

    void touchesBegan(engine::TouchSet& touches) override;
    void touchesMoved(engine::TouchSet& touches) override;
    void touchesEnded(engine::TouchSet& touches) override;
    void touchesCancelled(engine::TouchSet& touches) override;

    // Per step: the text id, whether it waits on a target, the hole in world coordinates (zero when its
    // target is missing) and the arrow point ((0, 0) for none).
    static int GetInfoString(int step);
    static bool HasTouchTarget(int step);
    engine::Rect GetTouchRect(int step) const;
    engine::Vec2 GetArrowPosition(int step) const;

    void SelfCloseTime(float dt);

    NUiPane* getpBackDark() const { return m_pBackDark.get(); }
    void setpBackDark(NUiPane* p) { m_pBackDark = p; }
    NUiResizePane* getpInfoBg() const { return m_pInfoBg.get(); }
    void setpInfoBg(NUiResizePane* p) { m_pInfoBg = p; }
    NUiResizePane* getpRectBg() const { return m_pRectBg.get(); }
    void setpRectBg(NUiResizePane* p) { m_pRectBg = p; }
    NUiText* getpInfoText() const { return m_pInfoText.get(); }
    void setpInfoText(NUiText* p) { m_pInfoText = p; }
    NUiPane* getpArrowAni() const { return m_pArrowAni.get(); }
    void setpArrowAni(NUiPane* p) { m_pArrowAni = p; }

    const engine::Rect& GetHole() const { return m_TouchRect; }
    bool IsWaitOver() const { return m_bWaitOver; }

private:
    bool IsPassTouch(engine::Touch* touch) const;
    // Takes the touches that do not pass out of the set; true when at least one passed.
    bool CheckPassTouch(engine::TouchSet& touches);
    void OpenProcByType(int step);
    void CloseProcByType(int step);
    bool HasHole() const { return m_TouchRect.size.width > 0 || m_TouchRect.size.height > 0; }
    // Moves the explanation box off the hole and its arrow, to the side of the screen with more room.
    void PlaceInfoAwayFromHole();

    engine::RefPtr<NUiPane> m_pBackDark;
    engine::RefPtr<NUiResizePane> m_pInfoBg;
    engine::RefPtr<NUiResizePane> m_pRectBg;
    engine::RefPtr<NUiText> m_pInfoText;
    engine::RefPtr<NUiPane> m_pArrowAni;
    NKoAniAction* m_pArrow = nullptr;  // owned by the arrow pane's action list

    eTUTORIAL_TYPE m_TutorialType = eTUTORIAL_TYPE_FIRST;
    engine::Rect m_TouchRect;
    bool m_bTouchInHole = false;
    bool m_bCloseByTouch = true;
    bool m_bWaitOver = false;
    bool m_bVeil = true;
    // A step has been shown; an overlay closed before any records nothing.
    bool m_bStepShown = false;
};

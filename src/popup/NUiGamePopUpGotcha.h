#pragma once

#include <memory>
#include <vector>

#include "anim/NKoAniAction.h"
#include "battle/NParticle.h"
#include "engine/render/Sprite.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

enum eGOTCHA_TYPE : int32_t {
    eGOTCHA_TYPE_FRIEND = 0,
    eGOTCHA_TYPE_CASH = 1,
};

// The capsule machine: the player flings a ball into it, it shakes, drops one capsule per drawn monster and
// opens them on a result grid (a single draw hands its monster to the capsule opening instead).
class NUiGamePopUpGotcha : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_gotcha.ngui";
    static constexpr int kCellTagStep = 1000;

    // One cell of the result grid.
    struct stGotchaResultItem {
        NUI_HOLD(NUiButton, UiBtn)
        NUI_HOLD(NUiPane, UiPaneNani)
        NUI_HOLD(NKoAniAction, pAniCapsule)
    public:
        enum eState { eCLOSED = 0, eOPENING = 1, eOPENED = 2 };
        virtual ~stGotchaResultItem() { Clear(); }
        void Clear();
        stCharSlotUi m_CharSlotUi;
        // Where the capsule stands in its opening, so that a late event cannot move the grid on twice.
        eState m_State = eCLOSED;
    };

    NUI_HOLD(NKoAniAction, AniStone)
    NUI_HOLD(NKoAniAction, AniArrow)
    NUI_HOLD(NKoAniAction, AniCashBallEff)
    NUI_HOLD(engine::Sprite, SprBall)
    NUI_HOLD(NUiButton, UiBtnTouch)
    NUI_HOLD(NUiPane, UiPaneArrow)
    NUI_HOLD(NUiPane, UiPaneBallEff)
    NUI_HOLD(NUiPane, UiPaneStone)
    NUI_HOLD(NParticle, ParSmog)
    NUI_HOLD(NUiPane, UiPaneCrash)
    NUI_HOLD(NKoAniAction, AniCrash)
    NUI_HOLD(NUiPane, UiPaneLayout)
    NUI_HOLD(NUiPane, UiPaneResultLayout)
    NUI_HOLD(NUiButton, UiBtnResultDone)
    NUI_HOLD(NUiButton, UiBtnResultContinue)

public:
    NUiGamePopUpGotcha();
    ~NUiGamePopUpGotcha() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void SetUiVisible(bool visible) override;
    // A draw with nothing to show has nothing to wait for: the back key may close it.
    bool IsBackKeyClose() override;

    virtual void SetGotchaType(int kind, int count);
    void SetNextOpenCapsule();

    void OnTouchDown(engine::Ref* sender, unsigned event);
    void OnTouchUp(engine::Ref* sender, unsigned event);
    void OnTouchDragEnter(engine::Ref* sender, unsigned event) {}
    void OnResultSlotTouchUp(engine::Ref* sender, unsigned event) {}
    void OnResultDoneTouchUp(engine::Ref* sender, unsigned event);
    void OnResultContinueTouchUp(engine::Ref* sender, unsigned event);
    void OnStoneShowMoveEnd(engine::Node* node, void* data);
    void OnStoneTrigger(engine::Node* node, void* data);
    void OnBallShowEffEnd(engine::Node* node, void* data);
    void OnBallShowEffTrigger(engine::Node* node, void* data);
    void OnBallSound(engine::Node* node, void* data);
    static void OnBallDropSound();
    void OnBallGoalEnd();
    void OnBallLastMoveEnd();
    void OnOpenCapsuleAniTrigger(engine::Node* node, void* data);
    void OnWaitFire(float dt);
    void OnBallGoCamaraTick(float dt);
    void OnBallOutEndTick(float dt);
    void OnOpenCapsuleTick(float dt);

    int GetGotchaType() const { return m_GotchaType; }
    int GetCount() const { return m_GotchaCount; }
    int GetOpenIdx() const { return m_OpenIdx; }
    const std::vector<std::unique_ptr<stGotchaResultItem>>& GetResultItems() const { return m_ResultItems; }

    eGOTCHA_TYPE m_GotchaType = eGOTCHA_TYPE_FRIEND;
    int32_t m_GotchaCount = 0;
    std::vector<std::unique_ptr<stGotchaResultItem>> m_ResultItems;
    int32_t m_OpenIdx = 0;
    int32_t m_SmogSoundId = 0;

private:
    void UpdateInfo();
    void CreateBall();
    void OnFire();
    void ProcFire();
    void DropCapsules();
    void UpdateGotchaResult();
    void OpenCapsule();
    void SendChatGotchaInfo();
    void ShowResultButtons();
    void FollowBall();
    void ShowBallReady();
    int ItemOfPane(engine::Node* pane) const;
    void OnCapsuleEvent(int item, int value);

    bool m_bDropped = false;  // the drop runs once, whatever ends the flight
};

#pragma once

#include "anim/NKoAniAction.h"
#include "engine/base/Geometry.h"
#include "foundation/NPrice.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

// The capsule-draw screen: one or ten draws for friend points or gems (the single gem draw may be free) and
// the special item draw, each asked for in a confirmation popup whose confirm sends the draw.
class NUiGameGotcha : public NUiGame {
public:
    static constexpr const char* kLayoutName = "gui_qb_gotcha.ngui";
    static constexpr int kFriendDrawPoints = NPrice::kGotchaFriendPoints;
    static constexpr int kSpecialDrawCash = NPrice::kSpecialGotchaCash;

    NUI_HOLD(NUiText, UiTextBack)
    NUI_HOLD(NUiPane, UiPanePointAble)
    NUI_HOLD(NUiText, UiTextPointAble)
    NUI_HOLD(NUiPane, UiPaneCashAble)
    NUI_HOLD(NUiText, UiTextCashAble)
    NUI_HOLD(NUiPane, UiPaneSpecialAble)
    NUI_HOLD(NUiText, UiTextSpecialAble)
    NUI_HOLD(NUiScrollView, UiScrollView)
    NUI_HOLD(NUiPane, UiMainPane)
    NUI_HOLD(NUiText, UiTextHavePoint)
    NUI_HOLD(NUiButton, UiBtnOnceCashDraw)
    NUI_HOLD(NUiButton, UiBtnFreeDraw)
    NUI_HOLD(NUiText, UiTextFreeDrawCount)

public:
    NUiGameGotcha();
    ~NUiGameGotcha() override;

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;
    void SetSubUiType(char type) override;
    void Clear() override;

    virtual void UpdateGotchaMain();
    virtual void RefreshCurSubUi();
    // Repeats a draw from a result popup: kind 0 friend points, 1 gems, 2 the special draw.
    virtual void OnGotchaContinue(int kind, int count);

    void OnBackUp(engine::Ref* sender, unsigned event);
    void OnGotchaFriendSingleUp(engine::Ref* sender, unsigned event);
    void OnGotchaFriendTenUp(engine::Ref* sender, unsigned event);
    void OnGotchaCashSingleUp(engine::Ref* sender, unsigned event);
    void OnGotchaCashTenUp(engine::Ref* sender, unsigned event);
    void OnSpcialGotItemUp(engine::Ref* sender, unsigned event);
    int GetOldSubUiType() const { return -1; }

    stMoveUi m_UiBgMove;
    engine::Vec2 m_MainPanePos;

private:
    void AskFriendDraw(int count);
    void AskCashDraw(int count);
    void AskSpecialDraw();
    void MovePageToTop();

    engine::RefPtr<NKoAniAction> m_BackAni;
};

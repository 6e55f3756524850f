#pragma once

#include "anim/NKoAniAction.h"
#include "battle/NUiRetain.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

// The hit-point bar over a monster, an opponent's unit or a circle wall, with the attribute icon and the
// turn counter: a plain number over monsters, the battle-turn mark over an opponent's unit.
class NUiGameMobHp : public NUiGame {
    NUI_RETAIN(NUiPane, UiPaneHp)
    NUI_RETAIN(NUiProgressBar, UiBarHp)
    NUI_RETAIN(NUiPane, UiPaneEle)
    NUI_RETAIN(NUiNumberPane, UiNumTurn)
    NUI_RETAIN(NUiPane, pPaneTurnMain)
    NUI_RETAIN(NUiPane, pPaneCircle)
    NUI_RETAIN(NUiPane, pPaneOkAni)
    NUI_RETAIN(NUiPane, pPaneGoAni)
    NUI_RETAIN(NUiText, pTextTurn)

public:
    static constexpr const char* kLayout = "gui_qb_mob_hp.ngui";
    static constexpr int kPopActionTag = 1000;
    static constexpr int kReadyActionTag = 100;

    static NUiGameMobHp* create();  // autoreleased, not yet initialised

    bool Init() override;
    void SetHp(int cur, int max);
    void SetAttribute(char attribute);
    void SetTurn(int turns);
    void SetTurnGo(bool go);
    void SetVisibleHp(bool visible);
    void SetVisibleTurn(bool visible);
    void SetVisibleBtTurn(bool visible);
    void SetVisibleBattleTurn(bool visible) { SetVisibleBtTurn(visible); }

    int GetCurHp() const { return m_nCur; }
    int GetMaxHp() const { return m_nMax; }

private:
    int m_nCur = 0;
    int m_nMax = 0;
};

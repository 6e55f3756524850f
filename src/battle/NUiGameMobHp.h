#pragma once

#include "engine/scene/Node.h"

// Placeholder of the hit-point bar of monsters and walls: it keeps what it is told to show. The bar itself
// comes with the in-battle display.
class NUiGameMobHp : public engine::Node {
public:
    static NUiGameMobHp* create() {
        auto* ui = new NUiGameMobHp();
        ui->autorelease();
        return ui;
    }
    bool Init() { return true; }
    void SetHp(int cur, int max) {
        m_nCur = cur;
        m_nMax = max;
    }
    void SetVisibleHp(bool visible) { setVisible(visible); }
    void SetVisibleTurn(bool visible) { m_bTurn = visible; }
    void SetVisibleBattleTurn(bool visible) { m_bBattleTurn = visible; }
    int GetCurHp() const { return m_nCur; }
    int GetMaxHp() const { return m_nMax; }

private:
    int m_nCur = 0;
    int m_nMax = 0;
    bool m_bTurn = true;
    bool m_bBattleTurn = true;
};

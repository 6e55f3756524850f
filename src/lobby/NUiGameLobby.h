#pragma once

#include "engine/scene/Node.h"

// Placeholder of the lobby main screen: only the top-bar updates the account model calls. It keeps the last
// values it was asked to show until the screen itself is built.
class NUiGameLobby : public engine::Node {
public:
    void SetCash(int cash) {
        m_ShownCash = cash;
        ++m_SetCashCount;
    }
    void SetMoney(int money) {
        m_ShownMoney = money;
        ++m_SetMoneyCount;
    }
    void SetStamina(int cur, int minutes, int seconds) {
        m_ShownStamina = cur;
        m_ShownStaminaMin = minutes;
        m_ShownStaminaSec = seconds;
        ++m_SetStaminaCount;
    }
    void UpdateShopNew() { ++m_UpdateShopNewCount; }

    int m_ShownCash = 0;
    int m_ShownMoney = 0;
    int m_ShownStamina = 0;
    int m_ShownStaminaMin = 0;
    int m_ShownStaminaSec = 0;
    int m_SetCashCount = 0;
    int m_SetMoneyCount = 0;
    int m_SetStaminaCount = 0;
    int m_UpdateShopNewCount = 0;
};

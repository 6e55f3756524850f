#pragma once

#include "popup/NUiGamePopUpBase.h"

class NUiGameShop;

// Placeholder of the battle's shop window: the shop screen it hosts, once it has one.
class NUiGamePopUpShop : public NUiGamePopUpBase {
public:
    virtual NUiGameShop* getUiGameShop() const { return m_pUiGameShop; }
    void setUiGameShop(NUiGameShop* shop) { m_pUiGameShop = shop; }

protected:
    NUiGameShop* m_pUiGameShop = nullptr;  // owned by the popup's node tree
};

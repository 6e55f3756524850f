#pragma once

#include "popup/NUiGamePopUpBase.h"

class NUiGameShop;

// Placeholder of the battle's shop window: the shop screen it hosts, once it has one.
class NUiGamePopUpShop : public NUiGamePopUpBase {
public:
    // It hosts a shop screen instead of a layout of its own.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    virtual NUiGameShop* getUiGameShop() const { return m_pUiGameShop; }
    void setUiGameShop(NUiGameShop* shop) { m_pUiGameShop = shop; }

protected:
    NUiGameShop* m_pUiGameShop = nullptr;  // owned by the popup's node tree
};

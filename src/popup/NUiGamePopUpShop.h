#pragma once

#include "engine/base/Ref.h"
#include "popup/NUiGamePopUpBase.h"

class NUiGameShop;

// The battle's shop window: no layout of its own, it hosts a shop screen.
class NUiGamePopUpShop : public NUiGamePopUpBase {
public:
    NUiGamePopUpShop();
    ~NUiGamePopUpShop() override;

    bool Init(eUI_POPUP_TYPE type) override;
    virtual NUiGameShop* getUiGameShop() const { return m_UiGameShop.get(); }
    virtual void setUiGameShop(NUiGameShop* shop);

private:
    engine::RefPtr<NUiGameShop> m_UiGameShop;
};

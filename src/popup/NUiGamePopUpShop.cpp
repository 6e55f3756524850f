#include "popup/NUiGamePopUpShop.h"

#include "lobby/NUiGameShop.h"

NUiGamePopUpShop::NUiGamePopUpShop() = default;

NUiGamePopUpShop::~NUiGamePopUpShop() = default;

void NUiGamePopUpShop::setUiGameShop(NUiGameShop* shop) {
    if (m_UiGameShop.get() != shop) m_UiGameShop = shop;
}

// The base set-up is skipped on purpose: the window opens without a layer animation of its own, and the
// hosted screen slides in as it does in the lobby.
bool NUiGamePopUpShop::Init(eUI_POPUP_TYPE type) {
    m_PopUpType = type;
    if (!NUiGame::Init()) return false;
    if (NUiGameShop* shop = NUiGameShop::create()) {
        setUiGameShop(shop);
        shop->SetUiVisible(true);
        addChild(shop);
    }
    NUiGamePopUpBase::SetUiVisible(true);
    return true;
}

#include "app/shell/NUiGameLogin.h"

#include "net/NHttpConnector.h"

NUiGameLogin* NUiGameLogin::create() {
    auto* window = new NUiGameLogin();
    window->Init();
    window->autorelease();
    return window;
}

bool NUiGameLogin::Init() {
    if (!engine::Node::init()) return false;
    SetUiVisible(false);
    return true;
}

void NUiGameLogin::OnGuest() {
    g_Http->SendCreateGuestAccountReq();
}

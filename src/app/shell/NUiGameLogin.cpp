#include "app/shell/NUiGameLogin.h"

#include "app/bridge/NIndicator.h"
#include "app/bridge/NSocialBase.h"
#include "app/shell/NUiFind.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "net/NHttpConnector.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

namespace {

// A stored token skips the log-in screen of the service and asks for the user at once.
void SocialLogin(NSocialBase* social) {
    social->SetUserInfoCallType(1);
    if (social->GetHasToken()) {
        g_pNIndicator->StartIndicator(true);
        social->GetUserInfo();
    } else {
        social->Login();
    }
}

}  // namespace

NUiGameLogin* NUiGameLogin::create() {
    auto* window = new NUiGameLogin();  // the screen root puts itself in the autorelease pool
    if (!window->Init()) window->setVisible(false);
    return window;
}

bool NUiGameLogin::Init() {
    if (!NUiGame::Init() || !Load("gui_qb_login.ngui")) return false;
    if (auto* text = NUiFind<NUiText>(this, 1)) {
        const std::string guest = g_pNTblString ? g_pNTblString->GetString(39) : std::string();
        text->SetText(NFormat::Str("Guest %s", guest).c_str());
    }
    if (auto* text = NUiFind<NUiText>(this, 3)) text->SetTextTable(1273);
    if (auto* button = NUiFind<NUiButton>(this, 0))
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameLogin::OnGuest),
                                                    eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* button = NUiFind<NUiButton>(this, 2))
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameLogin::OnGooglePlus),
                                                    eUI_EVENT_TOUCH_UP_INSIDE);
    SetUiVisible(false);
    return true;
}

void NUiGameLogin::OnGuest(engine::Ref*, unsigned) {
    g_Http->SendCreateGuestAccountReq();
}

void NUiGameLogin::OnGooglePlus(engine::Ref*, unsigned) {
    SocialLogin(g_pNGooglePlus);
}

void NUiGameLogin::OnFacebook(engine::Ref*, unsigned) {
    SocialLogin(g_pNFacebook);
}

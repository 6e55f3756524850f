/*
 * Takes a typed coupon code, filters it and sends it to the server. The edit box only collects the
 * typing: each change or return passes its text through CleanCode into the visible label, and the
 * done button reads that label instead of the edit box. CustomizeByType creates the box and looks
 * up the label, so both are null until it has run, and the handlers check for that.
 */
#include "popup/NUiGamePopUpCoupon.h"

#include <cctype>

#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

NUiGamePopUpCoupon::NUiGamePopUpCoupon() = default;

// The delegate goes first, so that closing the keyboard cannot call back into a window being
// destroyed.
NUiGamePopUpCoupon::~NUiGamePopUpCoupon() {
    if (m_EditCoupon) {
        m_EditCoupon->setDelegate(nullptr);
        m_EditCoupon->closeKeyboard();
    }
}

std::string NUiGamePopUpCoupon::CleanCode(const std::string& typed) {
    std::string code;
    // The unsigned type matters: std::isalnum is undefined for a negative char, which bytes above
    // 127 can be.
    for (unsigned char c : typed) {
        // The limit counts kept characters, so dropped ones use none of it: "AB 12_c-9" becomes
        // "AB12c-9", seven characters.
        if (code.size() >= kMaxCodeLength) break;
        if (std::isalnum(c) || c == '-') code.push_back(static_cast<char>(c));
    }
    return code;
}

bool NUiGamePopUpCoupon::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpCoupon::CustomizeByType() {
    m_EditCoupon = engine::EditBox::create(engine::Size(10, 10), nullptr);
    if (m_EditCoupon) {
        m_EditCoupon->setDelegate(this);
        m_EditCoupon->setInputMode(6);
        m_EditCoupon->setInputFlag(1);
        m_EditCoupon->setPosition(300, 480);
        m_EditCoupon->setReturnType(1);
        m_EditCoupon->setMaxLength(static_cast<int>(kMaxCodeLength));
    }
    // A tag that is missing or belongs to something other than a button fails the cast and is
    // skipped.
    auto bind = [this](int tag, void (NUiGamePopUpCoupon::*handler)(engine::Ref*, unsigned)) {
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
            button->addHandlerForControlEvents(
                [this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
                eUI_EVENT_TOUCH_UP_INSIDE);
    };
    bind(7, &NUiGamePopUpCoupon::OnCloseUp);
    bind(4, &NUiGamePopUpCoupon::OnDoneUp);
    bind(13, &NUiGamePopUpCoupon::OnInputUp);
    m_UiTextInput = dynamic_cast<NUiText*>(GetFindTagUi(15));
    const std::pair<int, int> texts[] = {{11, 1126}, {12, 1556}, {16, 1557}, {17, 1558}, {9, 89}, {6, 22}};
    for (auto [tag, id] : texts)
        if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(tag))) text->SetTextTable(id);
}

void NUiGamePopUpCoupon::OnCompleteClose(engine::Node* node) {
    NUiGamePopUpBase::OnCompleteClose(node);
}

void NUiGamePopUpCoupon::ShowTyped() {
    if (m_UiTextInput && m_EditCoupon) m_UiTextInput->SetText(CleanCode(m_EditCoupon->getText()).c_str());
}

void NUiGamePopUpCoupon::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    ShowTyped();
}

void NUiGamePopUpCoupon::editBoxReturn(engine::EditBox* box) {
    ShowTyped();
}

void NUiGamePopUpCoupon::OnCloseUp(engine::Ref* sender, unsigned event) {
    SetUiVisible(false);
}

void NUiGamePopUpCoupon::OnInputUp(engine::Ref* sender, unsigned event) {
    if (m_EditCoupon) m_EditCoupon->openKeyboard();
}

void NUiGamePopUpCoupon::OnDoneUp(engine::Ref* sender, unsigned event) {
    // A null text becomes an empty string first, because std::string cannot be built from null.
    if (!m_UiTextInput) return;
    // The shown text is already clean; cleaning again keeps a text set any other way within the rules.
    const std::string code = CleanCode(m_UiTextInput->GetText() ? m_UiTextInput->GetText() : "");
    if (g_pNMyInfo->m_bVorla)
        g_Http->SendVorlaCouponReq(code.c_str());
    else
        g_Http->SendCouponReq(code.c_str());
}

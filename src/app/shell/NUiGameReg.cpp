#include "app/shell/NUiGameReg.h"

#include <algorithm>
#include <cctype>

#include "app/shell/NUiFind.h"
#include "app/startup/NSettings.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

namespace {

constexpr size_t kMaxMask = 127;

bool AllLettersOrDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80;
    });
}

bool Refuse(int stringId) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), stringId);
    return false;
}

const char* TextOf(const NUiText* text) {
    const char* s = text ? text->GetText() : nullptr;
    return s ? s : "";
}

engine::EditBox* MakeBox(NUiGameReg* delegate, int mode, int flag) {
    engine::EditBox* box = engine::EditBox::create(engine::Size(10, 10), nullptr);
    box->setDelegate(delegate);
    box->setInputMode(mode);
    box->setInputFlag(flag);
    return box;
}

}  // namespace

NUiGameReg* NUiGameReg::create() {
    auto* window = new NUiGameReg();  // the screen root puts itself in the autorelease pool
    if (!window->Init()) window->setVisible(false);
    return window;
}

bool NUiGameReg::Init() {
    if (!NUiGame::Init() || !Load("gui_qb_reg.ngui")) return false;
    setpTextTitle(NUiFind<NUiText>(this, 2));
    setpTextIDTitle(NUiFind<NUiText>(this, 6));
    setpBtnID(NUiFind<NUiButton>(this, 3));
    setpTextID(NUiFind<NUiText>(this, 5));
    setpTextPWTitle(NUiFind<NUiText>(this, 10));
    setpBtnPW(NUiFind<NUiButton>(this, 7));
    setpTextPW(NUiFind<NUiText>(this, 9));
    setpTextPWRETitle(NUiFind<NUiText>(this, 14));
    setpBtnPWRE(NUiFind<NUiButton>(this, 11));
    setpTextPWRE(NUiFind<NUiText>(this, 13));
    setpTextPWNotes(NUiFind<NUiText>(this, 15));
    setpBtnReg(NUiFind<NUiButton>(this, 16));
    setpTextReg(NUiFind<NUiText>(this, 18));

    const std::pair<NUiText*, int> texts[] = {{m_pTextTitle.get(), 34},   {m_pTextIDTitle.get(), 5},
                                              {m_pTextPWTitle.get(), 6},  {m_pTextPWRETitle.get(), 32},
                                              {m_pTextPWNotes.get(), 33}, {m_pTextReg.get(), 8}};
    for (auto [text, id] : texts)
        if (text) text->SetTextTable(id);

    setpEditID(MakeBox(this, engine::kEditBoxInputModeUrl, engine::kEditBoxInputFlagSensitive));
    setpEditPW(MakeBox(this, engine::kEditBoxInputModeSingleLine, engine::kEditBoxInputFlagPassword));
    setpEditPWRE(MakeBox(this, engine::kEditBoxInputModeSingleLine, engine::kEditBoxInputFlagPassword));

    const std::pair<NUiButton*, engine::SEL_ControlHandler> buttons[] = {
        {m_pBtnID.get(), cccontrol_selector(NUiGameReg::OnID)},
        {m_pBtnPW.get(), cccontrol_selector(NUiGameReg::OnPW)},
        {m_pBtnPWRE.get(), cccontrol_selector(NUiGameReg::OnPWRE)},
        {m_pBtnReg.get(), cccontrol_selector(NUiGameReg::OnReg)}};
    for (auto [button, handler] : buttons)
        if (button) button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
    SetUiVisible(false);
    return true;
}

void NUiGameReg::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (!visible) return;
    for (NUiText* text : {m_pTextID.get(), m_pTextPW.get(), m_pTextPWRE.get()})
        if (text) text->SetText("");
    for (engine::EditBox* box : {m_pEditID.get(), m_pEditPW.get(), m_pEditPWRE.get()})
        if (box) box->setText("");
}

void NUiGameReg::ShowBoxText(engine::EditBox* box) {
    if (!box) return;
    const std::string& typed = box->getText();
    if (box == m_pEditID.get()) {
        if (m_pTextID) m_pTextID->SetText(typed.c_str());
        return;
    }
    NUiText* shown = box == m_pEditPW.get()     ? m_pTextPW.get()
                     : box == m_pEditPWRE.get() ? m_pTextPWRE.get()
                                                : nullptr;
    if (shown) shown->SetText(std::string(std::min(typed.size(), kMaxMask), '*').c_str());
}

void NUiGameReg::editBoxTextChanged(engine::EditBox* box, const std::string&) {
    ShowBoxText(box);
}

void NUiGameReg::editBoxReturn(engine::EditBox* box) {
    ShowBoxText(box);
}

void NUiGameReg::OnID(engine::Ref*, unsigned) {
    if (m_pEditID) m_pEditID->openKeyboard();
}

void NUiGameReg::OnPW(engine::Ref*, unsigned) {
    if (m_pEditPW) m_pEditPW->openKeyboard();
}

void NUiGameReg::OnPWRE(engine::Ref*, unsigned) {
    if (m_pEditPWRE) m_pEditPWRE->openKeyboard();
}

bool NUiGameReg::CheckID() {
    const std::string id = TextOf(m_pTextID.get());
    if (id.empty()) return Refuse(36);
    if (id.size() < 2 || id.size() > 12) return Refuse(37);
    if (!AllLettersOrDigits(id)) return Refuse(38);
    return true;
}

// The visible texts only hold stars: the passwords are read from their boxes.
bool NUiGameReg::CheckPW() {
    const std::string pw = m_pEditPW ? m_pEditPW->getText() : std::string();
    const std::string again = m_pEditPWRE ? m_pEditPWRE->getText() : std::string();
    if (pw.empty()) return Refuse(40);
    if (pw != again) return Refuse(41);
    if (pw.size() < 6 || pw.size() > 14) return Refuse(42);
    if (!AllLettersOrDigits(pw)) return Refuse(43);
    const bool letter =
        std::any_of(pw.begin(), pw.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    const bool digit =
        std::any_of(pw.begin(), pw.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!letter || !digit) return Refuse(44);
    return true;
}

void NUiGameReg::OnReg(engine::Ref*, unsigned) {
    if (!CheckID() || !CheckPW()) return;
    const std::string pw = m_pEditPW->getText();
    g_Http->SendJoinAccountReq(TextOf(m_pTextID.get()), pw.c_str(), GetMarket(), 2);
}

#include "app/shell/NUiGameLang.h"

#include <string>

#include "app/shell/NUiFind.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

namespace {

constexpr int kFirstLangTag = 8;
constexpr int kLangTagStep = 3;
constexpr int kLangCount = 5;

}  // namespace

NUiGameLang* NUiGameLang::create() {
    auto* window = new NUiGameLang();  // the screen root puts itself in the autorelease pool
    if (!window->Init()) window->setVisible(false);
    return window;
}

bool NUiGameLang::Init() {
    if (!NUiGame::Init() || !Load("gui_qb_lang.ngui")) return false;
    setBtnSelect(NUiFind<NUiButton>(this, 0));
    setPane(GetFindTagUi(3));
    for (int tag : {2, 7})
        if (auto* text = NUiFind<NUiText>(this, tag)) text->SetTextTable(1737);
    if (m_BtnSelect)
        m_BtnSelect->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameLang::onSelectUp),
                                                         eUI_EVENT_TOUCH_UP_INSIDE);
    for (int i = 0; i < kLangCount; ++i)
        if (auto* button = NUiFind<NUiButton>(this, kFirstLangTag + kLangTagStep * i))
            button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameLang::onLangUp),
                                                        eUI_EVENT_TOUCH_UP_INSIDE);
    SetUiVisible(false);
    return true;
}

void NUiGameLang::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (visible && m_BtnSelect) m_BtnSelect->setVisible(true);
}

void NUiGameLang::onSelectUp(engine::Ref*, unsigned) {
    if (m_BtnSelect) m_BtnSelect->setVisible(false);
    if (m_Pane) m_Pane->setVisible(true);
}

void NUiGameLang::onLangUp(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int offset = node->getTag() - kFirstLangTag;
    if (offset < 0 || offset % kLangTagStep != 0 || offset / kLangTagStep >= kLangCount) return;
    AskLanguage(offset / kLangTagStep);
}

void NUiGameLang::onEnUp(engine::Ref*, unsigned) {
    AskLanguage(0);
}

void NUiGameLang::onJpUp(engine::Ref*, unsigned) {
    AskLanguage(1);
}

// The popup's confirm stores the language and restarts the title.
void NUiGameLang::AskLanguage(int language) {
    if (NUiGamePopUpBase* popup = g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(kConfirmPopUp), 1728))
        popup->SetCustomData(std::to_string(language));
}

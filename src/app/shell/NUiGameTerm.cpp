/*
 * Builds the terms window from its layout and runs it as a small gate in front of the login
 * window. Init binds widgets by tag, gives them their texts and hooks up the buttons, then hides
 * the window. From there m_bAgree drives everything: opening the window clears it, tapping the
 * check button flips it, and CheckConfirmBtn turns it into the confirm button's visibility.
 * Confirming hands over to the login window of the running title.
 */
#include "app/shell/NUiGameTerm.h"

#include "app/bridge/NWebView.h"
#include "app/shell/NTitleScene.h"
#include "app/shell/NUiFind.h"
#include "app/shell/NUiGameLogin.h"
#include "app/startup/NSettings.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

NUiGameTerm* NUiGameTerm::create() {
    auto* window = new NUiGameTerm();  // the screen root puts itself in the autorelease pool
    // A failed Init returns before its own hiding step, so the window is hidden here; the caller
    // still gets an object, not null.
    if (!window->Init()) window->setVisible(false);
    return window;
}

bool NUiGameTerm::Init() {
    // Load is tried only after the base Init succeeds. On either failure no widget is bound, which
    // is why later methods test their pointers.
    if (!NUiGame::Init() || !Load("gui_qb_term.ngui")) return false;
    setpBtnConfirm(NUiFind<NUiButton>(this, 0));
    setpTextConfirm(NUiFind<NUiText>(this, 2));
    setpTextServiceTitle(NUiFind<NUiText>(this, 4));
    setpTextServiceContents(NUiFind<NUiText>(this, 6));
    setpBtnServiceAll(NUiFind<NUiButton>(this, 7));
    setpTextServiceAll(NUiFind<NUiText>(this, 9));
    setpBtnServiceCheck(NUiFind<NUiButton>(this, 10));
    setpPaneServiceCheck(GetFindTagUi(12));
    setpTextServiceAgree(NUiFind<NUiText>(this, 13));

    const std::pair<NUiText*, int> texts[] = {{m_pTextConfirm.get(), 22},
                                              {m_pTextServiceTitle.get(), 24},
                                              {m_pTextServiceContents.get(), 25},
                                              {m_pTextServiceAll.get(), 23},
                                              {m_pTextServiceAgree.get(), 29}};
    for (auto [text, id] : texts)
        if (text) text->SetTextTable(id);
    // The terms are a paragraph: they wrap inside their box instead of shrinking to one line across it.
    if (m_pTextServiceContents)
        m_pTextServiceContents->SetMaxLineWidth(m_pTextServiceContents->getContentSize().width);
    if (m_pBtnConfirm)
        m_pBtnConfirm->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameTerm::OnConfirm),
                                                           eUI_EVENT_TOUCH_UP_INSIDE);
    if (m_pBtnServiceAll)
        m_pBtnServiceAll->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGameTerm::OnServiceShowAll), eUI_EVENT_TOUCH_UP_INSIDE);
    if (m_pBtnServiceCheck)
        m_pBtnServiceCheck->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGameTerm::OnServiceCheck), eUI_EVENT_TOUCH_UP_INSIDE);
    // Comes last in Init. Hiding returns early in the override, so the agreement and the confirm
    // button are first reset by the first opening.
    SetUiVisible(false);
    return true;
}

void NUiGameTerm::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    // Hiding leaves m_bAgree as it was, so GetAgree still reports the user's answer after the
    // window closes.
    if (!visible) return;
    if (m_pPaneServiceCheck) m_pPaneServiceCheck->setVisible(false);
    m_bAgree = false;
    // Must follow the reset of m_bAgree, since it reads that flag; called earlier, it could leave
    // the button showing from the last opening.
    CheckConfirmBtn();
}

void NUiGameTerm::OnServiceCheck(engine::Ref*, unsigned) {
    // From a fresh opening, the first tap gives true and shows both mark and confirm button; a
    // second gives false and hides both.
    m_bAgree = !m_bAgree;
    if (m_pPaneServiceCheck) m_pPaneServiceCheck->setVisible(m_bAgree);
    CheckConfirmBtn();
}

void NUiGameTerm::CheckConfirmBtn() {
    if (m_pBtnConfirm) m_pBtnConfirm->setVisible(m_bAgree);
}

void NUiGameTerm::OnServiceShowAll(engine::Ref*, unsigned) {
    g_pNWebView->OpenURL(GetTermsPage());
}

void NUiGameTerm::OnConfirm(engine::Ref*, unsigned) {
    NTitleScene* title = NTitleScene::GetRunningTitle();
    // Without a running title there is no login window to go to, so this one stays open and the
    // tap has no effect.
    if (!title) return;
    if (NUiGameLogin* login = title->getUiGameLogin()) login->SetUiVisible(true);
    SetUiVisible(false);
}

/*
 * Keeps the widgets of a consent form together with the one flag that decides whether the user may
 * go on. The flag changes in OnServiceCheck and on opening, and CheckConfirmBtn carries it over to
 * the button.
 */
#pragma once

#include "engine/base/Ref.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiPane.h"
#include "ui/NUiText.h"

// The terms window ("gui_qb_term.ngui", Korean only): the confirm button shows only while the agree box is
// checked, and each opening asks for the agreement again.
class NUiGameTerm : public NUiGame {
public:
    static NUiGameTerm* create();  // autoreleased, hidden; empty when its layout does not load

    bool Init() override;
    // Showing is more than a visibility change: it also starts a new round of consent, so calling
    // it with true on an open window unchecks the box.
    void SetUiVisible(bool visible) override;

    void OnServiceCheck(engine::Ref* sender, unsigned event);
    void OnServiceShowAll(engine::Ref* sender, unsigned event);
    void OnConfirm(engine::Ref* sender, unsigned event);
    // Does not change the flag; it has to be called after each change to m_bAgree, or the button
    // goes out of step.
    void CheckConfirmBtn();
    // Holds the answer of the latest opening, and is false before the first one.
    bool GetAgree() const { return m_bAgree; }

    NUiButton* getpBtnConfirm() const { return m_pBtnConfirm.get(); }
    // Stores the pointer in an engine::RefPtr, so the window holds its own reference to the
    // widget. Setting it registers no handler: Init does that once, for the button bound at that
    // time.
    void setpBtnConfirm(NUiButton* v) { m_pBtnConfirm = v; }
    NUiText* getpTextConfirm() const { return m_pTextConfirm.get(); }
    void setpTextConfirm(NUiText* v) { m_pTextConfirm = v; }
    NUiText* getpTextServiceTitle() const { return m_pTextServiceTitle.get(); }
    void setpTextServiceTitle(NUiText* v) { m_pTextServiceTitle = v; }
    NUiText* getpTextServiceContents() const { return m_pTextServiceContents.get(); }
    void setpTextServiceContents(NUiText* v) { m_pTextServiceContents = v; }
    NUiButton* getpBtnServiceAll() const { return m_pBtnServiceAll.get(); }
    void setpBtnServiceAll(NUiButton* v) { m_pBtnServiceAll = v; }
    NUiText* getpTextServiceAll() const { return m_pTextServiceAll.get(); }
    void setpTextServiceAll(NUiText* v) { m_pTextServiceAll = v; }
    NUiButton* getpBtnServiceCheck() const { return m_pBtnServiceCheck.get(); }
    void setpBtnServiceCheck(NUiButton* v) { m_pBtnServiceCheck = v; }
    NUiPane* getpPaneServiceCheck() const { return m_pPaneServiceCheck.get(); }
    void setpPaneServiceCheck(NUiPane* v) { m_pPaneServiceCheck = v; }
    NUiText* getpTextServiceAgree() const { return m_pTextServiceAgree.get(); }
    void setpTextServiceAgree(NUiText* v) { m_pTextServiceAgree = v; }

private:
    engine::RefPtr<NUiButton> m_pBtnConfirm;
    engine::RefPtr<NUiText> m_pTextConfirm;
    engine::RefPtr<NUiText> m_pTextServiceTitle;
    engine::RefPtr<NUiText> m_pTextServiceContents;
    engine::RefPtr<NUiButton> m_pBtnServiceAll;
    engine::RefPtr<NUiText> m_pTextServiceAll;
    engine::RefPtr<NUiButton> m_pBtnServiceCheck;
    // The check mark, separate from the button that takes the tap, so it can be hidden while the
    // button stays usable.
    engine::RefPtr<NUiPane> m_pPaneServiceCheck;
    engine::RefPtr<NUiText> m_pTextServiceAgree;
    bool m_bAgree = false;
};

/*
 * Gathers the labels, buttons and three edit boxes of one form into a window that is also an
 * engine::EditBoxDelegate, so the object that holds the boxes can receive their events too. Input
 * has two ways in: button handlers taking a sender and an event, and the two edit box overrides.
 * Both work on the same widget members, which may be null when the layout gave nothing, so code
 * using them has to allow for that.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/widgets/EditBox.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiText.h"

// The registration window ("gui_qb_reg.ngui"): an account name and a password typed twice, checked before the
// join request goes out.
class NUiGameReg : public NUiGame, public engine::EditBoxDelegate {
public:
    // Autoreleased means the caller owns no reference: the window has to be retained or given to a
    // parent that retains it before the pool is drained.
    static NUiGameReg* create();  // autoreleased, hidden; empty when its layout does not load

    bool Init() override;
    void SetUiVisible(bool visible) override;

    // One delegate can serve several boxes, so the box argument is what tells which field the text
    // belongs to.
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    // The sender and event parameters match the handlers that NUiGameTerm registers through
    // cccontrol_selector; a different parameter list would not fit that kind of registration.
    void OnID(engine::Ref* sender, unsigned event);
    void OnPW(engine::Ref* sender, unsigned event);
    void OnPWRE(engine::Ref* sender, unsigned event);
    void OnReg(engine::Ref* sender, unsigned event);
    // Each failure opens a message popup with the string id and returns false.
    bool CheckID();
    // Takes no argument, so what it checks comes from the window's own state. After a false result
    // the user has already been told, and a caller only has to stop.
    bool CheckPW();

    NUiText* getpTextTitle() const { return m_pTextTitle.get(); }
    void setpTextTitle(NUiText* v) { m_pTextTitle = v; }
    NUiText* getpTextIDTitle() const { return m_pTextIDTitle.get(); }
    void setpTextIDTitle(NUiText* v) { m_pTextIDTitle = v; }
    NUiButton* getpBtnID() const { return m_pBtnID.get(); }
    void setpBtnID(NUiButton* v) { m_pBtnID = v; }
    NUiText* getpTextID() const { return m_pTextID.get(); }
    void setpTextID(NUiText* v) { m_pTextID = v; }
    NUiText* getpTextPWTitle() const { return m_pTextPWTitle.get(); }
    void setpTextPWTitle(NUiText* v) { m_pTextPWTitle = v; }
    NUiButton* getpBtnPW() const { return m_pBtnPW.get(); }
    void setpBtnPW(NUiButton* v) { m_pBtnPW = v; }
    NUiText* getpTextPW() const { return m_pTextPW.get(); }
    void setpTextPW(NUiText* v) { m_pTextPW = v; }
    NUiText* getpTextPWRETitle() const { return m_pTextPWRETitle.get(); }
    void setpTextPWRETitle(NUiText* v) { m_pTextPWRETitle = v; }
    NUiButton* getpBtnPWRE() const { return m_pBtnPWRE.get(); }
    void setpBtnPWRE(NUiButton* v) { m_pBtnPWRE = v; }
    NUiText* getpTextPWRE() const { return m_pTextPWRE.get(); }
    void setpTextPWRE(NUiText* v) { m_pTextPWRE = v; }
    NUiText* getpTextPWNotes() const { return m_pTextPWNotes.get(); }
    void setpTextPWNotes(NUiText* v) { m_pTextPWNotes = v; }
    NUiButton* getpBtnReg() const { return m_pBtnReg.get(); }
    void setpBtnReg(NUiButton* v) { m_pBtnReg = v; }
    NUiText* getpTextReg() const { return m_pTextReg.get(); }
    void setpTextReg(NUiText* v) { m_pTextReg = v; }
    // The pointer is borrowed: the member keeps the reference, so a caller that stores it beyond
    // the next set or the window's life must retain it.
    engine::EditBox* getpEditID() const { return m_pEditID.get(); }
    void setpEditID(engine::EditBox* v) { m_pEditID = v; }
    engine::EditBox* getpEditPW() const { return m_pEditPW.get(); }
    void setpEditPW(engine::EditBox* v) { m_pEditPW = v; }
    engine::EditBox* getpEditPWRE() const { return m_pEditPWRE.get(); }
    void setpEditPWRE(engine::EditBox* v) { m_pEditPWRE = v; }

private:
    void ShowBoxText(engine::EditBox* box);

    engine::RefPtr<NUiText> m_pTextTitle;
    engine::RefPtr<NUiText> m_pTextIDTitle;
    engine::RefPtr<NUiButton> m_pBtnID;
    engine::RefPtr<NUiText> m_pTextID;
    engine::RefPtr<NUiText> m_pTextPWTitle;
    engine::RefPtr<NUiButton> m_pBtnPW;
    engine::RefPtr<NUiText> m_pTextPW;
    engine::RefPtr<NUiText> m_pTextPWRETitle;
    engine::RefPtr<NUiButton> m_pBtnPWRE;
    engine::RefPtr<NUiText> m_pTextPWRE;
    engine::RefPtr<NUiText> m_pTextPWNotes;
    engine::RefPtr<NUiButton> m_pBtnReg;
    engine::RefPtr<NUiText> m_pTextReg;
    // The three boxes share one type; a callback that is handed an engine::EditBox* can tell them
    // apart by comparing it with these pointers.
    engine::RefPtr<engine::EditBox> m_pEditID;
    engine::RefPtr<engine::EditBox> m_pEditPW;
    engine::RefPtr<engine::EditBox> m_pEditPWRE;
};

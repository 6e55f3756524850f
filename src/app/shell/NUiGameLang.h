#pragma once

#include "engine/base/Ref.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiPane.h"

// The language window ("gui_qb_lang.ngui", first run only): the select button opens the list of the five
// languages, and a language asks for confirmation in a message popup.
class NUiGameLang : public NUiGame {
public:
    static NUiGameLang* create();  // autoreleased, hidden; empty when its layout does not load

    bool Init() override;
    void SetUiVisible(bool visible) override;

    void onSelectUp(engine::Ref* sender, unsigned event);
    // The language of the sender's tag: 8, 11, 14, 17, 20 are English, Japanese, simplified Chinese,
    // traditional Chinese and Korean.
    void onLangUp(engine::Ref* sender, unsigned event);
    void onEnUp(engine::Ref* sender, unsigned event);
    void onJpUp(engine::Ref* sender, unsigned event);

    NUiButton* getBtnSelect() const { return m_BtnSelect.get(); }
    void setBtnSelect(NUiButton* v) { m_BtnSelect = v; }
    NUiPane* getPane() const { return m_Pane.get(); }
    void setPane(NUiPane* v) { m_Pane = v; }
    NUiButton* getBtnEN() const { return m_BtnEN.get(); }
    void setBtnEN(NUiButton* v) { m_BtnEN = v; }
    NUiButton* getBtnJP() const { return m_BtnJP.get(); }
    void setBtnJP(NUiButton* v) { m_BtnJP = v; }

    static constexpr int kConfirmPopUp = 75;

private:
    void AskLanguage(int language);

    engine::RefPtr<NUiButton> m_BtnSelect;
    engine::RefPtr<NUiPane> m_Pane;
    engine::RefPtr<NUiButton> m_BtnEN;
    engine::RefPtr<NUiButton> m_BtnJP;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

// The option screen: the switches, the language, the account links, the notices and banner, the help
// links and the credits. It opens over the visible lobby screen.
class NUiGameOption : public NUiGame {
public:
    static constexpr const char* kLayoutName = "gui_qb_option.ngui";
    static constexpr int kOptionCount = 4;
    static constexpr int kLanguageCount = 5;

    // One tab: its stretched background and its label.
    struct stUiOptionMenu {
        NUI_HOLD(NUiResizePane, UiResizeBg)
        NUI_HOLD(NUiText, UiText)
    public:
        void Clear();
    };
    // One on/off switch.
    struct stOptionUi {
        NUI_HOLD(NUiResizePane, UiResizeOnImg)
        NUI_HOLD(NUiText, UiTextOn)
        NUI_HOLD(NUiResizePane, UiResizeOffImg)
        NUI_HOLD(NUiText, UiTextOff)
        NUI_HOLD(NUiButton, UiBtnOn)
        NUI_HOLD(NUiButton, UiBtnOff)
    public:
        void Clear();
    };
    // One notice row.
    // A notice row; its widgets are released with it.
    struct stNoticeItem {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextTitle)
        NUI_HOLD(NUiText, UiTextMsg)
    };

    NUI_HOLD(NUiScrollView, UiScrollNotice)
    NUI_HOLD(NUiPane, UiPaneNoticeItem)
    NUI_HOLD(NUiButton, UiBtnGoogle)
    NUI_HOLD(NUiText, UiTextGoogle)
    NUI_HOLD(NUiButton, UiBtnFace)
    NUI_HOLD(NUiText, UiTextFace)
    NUI_HOLD(NUiText, UiTextLang)
    NUI_HOLD(NUiPane, UiPaneLangSelect)
    NUI_HOLD(NUiText, UiTextLangSelect)

public:
    NUiGameOption();
    ~NUiGameOption() override;

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;
    void SetSubUiType(char type) override;
    void Clear() override;
    void CloseSubUi(char type);
    void ShowSubUi(char type);

    void SetOption(int k, bool on, bool initial = false);
    int GetOptionOnBtnIdx(engine::Ref* button) const;
    int GetOptionOffBtnIdx(engine::Ref* button) const;
    void InitSystem();
    void UpdateLinkText();
    // The same on the lobby's option screen, when it has been made.
    static void UpdateShownLinkText();
    void SetLanguage(int language);
    // Lays the account's notices out; the notice answer calls it again when the list changes.
    void InitNotice();

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnMenuUp(engine::Ref* sender, unsigned event);
    void OnOptionOnUp(engine::Ref* sender, unsigned event);
    void OnOptionOffUp(engine::Ref* sender, unsigned event);
    void OnOptionLangUp(engine::Ref* sender, unsigned event);
    void OnLangSelectCloseUp(engine::Ref* sender, unsigned event);
    void OnLangSelectUp(engine::Ref* sender, unsigned event);
    void OnNoticeBannerUp(engine::Ref* sender, unsigned event);
    void OnInfoCopyUp(engine::Ref* sender, unsigned event);
    void OnInfoQAUp(engine::Ref* sender, unsigned event);
    void OnInfoGuideUp(engine::Ref* sender, unsigned event);
    void OnInfoMailUp(engine::Ref* sender, unsigned event);
    void OnInfoCreditUp(engine::Ref* sender, unsigned event);
    void OnInfoGoogleLogIn(engine::Ref* sender, unsigned event);
    void OnInfoFaceLogIn(engine::Ref* sender, unsigned event);

    // The banner opens only web pages: anything else from the answer is ignored.
    static bool IsWebPage(const std::string& address);

private:
    NUiButton* BindButton(int tag, engine::SEL_ControlHandler handler);
    void SetTableText(int tag, int stringId);
    void InitBanner();

    engine::RefPtr<NUiPane> m_SubUiPane[2];
    stUiOptionMenu m_Menu[2];
    std::vector<std::unique_ptr<stNoticeItem>> m_NoticeItems;
    stOptionUi m_Option[kOptionCount];
};

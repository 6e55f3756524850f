#pragma once

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

class NUiButton;
class NUiPane;
class NUiResizePane;
class NUiText;

// The message popup: a title, a text and one or two buttons; the confirm button's action depends on the
// type.
class NUiGamePopUp : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_msg.ngui";
    static constexpr float kMinWidth = 480, kMinHeight = 220;
    // The least room left beside the window on the frame.
    static constexpr float kFrameMargin = 20;
    // The outer box is the inner box and this much more; the inner box is the text and a margin.
    static constexpr float kOuterExtraW = 70, kOuterExtraH = 140, kTextMargin = 20;
    // The widest and tallest text that leaves both boxes on the 600 x 960 design frame.
    static constexpr float kMaxTextWidth = 600 - kOuterExtraW - kTextMargin;
    static constexpr float kMaxTextHeight = 960 - kOuterExtraH - kTextMargin;

    // The button label string ids of a type; a cancel id of 0 or below means no cancel button.
    static int CancelLabelOf(int type);
    static int ConfirmLabelOf(int type);

    NUiGamePopUp();
    ~NUiGamePopUp() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void SetTitleText(const char* title) override;
    void SetContentsText(const char* text) override;
    void UpdateCustomizeByType() override;
    void SetUiVisible(bool visible) override;
    void OnEndUiClose(engine::Node* node) override;

    void OnLeftBtn(engine::Ref* sender, unsigned event);
    void OnRightBtn(engine::Ref* sender, unsigned event);

    NUiPane* getUiPaneMainBg() const { return m_UiPaneMainBg; }
    NUiPane* getUiPaneSubBg() const { return m_UiPaneSubBg; }
    NUiText* getUiTextContents() const { return m_UiTextContents; }
    NUiButton* getUiBtnLeft() const { return m_UiBtnLeft; }
    NUiButton* getUiBtnRight() const { return m_UiBtnRight; }
    NUiText* getUiTextLeft() const { return m_UiTextLeft; }
    NUiText* getUiTextRight() const { return m_UiTextRight; }
    NUiResizePane* getUiResizeTitle() const { return m_UiResizeTitle; }
    NUiText* getUiTextTitle() const { return m_UiTextTitle; }

private:
    // Shop page p of the lobby: 0 gems, 1 box slots, 2 stamina.
    static void ShowShopPage(int page);

    // The widgets belong to the layout under this layer, which outlives every use of them.
    NUiPane* m_UiPaneMainBg = nullptr;
    NUiPane* m_UiPaneSubBg = nullptr;
    NUiText* m_UiTextContents = nullptr;
    NUiButton* m_UiBtnLeft = nullptr;
    NUiButton* m_UiBtnRight = nullptr;
    NUiText* m_UiTextLeft = nullptr;
    NUiText* m_UiTextRight = nullptr;
    NUiResizePane* m_UiResizeLeft = nullptr;
    NUiResizePane* m_UiResizeRight = nullptr;
    NUiResizePane* m_UiResizeTitle = nullptr;
    NUiText* m_UiTextTitle = nullptr;
    stMoveUi m_MoveUiFade;
    stMoveUi m_MoveUiSlide;
    int m_PanesClosing = 0;
};

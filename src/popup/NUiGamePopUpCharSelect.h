#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/widgets/EditBox.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiPane.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiText.h"

// The new-account window (type 13): page 0 the nickname, page 1 the starter monster on a three-image
// carousel, page 2 the confirmation that turns into a welcome once the server has answered.
class NUiGamePopUpCharSelect : public NUiGamePopUpBase, public engine::EditBoxDelegate {
public:
    // The nickname field's hint: a pane of the layout shown while nothing is typed.
    static constexpr int kNickHintTag = 14;
    static constexpr const char* kNgui = "gui_popup_char_select.ngui";
    static constexpr int kPageCount = 3;
    // Carries the scale steps of a turning image, so a turn in progress is recognised.
    static constexpr int kTurnActionTag = 7;
    static constexpr int kMaxNickChars = 10;

    // One image of the carousel: the pane that moves and the portrait inside it.
    struct stLobbyCharImg {
        virtual ~stLobbyCharImg() = default;
        virtual NUiPane* getUiPane() const { return m_UiPane.get(); }
        virtual void setUiPane(NUiPane* v) { m_UiPane = v; }
        virtual NUiPane* getUiPaneCharImg() const { return m_UiPaneCharImg.get(); }
        virtual void setUiPaneCharImg(NUiPane* v) { m_UiPaneCharImg = v; }
        void Clear() {
            m_UiPane = nullptr;
            m_UiPaneCharImg = nullptr;
        }

        // 0 back-left, 1 back-right, 2 front.
        int8_t m_PosIdx = 0;

    private:
        engine::RefPtr<NUiPane> m_UiPane;
        engine::RefPtr<NUiPane> m_UiPaneCharImg;
    };

    NUiGamePopUpCharSelect();
    ~NUiGamePopUpCharSelect() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void SetUiVisible(bool shown) override;
    void SetSubUiType(char page) override;

    virtual NUiPane* getUiPaneTopLayout() const { return m_UiPaneTopLayout.get(); }
    virtual void setUiPaneTopLayout(NUiPane* v) { m_UiPaneTopLayout = v; }
    virtual NUiText* getUiTextBack() const { return m_UiTextBack.get(); }
    virtual void setUiTextBack(NUiText* v) { m_UiTextBack = v; }
    virtual NUiText* getUiTextNickName() const { return m_UiTextNickName.get(); }
    virtual void setUiTextNickName(NUiText* v) { m_UiTextNickName = v; }
    virtual NUiResizePane* getUiResizeNickBtnImg() const { return m_UiResizeNickBtnImg.get(); }
    virtual void setUiResizeNickBtnImg(NUiResizePane* v) { m_UiResizeNickBtnImg = v; }
    virtual NUiText* getUiTextNickBtnText() const { return m_UiTextNickBtnText.get(); }
    virtual void setUiTextNickBtnText(NUiText* v) { m_UiTextNickBtnText = v; }
    virtual NUiPane* getUiPaneConfirmMsgLayout() const { return m_UiPaneConfirmMsgLayout.get(); }
    virtual void setUiPaneConfirmMsgLayout(NUiPane* v) { m_UiPaneConfirmMsgLayout = v; }
    virtual NUiPane* getUiPaneWelcomeMsgLayout() const { return m_UiPaneWelcomeMsgLayout.get(); }
    virtual void setUiPaneWelcomeMsgLayout(NUiPane* v) { m_UiPaneWelcomeMsgLayout = v; }
    virtual engine::EditBox* getEditNick() const { return m_EditNick.get(); }
    virtual void setEditNick(engine::EditBox* v) { m_EditNick = v; }
    virtual NUiPane* getUiPaneCharEleIcon() const { return m_UiPaneCharEleIcon.get(); }
    virtual void setUiPaneCharEleIcon(NUiPane* v) { m_UiPaneCharEleIcon = v; }
    virtual NUiText* getUiTextCharName() const { return m_UiTextCharName.get(); }
    virtual void setUiTextCharName(NUiText* v) { m_UiTextCharName = v; }

    void editBoxEditingDidBegin(engine::EditBox* box) override {}
    void editBoxEditingDidEnd(engine::EditBox* box) override {}
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    // Moves to the starter page.
    virtual void GoCharSelect() { SetSubUiType(1); }
    // The starter answer arrived: the confirmation gives way to the welcome.
    virtual void OnGoWelcome();

    void OnBackUp(engine::Ref* sender, unsigned event);
    void OnNickKeyBoardBtnUp(engine::Ref* sender, unsigned event);
    void OnNickDoneBtnUp(engine::Ref* sender, unsigned event);
    void OnSelectBtnUp(engine::Ref* sender, unsigned event);
    void OnConfrimDoneBtnUp(engine::Ref* sender, unsigned event);
    void OnConfrimCancelBtnUp(engine::Ref* sender, unsigned event);
    void OnWelcomeDoneBtnUp(engine::Ref* sender, unsigned event);
    // data: the change of the scroll view's content offset (engine::Vec2).
    void OnScrollMove(engine::Node* node, void* data);
    void OnImgMoveEnd(engine::Node* node);
    void UpdateSortCharImg(float dt);

    void SetCharInfo(int image);
    void UpdateConfirm();
    void SetTopInfo(char page);
    void ShowSubUi(char page);
    void CloseSubUi(char page);
    int GetOldSubUiType() const { return m_SubUiType; }
    void UpdateNick() {}
    void UpdateSelect() {}
    void CheckNickDoneBtn() {}

    // The string id of the first rule a nickname breaks, or 0 when it may be sent.
    static int CheckNick(const char* nick);

    int GetSelectIdx() const { return m_SelectIdx; }
    int GetStarterCharID(int i) const { return i >= 0 && i < kPageCount ? m_StarterCharID[i] : 0; }
    stLobbyCharImg& GetCharImg(int i) { return m_CharImg[i]; }
    NUiPane* GetCharPage(int page) const { return m_CharPage[page].get(); }

private:
    void StartTurn(bool leftward);
    void ShowNickText(const std::string& text);

    engine::RefPtr<NUiPane> m_UiPaneTopLayout;
    engine::RefPtr<NUiPane> m_CharPage[kPageCount];
    engine::RefPtr<NUiText> m_UiTextBack;
    engine::RefPtr<NUiText> m_UiTextNickName;
    engine::RefPtr<NUiResizePane> m_UiResizeNickBtnImg;
    engine::RefPtr<NUiText> m_UiTextNickBtnText;
    engine::RefPtr<NUiPane> m_UiPaneConfirmMsgLayout;
    engine::RefPtr<NUiPane> m_UiPaneWelcomeMsgLayout;
    int32_t m_SelectIdx = -1;
    int32_t m_StarterCharID[kPageCount] = {247, 220, 238};
    engine::RefPtr<engine::EditBox> m_EditNick;
    engine::RefPtr<NUiPane> m_UiPaneCharEleIcon;
    engine::RefPtr<NUiText> m_UiTextCharName;
    stLobbyCharImg m_CharImg[kPageCount];
};

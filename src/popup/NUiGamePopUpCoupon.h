#pragma once

#include <string>

#include "engine/widgets/EditBox.h"
#include "popup/NUiGamePopUpBase.h"

class NUiText;

// The coupon window: a typed code sent to the server as it stands after the input rules.
class NUiGamePopUpCoupon : public NUiGamePopUpBase, public engine::EditBoxDelegate {
public:
    static constexpr const char* kNgui = "gui_popup_coupon.ngui";
    // Codes are short runs of letters, digits and dashes.
    static constexpr size_t kMaxCodeLength = 32;

    NUiGamePopUpCoupon();
    ~NUiGamePopUpCoupon() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void OnCompleteClose(engine::Node* node) override;

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnDoneUp(engine::Ref* sender, unsigned event);
    void OnInputUp(engine::Ref* sender, unsigned event);

    NUiText* getUiTextInput() const { return m_UiTextInput; }
    engine::EditBox* getEditCoupon() const { return m_EditCoupon.get(); }

    // What may be sent of a typed text: the allowed characters only, cut to the maximum length.
    static std::string CleanCode(const std::string& typed);

private:
    void ShowTyped();

    NUiText* m_UiTextInput = nullptr;
    engine::RefPtr<engine::EditBox> m_EditCoupon;
};

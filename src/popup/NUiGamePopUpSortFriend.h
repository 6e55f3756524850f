/*
 * Declares the two-key counterpart of the general sort popup: SetInfo takes the opening button and
 * the list kind, while the touch handlers receive a control event's sender and event code.
 */
#pragma once

#include "popup/NUiGamePopUpBase.h"

class NUiButton;
class NUiPane;

// The friend sort picker: by name or by last log-in.
class NUiGamePopUpSortFriend : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_qb_popup_sort_friend.ngui";
    static constexpr int kKeyCount = 2;

    // The value matches eSORT_UI_TYPE_FRIEND in NUiGamePopUpSort, so both enums number this list
    // alike.
    enum eSORT_FRIEND_UI_TYPE {
        eSORT_FRIEND_UI_TYPE_FRIEND = 2,
    };

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    void SetInfo(NUiButton* opener, eSORT_FRIEND_UI_TYPE kind);
    void OnSortUp(engine::Ref* sender, unsigned event);
    void OnCloseUp(engine::Ref* sender, unsigned event);

    NUiPane* getUiPane() const { return m_UiPane; }

private:
    NUiPane* m_UiPane = nullptr;
    eSORT_FRIEND_UI_TYPE m_SortUiType = eSORT_FRIEND_UI_TYPE_FRIEND;
};

#pragma once

#include "popup/NUiGamePopUpBase.h"

class NUiButton;
class NUiPane;

// The sort picker: six keys for the monster box, the party-change box, the helper list or the guild
// member choice; picking one sorts the list and refreshes the screen that opened it.
class NUiGamePopUpSort : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_qb_popup_sort.ngui";
    static constexpr int kKeyCount = 6;

    enum eSORT_UI_TYPE {
        eSORT_UI_TYPE_BOX = 0,
        eSORT_UI_TYPE_PARTY_CHANGE = 1,
        eSORT_UI_TYPE_FRIEND = 2,
        eSORT_UI_TYPE_HELPER = 3,
        eSORT_UI_TYPE_GUILD_MEMBER = 4,
    };

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    // Opens at the button that asked, for the list of the kind.
    void SetInfo(NUiButton* opener, eSORT_UI_TYPE kind);
    void OnSortUp(engine::Ref* sender, unsigned event);
    void OnCloseUp(engine::Ref* sender, unsigned event);

    NUiPane* getUiPane() const { return m_UiPane; }
    eSORT_UI_TYPE GetSortUiType() const { return m_SortUiType; }

    // The label id of the key a kind remembers, and the key of an option button's tag (-1 for none).
    static int CurrentKeyStringId(int kind);
    static int KeyOfTag(int tag, int keyCount);
    // Puts the box just above the opener.
    static void PlaceAt(NUiPane* box, NUiButton* opener);

private:
    NUiPane* m_UiPane = nullptr;
    eSORT_UI_TYPE m_SortUiType = eSORT_UI_TYPE_BOX;
};

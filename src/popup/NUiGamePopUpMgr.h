#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "foundation/NSingleton.h"

// Popup types of the catalogue; callers pass the catalogue's numbers.
enum eUI_POPUP_TYPE : int {};

class NUiGamePopUpBase;

// Placeholder of the popup manager: it draws no window yet. It makes a bare popup object for each popup
// asked for (the tutorial overlay for type 43), tagged with its type, and keeps a record of what was asked,
// in order.
class NUiGamePopUpMgr {
public:
    struct stAsked {
        int type;
        std::string title;
        std::string contents;
        int titleId;     // -1 when the text was given
        int contentsId;  // -1 when the text was given
    };

    NUiGamePopUpMgr();
    ~NUiGamePopUpMgr();

    // Creates and opens a popup and returns it.
    NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, const char* title, const char* contents);
    // No title; the contents are the string-table text of the id.
    NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, int contentsId);
    NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, int titleId, int contentsId);

    // The popup of that type when it exists and is shown; otherwise null.
    NUiGamePopUpBase* GetPopUp(eUI_POPUP_TYPE type);
    // Removes every popup.
    void Clear();

    std::vector<stAsked> m_Asked;

private:
    NUiGamePopUpBase* Make(eUI_POPUP_TYPE type);

    std::vector<engine::RefPtr<NUiGamePopUpBase>> m_PopUps;
};

extern NUiGamePopUpMgr* g_pNPopUpMgr;

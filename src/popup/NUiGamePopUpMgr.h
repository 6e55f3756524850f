#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "foundation/NSingleton.h"

// Popup types of the catalogue; callers pass the catalogue's numbers.
enum eUI_POPUP_TYPE : int {};

class NUiGamePopUpBase;

// The popup manager: it draws no window yet. It makes a popup object for each popup asked for, of the
// class its openers set up (the tutorial overlay for type 43, the new-account popup for 13 ...), tagged
// with its type.
class NUiGamePopUpMgr {
public:
    NUiGamePopUpMgr();
    virtual ~NUiGamePopUpMgr();

    // Creates and opens a popup and returns it.
    virtual NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, const char* title, const char* contents);
    // No title; the contents are the string-table text of the id.
    virtual NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, int contentsId);
    virtual NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, int titleId, int contentsId);

    // The popup of that type when it exists and is shown; otherwise null.
    NUiGamePopUpBase* GetPopUp(eUI_POPUP_TYPE type);
    // Closes every popup of that type.
    virtual void ClosePopUp(eUI_POPUP_TYPE type);
    // Removes every popup.
    void Clear();

private:
    NUiGamePopUpBase* Make(eUI_POPUP_TYPE type);

    std::vector<engine::RefPtr<NUiGamePopUpBase>> m_PopUps;
};

extern NUiGamePopUpMgr* g_pNPopUpMgr;

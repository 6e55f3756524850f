#pragma once

#include <string>
#include <vector>

#include "popup/NUiGamePopUpMgr.h"
#include "support/ScopedGlobal.h"

namespace testsupport {

// A popup manager that records every popup asked for, in order, and otherwise makes them as the game's
// does. Installed as g_pNPopUpMgr for its life.
class RecordingPopUpMgr : public NUiGamePopUpMgr {
public:
    struct Asked {
        int type;
        std::string title;
        std::string contents;
        int titleId;     // -1 when the text was given
        int contentsId;  // -1 when the text was given
    };

    RecordingPopUpMgr() : m_Install(g_pNPopUpMgr, this) {}

    NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, const char* title, const char* contents) override {
        asked.push_back({int(type), title ? title : "", contents ? contents : "", -1, -1});
        return NUiGamePopUpMgr::AddPopUp(type, title, contents);
    }
    NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, int contentsId) override {
        asked.push_back({int(type), "", "", -1, contentsId});
        return NUiGamePopUpMgr::AddPopUp(type, contentsId);
    }
    NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, int titleId, int contentsId) override {
        asked.push_back({int(type), "", "", titleId, contentsId});
        return NUiGamePopUpMgr::AddPopUp(type, titleId, contentsId);
    }

    void ClosePopUp(eUI_POPUP_TYPE type) override {
        closed.push_back(int(type));
        NUiGamePopUpMgr::ClosePopUp(type);
    }

    std::vector<int> Types() const {
        std::vector<int> types;
        for (const Asked& a : asked) types.push_back(a.type);
        return types;
    }

    std::vector<Asked> asked;
    std::vector<int> closed;  // types closed, in order

private:
    ScopedGlobal<NUiGamePopUpMgr> m_Install;
};

}  // namespace testsupport

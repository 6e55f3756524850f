#pragma once

#include <string>

#include "battle/NStage.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"

// Small steps that the answer handlers of several families share.
namespace NHttpAnswer {

// Whether the answer carries the member at all: a missing member must not overwrite what is stored.
inline bool Has(const NJson::Value& v, const char* key) {
    return v.isObject() && v.isMember(key) && v[key].isString();
}
// The member when it is an array, else null.
inline const NJson::Value* Array(const NJson::Value& v, const char* key) {
    if (!v.isObject() || !v.isMember(key) || !v[key].isArray()) return nullptr;
    return &v[key];
}
inline bool InScene(eSCENE_TYPE scene) {
    return g_pNStage->GetSceneType() == scene;
}
inline NUiGameLobbyMgr* Screens() {
    return g_pNLobby->GetUiGameLobbyMgr();
}
inline eUI_POPUP_TYPE PopUp(int type) {
    return eUI_POPUP_TYPE(type);
}
inline void Message(int stringId) {
    g_pNPopUpMgr->AddPopUp(PopUp(1), stringId);
}
inline void MessageText(const std::string& text) {
    g_pNPopUpMgr->AddPopUp(PopUp(1), nullptr, text.c_str());
}
inline void ClosePopUp(int type) {
    g_pNPopUpMgr->ClosePopUp(PopUp(type));
}
// A string-table text used as a format; the checked formatter refuses values that do not match it.
template <typename... A>
std::string Formatted(int stringId, const A&... values) {
    std::string format = g_pNTblString->GetString(stringId);
    return NFormat::Str(format.c_str(), values...);
}

}  // namespace NHttpAnswer

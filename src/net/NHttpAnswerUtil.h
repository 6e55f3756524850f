#pragma once

#include <string>

#include "battle/NStage.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "net/NAnswerRead.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"

// Small steps that the answer handlers of several families share.
namespace NHttpAnswer {

using NAnswerRead::Array;
using NAnswerRead::Has;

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
// Values go by value, as the formatter takes them: a packed table field must not be bound by reference.
template <typename... A>
std::string Formatted(int stringId, A... values) {
    std::string format = g_pNTblString->GetString(stringId);
    return NFormat::Str(format.c_str(), values...);
}

}  // namespace NHttpAnswer

#include "popup/NUiGamePopUpMgr.h"

#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpCredit.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpGuildSkill.h"
#include "popup/NUiGamePopUpTutorial.h"

NUiGamePopUpMgr* g_pNPopUpMgr = NSingleton<NUiGamePopUpMgr>::GetInstance();

namespace {

constexpr int kTutorialPopUp = 43;
constexpr int kCharSelectPopUp = 13;

}  // namespace

NUiGamePopUpMgr::NUiGamePopUpMgr() = default;

NUiGamePopUpMgr::~NUiGamePopUpMgr() = default;

NUiGamePopUpBase* NUiGamePopUpMgr::Make(eUI_POPUP_TYPE type) {
    NUiGamePopUpBase* popup = nullptr;
    switch (int(type)) {
        case kCharSelectPopUp:
            popup = new NUiGamePopUpCharSelect();
            break;
        case kTutorialPopUp:
            popup = new NUiGamePopUpTutorial();
            break;
        case 23:
            popup = new NUiGamePopUpFriendInfo();
            break;
        case 48:
            popup = new NUiGamePopUpCredit();
            break;
        case 50:
            popup = new NUiGamePopUpGuildInfo();
            break;
        case 52:
            popup = new NUiGamePopUpGuildSkill();
            break;
        default:
            popup = new NUiGamePopUpBase();
            break;
    }
    popup->setTag(int(type));
    m_PopUps.emplace_back(popup);
    popup->release();  // the list holds it now
    return popup;
}

NUiGamePopUpBase* NUiGamePopUpMgr::AddPopUp(eUI_POPUP_TYPE type, const char* title, const char* contents) {
    return Make(type);
}

NUiGamePopUpBase* NUiGamePopUpMgr::AddPopUp(eUI_POPUP_TYPE type, int contentsId) {
    return Make(type);
}

NUiGamePopUpBase* NUiGamePopUpMgr::AddPopUp(eUI_POPUP_TYPE type, int titleId, int contentsId) {
    return Make(type);
}

NUiGamePopUpBase* NUiGamePopUpMgr::GetPopUp(eUI_POPUP_TYPE type) {
    for (const auto& popup : m_PopUps)
        if (popup->getTag() == int(type) && popup->IsShow()) return popup.get();
    return nullptr;
}

void NUiGamePopUpMgr::Clear() {
    m_PopUps.clear();
}

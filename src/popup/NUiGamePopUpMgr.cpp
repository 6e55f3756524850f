#include "popup/NUiGamePopUpMgr.h"

#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpCredit.h"
#include "popup/NUiGamePopUpEat.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpGotcha.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpGuildSkill.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpShop.h"
#include "popup/NUiGamePopUpSpecialGotItem.h"
#include "popup/NUiGamePopUpTutorial.h"

NUiGamePopUpMgr* g_pNPopUpMgr = NSingleton<NUiGamePopUpMgr>::GetInstance();

namespace {

// The window class of each typed popup that its openers set up; the rest are plain.
NUiGamePopUpBase* NewPopUp(int type) {
    switch (type) {
        case 6:
            return new NUiGamePopUpInfo();
        case 8:
            return new NUiGamePopUpGotcha();
        case 11:
            return new NUiGamePopUpEat();
        case 13:
            return new NUiGamePopUpCharSelect();
        case 23:
            return new NUiGamePopUpFriendInfo();
        case 43:
            return new NUiGamePopUpTutorial();
        case 46:
            return new NUiGamePopUpShop();
        case 48:
            return new NUiGamePopUpCredit();
        case 50:
            return new NUiGamePopUpGuildInfo();
        case 52:
            return new NUiGamePopUpGuildSkill();
        case 73:
            return new NUiGamePopUpSpecialGotItem();
        default:
            return new NUiGamePopUpBase();
    }
}

}  // namespace

NUiGamePopUpMgr::NUiGamePopUpMgr() = default;

NUiGamePopUpMgr::~NUiGamePopUpMgr() = default;

NUiGamePopUpBase* NUiGamePopUpMgr::Make(eUI_POPUP_TYPE type) {
    NUiGamePopUpBase* popup = NewPopUp(int(type));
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

void NUiGamePopUpMgr::ClosePopUp(eUI_POPUP_TYPE type) {
    std::erase_if(m_PopUps, [type](const auto& popup) { return popup->getTag() == int(type); });
}

void NUiGamePopUpMgr::Clear() {
    m_PopUps.clear();
}

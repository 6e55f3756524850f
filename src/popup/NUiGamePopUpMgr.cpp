/*
 * Builds popup windows by type, keeps them as children of one manager node and drives them each
 * frame. AddPopUp makes the window, tags it with its type, adds it, then runs its Init and fills
 * in the texts. Lookups walk the child list by that tag, while the back key walks it from the end,
 * where the newest window sits. Closing takes two stages: SetUiVisible(false) asks a popup to
 * close, and Update later clears one that is no longer shown. So the per-frame update started by
 * Init has to be running for closed popups to leave the list.
 */
#include "popup/NUiGamePopUpMgr.h"

#include <vector>

#include "engine/base/Ref.h"
#include "foundation/NTbl.h"
#include "popup/NUiGamePopUp.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpBattleInfo.h"
#include "popup/NUiGamePopUpBigBanner.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpCoupon.h"
#include "popup/NUiGamePopUpCredit.h"
#include "popup/NUiGamePopUpDayEvent.h"
#include "popup/NUiGamePopUpEat.h"
#include "popup/NUiGamePopUpEnhanceInfo.h"
#include "popup/NUiGamePopUpEnhanceTarget.h"
#include "popup/NUiGamePopUpEventCash.h"
#include "popup/NUiGamePopUpEventShop.h"
#include "popup/NUiGamePopUpFriendInfo.h"
#include "popup/NUiGamePopUpGotcha.h"
#include "popup/NUiGamePopUpGuildArena.h"
#include "popup/NUiGamePopUpGuildCreate.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpGuildSkill.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpOpenCapsule.h"
#include "popup/NUiGamePopUpPartyChange.h"
#include "popup/NUiGamePopUpShop.h"
#include "popup/NUiGamePopUpSlotMove.h"
#include "popup/NUiGamePopUpSort.h"
#include "popup/NUiGamePopUpSortFriend.h"
#include "popup/NUiGamePopUpSpecialGotItem.h"
#include "popup/NUiGamePopUpStageFriend.h"
#include "popup/NUiGamePopUpStarPoint.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "popup/NUiGamePopUpVip.h"

// Filled in during static initialisation, so the static initialisers of other source files cannot
// count on it being set yet.
NUiGamePopUpMgr* g_pNPopUpMgr = NSingleton<NUiGamePopUpMgr>::GetInstance();

NUiGamePopUpMgr::NUiGamePopUpMgr() = default;

NUiGamePopUpMgr::~NUiGamePopUpMgr() = default;

// The case numbers are the eUI_POPUP_TYPE values. Types 10 and 11 share one class, and a value
// without a case gets the message popup, so AddPopUp can use the result without a null check. A
// type that needs its own window needs a case here as well as an enumerator.
NUiGamePopUpBase* NUiGamePopUpMgr::CreateByType(eUI_POPUP_TYPE type) {
    switch (int(type)) {
        case 3:
            return new NUiGamePopUpPartyChange();
        case 4:
            return new NUiGamePopUpEnhanceTarget();
        case 5:
            return new NUiGamePopUpEnhanceInfo();
        case 6:
            return new NUiGamePopUpInfo();
        case 8:
            return new NUiGamePopUpGotcha();
        case 9:
            return new NUiGamePopUpOpenCapsule();
        case 10:
        case 11:
            return new NUiGamePopUpEat();
        case 13:
            return new NUiGamePopUpCharSelect();
        case 21:
            return new NUiGamePopUpBattleInfo();
        case 22:
            return new NUiGamePopUpStageFriend();
        case 23:
            return new NUiGamePopUpFriendInfo();
        case 39:
            return new NUiGamePopUpDayEvent();
        case 40:
            return new NUiGamePopUpSort();
        case 41:
            return new NUiGamePopUpSortFriend();
        case 43:
            return new NUiGamePopUpTutorial();
        case 44:
            return new NUiGamePopUpSlotMove();
        case 46:
            return new NUiGamePopUpShop();
        case 48:
            return new NUiGamePopUpCredit();
        case 50:
            return new NUiGamePopUpGuildInfo();
        case 51:
            return new NUiGamePopUpGuildCreate();
        case 52:
            return new NUiGamePopUpGuildSkill();
        case 53:
            return new NUiGamePopUpCoupon();
        case 59:
            return new NUiGamePopUpGuildArena();
        case 62:
            return new NUiGamePopUpStarPoint();
        case 63:
            return new NUiGamePopUpVip();
        case 64:
            return new NUiGamePopUpEventCash();
        case 65:
            return new NUiGamePopUpBigBanner();
        case 66:
            return new NUiGamePopUpEventShop();
        case 73:
            return new NUiGamePopUpSpecialGotItem();
        default:
            return new NUiGamePopUp();
    }
}

void NUiGamePopUpMgr::Init() {
    if (!isRunning()) onEnter();
    schedule([this](float dt) { Update(dt); }, "NUiGamePopUpMgr::Update");
}

// The popups' own Clear is not called from here, so work they do there, such as the capsule
// popup's hand-back to whoever opened it, does not happen on this path.
void NUiGamePopUpMgr::Clear() {
    removeAllChildrenWithCleanup(true);
}

NUiGamePopUpBase* NUiGamePopUpMgr::AddPopUp(eUI_POPUP_TYPE type, const char* title, const char* contents) {
    NUiGamePopUpBase* popup = CreateByType(type);
    // Made autoreleased; the manager's child list holds it from here.
    popup->setTag(int(type));
    // The tag is already set at this point, so GetPopUp can match the popup by type from the
    // moment it is in the list.
    addChild(popup);
    // A failed Init does not make this return null: the caller still gets the popup, but hidden,
    // and the next Update clears it away.
    if (!popup->Init(type)) popup->SetShow(false);
    // The title is passed on even when null, as the overload with a single id does, whereas null
    // contents leave the popup's text untouched.
    popup->SetTitleText(title);
    if (contents) popup->SetContentsText(contents);
    popup->UpdateCustomizeByType();
    return popup;
}

NUiGamePopUpBase* NUiGamePopUpMgr::AddPopUp(eUI_POPUP_TYPE type, int contentsId) {
    // The local string keeps the characters alive for the whole call. The qualified call below
    // runs this class's version even if a derived manager overrides AddPopUp.
    std::string contents = g_pNTblString->GetString(contentsId);
    return NUiGamePopUpMgr::AddPopUp(type, nullptr, contents.c_str());
}

NUiGamePopUpBase* NUiGamePopUpMgr::AddPopUp(eUI_POPUP_TYPE type, int titleId, int contentsId) {
    std::string title = g_pNTblString->GetString(titleId);
    std::string contents = g_pNTblString->GetString(contentsId);
    return NUiGamePopUpMgr::AddPopUp(type, title.c_str(), contents.c_str());
}

NUiGamePopUpBase* NUiGamePopUpMgr::GetPopUp(eUI_POPUP_TYPE type) const {
    // A popup on its way out is skipped, so a newer one of the type is found and nothing acts on the old.
    for (engine::Node* child : getChildren()) {
        if (child->getTag() != int(type)) continue;
        auto* popup = dynamic_cast<NUiGamePopUpBase*>(child);
        if (popup && popup->IsShow() && !popup->IsClosing()) return popup;
    }
    return nullptr;
}

void NUiGamePopUpMgr::ClosePopUp(eUI_POPUP_TYPE type) {
    // GetPopUp passes over closing popups, so with two of a type open this acts on the older one
    // that is not yet closing.
    if (NUiGamePopUpBase* popup = GetPopUp(type)) popup->SetUiVisible(false);
}

bool NUiGamePopUpMgr::CloseFrontPopUp() {
    const std::vector<engine::Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* popup = dynamic_cast<NUiGamePopUpBase*>(*it);
        if (!popup || !popup->IsShow()) continue;
        // A popup that refuses the back key still ends the search and returns true, so the key
        // does not reach the popups behind it.
        if (popup->IsBackKeyClose()) popup->SetUiVisible(false);
        return true;
    }
    return false;
}

bool NUiGamePopUpMgr::IsShowPopUp(eUI_POPUP_TYPE type) const {
    NUiGamePopUpBase* popup = GetPopUp(type);
    return popup && !popup->getActionByTag(NUiGame::kCloseActionTag);
}

void NUiGamePopUpMgr::Update(float dt) {
    // Indexed, with the list read afresh each round, because a popup's Update or Clear may add or
    // remove children and would invalidate an iterator. After a removal at index 1 the old child 2
    // moves to 1; stepping back to 0 lets ++i visit it. At index 0 the unsigned step back wraps
    // round and ++i returns it to 0.
    for (size_t i = 0; i < getChildren().size(); ++i) {
        auto* popup = dynamic_cast<NUiGamePopUpBase*>(getChildren()[i]);
        if (!popup) continue;
        // Holds a reference over Clear, which can drop the list's own, so the getParent call after
        // it still has a live object.
        engine::RefPtr<NUiGamePopUpBase> keep(popup);
        popup->Update(dt);
        if (!popup->IsShow()) {
            popup->Clear();
            // Clear takes it out of the list; the next child now sits at this index.
            if (!popup->getParent()) --i;
        }
    }
}

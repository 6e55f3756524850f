#pragma once

#include "engine/scene/Node.h"
#include "foundation/NSingleton.h"

// The popup types the manager knows; openers pass these numbers and each popup is tagged with its own.
enum eUI_POPUP_TYPE : int {
    eUI_POPUP_TYPE_NONE = 0,
    eUI_POPUP_TYPE_NOTICE = 1,
    eUI_POPUP_TYPE_EXIT_GAME = 2,
    eUI_POPUP_TYPE_PARTY_CHANGE = 3,
    eUI_POPUP_TYPE_ENHANCE_TARGET = 4,
    eUI_POPUP_TYPE_ENHANCE_INFO = 5,
    eUI_POPUP_TYPE_INFO = 6,
    eUI_POPUP_TYPE_STAMINA_LOW = 7,
    eUI_POPUP_TYPE_GOTCHA = 8,
    eUI_POPUP_TYPE_OPEN_CAPSULE = 9,
    eUI_POPUP_TYPE_EAT = 10,
    eUI_POPUP_TYPE_EVOLUTION = 11,
    eUI_POPUP_TYPE_RESURRECTION = 12,
    eUI_POPUP_TYPE_CHAR_SELECT = 13,
    eUI_POPUP_TYPE_BOX_FULL = 14,
    eUI_POPUP_TYPE_CASH_LOW = 15,
    eUI_POPUP_TYPE_FRIEND_REFUSED = 16,
    eUI_POPUP_TYPE_FRIEND_ANSWER = 17,
    eUI_POPUP_TYPE_MAIL_DELETE = 18,
    eUI_POPUP_TYPE_MAIL_DELETE_ALL = 19,
    eUI_POPUP_TYPE_FRIEND_ASK = 20,
    eUI_POPUP_TYPE_BATTLE_INFO = 21,
    eUI_POPUP_TYPE_STAGE_FRIEND = 22,
    eUI_POPUP_TYPE_FRIEND_INFO = 23,
    eUI_POPUP_TYPE_STAGE_STAMINA_LOW = 24,
    eUI_POPUP_TYPE_STAGE_BOX_FULL = 25,
    eUI_POPUP_TYPE_UNUSED_26 = 26,
    eUI_POPUP_TYPE_GIVE_STAMINA = 27,
    eUI_POPUP_TYPE_ENHANCE = 28,
    eUI_POPUP_TYPE_SELL = 29,
    eUI_POPUP_TYPE_FRIEND_GOTCHA_1 = 30,
    eUI_POPUP_TYPE_FRIEND_GOTCHA_10 = 31,
    eUI_POPUP_TYPE_RARE_GOTCHA_1 = 32,
    eUI_POPUP_TYPE_RARE_GOTCHA_10 = 33,
    eUI_POPUP_TYPE_UNUSED_34 = 34,
    eUI_POPUP_TYPE_UNUSED_35 = 35,
    eUI_POPUP_TYPE_GIVE_UP = 36,
    eUI_POPUP_TYPE_GO_LOBBY = 37,
    eUI_POPUP_TYPE_GO_WORLD = 38,
    eUI_POPUP_TYPE_DAY_EVENT = 39,
    eUI_POPUP_TYPE_SORT = 40,
    eUI_POPUP_TYPE_SORT_FRIEND = 41,
    eUI_POPUP_TYPE_BUY_SHOP = 42,
    eUI_POPUP_TYPE_TUTORIAL = 43,
    eUI_POPUP_TYPE_SLOT_MOVE = 44,
    eUI_POPUP_TYPE_RESURRECTION_CASH_LOW = 45,
    eUI_POPUP_TYPE_SHOP = 46,
    eUI_POPUP_TYPE_FRIEND_DELETE = 47,
    eUI_POPUP_TYPE_CREDIT = 48,
    eUI_POPUP_TYPE_CROSS_SELL = 49,
    eUI_POPUP_TYPE_GUILD_INFO = 50,
    eUI_POPUP_TYPE_GUILD_CREATE = 51,
    eUI_POPUP_TYPE_GUILD_SKILL = 52,
    eUI_POPUP_TYPE_COUPON = 53,
    eUI_POPUP_TYPE_GUILD_JOIN = 54,
    eUI_POPUP_TYPE_GUILD_OUT = 55,
    eUI_POPUP_TYPE_GUILD_DELETE = 56,
    eUI_POPUP_TYPE_GUILD_MASTER_CHANGE = 57,
    eUI_POPUP_TYPE_GUILD_MEMBER_OUT = 58,
    eUI_POPUP_TYPE_GUILD_ARENA = 59,
    eUI_POPUP_TYPE_NETWORK_RETRY = 60,
    eUI_POPUP_TYPE_REVIEW = 61,
    eUI_POPUP_TYPE_STAR_POINT = 62,
    eUI_POPUP_TYPE_VIP = 63,
    eUI_POPUP_TYPE_EVENT_CASH = 64,
    eUI_POPUP_TYPE_BIG_BANNER = 65,
    eUI_POPUP_TYPE_EVENT_SHOP = 66,
    eUI_POPUP_TYPE_SELL_MANY = 67,
    eUI_POPUP_TYPE_GOOGLE_LOGIN = 68,
    eUI_POPUP_TYPE_GOOGLE_UNLINK = 69,
    eUI_POPUP_TYPE_FACEBOOK_LOGIN = 70,
    eUI_POPUP_TYPE_FACEBOOK_UNLINK = 71,
    eUI_POPUP_TYPE_EVENT_GOTCHA = 72,
    eUI_POPUP_TYPE_SPECIAL_GOT_ITEM = 73,
    eUI_POPUP_TYPE_RESTORE_PURCHASE = 74,
    eUI_POPUP_TYPE_LANGUAGE = 75,
    eUI_POPUP_TYPE_WATCH_VIDEO = 76,
    eUI_POPUP_TYPE_UNUSED_77 = 77,
    eUI_POPUP_TYPE_GIVE_UP_RESURRECTION = 78,
    eUI_POPUP_TYPE_MAX = 78,
};

class NUiGamePopUpBase;

// Makes popups by type, stacks them on the running scene (the last child is in front), updates them every
// frame and removes those that have closed. Each scene adds it when entered and clears it when left.
class NUiGamePopUpMgr : public engine::Node, public NSingleton<NUiGamePopUpMgr> {
public:
    NUiGamePopUpMgr();
    ~NUiGamePopUpMgr() override;

    // Joins the scene it was just added to and starts the per-frame update.
    void Init();
    // Removes every popup at once, without their close steps.
    void Clear();

    // Creates and opens a popup and returns it; null when the type has no window to make.
    virtual NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, const char* title, const char* contents);
    // No title; the contents are the string-table text of the id.
    virtual NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, int contentsId);
    virtual NUiGamePopUpBase* AddPopUp(eUI_POPUP_TYPE type, int titleId, int contentsId);

    // The shown popup of that type that is not closing, the oldest first; otherwise null.
    NUiGamePopUpBase* GetPopUp(eUI_POPUP_TYPE type) const;
    virtual void ClosePopUp(eUI_POPUP_TYPE type);
    // The back key: closes the front shown popup when its type allows; true when some popup was shown.
    bool CloseFrontPopUp();
    bool IsShowPopUp(eUI_POPUP_TYPE type) const;

    void Update(float dt);

    // The window class of a type: its own class, or the message popup for every other value.
    static NUiGamePopUpBase* CreateByType(eUI_POPUP_TYPE type);
};

extern NUiGamePopUpMgr* g_pNPopUpMgr;

// Mail, coupon and reward requests.
#include <cctype>
#include <cstring>

#include "foundation/CMyTime.h"
#include "foundation/NHelper.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameMail.h"
#include "model/NMyInfo.h"
#include "net/NHttpAnswerUtil.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "popup/NUiGamePopUpCredit.h"

using namespace NHttpAnswer;

namespace {

// Sends the mail, coupon, credit, review and advert reward requests and applies their answers to
// the player data. Taking a mail is guarded twice: m_MailRecvPending holds back a second request
// of the same kind, and OnRecvMailItem gives goods only for a mail that is still held. Several
// rewards are not credited here directly; their answers call SendMailListReq, and the goods then
// show up as mail. RecvMailListAck replaces the whole list and clears the pending flags.
constexpr int kCouponPopUp = 53;
constexpr int kCreditPopUp = 48;
constexpr size_t kMaxCouponLength = 32;
// The same span is written to m_CMCashSec and m_CMGoldSec separately, so a cash reward does not
// hold back the gold one.
constexpr float kVideoCoolDown = 600.0f;

// A coupon code is a short run of letters, digits and dashes; anything else is not sent. An empty code goes
// to the server, which answers for it.
bool IsCouponCode(const char* code) {
    if (!code) return false;
    size_t n = std::strlen(code);
    // The limit is inclusive: a code of 32 characters passes and one of 33 is refused.
    if (n > kMaxCouponLength) return false;
    for (size_t i = 0; i < n; ++i) {
        // isalnum is undefined for negative values other than EOF, and a plain char can be
        // negative for bytes above 127, as in UTF-8 text. The cast keeps the argument in range.
        unsigned char c = static_cast<unsigned char>(code[i]);
        if (!std::isalnum(c) && c != '-') return false;
    }
    return true;
}

// A mail whose time ran out is not offered to the server.
bool IsExpired(const stMailInfo* mail) {
    // Without bPeriod the remaining minutes are ignored. With it, 1 minute left is still valid and
    // 0 is expired.
    return mail->bPeriod && mail->nRemainMin <= 0;
}

// An index of -1 stands for all mails of the kind and passes as soon as one of them has not
// expired. Any other value is the server's index of a mail, not a position in the list.
bool CanTakeMail(int kind, int index) {
    if (index == -1) {
        for (int i = 0; i < g_pNMyInfo->GetMailInfoCount(kind); ++i) {
            stMailInfo* mail = g_pNMyInfo->GetMailInfoIdx(i, kind);
            if (mail && !IsExpired(mail)) return true;
        }
        return false;
    }
    stMailInfo* mail = g_pNMyInfo->GetMailInfoServerIdx(index, kind);
    // A mail that is no longer held counts as not takeable, so a button for a mail already gone
    // sends nothing.
    return mail && !IsExpired(mail);
}

void RefreshMailScreen() {
    // The lobby scene is checked before the screens are touched, since an answer can arrive after
    // the player has left the lobby.
    if (!InScene(eSCENE_TYPE_LOBBY)) return;
    if (NUiGameMail* mail = Screens()->getUiGameMail()) mail->ReUpdateItemList();
}

void RefreshMailBadge() {
    if (NUiGameLobby* lobby = Screens()->getUiGameLobby()) lobby->UpdateMailNew();
}

}  // namespace

void NHttpConnector::SendMailListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_MailList, v, true);
}

// Taking a mail: one take per kind at a time, so a double tap or a repeated button gives the goods once.
void NHttpConnector::SendMailGiftRecvReq(int index) {
    // The flag is raised only after both tests pass, because a request that is never sent would
    // get no answer to lower it. RecvMailItems lowers it, and so does a fresh mail list.
    if (m_MailRecvPending[eLOBBY_MAIL_TYPE_GIFT] || !CanTakeMail(eLOBBY_MAIL_TYPE_GIFT, index)) return;
    m_MailRecvPending[eLOBBY_MAIL_TYPE_GIFT] = true;
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "index", index);
    Send(eHttp_MailGiftRecv, v, true);
}

void NHttpConnector::SendMailRewardRecvReq(int index) {
    // Rewards have their own flag, so a gift still under way does not block them.
    if (m_MailRecvPending[eLOBBY_MAIL_TYPE_REWARD] || !CanTakeMail(eLOBBY_MAIL_TYPE_REWARD, index)) return;
    m_MailRecvPending[eLOBBY_MAIL_TYPE_REWARD] = true;
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "index", index);
    Send(eHttp_MailRewardRecv, v, true);
}

void NHttpConnector::SendMailPointRecvPreq(int index) {
    // Friend points follow the same guard with the third flag. OnRecvMailItem later handles their
    // items as type 5.
    if (m_MailRecvPending[eLOBBY_MAIL_TYPE_POINT] || !CanTakeMail(eLOBBY_MAIL_TYPE_POINT, index)) return;
    m_MailRecvPending[eLOBBY_MAIL_TYPE_POINT] = true;
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "index", index);
    Send(eHttp_MailPointRecv, v, true);
}

// Deleting is not held back by the expiry test or a pending flag, so a mail that can no longer be
// taken can still be removed.
void NHttpConnector::SendMailDeleteReq(int index, bool all) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "index", index);
    SetJsonInt(v, "bAll", all ? 1 : 0);
    Send(eHttp_MailDelete, v, true);
}

void NHttpConnector::SendCreditGiftReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_CreditGift, v, true);
}

void NHttpConnector::SendCouponReq(const char* code) {
    if (!IsCouponCode(code)) {
        // A malformed code gets the same message as the server's answer -1, so the player sees no
        // difference between the two checks.
        Message(1562);
        return;
    }
    // Kept because RecvCouponAck does not read the code from the answer, yet needs it for the log.
    m_CouponCode = code;
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonString(v, "CouponNum", code);
    Send(eHttp_Coupon, v, true);
}

void NHttpConnector::SendReviewRewardReq(int count) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "count", count);
    Send(eHttp_ReviewReward, v, true);
}

void NHttpConnector::SendVorlaCouponReq(const char* code) {
    if (!IsCouponCode(code)) {
        Message(1562);
        return;
    }
    NJson::Value v(NJson::objectValue);
    // This request identifies the player by device id, not by UID like the others here. It also
    // leaves m_CouponCode alone, and its answer writes no coupon log.
    SetJsonString(v, "DeviceID", g_pNMyInfo->m_DeviceID.c_str());
    SetJsonString(v, "CouponCode", code);
    Send(eHttp_VorlaCoupon, v, true);
}

void NHttpConnector::SendFyberRewardReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_FyberReward, v, true);
}

void NHttpConnector::SendUnityAdsRewardReq(int type) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    // The answer is expected to bring the type back as nType, which decides what
    // RecvUnityAdsRewardAck credits.
    SetJsonInt(v, "nType", type);
    Send(eHttp_UnityAdsReward, v, true);
}

void NHttpConnector::RecvMailListAck(NJson::Value& root) {
    // Must be read before the list is cleared, because the badge and the polling below depend on
    // comparing it with the new count.
    int oldCount = g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_ALL);
    g_pNMyInfo->ClearMailInfo();
    // The list is new: whatever take was on its way no longer names a mail of it.
    for (bool& pending : m_MailRecvPending) pending = false;
    if (const NJson::Value* gifts = Array(root, "GIFT")) {
        for (const NJson::Value& m : *gifts) {
            // The new object is handed over at once and no pointer to it is kept here, so
            // releasing it is up to NMyInfo. The same holds for rewards and points below.
            g_pNMyInfo->AddMailInfo(new stMailGiftInfo(
                GetJsonInt(m, "i", "0"), GetJsonInt(m, "ItemID", "0"), GetJsonInt(m, "ItemCount", "0"),
                GetJsonInt(m, "ItemType", "0"), GetJsonInt(m, "RM", "0"), GetJsonInt(m, "msgID", "0"),
                GetJsonInt(m, "from_nID", "0"), GetJsonInt(m, "invite", "0"),
                GetJsonString(m, "from_name", "0"), GetJsonString(m, "msg", "0"), GetJsonInt(m, "EM", "0"),
                true));
        }
    }
    if (const NJson::Value* rewards = Array(root, "REWARD")) {
        for (const NJson::Value& m : *rewards) {
            g_pNMyInfo->AddMailInfo(new stMailRewardInfo(
                GetJsonInt(m, "i", "0"), GetJsonInt(m, "ItemID", "0"), GetJsonInt(m, "ItemCount", "0"),
                GetJsonInt(m, "ItemType", "0"), GetJsonInt(m, "RM", "0"), GetJsonInt(m, "StageID", "0"),
                GetJsonInt(m, "msgID", "0"), GetJsonInt(m, "EM", "0"), true));
        }
    }
    if (const NJson::Value* points = Array(root, "POINT")) {
        for (const NJson::Value& m : *points) {
            g_pNMyInfo->AddMailInfo(new stMailPointInfo(
                GetJsonInt(m, "i", "0"), GetJsonInt(m, "ItemCount", "0"), GetJsonInt(m, "RM", "0"),
                GetJsonInt(m, "msgID", "0"), GetJsonInt(m, "from_nID", "0"),
                GetJsonString(m, "from_name", "0"), GetJsonInt(m, "EM", "0"), true));
        }
    }
    const int newCount = g_pNMyInfo->GetMailInfoCount(eLOBBY_MAIL_TYPE_ALL);
    // While the lobby polls, an unchanged list is no news; a longer one ends the polling.
    if (g_pNMyInfo->m_bMailPoll) {
        if (newCount == oldCount) return;
        if (newCount > oldCount) g_pNLobby->StopCallbackIga();
    }
    if (newCount > oldCount) RefreshMailBadge();
    SendTitleChainNext(eHttp_MailList + 1, root);
}

// Applies one item of a take answer: finds its mail, credits the goods by type, then deletes the
// mail and logs the change. Amounts in the answer are new totals that replace the local values,
// and a missing key leaves the local value as it was.
void NHttpConnector::OnRecvMailItem(int mailKind, int itemType, const NJson::Value& item) {
    int index = GetJsonInt(item, "index", "0");
    // Goods come only with a mail we hold: a repeated answer finds its mail gone and gives nothing twice.
    if (!g_pNMyInfo->GetMailInfoServerIdx(index, mailKind)) return;
    NMyInfo* me = g_pNMyInfo;
    // These go to the log. They stay 0 where a type does not set them, for example in case 12.
    int oldValue = 0, newValue = 0, itemId = 0;
    switch (itemType) {
        case 1:
            oldValue = me->m_Cash;
            if (Has(item, "Cash")) me->SetCash(GetJsonInt(item, "Cash", "0"));
            newValue = me->m_Cash;
            break;
        case 2:
            oldValue = me->m_Gold;
            if (Has(item, "Gold")) me->SetMoney(GetJsonInt(item, "Gold", "0"));
            newValue = me->m_Gold;
            break;
        case 3: {
            itemId = GetJsonInt(item, "nID", "0");
            // The log's new value is nCount as received, not a sum: holding 3 and receiving nCount
            // 5 logs 3 and 5. With no valid id or no nCount, nothing is added and both values stay
            // equal.
            oldValue = me->GetEvItemCountID(itemId);
            newValue = oldValue;
            if (itemId > 0 && Has(item, "nCount")) {
                stEvItemInfo ev;
                ev.nID = itemId;
                ev.nCount = GetJsonInt(item, "nCount", "0");
                me->AddEvItemInfo(ev);
                newValue = ev.nCount;
            }
            break;
        }
        case 4:
            oldValue = me->m_CurStamina;
            // SetStamina needs both numbers at once, so whichever key is missing is filled with
            // the player's present value. With CurStamina alone, the maximum stays unchanged.
            if (Has(item, "CurStamina") || Has(item, "MaxStamina"))
                me->SetStamina(
                    Has(item, "CurStamina") ? GetJsonInt(item, "CurStamina", "0") : me->m_CurStamina,
                    Has(item, "MaxStamina") ? GetJsonInt(item, "MaxStamina", "0") : me->m_MaxStamina);
            // Same filling for the recovery time: with M alone, the seconds already stored are
            // passed back in.
            if (Has(item, "M") || Has(item, "S"))
                me->SetRemainStaminaTime(
                    Has(item, "M") ? GetJsonInt(item, "M", "0") : me->m_RemainStaminaMin,
                    Has(item, "S") ? GetJsonInt(item, "S", "0") : me->m_RemainStaminaSec);
            newValue = me->m_CurStamina;
            break;
        case 5:
            oldValue = me->m_FriendPoint;
            if (Has(item, "FriendPoint")) me->m_FriendPoint = GetJsonInt(item, "FriendPoint", "0");
            newValue = me->m_FriendPoint;
            break;
        case 6: {
            // GetTime holds date and time in one string, which is split into its day and time
            // parts for the constructor below. The local string keeps the c_str() pointers valid
            // during both calls.
            std::string got = GetJsonString(item, "GetTime", "0");
            stPlayerInfo monster(
                GetJsonInt(item, "nID", "0"), GetJsonInt(item, "Lev", "0"), GetJsonInt(item, "SID", "0"),
                GetJsonInt(item, "CurExp", "0"), GetJsonInt(item, "EnLev", "0"),
                GetJsonInt(item, "EnBonus", "0"), GetJsonInt(item, "bLock", "0") == 1,
                CMyTime::GetConvertTimeStringDay(got.c_str()), CMyTime::GetConvertTimeStringTime(got.c_str()),
                GetJsonInt(item, "IsNew", "0") == 1);
            // A monster without a positive table id is not added and does not count for missions.
            // When one is added, the log gets its table id as the new value, with 0 as the old
            // one.
            if (monster.nTableID > 0) {
                me->AddPlayerInfo(monster);
                me->AddMissionCountByType(6, 1);
                newValue = monster.nTableID;
            }
            break;
        }
        case 7:
            oldValue = me->m_MaxCharSlot;
            if (Has(item, "MaxCharSlot")) me->m_MaxCharSlot = GetJsonInt(item, "MaxCharSlot", "0");
            newValue = me->m_MaxCharSlot;
            break;
        case 8:
            oldValue = me->m_MaxFriendSlot;
            if (Has(item, "MaxFriendSlot")) me->m_MaxFriendSlot = GetJsonInt(item, "MaxFriendSlot", "0");
            newValue = me->m_MaxFriendSlot;
            break;
        case 12:
            if (Has(item, "FreeCard")) me->SetFreeDraw(GetJsonInt(item, "FreeCard", "0"));
            break;
        default:
            break;
    }
    // The cases leave by break, not return, so every item that found its mail gets here, whatever
    // its type. Deleting after the goods are applied is what makes a repeated answer stop at the
    // check at the top.
    me->DeleteMailInfoServerIdx(index, false, mailKind);
    // The friend point log takes neither item type nor id, since that kind of mail carries a
    // single type of goods.
    if (mailKind == eLOBBY_MAIL_TYPE_REWARD)
        g_pNLogMgr->LogMailClearReward(index, itemType, itemId, oldValue, newValue);
    else if (mailKind == eLOBBY_MAIL_TYPE_GIFT)
        g_pNLogMgr->LogMailGift(index, itemType, itemId, oldValue, newValue);
    else
        g_pNLogMgr->LogMailFriendPoint(index, oldValue, newValue);
}

namespace {

// Common handling for the three take answers, which differ in the array key and the mail kind. A
// take of all mails brings several items, and each one names its own mail by index.
void RecvMailItems(NHttpConnector* http, const NJson::Value& root, const char* key, int mailKind) {
    // Lowered before the items are looked at, so an answer without the expected array also frees
    // the kind for the next take.
    http->m_MailRecvPending[mailKind] = false;
    if (const NJson::Value* items = Array(root, key)) {
        for (const NJson::Value& item : *items) {
            // Point mails are fixed to type 5, the friend point case of OnRecvMailItem; for the
            // others the item states its own type.
            int type =
                mailKind == eLOBBY_MAIL_TYPE_POINT ? 5 : NHttpConnector::GetJsonInt(item, "ItemType", "0");
            http->OnRecvMailItem(mailKind, type, item);
        }
        RefreshMailScreen();
    }
    g_pNStage->PlayEffectSound("FX_reward_01");
}

}  // namespace

void NHttpConnector::RecvMailGiftRecvAck(NJson::Value& root) {
    RecvMailItems(this, root, "GIFT", eLOBBY_MAIL_TYPE_GIFT);
}

void NHttpConnector::RecvMailRewardRecvReq(NJson::Value& root) {
    // The reward array is called BOX in this answer, while the mail list names the same kind
    // REWARD.
    RecvMailItems(this, root, "BOX", eLOBBY_MAIL_TYPE_REWARD);
}

void NHttpConnector::RecvMailPointRecvPreq(NJson::Value& root) {
    RecvMailItems(this, root, "POINT", eLOBBY_MAIL_TYPE_POINT);
}

void NHttpConnector::RecvMailDeleteAck(NJson::Value& root) {
    NUiGameMail* screen = Screens()->getUiGameMail();
    if (!screen) return;
    // The kind is taken from the tab the mail screen shows, not from the answer. The range test
    // relies on the mail type enum running without gaps from POINT to GIFT; outside it nothing is
    // deleted.
    int kind = screen->m_SubUiType;
    if (kind < eLOBBY_MAIL_TYPE_POINT || kind > eLOBBY_MAIL_TYPE_GIFT) return;
    g_pNMyInfo->DeleteMailInfoServerIdx(GetJsonInt(root, "index", "0"), GetJsonInt(root, "bAll", "0") == 1,
                                        kind);
    RefreshMailScreen();
}

void NHttpConnector::RecvCreditGiftAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result == 1) {
        // The cast gives null when the popup is closed or is of another class. The rest still runs
        // then, so the credit flag and the mail list do not depend on the window being open.
        if (auto* credit = dynamic_cast<NUiGamePopUpCredit*>(g_pNPopUpMgr->GetPopUp(PopUp(kCreditPopUp))))
            credit->OnRecvGift();
        g_pNMyInfo->m_bCredit = true;
        SendMailListReq();
        g_pNStage->PlayEffectSound("FX_reward_01");
    } else if (result == -1) {
        Message(1291);
    }
}

void NHttpConnector::RecvCouponAck(NJson::Value& root) {
    switch (GetJsonInt(root, "Result", "0")) {
        case 1:
            Message(1561);
            SendMailListReq();
            // The popup is looked up before ClosePopUp below, because the log is written only if
            // the coupon window is still open and a code was remembered.
            if (g_pNPopUpMgr->GetPopUp(PopUp(kCouponPopUp)) && !m_CouponCode.empty())
                g_pNLogMgr->LogCouponUse(m_CouponCode.c_str());
            // A used code is spent: the window would only offer it again to be told it is used.
            g_pNPopUpMgr->ClosePopUp(PopUp(kCouponPopUp));
            break;
        case -1:
            Message(1562);
            break;
        case -2:
            Message(1563);
            break;
        case -3:
            Message(1592);
            break;
        default:
            break;
    }
}

void NHttpConnector::RecvReviewRewardAck(NJson::Value& root) {
    g_pNMyInfo->m_bReview = true;
    // Codes 1, 2 and -1 differ here only in the message shown; the review flag above is set for
    // any answer.
    switch (GetJsonInt(root, "Result", "0")) {
        case 1:
            Message(1670);
            break;
        case 2:
            Message(1684);
            break;
        case -1:
            Message(1672);
            break;
        default:
            break;
    }
}

void NHttpConnector::RecvVorlaCouponAck(NJson::Value& root) {
    int code = GetJsonInt(root, "ResultCode", "0");
    if (code == 1) {
        Message(1561);
        SendMailListReq();
        RefreshMailBadge();
        g_pNPopUpMgr->ClosePopUp(PopUp(kCouponPopUp));
    } else {
        // Code 3100 leads to the text that RecvCouponAck shows for -2; any other failure gets the
        // one for a wrong code.
        Message(code == 3100 ? 1563 : 1562);
    }
}

void NHttpConnector::RecvFyberRewardAck(NJson::Value& root) {
    // The answer's content is not read; the scene alone decides. In battle the stage carries on
    // through NotResurrectionProc, elsewhere the mail list is fetched.
    if (InScene(eSCENE_TYPE_BATTLE))
        g_pNStage->NotResurrectionProc();
    else
        SendMailListReq();
}

void NHttpConnector::RecvUnityAdsRewardAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") != 1) {
        if (GetJsonInt(root, "Result", "0") == -1) MessageText("Error : Server Time(code:1100)");
        return;
    }
    NMyInfo* me = g_pNMyInfo;
    int type = GetJsonInt(root, "nType", "0");
    if (type == 201) {
        // Kept so the message can show the gain: 120 before and 130 after gives 10. If Cash is
        // missing the gain is 0, but the cool-down still starts.
        int old = me->m_Cash;
        if (Has(root, "Cash")) me->SetCash(GetJsonInt(root, "Cash", "0"));
        me->m_CMCashSec = kVideoCoolDown;
        MessageText(Formatted(1730, g_pNTblString->GetString(1038), me->m_Cash - old));
    } else if (type == 202) {
        int old = me->m_Gold;
        if (Has(root, "Gold")) me->SetMoney(GetJsonInt(root, "Gold", "0"));
        me->m_CMGoldSec = kVideoCoolDown;
        MessageText(Formatted(1730, g_pNTblString->GetString(1039), me->m_Gold - old));
    }
    if (NUiGameLobby* lobby = Screens()->getUiGameLobby()) lobby->UpdateShopNew();
}

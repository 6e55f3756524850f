// Shop, purchase, mission, tutorial and notice requests.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "app/bridge/NIndicator.h"
#include "app/startup/NSettings.h"
#include "engine/base/FileUtils.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameMission.h"
#include "lobby/NUiGameOption.h"
#include "lobby/NUiGameShop.h"
#include "model/NMyInfo.h"
#include "net/NHttpAnswerUtil.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"
#include "net/NJsonText.h"
#include "net/NLogManager.h"
#include "popup/NUiGamePopUpShop.h"

using namespace NHttpAnswer;

namespace {

// Sends the shop, purchase, mission, tutorial, notice and banner requests and applies their
// answers to g_pNMyInfo and the shop tables. A store purchase takes the longest path:
// SendStoreReceipt puts its receipt on disk, SendHeldReceipt sends it, and the answer finds it
// again through TakeAnsweredReceipt and strikes it off through ConfirmReceipt once the server has
// settled it. In-app and event shop purchases each have one pending slot, so one confirmation of
// either kind can be under way. m_HeldReceipts mirrors the file and adds what this run did with
// each receipt.
constexpr int kShopPopUp = 46;
// Closed by RecvEventShopBuy after a purchase made in this run.
constexpr int kEventShopPopUp = 66;

// names points at the first of six cells in a row. names[0], the current one, is left alone;
// szName_KR goes to names[1] and szName_CHNSIM to names[5], so the order of kKeys must match the
// order of the cells.
void ReadNames(NTblText* names, const NJson::Value& row) {
    // The five language cells follow the current one, in this order.
    static const char* const kKeys[] = {"szName_KR", "szName_EN", "szName_JP", "szName_CHNTRD",
                                        "szName_CHNSIM"};
    for (int i = 0; i < 5; ++i) names[i + 1].Set(NHttpConnector::GetJsonString(row, kKeys[i], "0"));
}

// In the lobby the list belongs to the shop screen, elsewhere to the shop pop-up. Each step may be
// missing, and then there is no list to refresh.
void RefreshShopList() {
    if (InScene(eSCENE_TYPE_LOBBY)) {
        if (NUiGameShop* shop = Screens()->getUiGameShop())
            if (NUiScrollShop* scroll = shop->getScroll()) scroll->ReUpdateList();
    } else if (auto* window = dynamic_cast<NUiGamePopUpShop*>(g_pNPopUpMgr->GetPopUp(PopUp(kShopPopUp))))
        if (NUiGameShop* shop = window->getUiGameShop())
            if (NUiScrollShop* scroll = shop->getScroll()) scroll->ReUpdateList();
}

}  // namespace

// Names no account: the request is an empty object.
void NHttpConnector::SendShopInfoReq() {
    NJson::Value v(NJson::objectValue);
    Send(eHttp_ShopInfo, v, true);
}

void NHttpConnector::SendBuyShopItemReq(int shopId) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "nID", shopId);
    Send(eHttp_BuyShopItem, v, true);
}

void NHttpConnector::SendMissionListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_MissionList, v, true);
}

// Both arrays must hold three entries, since all three pairs are sent; an unused pair goes out as
// 0 and 0.
void NHttpConnector::SendMissionCountReq(int* ids, int* counts) {
    if (!ids || !counts) return;
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    for (int i = 0; i < 3; ++i) {
        // Eight bytes hold the longest key: "Count3" takes six characters and the end mark.
        char id[8], count[8];
        std::snprintf(id, sizeof(id), "ID%d", i + 1);
        std::snprintf(count, sizeof(count), "Count%d", i + 1);
        SetJsonInt(v, id, ids[i]);
        SetJsonInt(v, count, counts[i]);
    }
    Send(eHttp_MissionCount, v, false);
}

// A reward is asked for once, and only for a mission that is ready for it.
void NHttpConnector::SendMissionRewardReq(int id) {
    // Missions are looked up by id and kind, and the kind comes from the table, so an id the table
    // does not know sends nothing.
    const TblMission* row = g_pNTblMission->GetRecord(id);
    stMissionInfo* mission = row ? g_pNMyInfo->GetMissionInfoID(id, row->eKind) : nullptr;
    if (!mission || mission->nState != eMISSION_STATE_REWARD) return;
    // Stops a second request while the first is unanswered; the mission's state alone would not,
    // as it stays at REWARD until the answer comes.
    if (std::find(m_MissionRewardPending.begin(), m_MissionRewardPending.end(), id) !=
        m_MissionRewardPending.end())
        return;
    m_MissionRewardPending.push_back(id);
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "ID", id);
    Send(eHttp_MissionReward, v, true);
}

void NHttpConnector::SendAlreadyTutorialListReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_AlreadyTutorialList, v, true);
}

void NHttpConnector::SendAlreadyTutorialReq(int type) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "nID", type);
    Send(eHttp_AlreadyTutorial, v, false);
}

namespace {

// Told when a purchase cannot be held on this device: it is not sent, so nothing is credited without its
// receipt kept.
constexpr int kReceiptNotSaved = 9041;
// Takes the number of gems gained, either from one purchase or summed over the held receipts.
constexpr int kGotGems = 1288;

// Decides which pending slot a receipt uses, so it must be true for exactly the protocols whose
// answers clear the event shop slot.
bool IsEventShop(int protocol) {
    return protocol == eHttp_AppleEventShopBuyInApp || protocol == eHttp_GoogleEventShopBuyInApp;
}

// A protocol added for store purchases has to be listed here too, or ParseHeldReceipts drops its
// receipts when the file is read.
bool IsStoreProtocol(int protocol) {
    return protocol == eHttp_AppleInapp || protocol == eHttp_GoogleInapp || IsEventShop(protocol);
}

// The hash is compared with others made in the same run and is not written to the file, so it need
// not be the same from one run to the next.
size_t ReceiptHash(const std::string& receipt) {
    return std::hash<std::string>{}(receipt);
}

// Compares what the file stores, in order. tried and bought are left out because they belong to
// this run and are not written.
bool SameRecords(const std::vector<NHttpConnector::stHeldReceipt>& a,
                 const std::vector<NHttpConnector::stHeldReceipt>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.protocol == y.protocol && x.shopId == y.shopId && x.data == y.data && x.uid == y.uid;
    });
}

}  // namespace

std::string NHttpConnector::HeldReceiptsPath() {
    return engine::FileUtils::getInstance().getWritablePath() + "receipts.json";
}

// False means the text is not a list at all, and the caller then sets the file aside. A single bad
// row is skipped instead, and the other rows are still returned.
bool NHttpConnector::ParseHeldReceipts(const std::vector<uint8_t>& bytes, std::vector<stHeldReceipt>& out) {
    out.clear();
    NJson::Value list;
    const char* text = reinterpret_cast<const char*>(bytes.data());
    if (!NJsonParse(text, text + bytes.size(), list) || !list.isArray()) return false;
    for (const NJson::Value& r : list) {
        if (!r.isObject() || !r["data"].isString() || !r["protocol"].isInt() || !r["nID"].isInt()) continue;
        const int protocol = r["protocol"].asInt();
        if (!IsStoreProtocol(protocol)) continue;
        // A receipt saved before receipts named their account belongs to none yet (0).
        const int uid = r["UID"].isInt() ? r["UID"].asInt() : 0;
        out.push_back({protocol, r["nID"].asInt(), r["data"].asString(), uid});
    }
    return true;
}

// The member names and types must stay those ParseHeldReceipts asks for; a row that fails its
// checks is not read back.
std::string NHttpConnector::WriteHeldReceipts(const std::vector<stHeldReceipt>& receipts) {
    NJson::Value list(NJson::arrayValue);
    for (const stHeldReceipt& r : receipts) {
        NJson::Value o(NJson::objectValue);
        o["protocol"] = r.protocol;
        o["nID"] = r.shopId;
        o["data"] = r.data;
        o["UID"] = r.uid;
        list.append(o);
    }
    return NJsonWriteStyled(list);
}

// The file is read, changed and written under its lock, so that two game processes never lose each
// other's receipts; one that is not a list is kept aside under a name of its own, never written over. The
// list in memory follows the file; false (and the list as it was) when the file could not be changed.
bool NHttpConnector::UpdateHeldReceipts(const std::function<void(std::vector<stHeldReceipt>&)>& change) {
    auto& fu = engine::FileUtils::getInstance();
    const std::string path = HeldReceiptsPath();
    std::vector<stHeldReceipt> list;
    // Carries a failed keepAside out of the callback, which can answer just Keep at that point.
    bool usable = true;
    const bool written = fu.updateFileAtomic(
        path,
        [&](const std::vector<uint8_t>* current, std::string& next) {
            // Starts afresh each time the callback runs, so rows from an earlier pass cannot be
            // mixed in.
            list.clear();
            if (current && !ParseHeldReceipts(*current, list)) {
                // Setting the file aside must succeed before anything new is written; otherwise
                // the callback gives up and the file stays where it is.
                const std::string aside = fu.keepAside(path);
                if (aside.empty()) {
                    usable = false;
                    return engine::FileUtils::Update::Keep;
                }
                std::fprintf(stderr, "NHttpConnector: %s cannot be read; kept as %s\n", path.c_str(),
                             aside.c_str());
                // From here on the file counts as missing: an empty list then needs no removal,
                // and any receipt is written to a new file.
                current = nullptr;
            }
            // A copy from before the change, to see whether the change did anything.
            const std::vector<stHeldReceipt> read = list;
            change(list);
            // Avoids rewriting the file for a change without effect, such as a receipt that is
            // reported again while it is already held.
            if (current && SameRecords(read, list)) return engine::FileUtils::Update::Keep;
            // An empty list is stored as no file: an existing one is removed, and a missing one is
            // not created.
            if (list.empty())
                return current ? engine::FileUtils::Update::Remove : engine::FileUtils::Update::Keep;
            next = WriteHeldReceipts(list);
            return engine::FileUtils::Update::Write;
        },
        0600);
    // Leaves before m_HeldReceipts is touched, so memory keeps the last state known to match the
    // file.
    if (!written || !usable) {
        std::fprintf(stderr, "NHttpConnector: %s cannot be written\n", path.c_str());
        return false;
    }
    // What this run did with each receipt stays with it.
    for (stHeldReceipt& r : list) {
        // Matched by the receipt text, as positions shift when entries come and go. A receipt new
        // to this run keeps its initial flags.
        auto old = std::find_if(m_HeldReceipts.begin(), m_HeldReceipts.end(),
                                [&](const stHeldReceipt& o) { return o.data == r.data; });
        if (old == m_HeldReceipts.end()) continue;
        r.tried = old->tried;
        r.bought = old->bought;
    }
    // Replaces the whole list, so references and iterators into m_HeldReceipts from before this
    // call are no longer valid.
    m_HeldReceipts = std::move(list);
    return true;
}

void NHttpConnector::LoadHeldReceipts() {
    // The flag takes the result of the update, so a failed load is tried again at the next call
    // and a good one is not repeated.
    if (m_bHeldReceiptsLoaded) return;
    const int uid = g_pNMyInfo->GetUID();
    // A receipt of no account yet is taken by the first account that loads it.
    m_bHeldReceiptsLoaded = UpdateHeldReceipts([uid](std::vector<stHeldReceipt>& list) {
        // Without an account id the receipts stay unassigned.
        if (uid > 0)
            for (stHeldReceipt& r : list)
                if (r.uid == 0) r.uid = uid;
    });
}

// A purchase the store reports: held on disk before it goes out, and not sent at all when it cannot be held
// (the player is told; the store reports it again). One confirmation of each kind is on its way at a time; a
// receipt the server answered for is not sent again.
void NHttpConnector::SendStoreReceipt(enHttpProtocol protocol, int shopId, const char* data) {
    const std::string receipt = data ? data : "";
    // Checked before the file is touched, or a receipt already settled would be put back on disk.
    if (std::find(m_ConfirmedReceipts.begin(), m_ConfirmedReceipts.end(), ReceiptHash(receipt)) !=
        m_ConfirmedReceipts.end())
        return;
    const int uid = g_pNMyInfo->GetUID();
    const bool held = UpdateHeldReceipts([&](std::vector<stHeldReceipt>& list) {
        // The store may report the same purchase more than once; the receipt text keeps it to one
        // entry.
        if (std::none_of(list.begin(), list.end(), [&](const stHeldReceipt& r) { return r.data == receipt; }))
            list.push_back({protocol, shopId, receipt, uid});
    });
    if (!held) {
        Message(kReceiptNotSaved);
        return;
    }
    // Looked up after the update, which has replaced the list in memory.
    auto it = std::find_if(m_HeldReceipts.begin(), m_HeldReceipts.end(),
                           [&](const stHeldReceipt& r) { return r.data == receipt; });
    if (it == m_HeldReceipts.end()) return;
    // Set before SendHeldReceipt, which reads it to choose between a visible and a quiet
    // confirmation. A receipt held from an earlier run becomes a visible one when the store
    // reports it again.
    it->bought = true;
    // May return without sending while another confirmation of the kind is under way. The receipt
    // then stays untried, and a later SendHeldReceipts picks it up.
    SendHeldReceipt(*it);
}

void NHttpConnector::SendHeldReceipt(stHeldReceipt& held) {
    const bool event = IsEventShop(held.protocol);
    // A reference to the slot of this kind, so the assignment further down marks the right one. A
    // value of -1 means free.
    int& pending = event ? m_PendingEventShopID : m_PendingInappShopID;
    if (pending >= 0) return;  // goes out when the confirmation on its way ends
    // Only under the account that bought it.
    if (held.uid != g_pNMyInfo->GetUID()) return;
    // Set once the receipt's turn has come, so that SendHeldReceipts goes on to the next one
    // instead of choosing this one again in the same run.
    held.tried = true;
    // A receipt held from an earlier run is settled off the player's way: no busy indicator, no retry box,
    // and its windows come together once the held receipts are through.
    const bool busy = held.bought;
    // A copy of its own, used for the body, the pending slot and the request list.
    const std::string receipt = held.data;
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", held.uid);
    SetJsonInt(v, "nID", held.shopId);
    SetJsonString(v, "data", receipt.c_str());
    engine::HttpRequest* request = MakeRequest(static_cast<enHttpProtocol>(held.protocol), v, busy);
    if (!request) return;
    // The slot is taken only once a request exists; a failed MakeRequest leaves it free for the
    // next receipt.
    pending = held.shopId;
    (event ? m_PendingEventReceipt : m_PendingReceipt) = receipt;
    // Ties the request object to its receipt, which lets TakeAnsweredReceipt tell a late answer
    // from the one now awaited.
    m_ReceiptRequests.emplace_back(request, receipt);
    if (busy) g_pNIndicator->StartIndicator(true);
    NHttpTransportSend(request);
    // Released only after the transport has been given the request.
    request->release();
}

// Each call starts at most one confirmation per kind. With receipts A, B and C of one kind held,
// three calls send them in turn, provided each answer has freed the slot in between.
void NHttpConnector::SendHeldReceipts() {
    LoadHeldReceipts();
    for (const bool event : {false, true}) {
        if ((event ? m_PendingEventShopID : m_PendingInappShopID) >= 0) continue;
        for (stHeldReceipt& r : m_HeldReceipts) {
            // Skips receipts that had their turn in this run, those of the other kind and those of
            // another account; the last stay on disk for their owner.
            if (r.tried || IsEventShop(r.protocol) != event || r.uid != g_pNMyInfo->GetUID()) continue;
            SendHeldReceipt(r);
            // One is enough: the slot is now taken, and sending may not go on until it is free.
            break;
        }
    }
    // Results wait until neither kind has a confirmation under way, so that the player gets them
    // together.
    if (m_PendingInappShopID < 0 && m_PendingEventShopID < 0) ShowHeldReceiptResults();
}

// Quiet means held but not reported by the store in this run. A receipt no longer in the list
// counts as not quiet, so this has to be asked before ConfirmReceipt removes it.
bool NHttpConnector::IsQuietReceipt(const std::string& receipt) const {
    auto it = std::find_if(m_HeldReceipts.begin(), m_HeldReceipts.end(),
                           [&](const stHeldReceipt& r) { return r.data == receipt; });
    return it != m_HeldReceipts.end() && !it->bought;
}

void NHttpConnector::ShowHeldReceiptResults() {
    // The sum covers several receipts: 250 gems from one and 100 from another give one message of
    // 350.
    if (m_HeldGems > 0) MessageText(Formatted(kGotGems, m_HeldGems));
    m_HeldGems = 0;
    for (int id : m_HeldNotices) Message(id);
    // Emptied after showing, so a further call with nothing new stays silent.
    m_HeldNotices.clear();
}

// Finds the receipt an answer belongs to and takes its entry out, so a second copy of the same
// answer finds nothing. An empty result tells the caller to apply nothing.
std::string NHttpConnector::TakeAnsweredReceipt(bool eventShop) {
    for (auto it = m_ReceiptRequests.begin(); it != m_ReceiptRequests.end(); ++it) {
        // Compared by request object, since receipts of both kinds share this list.
        if (m_pAnswerRequest && it->first.get() == m_pAnswerRequest) {
            std::string receipt = it->second;
            m_ReceiptRequests.erase(it);
            return receipt;
        }
    }
    // An answer handed in without its request belongs to the confirmation waiting for it, if any.
    if (m_pAnswerRequest) return "";
    const std::string receipt = eventShop ? m_PendingEventReceipt : m_PendingReceipt;
    // The entry must go here as well, or an answer that later comes with its request would be
    // applied a second time.
    for (auto it = m_ReceiptRequests.begin(); it != m_ReceiptRequests.end(); ++it)
        if (!receipt.empty() && it->second == receipt) {
            m_ReceiptRequests.erase(it);
            break;
        }
    return receipt;
}

void NHttpConnector::ConfirmReceipt(const std::string& receipt) {
    // Noted before the file is changed, because SendStoreReceipt relies on it when the removal
    // fails and the receipt is still in the list.
    m_ConfirmedReceipts.push_back(ReceiptHash(receipt));
    // Not sent again in this run even when the file cannot be changed now; the next start's copy is
    // answered as used.
    UpdateHeldReceipts([&](std::vector<stHeldReceipt>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const stHeldReceipt& r) { return r.data == receipt; }),
                   list.end());
    });
}

// The four store methods differ in the protocol alone, which decides the pending slot and travels
// with the receipt on disk, so a later run sends it to the same place.
void NHttpConnector::SendGoogleInappReq(int shopId, const char* data) {
    SendStoreReceipt(eHttp_GoogleInapp, shopId, data);
}

void NHttpConnector::SendAppleInappReq(int shopId, const char* data) {
    SendStoreReceipt(eHttp_AppleInapp, shopId, data);
}

void NHttpConnector::SendGoogleEventShopBuyInAppReq(int shopId, const char* data) {
    SendStoreReceipt(eHttp_GoogleEventShopBuyInApp, shopId, data);
}

void NHttpConnector::SendAppleEventShopBuyInAppReq(int shopId, const char* data) {
    SendStoreReceipt(eHttp_AppleEventShopBuyInApp, shopId, data);
}

void NHttpConnector::SendNoticeReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "OS", 2);
    SetJsonInt(v, "mid", GetMarket());
    Send(eHttp_Notice, v, true);
}

void NHttpConnector::SendBannerReq() {
    NJson::Value v(NJson::objectValue);
    // The key is lower case here and upper case in SendNoticeReq; each request has its own
    // spelling.
    SetJsonInt(v, "os", 2);
    SetJsonInt(v, "mid", GetMarket());
    Send(eHttp_Banner, v, true);
}

void NHttpConnector::SendEventShopInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_EventShopInfo, v, true);
}

void NHttpConnector::RecvShopInfoAck(NJson::Value& root) {
    if (const NJson::Value* rows = Array(root, "SHOP")) {
        for (const NJson::Value& r : *rows) {
            // Owned here until AddTable takes it over; a row skipped below is freed at the end of
            // its turn.
            auto row = std::make_unique<TblShop>();
            row->nID = GetJsonInt(r, "nID", "0");
            row->eType = static_cast<uint8_t>(GetJsonInt(r, "eType", "0"));
            row->nBonus = GetJsonInt(r, "nBonus", "0");
            row->ePriceType = static_cast<uint8_t>(GetJsonInt(r, "ePriceType", "0"));
            row->nPriceIOS = GetJsonInt(r, "nPriceIOS", "0");
            row->nPriceAND = GetJsonInt(r, "nPriceAND", "0");
            row->nResID = GetJsonInt(r, "nResID", "0");
            row->nCount = GetJsonInt(r, "nCount", "0");
            ReadNames(&row->szName, r);
            row->szProductIDIOS.Set(GetJsonString(r, "szProductIDIOS", "0"));
            row->szProductIDAND.Set(GetJsonString(r, "szProductIDAND", "0"));
            // A VIP pack is not offered again while a VIP period runs, unless it is the cash kind.
            if (row->eType == 10 && g_pNMyInfo->m_bVIP && !g_pNMyInfo->m_bVIPCash) continue;
            g_pNTblShop->AddTable(std::move(row));
        }
    }
    // Set even when the answer has no SHOP list, unlike the event shop table, which has to hold a
    // row first.
    g_pNTblShop->SetLoadComplete(true);
    SendTitleChainNext(eHttp_ShopInfo + 1, root);
}

void NHttpConnector::RecvBuyShopItemAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result == -1) {
        g_pNPopUpMgr->AddPopUp(PopUp(15), 176);
        return;
    }
    if (result != 1) return;
    NMyInfo* me = g_pNMyInfo;
    int id = GetJsonInt(root, "nID", "0");
    // An article the table does not know gives kind -1: cash and stamina are still taken over, but
    // nothing is logged or told.
    const TblShop* row = g_pNTblShop->GetRecord(id);
    int kind = row ? row->eType : -1;
    // Old values are read before any setter runs, as the log and the messages are built from the
    // difference.
    int oldCash = me->m_Cash, oldSlot = me->m_MaxCharSlot, oldStamina = me->m_CurStamina;
    if (Has(root, "Cash")) me->SetCash(GetJsonInt(root, "Cash", "0"));
    // Only a box-slot article changes the box size; other answers may carry the member as 0.
    if (kind == 7 && Has(root, "MaxCharSlot")) me->m_MaxCharSlot = GetJsonInt(root, "MaxCharSlot", "0");
    // A missing half keeps its current value: with 4 minutes running, an answer with only S = 30
    // sets 4 minutes 30 seconds.
    if (Has(root, "M") || Has(root, "S"))
        me->SetRemainStaminaTime(Has(root, "M") ? GetJsonInt(root, "M", "0") : me->m_RemainStaminaMin,
                                 Has(root, "S") ? GetJsonInt(root, "S", "0") : me->m_RemainStaminaSec);
    if (Has(root, "CurStamina")) me->SetCurStamina(GetJsonInt(root, "CurStamina", "0"));
    if (kind == 4) {
        g_pNLogMgr->LogHeartBuy(id, oldStamina, me->m_CurStamina, oldCash, me->m_Cash);
        // Tells the gain and then the new total: from 5 to 25 stamina the numbers are 20 and 25.
        MessageText(Formatted(1290, me->m_CurStamina - oldStamina, me->m_CurStamina));
    } else if (kind == 7) {
        g_pNLogMgr->LogSlotBuy(id, oldSlot, me->m_MaxCharSlot, oldCash, me->m_Cash);
        // The same pair for the box: from 40 to 45 slots the message gets 5 and 45.
        MessageText(Formatted(1289, me->m_MaxCharSlot - oldSlot, me->m_MaxCharSlot));
    }
}

void NHttpConnector::RecvMissionListAck(NJson::Value& root) {
    if (const NJson::Value* list = Array(root, "LIST")) {
        for (const NJson::Value& m : *list) {
            stMissionInfo info;
            info.nID = GetJsonInt(m, "ID", "0");
            info.nCount = GetJsonInt(m, "Count", "0");
            info.nState = GetJsonInt(m, "State", "0");
            g_pNMyInfo->AddMissionInfo(info);
        }
        // Runs after every row is in, and the sort comes last; an answer without the list leaves
        // the missions as they are.
        g_pNMyInfo->InitMissioInfo();
        g_pNMyInfo->SortMissionInfo(eMISSION_KIND_ALL);
    }
    SendTitleChainNext(eHttp_MissionList + 1, root);
}

// Takes over the counts and, for missions that have just become ready for their reward, reports
// the mission that follows. A row that names no follower, or whose follower is already finished,
// adds nothing.
void NHttpConnector::RecvMissionCountAck(NJson::Value& root) {
    int ids[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    bool any = false;
    if (const NJson::Value* list = Array(root, "LIST")) {
        // Stops at three rows, the size of ids and counts.
        for (NJson::ArrayIndex i = 0; i < list->size() && i < 3; ++i) {
            const NJson::Value& m = (*list)[i];
            int id = GetJsonInt(m, "ID", "0");
            int state = GetJsonInt(m, "State", "0");
            const TblMission* row = g_pNTblMission->GetRecord(id);
            // The next mission is announced once: one the account already holds as finished is not sent
            // again, so a server that keeps answering "finished" cannot keep the two requests going.
            const stMissionInfo* before = row ? g_pNMyInfo->GetMissionInfoID(id, row->eKind) : nullptr;
            // Worked out before SetMissionInfoFromServer, which stores the new state; read
            // afterwards, the mission would look finished already and no follower would be
            // announced.
            bool wasFinished = before && before->nState >= eMISSION_STATE_REWARD;
            g_pNMyInfo->SetMissionInfoFromServer(id, GetJsonInt(m, "Count", "0"), state);
            if (state != eMISSION_STATE_REWARD || !row || row->nNextID <= 0 || wasFinished) continue;
            const TblMission* next = g_pNTblMission->GetRecord(row->nNextID);
            const stMissionInfo* held = next ? g_pNMyInfo->GetMissionInfoID(next->nID, next->eKind) : nullptr;
            // A follower that is ready or done needs no announcement.
            if (held && held->nState >= eMISSION_STATE_REWARD) continue;
            // The follower keeps the position of its row. If the second row is mission 12 with
            // follower 13, ids becomes 0, 13, 0 and the counts stay 0.
            ids[i] = row->nNextID;
            any = true;
        }
    }
    if (any) SendMissionCountReq(ids, counts);
}

void NHttpConnector::RecvMissionRewardAck(NJson::Value& root) {
    // No mission id is read from a refusal, so the whole pending list is cleared and each of its
    // missions can be asked for again.
    if (GetJsonInt(root, "Result", "0") == -1) {
        m_MissionRewardPending.clear();
        Message(1229);
        return;
    }
    if (GetJsonInt(root, "Result", "0") != 1) {
        m_MissionRewardPending.clear();
        return;
    }
    int id = GetJsonInt(root, "ID", "0");
    // Taken off before the checks below, so a repeated answer also leaves no entry behind.
    m_MissionRewardPending.erase(
        std::remove(m_MissionRewardPending.begin(), m_MissionRewardPending.end(), id),
        m_MissionRewardPending.end());
    const TblMission* row = g_pNTblMission->GetRecord(id);
    stMissionInfo* mission = row ? g_pNMyInfo->GetMissionInfoID(id, row->eKind) : nullptr;
    // A repeated answer finds the mission done already and gives nothing twice.
    if (row && mission && mission->nState == eMISSION_STATE_DONE) return;
    if (row) {
        // The state is set first, because the sort, the lobby's marker and the mission list are
        // refreshed after it.
        if (mission) mission->nState = eMISSION_STATE_DONE;
        g_pNMyInfo->SortMissionInfo(row->eKind);
        if (NUiGameLobby* lobby = Screens()->getUiGameLobby()) lobby->UpdateMissionNew();
        if (NUiGameMission* screen = Screens()->getUiGameMission()) {
            screen->UpdateMenuNew();
            screen->ReUpdateItemList();
        }
    }
    // The mail list is asked for again even when the table has no such mission, since the server
    // has accepted the request.
    SendMailListReq();
    g_pNStage->PlayEffectSound("FX_reward_01");
}

void NHttpConnector::RecvAlreadyTutorialListAck(NJson::Value& root) {
    if (const NJson::Value* list = Array(root, "LIST")) {
        for (const NJson::Value& t : *list) {
            // A row without an id reads as -1 and is skipped, so 0 remains a usable id.
            int id = GetJsonInt(t, "nID", "-1");
            if (id != -1) g_pNMyInfo->SetAlreadyTutorial(id, false);
        }
    }
    SendTitleChainNext(eHttp_AlreadyTutorialList + 1, root);
}

void NHttpConnector::RecvAlreadyTutorialAck(NJson::Value& root) {}

namespace {

// The server's word on a receipt: it credited it (1) or will never (-1 none, -2 not an article, -3 used).
bool Settles(int result) {
    // Any other result, 0 for example, leaves the receipt on disk, to be sent again in a later run
    // or when the store reports it.
    return result == 1 || result == -1 || result == -2 || result == -3;
}

// Store answers 124 and 126: applied for the receipt they answer, also when it arrives late (after a retry);
// a copy with no receipt waiting for it changes nothing. What a receipt held from an earlier run brings is
// told once its batch is through.
void RecvInapp(NHttpConnector* http, const NJson::Value& root, bool apple) {
    // Taken before the pending fields are cleared, as an answer without its request is matched
    // through m_PendingReceipt.
    const std::string receipt = http->TakeAnsweredReceipt(false);
    http->m_PendingInappShopID = -1;
    http->m_PendingReceipt.clear();
    if (receipt.empty()) return;
    // Read before ConfirmReceipt, which removes the record this depends on.
    const bool quiet = http->IsQuietReceipt(receipt);
    // Shows a text at once for a purchase of this run and collects it otherwise, each text once:
    // three held receipts answered with -3 lead to a single 1294.
    auto tell = [&](int id) {
        if (!quiet)
            Message(id);
        else if (std::find(http->m_HeldNotices.begin(), http->m_HeldNotices.end(), id) ==
                 http->m_HeldNotices.end())
            http->m_HeldNotices.push_back(id);
    };
    int result = NHttpConnector::GetJsonInt(root, "Result", "0");
    // Refusals that are final are struck off as well, or they would be sent again at each start.
    if (Settles(result)) http->ConfirmReceipt(receipt);
    if (result != 1) {
        if (result == -1) tell(1292);
        if (result == -2) tell(1293);
        if (result == -3) tell(1294);
        return;
    }
    NMyInfo* me = g_pNMyInfo;
    // The answer carries the new total, so the gems gained are worked out from the balance before
    // it.
    int oldCash = me->m_Cash;
    if (Has(root, "Cash")) me->SetCash(NHttpConnector::GetJsonInt(root, "Cash", "0"));
    // With 100 gems before and 350 after, 250 is shown at once, or added to m_HeldGems for a quiet
    // receipt.
    auto tellGems = [&] {
        if (quiet)
            http->m_HeldGems += me->m_Cash - oldCash;
        else
            MessageText(Formatted(kGotGems, me->m_Cash - oldCash));
    };
    int id = NHttpConnector::GetJsonInt(root, "nID", "0");
    const TblShop* row = g_pNTblShop->GetRecord(id);
    // Copied out of the row, which the VIP branch may delete; the code after it uses id and no
    // longer touches row.
    int kind = row ? row->eType : -1;
    if (kind == 1) {
        me->m_bBuyCash = true;
        tellGems();
    } else if (kind == 11) {
        tellGems();
        me->m_EventShopTime = 0;
    } else if (kind == 10) {
        me->m_bVIP = true;
        me->m_VIPDay = 1;
        http->SendMailListReq();
        // On the Apple path without m_bVIPCash, the article leaves the table instead of a text
        // being shown. RecvShopInfoAck skips the same kind of row while the VIP period runs.
        if (!apple || me->m_bVIPCash) {
            tell(1680);
        } else {
            g_pNTblShop->DeleteTable(id);
            g_pNTblShop->initCashIdxAndMaxCn();
        }
    }
    g_pNLogMgr->LogCashBuy(id, oldCash, me->m_Cash);
    // Comes last, so the list is redrawn without a row deleted above.
    RefreshShopList();
}

// Follows the same order as RecvInapp, with the event shop's own slot: take the receipt, free the
// slot, ask whether it is quiet, then settle it.
void RecvEventShopBuy(NHttpConnector* http, const NJson::Value& root) {
    const std::string receipt = http->TakeAnsweredReceipt(true);
    http->m_PendingEventShopID = -1;
    http->m_PendingEventReceipt.clear();
    if (receipt.empty()) return;
    const bool quiet = http->IsQuietReceipt(receipt);
    const int result = NHttpConnector::GetJsonInt(root, "Result", "0");
    if (Settles(result)) http->ConfirmReceipt(receipt);
    // A refusal shows no text here, unlike one for an in-app purchase.
    if (result != 1) return;
    g_pNMyInfo->m_LastEventShopID = NHttpConnector::GetJsonInt(root, "nID", "0");
    if (InScene(eSCENE_TYPE_LOBBY)) http->SendMailListReq();
    // A receipt from an earlier run leaves any open event shop window alone and has its text kept
    // for ShowHeldReceiptResults, once for the batch.
    if (quiet) {
        if (std::find(http->m_HeldNotices.begin(), http->m_HeldNotices.end(), 1696) ==
            http->m_HeldNotices.end())
            http->m_HeldNotices.push_back(1696);
        return;
    }
    ClosePopUp(kEventShopPopUp);
    Message(1696);
}

}  // namespace

void NHttpConnector::RecvAppleInappAck(NJson::Value& root) {
    // The flag matters for a VIP pack alone; the rest of the handling is the same for both stores.
    RecvInapp(this, root, true);
}

void NHttpConnector::RecvGoogleInappAck(NJson::Value& root) {
    RecvInapp(this, root, false);
}

void NHttpConnector::RecvNoticeAck(NJson::Value& root) {
    // Cleared before the list is looked for, so an answer without one leaves no notices.
    g_pNMyInfo->ClearNoticeInfo();
    if (const NJson::Value* list = Array(root, "LIST")) {
        for (const NJson::Value& n : *list) {
            stNoticeInfo info;
            info.Title = GetJsonString(n, "title", "");
            info.Msg = GetJsonString(n, "msg", "");
            g_pNMyInfo->AddNoticeInfo(info);
        }
    }
    // An option screen already made shows the new list.
    if (NUiGameOption* option = g_pNLobby->GetUiGameLobbyMgr()->getUiGameOption()) option->InitNotice();
    SendTitleChainNext(eHttp_Notice + 1, root);
}

void NHttpConnector::RecvBannerAck(NJson::Value& root) {
    NMyInfo* me = g_pNMyInfo;
    me->m_BannerIcon = GetJsonInt(root, "icon", "0");
    me->m_bBannerOpen = GetJsonInt(root, "bOpen", "0") == 1;
    me->m_BannerURL = GetJsonString(root, "URL", "0");
    SendTitleChainNext(eHttp_Banner + 1, root);
}

void NHttpConnector::RecvEventShopInfoAck(NJson::Value& root) {
    // With another result the times and the table stay as they are, and the title chain still goes
    // on below.
    if (GetJsonInt(root, "Result", "0") == 1) {
        NMyInfo* me = g_pNMyInfo;
        me->m_EventShopStartTime = GetJsonString(root, "StartTime", "0");
        me->m_EventShopEndTime = GetJsonString(root, "EndTime", "0");
        me->m_LastEventShopID = GetJsonInt(root, "nID", "0");
        if (const NJson::Value* rows = Array(root, "SHOP")) {
            for (const NJson::Value& r : *rows) {
                auto row = std::make_unique<TblEventShop>();
                row->nID = GetJsonInt(r, "nID", "0");
                // The item keys count from 0, such as eItemType_0, while the mission count keys
                // start at 1.
                for (int i = 0; i < TblEventShop::kItemCount; ++i) {
                    // Sixteen bytes leave room for "nItemCount_" with an index of up to four
                    // digits and the end mark.
                    char type[16], id[16], count[16];
                    std::snprintf(type, sizeof(type), "eItemType_%d", i);
                    std::snprintf(id, sizeof(id), "nItemID_%d", i);
                    std::snprintf(count, sizeof(count), "nItemCount_%d", i);
                    row->stItem[i].eItemType = GetJsonInt(r, type, "0");
                    row->stItem[i].nItemID = GetJsonInt(r, id, "0");
                    row->stItem[i].nItemCount = GetJsonInt(r, count, "0");
                }
                row->nPriceIOS = GetJsonInt(r, "nPriceIOS", "0");
                row->nPriceAND = GetJsonInt(r, "nPriceAND", "0");
                ReadNames(&row->szName, r);
                row->szProductIDIOS.Set(GetJsonString(r, "szProductIDIOS", "0"));
                row->szProductIDAND.Set(GetJsonString(r, "szProductIDAND", "0"));
                g_pNTblEventShop->AddTable(std::move(row));
            }
        }
        // An event shop without rows is not marked as loaded. The table's count is tested, not the
        // answer's, so rows from an earlier answer count too.
        if (g_pNTblEventShop->GetCount() > 0) g_pNTblEventShop->SetLoadComplete(true);
    }
    SendTitleChainNext(eHttp_EventShopInfo + 1, root);
}

void NHttpConnector::RecvAppleEventShopBuyInAppAck(NJson::Value& root) {
    // Neither event shop answer passes on its store, as RecvEventShopBuy treats both alike.
    RecvEventShopBuy(this, root);
}

void NHttpConnector::RecvGoogleEventShopBuyInAppAck(NJson::Value& root) {
    RecvEventShopBuy(this, root);
}

// Shop, store purchases, event shop, missions, tutorials, notices and the banner of the stand-in game
// server. A store receipt adds its gems once.
#include <algorithm>

#include "tools/lib/StandInWorld.h"
#include "tools/lib/StoreReceipt.h"

namespace testsupport {

namespace {

using W = StandInWorld;

// Limit on the purchase text TakeReceipt is willing to read. Longer data gets -1 without being
// parsed.
constexpr size_t kMaxReceiptBytes = 8192;

using ShopRow = StandInArticle;

// The single article of the event shop. It stays out of StandInShop(), so FindRow cannot find it
// and neither BuyShopItem nor Inapp sells it; only EventShopBuy does.
const ShopRow kEventRow = {100,
                           11,
                           0,
                           0,
                           299,
                           2,
                           30,
                           {"Starter Offer", "스타터 패키지", "スターターパック", "新手禮包", "新手礼包"},
                           "qb.offer.starter"};

// The pointer leads into the static shop list, so it stays valid after the call. Null means that
// no article has this id, and callers must test for it.
const ShopRow* FindRow(int id) {
    for (const ShopRow& r : StandInShop())
        if (r.id == id) return &r;
    return nullptr;
}

// The game takes each row's name in the player's language.
void Names(NJson::Value& o, const StandInNames& name) {
    o["szName"] = name.en;
    o["szName_EN"] = name.en;
    o["szName_KR"] = name.kr;
    o["szName_JP"] = name.jp;
    o["szName_CHNTRD"] = name.chntrd;
    o["szName_CHNSIM"] = name.chnsim;
}

// Sends the rows in list order, with the same price and product id for both platforms.
void ShopInfo(W&, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const ShopRow& r : StandInShop()) {
        NJson::Value o(NJson::objectValue);
        o["nID"] = r.id;
        o["eType"] = r.type;
        o["nBonus"] = r.bonus;
        o["ePriceType"] = r.priceType;
        o["nPriceIOS"] = r.price;
        o["nPriceAND"] = r.price;
        o["nResID"] = r.resId;
        o["nCount"] = r.count;
        Names(o, r.name);
        o["szProductIDIOS"] = r.product;
        o["szProductIDAND"] = r.product;
        list.append(o);
    }
    a["SHOP"] = list;
}

// Sells only articles paid in gems (price type 1). Store-paid rows and the free video rows get -2,
// so they cannot be had here for a few gems or for nothing.
void BuyShopItem(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    const ShopRow* row = FindRow(W::Int(rq, "nID"));
    if (!row || row->priceType != 1) {
        a["Result"] = -2;
        return;
    }
    // Stamina is brought up to date before the test, so a bar that has refilled by itself since
    // the last request is seen as full and the player does not pay for nothing.
    if (row->type == 4) {
        w.RegenStamina();
        if (s["stamina"].asInt() >= s["maxStamina"].asInt()) {
            a["Result"] = -3;
            return;
        }
    }
    if (s["cash"].asInt() < row->price) {
        a["Result"] = -1;
        return;
    }
    // The last refusal is behind this point, so the price and the goods change together.
    s["cash"] = s["cash"].asInt() - row->price;
    if (row->type == 4) s["stamina"] = s["maxStamina"];
    if (row->type == 7) s["maxCharSlot"] = s["maxCharSlot"].asInt() + row->count;
    int m = 0, sec = 0;
    // Asked after the refill, so that the waiting time in the answer fits the new stamina.
    w.StaminaWait(m, sec);
    a["Result"] = 1;
    a["nID"] = row->id;
    a["Cash"] = s["cash"];
    a["MaxCharSlot"] = s["maxCharSlot"];
    a["CurStamina"] = s["stamina"];
    a["M"] = m;
    a["S"] = sec;
}

// The store's word on purchase data, in the codes whose texts the game shows: -1 it cannot be confirmed
// (unsigned, forged, for another article), -2 it was delivered already. An order is delivered once, however
// its data is written.
int TakeReceipt(W& w, const NJson::Value& rq, const char* product) {
    // The order of the tests matters: the size is bounded before the data is read, and the product
    // is compared only once the reading has succeeded and filled the receipt.
    std::string data = W::Text(rq, "data");
    StoreReceipt receipt;
    if (data.empty() || data.size() > kMaxReceiptBytes || !ReadStoreReceipt(w.receiptKey(), data, receipt) ||
        receipt.productId != product)
        return -1;
    for (const NJson::Value& used : w.state()["receipts"])
        if (used.asString() == receipt.orderId) return -2;
    // An order is noted only when it is accepted, so a receipt refused for the wrong article can
    // still be used for the right one.
    w.state()["receipts"].append(receipt.orderId);
    return 1;
}

// Adds the gems of a store purchase. Only rows with price type 0 qualify; the goods come from the
// row, and the request supplies just its id and the receipt.
void Inapp(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    const ShopRow* row = FindRow(W::Int(rq, "nID"));
    if (!row || row->priceType != 0) {
        a["Result"] = -1;
        return;
    }
    // The product comes from the requested row, which ties the receipt to it: asking for row 3
    // with a receipt for "qb.gems.10" gives -1, because that row needs "qb.gems.200".
    int result = TakeReceipt(w, rq, row->product);
    if (result != 1) {
        a["Result"] = result;
        return;
    }
    // Count and bonus both count as gems: row 3 adds 200 + 30 = 230.
    s["cash"] = s["cash"].asInt() + row->count + row->bonus;
    a["Result"] = 1;
    a["Cash"] = s["cash"];
    a["nID"] = row->id;
}

void EventShopInfo(W& w, const NJson::Value&, NJson::Value& a) {
    const ShopRow& r = kEventRow;
    NJson::Value o(NJson::objectValue);
    o["nID"] = r.id;
    for (int i = 0; i < 5; ++i) {
        std::string n = std::to_string(i);
        // The client gets five item places. Place 0 holds the gems (type 1, 30 of them), place 1
        // holds 5000 gold (type 2), and the other three are empty. These amounts must agree with
        // the mails EventShopBuy sends.
        o["eItemType_" + n] = i == 0 ? 1 : (i == 1 ? 2 : 0);
        o["nItemID_" + n] = 0;
        o["nItemCount_" + n] = i == 0 ? r.count : (i == 1 ? 5000 : 0);
    }
    o["nPriceIOS"] = r.price;
    o["nPriceAND"] = r.price;
    Names(o, r.name);
    o["szProductIDIOS"] = r.product;
    o["szProductIDAND"] = r.product;
    NJson::Value list(NJson::arrayValue);
    list.append(o);
    a["Result"] = 1;
    // The period moves with the clock, from one day ago to six days ahead, so the offer is open
    // whenever it is asked for.
    a["StartTime"] = w.TimeText(w.Now() - 86400);
    a["EndTime"] = w.TimeText(w.Now() + 6 * 86400);
    // The id of the offer bought last, or 0 while none has been bought.
    a["nID"] = w.state().isMember("lastEventShop") ? w.state()["lastEventShop"].asInt() : 0;
    a["SHOP"] = list;
}

// Goes through the same receipt check as Inapp, but delivers by mail, so the answer carries no new
// balance.
void EventShopBuy(W& w, const NJson::Value& rq, NJson::Value& a) {
    if (W::Int(rq, "nID") != kEventRow.id) {
        a["Result"] = -1;
        return;
    }
    int result = TakeReceipt(w, rq, kEventRow.product);
    if (result != 1) {
        a["Result"] = result;
        return;
    }
    // The goods come as gift mails.
    w.AddMail("gift", 1, 0, kEventRow.count, "Event Shop");
    // Gold, in the amount EventShopInfo lists.
    w.AddMail("gift", 2, 0, 5000, "Event Shop");
    w.state()["lastEventShop"] = kEventRow.id;
    a["Result"] = 1;
    a["nID"] = kEventRow.id;
}

// Day missions start again each day and week missions each week.
void ResetMissions(W& w) {
    NJson::Value& s = w.state();
    // Days are counted from the epoch, a Thursday, and adding 3 makes the week number change on
    // Mondays: day 3 (Sunday) gives 6 / 7 = 0, day 4 (Monday) gives 7 / 7 = 1. Both changes fall
    // at midnight UTC.
    int64_t day = int64_t(w.Now() / 86400), week = (day + 3) / 7;
    bool newDay = s["missionDay"].asInt64() != day, newWeek = s["missionWeek"].asInt64() != week;
    if (!newDay && !newWeek) return;
    for (NJson::Value& rec : s["missions"]) {
        auto it = w.tables().missions.find(rec["ID"].asInt());
        // Records without a row in the tables are left alone, as are missions of a kind other than
        // 0 (day) and 1 (week).
        if (it == w.tables().missions.end()) continue;
        if ((it->second.kind == 0 && newDay) || (it->second.kind == 1 && newWeek)) {
            rec["Count"] = 0;
            rec["State"] = 1;
        }
    }
    // Remembering the day and week is what makes the reset happen once; otherwise each call would
    // wipe the progress again.
    s["missionDay"] = NJson::Int64(day);
    s["missionWeek"] = NJson::Int64(week);
}

// Finds the record of a mission and, if create is set, starts one with count 0 in state 1. Null
// means there is none, or that the tables do not know the id, so a client cannot add records for
// invented missions. The pointer leads into the stored list, so writes through it are kept.
NJson::Value* MissionRecord(W& w, int id, bool create) {
    for (NJson::Value& rec : w.state()["missions"])
        if (rec["ID"].asInt() == id) return &rec;
    if (!create || !w.tables().missions.count(id)) return nullptr;
    NJson::Value rec(NJson::objectValue);
    rec["ID"] = id;
    rec["Count"] = 0;
    rec["State"] = 1;
    return &w.state()["missions"].append(rec);
}

NJson::Value MissionRow(const NJson::Value& rec) {
    NJson::Value o(NJson::objectValue);
    o["ID"] = rec["ID"];
    o["Count"] = rec["Count"];
    o["State"] = rec["State"];
    return o;
}

// Resets first, so yesterday's progress is not shown as today's.
void MissionList(W& w, const NJson::Value&, NJson::Value& a) {
    ResetMissions(w);
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& rec : w.state()["missions"]) list.append(MissionRow(rec));
    a["LIST"] = list;
}

// Takes up to three pairs, ID1 with Count1 to ID3 with Count3, and answers with the records it
// touched. Pairs without a positive id or with an unknown mission are passed over.
void MissionCount(W& w, const NJson::Value& rq, NJson::Value& a) {
    ResetMissions(w);
    NJson::Value list(NJson::arrayValue);
    for (int i = 1; i <= 3; ++i) {
        std::string n = std::to_string(i);
        int id = W::Int(rq, ("ID" + n).c_str());
        // A negative count is read as 0, so a report cannot lower the progress.
        int add = std::max(0, W::Int(rq, ("Count" + n).c_str()));
        NJson::Value* rec = id > 0 ? MissionRecord(w, id, true) : nullptr;
        if (!rec) continue;
        const StandInTables::Mission& row = w.tables().missions.at(id);
        // Only a running mission (state 1) counts on. State 2 means the goal is reached and state
        // 3 that the reward was taken; both are still listed in the answer.
        if ((*rec)["State"].asInt() == 1) {
            // Progress stops at the goal: with a goal of 10, a count of 8 and 5 more, the record
            // holds 10 and moves to state 2.
            int count = std::min(row.goal, (*rec)["Count"].asInt() + add);
            (*rec)["Count"] = count;
            if (count >= row.goal) (*rec)["State"] = 2;
        }
        list.append(MissionRow(*rec));
    }
    a["LIST"] = list;
}

// Mission rewards: 0 gems, 1 gold, 2 friend points, as mail goods.
int RewardItemType(int rewardType) {
    switch (rewardType) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 5;
        default:
            return rewardType;
    }
}

// Pays only from state 2 and moves the record to 3 before the mail is added, so asking again gets
// -1 and no second mail. A mission without a record is refused in the same way.
void MissionReward(W& w, const NJson::Value& rq, NJson::Value& a) {
    int id = W::Int(rq, "ID");
    NJson::Value* rec = MissionRecord(w, id, false);
    if (!rec || (*rec)["State"].asInt() != 2) {
        a["Result"] = -1;
        return;
    }
    (*rec)["State"] = 3;
    const StandInTables::Mission& row = w.tables().missions.at(id);
    int type = RewardItemType(row.rewardType);
    w.AddMail(type == 5 ? "point" : "gift", type, 0, row.reward, "Missions");
    a["Result"] = 1;
    a["ID"] = id;
}

void AlreadyTutorialList(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& id : w.state()["tutorials"]) {
        NJson::Value o(NJson::objectValue);
        o["nID"] = id;
        list.append(o);
    }
    a["LIST"] = list;
}

void AlreadyTutorial(W& w, const NJson::Value& rq, NJson::Value& a) {
    // The default is -1 because 0 is a valid tutorial id; a request without the member must not
    // mark tutorial 0 as done.
    int id = W::Int(rq, "nID", -1);
    NJson::Value& done = w.state()["tutorials"];
    bool known = false;
    for (const NJson::Value& v : done) known = known || v.asInt() == id;
    // Ids from 0 to 63 are stored, each once, which bounds the list. Other ids are ignored, yet
    // the answer is still 1.
    if (id >= 0 && id < 64 && !known) done.append(id);
    a["Result"] = 1;
}

void Notice(W&, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    NJson::Value o(NJson::objectValue);
    o["title"] = "Welcome";
    o["msg"] = "This is the stand-in game server on this machine.";
    list.append(o);
    a["LIST"] = list;
}

void Banner(W&, const NJson::Value&, NJson::Value& a) {
    a["icon"] = 0;
    a["bOpen"] = 0;
    a["URL"] = "";
}

}  // namespace

// Gem packs are bought in the store (price in cents); stamina and box slots cost gems; the two free rows
// are rewarded videos. "nResID" is the motion of the shop's icon animation. The shop's pages are runs of
// kinds, so the first page's rows stay together. Every
// article gem-paid here is one whose answer tells the player what came (stamina, box slots).
const std::vector<StandInArticle>& StandInShop() {
    // Built on the first call and kept for the life of the program, so the pointers FindRow and
    // StandInShopArticle hand out stay good. The values of a row are, in order: id, type, bonus,
    // price type, price, icon, count, names, product.
    static const std::vector<StandInArticle> shop = {
        {1,
         1,
         0,
         0,
         99,
         0,
         10,
         {"Gem Pouch", "보석 주머니", "宝石ポーチ", "寶石小袋", "宝石小袋"},
         "qb.gems.10"},
        {2, 1, 5, 0, 499, 1, 50, {"Gem Sack", "보석 자루", "宝石の袋", "寶石袋", "宝石袋"}, "qb.gems.50"},
        {3,
         1,
         30,
         0,
         1999,
         12,
         200,
         {"Gem Chest", "보석 상자", "宝石の箱", "寶石箱", "宝石箱"},
         "qb.gems.200"},
        {7, 201, 0, 3, 0, 10, 2, {"Free Gems", "무료 보석", "無料の宝石", "免費寶石", "免费宝石"}, "0"},
        {8, 202, 0, 3, 0, 11, 500, {"Free Gold", "무료 골드", "無料ゴールド", "免費金幣", "免费金币"}, "0"},
        {4,
         4,
         0,
         1,
         10,
         8,
         1,
         {"Stamina Refill", "스태미나 회복", "スタミナ回復", "體力恢復", "体力恢复"},
         "0"},
        {5, 7, 0, 1, 10, 9, 5, {"Box +5", "박스 +5", "ボックス+5", "怪獸箱+5", "怪兽箱+5"}, "0"},
    };
    return shop;
}

// Looks by type where FindRow looks by id; the box article, for instance, has id 5 and type 7. The
// first match wins, which is exact for types 4 and 7 with one row each, while type 1 would give
// the smallest gem pack. BuyCharSlot and BuyStamina take their prices from here, so they charge
// the same as BuyShopItem.
const StandInArticle* StandInShopArticle(int type) {
    for (const StandInArticle& r : StandInShop())
        if (r.type == type) return &r;
    return nullptr;
}

// Two numbers lead to Inapp and two to EventShopBuy. They all share one list of used orders, so an
// order delivered through one is refused through the others.
void AddShopHandlers(StandInHandlerTable& t) {
    t[77] = ShopInfo;
    t[79] = BuyShopItem;
    t[89] = MissionList;
    t[91] = MissionCount;
    t[93] = MissionReward;
    t[99] = AlreadyTutorialList;
    t[101] = AlreadyTutorial;
    t[123] = Inapp;
    t[125] = Inapp;
    t[175] = Notice;
    t[195] = Banner;
    t[203] = EventShopInfo;
    t[205] = EventShopBuy;
    t[207] = EventShopBuy;
}

}  // namespace testsupport

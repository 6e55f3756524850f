// Monster box, party, enhancement, evolution, sale and draw answers of the stand-in game server.
#include <algorithm>

#include "foundation/NPrice.h"
#include "tools/lib/StandInWorld.h"

namespace testsupport {

namespace {

using W = StandInWorld;

// Ceiling for BuyCharSlot, which refuses a purchase whose step would pass it. With the shop's step
// of 5, a box of 195 can still grow to 200, while one of 196 is refused.
constexpr int kMaxSlots = 200;
// Floors, not gifts: CharSelect raises a lower balance to these amounts and leaves a higher one as
// it is.
constexpr int kStarterGold = 5000;
constexpr int kStarterCash = 150;

int EvolutionCost(const StandInTables::Species& s) {
    return NPrice::EvolutionPriceOfGrade(s.grade);
}

// Prices one monster record from its species row, a base plus a part for the level. A level below
// 1 is priced as level 1, and a species the tables do not have is worth 0.
int SellPrice(const W& w, const NJson::Value& m) {
    auto it = w.tables().species.find(m["nID"].asInt());
    if (it == w.tables().species.end()) return 0;
    return NPrice::SellPrice(it->second.sellPrice, it->second.sellPerLevel, std::max(1, m["Lev"].asInt()));
}

// Draws take species of the lower grades, the way a capsule machine would.
int DrawSpecies(W& w, int maxGrade) {
    // Each species of a low enough grade enters the pool once, so grade does not weigh the chance
    // within it.
    std::vector<int> pool;
    for (const auto& [id, s] : w.tables().species)
        if (s.grade <= maxGrade) pool.push_back(id);
    // With no species in range the first one of the tables is drawn instead, and 0 is the answer
    // when there are no species at all. This also keeps Random from being asked for a number out
    // of an empty pool.
    if (pool.empty()) return w.tables().species.empty() ? 0 : w.tables().species.begin()->first;
    return pool[w.Random(uint32_t(pool.size()))];
}

// The starters are the first species of each evolution chain of grade 0.
bool IsStarter(const W& w, int id) {
    auto it = w.tables().species.find(id);
    return it != w.tables().species.end() && it->second.grade == 0;
}

// Works once per account: the "select" flag is tested first and set only after the monsters and
// the starting goods are in place. A second call, or an id that is not a starter, gets -1 and
// changes nothing.
void CharSelect(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    int id = W::Int(rq, "nID");
    if (s["select"].asInt() == 1 || !IsStarter(w, id)) {
        a["Result"] = -1;
        return;
    }
    // The starter leads a full first party (a quest starts only with three) of two more grade-0 monsters,
    // other starters where the tables have them.
    std::vector<int> others;
    for (const auto& [sid, species] : w.tables().species)
        if (species.grade == 0 && sid != id) others.push_back(sid);
    for (int slot = 0; slot < 3; ++slot) {
        // Slot 0 takes the chosen starter, and slots 1 and 2 take others[0] and others[1]. With a
        // single other starter the remainder gives index 0 twice, so both slots get it; with none,
        // the chosen species fills all three. Slot 0 has to be tested first, because slot - 1
        // would be negative there.
        const int species = slot == 0 ? id : others.empty() ? id : others[size_t(slot - 1) % others.size()];
        // Parties hold the server index of a monster, not its species id, so two monsters of one
        // species stay distinct.
        s["parties"][0][slot] = w.AddMonster(species, 1)["SID"];
    }
    // A new account starts with what its first stages, draw and enhancement cost: full stamina, and the
    // starting gold and gems (never taken away).
    s["stamina"] = std::max(s["stamina"].asInt(), s["maxStamina"].asInt());
    s["gold"] = std::max(s["gold"].asInt(), kStarterGold);
    s["cash"] = std::max(s["cash"].asInt(), kStarterCash);
    s["select"] = 1;
    a["Result"] = 1;
}

// SlotNum is the position in the stored array, which is the same number PartyChangeInfo and
// SelectParty take as "Slot".
void PartyInfo(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    int slot = 0;
    for (const NJson::Value& party : w.state()["parties"]) {
        NJson::Value p(NJson::objectValue);
        p["SlotNum"] = slot++;
        p["SID1"] = party[0];
        p["SID2"] = party[1];
        p["SID3"] = party[2];
        list.append(p);
    }
    a["PARTY"] = list;
}

void CharList(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& m : w.state()["monsters"]) list.append(w.FullForm(m));
    a["MONSTER"] = list;
}

// Replaces one of the five parties, numbered 0 to 4. All three members are checked before the
// first is written, so a refused request leaves the party as it was.
void PartyChangeInfo(W& w, const NJson::Value& rq, NJson::Value& a) {
    int party = W::Int(rq, "Slot", -1);
    if (party < 0 || party >= 5) {
        a["Result"] = -1;
        return;
    }
    static const char* const kKeys[] = {"SID1", "SID2", "SID3"};
    int sids[3];
    for (int i = 0; i < 3; ++i) {
        sids[i] = W::Int(rq, kKeys[i], 0);
        // Only owned monsters go into a party; the client's empty-slot values (-1, 0) stay empty.
        if (sids[i] > 0 && !w.Monster(sids[i])) {
            a["Result"] = -1;
            return;
        }
    }
    // Both empty values are stored as 0: a request of 12, -1, 0 becomes 12, 0, 0.
    for (int i = 0; i < 3; ++i) w.state()["parties"][party][i] = std::max(0, sids[i]);
    a["Result"] = 1;
}

void SelectParty(W& w, const NJson::Value& rq, NJson::Value& a) {
    int party = W::Int(rq, "Slot", -1);
    if (party < 0 || party >= 5) {
        a["Result"] = -1;
        return;
    }
    w.state()["party"] = party;
    a["Result"] = 1;
}

// Common path of the friend-point and the gem draw. Funds are checked first (-1), then room in the
// box (-9), and only then is the price taken, so a refusal costs nothing.
void Draw(W& w, const NJson::Value& rq, NJson::Value& a, bool gems) {
    NJson::Value& s = w.state();
    // Only single draws and draws of ten exist: a count of 7 becomes 1, and 25 becomes 10.
    int count = W::Int(rq, "Count", 1) >= 10 ? 10 : 1;
    if (gems) {
        // A free card pays for a single draw only. A draw of ten costs the full ten prices even
        // when cards are left.
        bool free = count == 1 && s["freeCard"].asInt() > 0;
        int cost = free ? 0 : NPrice::kGotchaCash * count;
        if (s["cash"].asInt() < cost) {
            a["Result"] = -1;
            return;
        }
        // Asks for room for the whole draw, so that a draw of ten is not paid for and then cut
        // short by a full box.
        if (w.BoxFull(count)) {
            a["Result"] = -9;
            return;
        }
        if (free)
            s["freeCard"] = s["freeCard"].asInt() - 1;
        else
            s["cash"] = s["cash"].asInt() - cost;
    } else {
        int cost = NPrice::kGotchaFriendPoints * count;
        if (s["friendPoint"].asInt() < cost) {
            a["Result"] = -1;
            return;
        }
        if (w.BoxFull(count)) {
            a["Result"] = -9;
            return;
        }
        s["friendPoint"] = s["friendPoint"].asInt() - cost;
    }
    NJson::Value list(NJson::arrayValue);
    for (int i = 0; i < count; ++i) {
        // Gem draws reach species up to grade 1, friend-point draws only grade 0. The two answers
        // also differ in form: full records for gems, short ones for friend points.
        const NJson::Value& m = w.AddMonster(DrawSpecies(w, gems ? 1 : 0), 1);
        list.append(gems ? w.FullForm(m) : w.ShortForm(m));
    }
    a["Result"] = 1;
    a["MONSTER"] = list;
    a["FriendPoint"] = s["friendPoint"];
    a["Cash"] = s["cash"];
    a["FreeCard"] = s["freeCard"];
}

void FriendGotcha(W& w, const NJson::Value& rq, NJson::Value& a) {
    Draw(w, rq, a, false);
}

void RareGotcha(W& w, const NJson::Value& rq, NJson::Value& a) {
    Draw(w, rq, a, true);
}

// Takes the gems first and then gives either gold or one item. ItemType tells the client which: 2
// is gold with the amount in ItemCount, 3 is an item with its id in ItemID.
void EventGotCha(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    if (s["cash"].asInt() < NPrice::kSpecialGotchaCash) {
        a["Result"] = -1;
        return;
    }
    s["cash"] = s["cash"].asInt() - NPrice::kSpecialGotchaCash;
    a["Result"] = 1;
    const std::vector<int>& items = w.tables().evItems;
    // The empty test comes first because the item branch picks an index from the list. Gold comes
    // in steps of 1000, from 1000 to 5000: a roll of 3 gives 4000.
    if (items.empty() || w.Random(2) == 0) {
        int gold = 1000 * int(1 + w.Random(5));
        s["gold"] = s["gold"].asInt() + gold;
        a["ItemType"] = 2;
        a["ItemID"] = 0;
        a["ItemCount"] = gold;
    } else {
        int id = items[w.Random(uint32_t(items.size()))];
        w.AddItem(id, 1);
        a["ItemType"] = 3;
        a["ItemID"] = id;
        a["ItemCount"] = 1;
    }
    a["Cash"] = s["cash"];
    a["Gold"] = s["gold"];
}

void GetEvItem(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& i : w.state()["items"]) {
        NJson::Value o(NJson::objectValue);
        o["nID"] = i["nID"];
        o["nCount"] = i["nCount"];
        list.append(o);
    }
    a["ITEM"] = list;
}

void CharBook(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& id : w.state()["book"]) {
        NJson::Value o(NJson::objectValue);
        o["nID"] = id;
        list.append(o);
    }
    a["MONSTER"] = list;
}

// Turns a fully grown monster into its next species. All refusals come before the first change, so
// gold and items are taken only when the evolution will happen.
void Evolution(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value* m = w.Monster(W::Int(rq, "SID"));
    // A missing monster yields the end iterator, so the test below can treat it like an unknown
    // species.
    auto it = m ? w.tables().species.find((*m)["nID"].asInt()) : w.tables().species.end();
    // The client reads -1 as "not grown enough" and -4 as "this monster does not evolve".
    if (!m || it == w.tables().species.end() || it->second.evolutionId <= 0 ||
        !w.tables().species.count(it->second.evolutionId)) {
        a["Result"] = -4;
        return;
    }
    // Refers to the row of the old species in the tables, not to the monster, so it still gives
    // the right cost, items and target after the monster's nID is overwritten.
    const StandInTables::Species& sp = it->second;
    // Level and enhancement must both be at the old species' caps. With caps of 20 and 5, a
    // monster at level 20 with enhancement 4 is still refused.
    if ((*m)["Lev"].asInt() < sp.maxLevel || (*m)["EnLev"].asInt() < sp.maxEnhance) {
        a["Result"] = -1;
        return;
    }
    // Looks at the whole item list before anything is taken; the loop further down relies on this
    // when it subtracts the counts.
    for (const auto& [id, count] : sp.evItems)
        if (w.ItemCount(id) < count) {
            a["Result"] = -2;
            return;
        }
    if (s["gold"].asInt() < EvolutionCost(sp)) {
        a["Result"] = -3;
        return;
    }
    s["gold"] = s["gold"].asInt() - EvolutionCost(sp);
    NJson::Value items(NJson::arrayValue);
    for (const auto& [id, count] : sp.evItems) {
        w.AddItem(id, -count);
        NJson::Value o(NJson::objectValue);
        o["nID"] = id;
        // Reports how many are left after the payment, not how many were used.
        o["nCount"] = w.ItemCount(id);
        items.append(o);
    }
    // The evolved monster keeps its server index, so it keeps its place in parties.
    (*m)["nID"] = sp.evolutionId;
    (*m)["Lev"] = 1;
    (*m)["CurExp"] = 0;
    (*m)["IsNew"] = 1;
    // The book lists a species once, so the new id is added only if the search did not find it.
    bool known = false;
    for (const NJson::Value& id : s["book"]) known = known || id.asInt() == sp.evolutionId;
    if (!known) s["book"].append(sp.evolutionId);
    NJson::Value monsters(NJson::arrayValue);
    monsters.append(w.FullForm(*m));
    a["Result"] = 1;
    a["Gold"] = s["gold"];
    a["ITEM"] = items;
    a["MONSTER"] = monsters;
}

// Uses up one monster to try to raise another by one step. Gold and material are gone whether or
// not the try succeeds. The refusals are -3 for an unusable pair, -2 for an unknown species or a
// base already at its cap, and -1 for too little gold.
void Enhance(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    int sid = W::Int(rq, "SID"), dsid = W::Int(rq, "SID1");
    NJson::Value* base = w.Monster(sid);
    NJson::Value* material = w.Monster(dsid);
    if (!base || !material || sid == dsid || (*material)["bLock"].asInt() == 1 || w.InParty(dsid)) {
        a["Result"] = -3;
        return;
    }
    auto it = w.tables().species.find((*base)["nID"].asInt());
    auto mt = w.tables().species.find((*material)["nID"].asInt());
    if (it == w.tables().species.end() || mt == w.tables().species.end() ||
        (*base)["EnLev"].asInt() >= it->second.maxEnhance) {
        a["Result"] = -2;
        return;
    }
    const StandInTables::Species& sp = it->second;
    // The price follows the enhancement level before the try.
    int cost = NPrice::EnhancePrice(sp.enhancePrice, sp.enhancePricePer, (*base)["EnLev"].asInt());
    if (s["gold"].asInt() < cost) {
        a["Result"] = -1;
        return;
    }
    s["gold"] = s["gold"].asInt() - cost;
    // The chance the screen shows, and the bonus of failed tries shown beside it on top.
    int bonus = (*base)["EnBonus"].asInt();
    int chance = NPrice::EnhanceSuccessPerOfGrades(sp.grade, mt->second.grade) + bonus;
    // The roll runs from 0 to 99, so a chance of 30 succeeds on 0 to 29, and a chance of 100 or
    // more cannot fail.
    bool success = int(w.Random(100)) < chance;
    // Failures in a row build a bonus of 10, 20, 30 and 40 points, where it stops; a success sets
    // it back to 0.
    if (success) {
        (*base)["EnLev"] = (*base)["EnLev"].asInt() + 1;
        (*base)["EnBonus"] = 0;
    } else {
        (*base)["EnBonus"] = std::min(40, bonus + 10);
    }
    // base points to a stored record, so the values for the answer are copied before RemoveMonster
    // changes the list.
    NJson::Value baseCopy = *base;
    w.RemoveMonster(dsid);
    a["Result"] = success ? 1 : 0;
    a["Gold"] = s["gold"];
    a["DSID"] = dsid;
    a["SID"] = sid;
    a["EnLev"] = baseCopy["EnLev"];
    a["EnBonus"] = baseCopy["EnBonus"];
}

// Locked monsters and party members are kept; the answer lists only what was sold.
void Sell(W& w, const std::vector<int>& sids, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value sold(NJson::arrayValue);
    for (int sid : sids) {
        NJson::Value* m = w.Monster(sid);
        // An index named twice is paid once: the first pass removes the monster, and the second
        // finds nothing and skips it.
        if (!m || (*m)["bLock"].asInt() == 1 || w.InParty(sid)) continue;
        // The price is read before the removal, while m still points to the monster.
        s["gold"] = s["gold"].asInt() + SellPrice(w, *m);
        w.RemoveMonster(sid);
        NJson::Value o(NJson::objectValue);
        o["SID"] = sid;
        sold.append(o);
    }
    a["Gold"] = s["gold"];
    a["DEL"] = sold;
}

// There is no Result member here: a refused sale shows as an empty DEL list with the gold
// unchanged.
void SellChar(W& w, const NJson::Value& rq, NJson::Value& a) {
    Sell(w, {W::Int(rq, "SID")}, a);
}

void SellManyChar(W& w, const NJson::Value& rq, NJson::Value& a) {
    std::vector<int> sids;
    if (rq["LIST"].isArray())
        for (const NJson::Value& o : rq["LIST"]) sids.push_back(W::Int(o, "SID"));
    Sell(w, sids, a);
}

// A value of 1 locks and any other value unlocks. Sell and Enhance read this flag to keep the
// monster from being sold or used as material.
void CharLock(W& w, const NJson::Value& rq, NJson::Value& a) {
    int sid = W::Int(rq, "SID");
    NJson::Value* m = w.Monster(sid);
    a["SID"] = sid;
    if (!m) {
        a["bLock"] = 0;
        return;
    }
    (*m)["bLock"] = W::Int(rq, "bLock") == 1 ? 1 : 0;
    a["bLock"] = (*m)["bLock"];
}

// Answers 1 even when the monster is not found, since nothing then needs marking.
void CheckCharNew(W& w, const NJson::Value& rq, NJson::Value& a) {
    if (NJson::Value* m = w.Monster(W::Int(rq, "SID"))) (*m)["IsNew"] = 0;
    a["Result"] = 1;
}

void CheckAllNew(W& w, const NJson::Value&, NJson::Value& a) {
    for (NJson::Value& m : w.state()["monsters"]) m["IsNew"] = 0;
    a["Result"] = 1;
}

void BuyCharSlot(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    // The price and the step of the shop's box-slot article.
    const StandInArticle* slots = StandInShopArticle(7);
    // The step is added before the comparison, so the new size, not the present one, has to fit
    // under the cap.
    if (!slots || s["maxCharSlot"].asInt() + slots->count > kMaxSlots) {
        a["Result"] = -2;
        return;
    }
    if (s["cash"].asInt() < slots->price) {
        a["Result"] = -1;
        return;
    }
    s["cash"] = s["cash"].asInt() - slots->price;
    s["maxCharSlot"] = s["maxCharSlot"].asInt() + slots->count;
    a["Result"] = 1;
    a["Cash"] = s["cash"];
    a["MaxCharSlot"] = s["maxCharSlot"];
}

}  // namespace

// Assigning a number that is already taken would replace its handler, so the numbers here must
// stay apart from those of the shop and stage handlers.
void AddMonsterHandlers(StandInHandlerTable& t) {
    t[9] = CharSelect;
    t[11] = PartyInfo;
    t[13] = CharList;
    t[15] = PartyChangeInfo;
    t[17] = SelectParty;
    t[23] = FriendGotcha;
    t[25] = RareGotcha;
    t[27] = GetEvItem;
    t[29] = CharBook;
    t[31] = Evolution;
    t[33] = Enhance;
    t[35] = SellChar;
    t[39] = CheckCharNew;
    t[45] = BuyCharSlot;
    t[103] = CharLock;
    t[131] = CheckAllNew;
    t[213] = SellManyChar;
    t[217] = EventGotCha;
}

}  // namespace testsupport

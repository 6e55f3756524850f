// Quest-stage and player-versus-player battles, stamina and stage lists of the stand-in game server.
#include <algorithm>

#include "foundation/NPrice.h"
#include "tools/lib/StandInWorld.h"

namespace testsupport {

namespace {

using W = StandInWorld;

// Bounds on what GameResult accepts from the client's own report of its drops: gold per battle,
// and pieces per item entry.
constexpr int kMaxDropGold = 100000;
constexpr int kMaxDropCount = 99;
constexpr int kPvPWinGold = 300;
constexpr int kPvPWinScore = 20;
// A whole day in minutes, 1440.
constexpr int kSpecialMinutes = 24 * 60;

void StaminaMembers(W& w, NJson::Value& a) {
    int m = 0, sec = 0;
    w.StaminaWait(m, sec);
    a["CurStamina"] = w.state()["stamina"];
    a["MaxStamina"] = w.state()["maxStamina"];
    a["M"] = m;
    a["S"] = sec;
}

// Adds up the battle items whose member is 1. Item1 is priced as item 1 of the tables and so on,
// and an item without a price costs nothing. The gold is not taken here; the callers do that once
// all their checks have passed.
int ItemsCost(W& w, const NJson::Value& rq) {
    int cost = 0;
    static const char* const kKeys[] = {"Item1", "Item2", "Item3"};
    for (int i = 0; i < 3; ++i)
        if (W::Int(rq, kKeys[i]) == 1) {
            auto it = w.tables().battleItemPrice.find(i + 1);
            cost += it == w.tables().battleItemPrice.end() ? 0 : it->second;
        }
    return cost;
}

// A battle is open from its start answer until its result is taken once.
void OpenBattle(W& w, int mode, int stage, int type, NJson::Value& a) {
    NJson::Value battle(NJson::objectValue);
    battle["key"] = w.NewToken();
    battle["mode"] = mode;
    battle["stage"] = stage;
    battle["type"] = type;
    // Replaces any battle still open, so only the one started last can be finished.
    w.state()["battle"] = battle;
    a["GameKey"] = battle["key"];
}

// Hands over the open battle if both its mode (0 stage, 1 player versus player) and its key match
// the request. On a mismatch the battle stays open, so a wrong key does not spoil it.
bool TakeBattle(W& w, const NJson::Value& rq, int mode, NJson::Value& battle) {
    NJson::Value& open = w.state()["battle"];
    if (!open.isObject() || !open.isMember("key") || open["mode"].asInt() != mode ||
        W::Text(rq, "KEY") != open["key"].asString())
        return false;
    // The copy has to come first, because open refers to the very value the next line empties.
    // Once it is empty, a second result with the same key fails on the missing "key" member.
    battle = open;
    w.state()["battle"] = NJson::Value(NJson::objectValue);
    return true;
}

// Returns 0 for a stage never finished, 1 for one that was lost, and 2 for one that was cleared.
int StageState(const W& w, int stage) {
    for (const NJson::Value& st : w.state()["stages"])
        if (st["nID"].asInt() == stage) return st["State"].asInt();
    return 0;
}

void SetStageState(W& w, int stage, int state) {
    for (NJson::Value& st : w.state()["stages"])
        if (st["nID"].asInt() == stage) {
            // The state only rises, so losing a stage that was cleared before leaves it at 2.
            st["State"] = std::max(st["State"].asInt(), state);
            return;
        }
    NJson::Value st(NJson::objectValue);
    st["nID"] = stage;
    st["State"] = state;
    w.state()["stages"].append(st);
}

// Checks the stage, room in the box, the gold for items and the stamina, in that order, then takes
// the gold and opens the battle. GameResult later needs the key returned here.
void GameStart(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    int stageId = W::Int(rq, "Stage");
    auto it = w.tables().stages.find(stageId);
    bool special = W::Int(rq, "StageType") == 1;
    // Rows with stage 0 stand for a world, the kind SpecialStageList sends, and cannot be played.
    // The requested stage type must also agree with the row, so a special stage cannot be started
    // as a normal one.
    if (it == w.tables().stages.end() || it->second.stage == 0 || it->second.special != special) {
        a["Result"] = -3;
        return;
    }
    if (w.BoxFull(1)) {
        a["Result"] = -9;
        return;
    }
    int cost = ItemsCost(w, rq);
    if (s["gold"].asInt() < cost) {
        a["Result"] = -2;
        return;
    }
    // Must be the last check, since it spends the stamina when it succeeds; a refusal after it
    // would cost the player stamina for no battle.
    if (!w.SpendStamina(it->second.stamina)) {
        a["Result"] = -1;
        return;
    }
    s["gold"] = s["gold"].asInt() - cost;
    // A helper's help earns friend points, more from a friend.
    if (W::Int(rq, "FID") > 0)
        s["friendPoint"] = s["friendPoint"].asInt() + (W::Int(rq, "bFriend") == 1 ? 10 : 5);
    OpenBattle(w, 0, stageId, special ? 1 : 0, a);
    a["Result"] = 1;
    StaminaMembers(w, a);
    a["Gold"] = s["gold"];
    a["FP"] = s["friendPoint"];
}

// Settles a stage battle. TakeBattle closes it first, so the rewards below are given once per
// start. A lost battle gives no gold, experience or drops but is still recorded and answered with
// Result 1.
void GameResult(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value battle;
    if (!TakeBattle(w, rq, 0, battle)) {
        a["Result"] = -1;
        return;
    }
    bool cleared = W::Int(rq, "bClear") == 1;
    // The stage comes from the stored battle, not from the request, so the rewards are those of
    // the stage that was started.
    int stageId = battle["stage"].asInt();
    const StandInTables::Stage* row = nullptr;
    if (auto it = w.tables().stages.find(stageId); it != w.tables().stages.end()) row = &it->second;
    int getExp = 0, getGold = 0;
    NJson::Value items(NJson::arrayValue), monsters(NJson::arrayValue), chars(NJson::arrayValue);
    if (cleared) {
        // Only the reported part is limited; the stage's own gold comes on top. A report of 250000
        // on a stage worth 500 gives 100000 + 500.
        getGold = std::clamp(W::Int(rq, "DROPMONEY"), 0, kMaxDropGold) + (row ? row->gold : 0);
        getExp = row ? row->exp : 0;
        s["gold"] = s["gold"].asInt() + getGold;
        w.AddExp(getExp);
        if (rq["ITEM"].isArray())
            for (const NJson::Value& i : rq["ITEM"]) {
                int id = W::Int(i, "NID"), count = std::clamp(W::Int(i, "COUNT"), 0, kMaxDropCount);
                // Reported items count only if the tables list them as evolution items. Unknown
                // ids and counts of 0 are dropped without an error.
                if (std::find(w.tables().evItems.begin(), w.tables().evItems.end(), id) ==
                        w.tables().evItems.end() ||
                    count == 0)
                    continue;
                w.AddItem(id, count);
                NJson::Value o(NJson::objectValue);
                o["ItemID"] = id;
                o["ItemCount"] = count;
                items.append(o);
            }
        if (rq["MONSTER"].isArray())
            for (const NJson::Value& c : rq["MONSTER"]) {
                int id = W::Int(c, "NID");
                // Room is tested anew for each monster, because each one added takes a place: with
                // one place free and two drops, the first is kept and the second is lost.
                if (!w.tables().species.count(id) || w.BoxFull(1)) continue;
                monsters.append(w.ShortForm(w.AddMonster(id, 1)));
            }
        // The party shares the stage's experience: a level per stage cleared, up to the species' cap.
        for (const char* key : {"SID1", "SID2", "SID3"}) {
            NJson::Value* m = w.Monster(W::Int(rq, key));
            if (!m) continue;
            auto sp = w.tables().species.find((*m)["nID"].asInt());
            // An unknown species gets a cap of 1. At the cap the level stays put, as min(20, 20 +
            // 1) is 20, while CurExp keeps growing.
            int cap = sp == w.tables().species.end() ? 1 : sp->second.maxLevel;
            (*m)["CurExp"] = (*m)["CurExp"].asInt() + getExp;
            (*m)["Lev"] = std::min(cap, (*m)["Lev"].asInt() + 1);
            NJson::Value o(NJson::objectValue);
            o["SID"] = (*m)["SID"];
            o["Lev"] = (*m)["Lev"];
            o["CurExp"] = (*m)["CurExp"];
            chars.append(o);
        }
        SetStageState(w, stageId, 2);
    } else {
        SetStageState(w, stageId, 1);
    }
    a["Result"] = 1;
    a["Rank"] = s["rank"];
    a["CurExp"] = s["exp"];
    a["Gold"] = s["gold"];
    a["Cash"] = s["cash"];
    a["MaxFriendSlot"] = s["maxFriendSlot"];
    a["FriendPoint"] = s["friendPoint"];
    StaminaMembers(w, a);
    a["GetEXP"] = getExp;
    a["GetGold"] = getGold;
    a["bClear"] = cleared ? 1 : 0;
    a["Stage"] = stageId;
    // Read back after the update, so a lost replay of a cleared stage still reports 2.
    a["State"] = StageState(w, stageId);
    a["bEventShop"] = 0;
    a["EventShopTime"] = 0;
    a["ITEM"] = items;
    a["MONSTER"] = monsters;
    a["CHARINFO"] = chars;
}

const StandInPlayer& Opponent(W& w) {
    const std::vector<StandInPlayer>& players = StandInPlayers();
    return players[w.Random(uint32_t(players.size()))];
}

void PvPStart(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    int cost = ItemsCost(w, rq);
    if (s["gold"].asInt() < cost) {
        a["Result"] = -3;
        return;
    }
    if (!w.SpendStamina(NPrice::kPvPStamina)) {
        a["Result"] = -1;
        return;
    }
    s["gold"] = s["gold"].asInt() - cost;
    const StandInPlayer& p = Opponent(w);
    OpenBattle(w, 1, 0, 0, a);
    // Has to follow OpenBattle, which replaces the whole battle object and would drop a member set
    // earlier.
    s["battle"]["opponent"] = p.uid;
    a["Result"] = 1;
    StaminaMembers(w, a);
    a["FID"] = p.uid;
    a["NickName"] = p.nick;
    a["FRank"] = p.rank;
    a["Rank"] = 1 + int(p.uid % 100);
    // The same formula as in RankRows, so the opponent shows the score it has in the ranking: rank
    // 12 gives 1020.
    a["Score"] = 900 + p.rank * 10;
    a["Gold"] = s["gold"];
    a["skill1"] = 0;
    a["skill2"] = 0;
    NJson::Value party(NJson::arrayValue);
    for (int i = 0; i < 3; ++i) {
        NJson::Value o(NJson::objectValue);
        // The opponent's party is three species with consecutive ids, beginning at the player's
        // own species value.
        o["nID"] = p.species + i;
        o["Lev"] = p.level;
        o["EnLev"] = p.enhance;
        party.append(o);
    }
    a["MONSTER"] = party;
}

void PvPResult(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value battle;
    if (!TakeBattle(w, rq, 1, battle)) {
        a["Result"] = -1;
        return;
    }
    bool won = W::Int(rq, "bWin") == 1;
    NJson::Value& pvp = s["pvp"];
    // A loss still pays a tenth, 30 gold.
    int addGold = won ? kPvPWinGold : kPvPWinGold / 10;
    // The minus applies before the division, so a loss is -20 / 2 = -10 points.
    int addScore = won ? kPvPWinScore : -kPvPWinScore / 2;
    s["gold"] = s["gold"].asInt() + addGold;
    // The total does not fall below 0: a score of 4 becomes 0 after a loss, while AddScore still
    // reports -10.
    pvp["score"] = std::max(0, pvp["score"].asInt() + addScore);
    pvp["count"] = pvp["count"].asInt() + 1;
    // "win" and "WinScore" are the wins in a row, which the game shows as such; a loss ends the run.
    pvp["win"] = won ? pvp["win"].asInt() + 1 : 0;
    // Counts wins over all battles and, unlike the run of wins above, is not touched by a loss.
    if (won) pvp["totWin"] = pvp["totWin"].asInt() + 1;
    a["Result"] = 1;
    a["bWin"] = won ? 1 : 0;
    a["TotalGold"] = s["gold"];
    a["AddGold"] = addGold;
    a["TotalScore"] = pvp["score"];
    a["AddScore"] = addScore;
    a["WinScore"] = pvp["win"];
    a["lose"] = won ? 0 : 1;
    a["nCount"] = pvp["count"];
    a["TotalWin"] = pvp["totWin"];
    StaminaMembers(w, a);
}

int MinutesToWeekEnd(const W& w) {
    // The ranking period ends each Monday 00:00 (the epoch began on a Thursday).
    int64_t t = int64_t(w.Now());
    // The day number of this week's Monday. For day 10, a Sunday, (10 + 3) / 7 = 1 and 1 * 7 - 3 =
    // 4, the Monday before; the period then ends with the start of day 11. The result runs from
    // 10080 at the start of a Monday down to 0 in the last minute.
    int64_t weekStart = ((t / 86400 + 3) / 7) * 7 - 3;
    int64_t end = (weekStart + 7) * 86400;
    return int((end - t) / 60);
}

struct RankRow {
    int uid, score, totWin, species;
    std::string nick;
};

// The stand-in players and the player, best score first.
std::vector<RankRow> RankRows(W& w) {
    NJson::Value& s = w.state();
    NJson::Value& pvp = s["pvp"];
    using Row = RankRow;
    std::vector<Row> rows;
    for (const StandInPlayer& p : StandInPlayers())
        rows.push_back({p.uid, 900 + p.rank * 10, p.rank, p.species, p.nick});
    // The player is shown with the first monster of the box, or with species 0 when the box is
    // empty, where index 0 would not exist.
    rows.push_back({s["uid"].asInt(), pvp["score"].asInt(), pvp["totWin"].asInt(),
                    s["monsters"].empty() ? 0 : s["monsters"][0]["nID"].asInt(), s["nick"].asString()});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.score > y.score; });
    return rows;
}

void PvPRank(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value& pvp = s["pvp"];
    std::vector<RankRow> rows = RankRows(w);
    // Keeps the range usable: it starts at 1 or later and holds at least one rank, so Min 5 with
    // Max 2 gives just rank 5.
    int min = std::max(1, W::Int(rq, "Min", 1)), max = std::max(min, W::Int(rq, "Max", 200));
    NJson::Value list(NJson::arrayValue);
    int myRank = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        int rank = int(i) + 1;
        // Comes before the range test, so the player's own rank is found even when it lies outside
        // the requested part.
        if (rows[i].uid == s["uid"].asInt()) myRank = rank;
        if (rank < min || rank > max) continue;
        NJson::Value o(NJson::objectValue);
        o["UID"] = rows[i].uid;
        o["Score"] = rows[i].score;
        o["ToTWin"] = rows[i].totWin;
        o["nID"] = rows[i].species;
        o["Rank"] = rank;
        o["NickName"] = rows[i].nick;
        list.append(o);
    }
    a["bReward"] = pvp["reward"];
    a["Score"] = pvp["score"];
    a["win"] = pvp["win"];
    a["Rank"] = myRank;
    a["ToTWin"] = pvp["totWin"];
    a["nCount"] = pvp["count"];
    a["UID"] = s["uid"];
    a["nID"] = 0;
    a["UpdateDate"] = MinutesToWeekEnd(w);
    a["RANK"] = list;
}

// The flag is 1 while a reward is waiting. It is cleared along with the mail of 20 gems, so a
// second request gets -1.
void PvPReward(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& pvp = w.state()["pvp"];
    if (pvp["reward"].asInt() != 1) {
        a["Result"] = -1;
        return;
    }
    pvp["reward"] = 0;
    w.AddMail("gift", 1, 0, 20, "Arena");
    a["Result"] = 1;
}

// Only takes the gems; the open battle and its key stay as they are, so the result can still be
// sent afterwards.
void Resurrection(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    if (s["cash"].asInt() < NPrice::kResurrectionCash) {
        a["Result"] = -1;
        return;
    }
    s["cash"] = s["cash"].asInt() - NPrice::kResurrectionCash;
    a["Result"] = 1;
    a["Cash"] = s["cash"];
}

void GetStamina(W& w, const NJson::Value&, NJson::Value& a) {
    StaminaMembers(w, a);
}

void PvPRankRewardTiem(W& w, const NJson::Value&, NJson::Value& a) {
    a["UpdateDate"] = MinutesToWeekEnd(w);
}

// Regenerates first, so that a bar which has filled up by now is refused with -2 instead of being
// sold. Too few gems give -1.
void BuyStamina(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    w.RegenStamina();
    if (s["stamina"].asInt() >= s["maxStamina"].asInt()) {
        a["Result"] = -2;
        return;
    }
    // The price of the shop's stamina article.
    const StandInArticle* refill = StandInShopArticle(4);
    if (!refill || s["cash"].asInt() < refill->price) {
        a["Result"] = -1;
        return;
    }
    s["cash"] = s["cash"].asInt() - refill->price;
    s["stamina"] = s["maxStamina"];
    a["Result"] = 1;
    a["Cash"] = s["cash"];
    StaminaMembers(w, a);
}

void GetStageInfo(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& st : w.state()["stages"]) {
        NJson::Value o(NJson::objectValue);
        o["nID"] = st["nID"];
        o["State"] = st["State"];
        list.append(o);
    }
    a["STAGE"] = list;
}

// The special worlds are open all day, every day.
void SpecialStageList(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    // Sends one entry for each special world, using its row with stage 0. The event type is not
    // taken from that row but from the first playable stage of the same world, and it stays 0 if
    // the world has none.
    for (const auto& [id, st] : w.tables().stages) {
        if (!st.special || st.stage != 0) continue;
        NJson::Value o(NJson::objectValue);
        o["nID"] = id;
        o["M"] = kSpecialMinutes;
        int type = 0;
        for (const auto& [other, row] : w.tables().stages)
            if (row.special && row.world == st.world && row.stage > 0) {
                type = row.specialType;
                break;
            }
        o["EventType"] = type;
        o["EM"] = 0;
        list.append(o);
    }
    a["STAGE"] = list;
}

// There are no events on normal stages; the client gets an empty list rather than no member.
void NormalStageEventList(W&, const NJson::Value&, NJson::Value& a) {
    a["STAGE"] = NJson::Value(NJson::arrayValue);
}

}  // namespace

// Place of the player counted from 1, taken from the same sorted rows as PvPRank so that both give
// the same number; 0 would mean the player is not among them.
int StandInPvPRank(StandInWorld& w) {
    std::vector<RankRow> rows = RankRows(w);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].uid == w.state()["uid"].asInt()) return int(i) + 1;
    return 0;
}

// GetStamina and the buying of stamina share their helpers with the battle handlers, so each of
// these answers carries the same four stamina members.
void AddStageHandlers(StandInHandlerTable& t) {
    t[19] = GameStart;
    t[21] = GameResult;
    t[37] = GetStamina;
    t[41] = GetStageInfo;
    t[43] = BuyStamina;
    t[47] = SpecialStageList;
    t[49] = NormalStageEventList;
    t[71] = PvPStart;
    t[73] = PvPResult;
    t[75] = PvPRank;
    t[95] = PvPReward;
    t[97] = Resurrection;
    t[133] = PvPRankRewardTiem;
}

}  // namespace testsupport

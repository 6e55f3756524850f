// Guilds, the guild raid and guild battles of the stand-in game server.
#include <algorithm>

#include "foundation/NPrice.h"
#include "tools/lib/StandInWorld.h"

namespace testsupport {

namespace {

using W = StandInWorld;

// In characters, so a name in Korean or Japanese fits as well as one in English.
constexpr size_t kMaxGuildName = 12;
constexpr size_t kMaxNotice = 200;
constexpr int kMaxSkillLevel = 10;
// Caps the money a raid report can claim. The raid row's own gold is added after this cap, so a
// winning report can pay more.
constexpr int kMaxRaidMoney = 100000;
constexpr int kGuildPvPWinScore = 30;
// The gold of a won guild battle; a lost one pays a tenth of it, 50.
constexpr int kGuildPvPGold = 500;

// Finds a guild by id, or gives null. The pointer leads into the state's own array, so writes
// through it are kept, but it must not be used once that array is assigned anew, as RemoveGuild
// does.
NJson::Value* Guild(W& w, int id) {
    for (NJson::Value& g : w.state()["guilds"])
        if (g["GuildID"].asInt() == id) return &g;
    return nullptr;
}

// The account's "guild" is 0 while the player has none. The lookup then finds nothing, and the
// handlers read null as "not in a guild".
NJson::Value* MyGuild(W& w) {
    return Guild(w, w.state()["guild"].asInt());
}

int Me(W& w) {
    return w.state()["uid"].asInt();
}

bool HasUid(const NJson::Value& list, int uid) {
    for (const NJson::Value& v : list)
        if (v.asInt() == uid) return true;
    return false;
}

// Rebuilds the list without the uid. A uid that is not in it leaves the contents as they were, and
// the order of the others is kept.
void DropUid(NJson::Value& list, int uid) {
    NJson::Value kept(NJson::arrayValue);
    for (const NJson::Value& v : list)
        if (v.asInt() != uid) kept.append(v);
    list = kept;
}

// Ranks by experience, worked out afresh on each call. Experience is negated so that an ascending
// sort puts the highest first, and equal experience goes to the lower id: guilds 1 and 2 with 500
// and guild 3 with 900 rank as 3, 1, 2. An id that is not in the state gives 0.
int GuildRank(W& w, int id) {
    std::vector<std::pair<int, int>> order;
    for (const NJson::Value& g : w.state()["guilds"])
        order.emplace_back(-g["exp"].asInt(), g["GuildID"].asInt());
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].second == id) return int(i) + 1;
    return 0;
}

// Copies a guild's own fields into an answer. The rank is looked up among the stored guilds, so a
// new guild has to be in the state before this is called, or its rank comes out as 0.
void Summary(W& w, const NJson::Value& g, NJson::Value& a) {
    for (const char* key : {"GuildID", "Name", "lev", "exp", "point", "masterUID", "LimitLev", "mark",
                            "status", "maxuser", "noti"})
        a[key] = g[key];
    // Skills are stored from index 0 but named from 1 in the answer, so skills[0] goes out as
    // "skill1".
    for (int i = 0; i < 4; ++i) a["skill" + std::to_string(i + 1)] = g["skills"][i];
    a["Rank"] = GuildRank(w, g["GuildID"].asInt());
}

// A member as the lists show it: the player from the account, the others from the stand-in players.
NJson::Value Member(W& w, const NJson::Value& g, int uid) {
    NJson::Value o(NJson::objectValue);
    NJson::Value& s = w.state();
    o["UID"] = uid;
    o["GuildID"] = g["GuildID"];
    // Position 1 is the master and 2 any other member. It is worked out from masterUID here rather
    // than stored, so a change of master needs no update of the members.
    o["pos"] = g["masterUID"].asInt() == uid ? 1 : 2;
    if (uid == Me(w)) {
        const NJson::Value* leader = nullptr;
        // The player's leader is the first monster of the current party. The party holds SIDs, so
        // the monster itself has to be searched for in the box; if it is not found, the three
        // leader fields are 0.
        int sid = s["parties"][s["party"].asInt()][0].asInt();
        for (const NJson::Value& m : s["monsters"])
            if (m["SID"].asInt() == sid) leader = &m;
        o["LeaderID"] = leader ? (*leader)["nID"].asInt() : 0;
        o["LeaderLev"] = leader ? (*leader)["Lev"].asInt() : 0;
        o["LeaderEnLev"] = leader ? (*leader)["EnLev"].asInt() : 0;
        o["UserLev"] = s["rank"];
        o["NickName"] = s["nick"];
    } else if (const StandInPlayer* p = FindStandInPlayer(uid)) {
        o["LeaderID"] = p->species;
        o["LeaderLev"] = p->level;
        o["LeaderEnLev"] = p->enhance;
        o["UserLev"] = p->rank;
        o["NickName"] = p->nick;
    }
    return o;
}

void Members(W& w, const NJson::Value& g, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& uid : g["members"]) list.append(Member(w, g, uid.asInt()));
    a["LIST"] = list;
}

// The short form of a guild, for a player who is not a member of it. The output may be a list
// entry or the answer itself.
void FoundGuild(const NJson::Value& g, NJson::Value& o) {
    o["GuildID"] = g["GuildID"];
    o["lev"] = g["lev"];
    o["mark"] = g["mark"];
    o["Name"] = g["Name"];
}

// All checks come before the first change, so a refused request costs nothing and leaves no
// half-made guild. The answers are -3 for a player who already has a guild, -1 for a name that is
// empty, too long or taken, and -2 for too little cash.
void CreateGuild(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    std::string name = W::Text(rq, "Name");
    if (MyGuild(w)) {
        a["Result"] = -3;
        return;
    }
    bool taken = false;
    for (const NJson::Value& g : s["guilds"]) taken = taken || g["Name"].asString() == name;
    size_t chars = 0;
    // Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. A name
    // of two Korean syllables is 6 bytes, of which 4 are continuations, so it counts as 2.
    for (unsigned char c : name) chars += (c & 0xC0) != 0x80;
    if (name.empty() || chars > kMaxGuildName || taken) {
        a["Result"] = -1;
        return;
    }
    if (s["cash"].asInt() < NPrice::kGuildCreateCash) {
        a["Result"] = -2;
        return;
    }
    s["cash"] = s["cash"].asInt() - NPrice::kGuildCreateCash;
    NJson::Value g(NJson::objectValue);
    // Ids come from a counter that is only moved forward here, so a deleted guild's id is not
    // given to the next one.
    int id = s["nextGuild"].asInt();
    s["nextGuild"] = id + 1;
    g["GuildID"] = id;
    g["Name"] = name;
    g["lev"] = 1;
    g["exp"] = 0;
    g["point"] = 0;
    g["masterUID"] = Me(w);
    g["skills"] = NJson::Value(NJson::arrayValue);
    // Four slots, one for each kind of skill. 0 means nothing is owned, which GuildSkillBuy reads
    // as level 0, so that level 1 is the first it sells.
    for (int i = 0; i < 4; ++i) g["skills"].append(0);
    g["LimitLev"] = std::max(1, W::Int(rq, "Limit", 1));
    g["mark"] = W::Int(rq, "Mark");
    g["status"] = W::Int(rq, "Status");
    g["maxuser"] = 30;
    g["noti"] = W::Text(rq, "Noti").substr(0, kMaxNotice);
    g["members"] = NJson::Value(NJson::arrayValue);
    g["members"].append(Me(w));
    // A stand-in player asks to join at once, so the new guild has a request to answer.
    g["requests"] = NJson::Value(NJson::arrayValue);
    g["requests"].append(1002);
    // The guild must be complete before this line: the state gets a copy, and later changes to the
    // local value would not reach it. Summary below also needs it stored to find its rank.
    s["guilds"].append(g);
    s["guild"] = id;
    // Founding a guild ends a request still waiting at another one.
    s["guildRequest"] = 0;
    a["Result"] = 1;
    Summary(w, g, a);
    Members(w, g, a);
    a["Cash"] = s["cash"];
}

// Either joins at once or leaves a request, depending on the guild's status. The refusals are
// tested in this order: -1 for an unknown guild, -3 for a player who has a guild or a waiting
// request, -2 for a full guild and -4 for a rank below the guild's limit.
void GuildJoin(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value* g = Guild(w, W::Int(rq, "GuildID"));
    if (!g) {
        a["Result"] = -1;
        return;
    }
    if (MyGuild(w) || s["guildRequest"].asInt() > 0) {
        a["Result"] = -3;
        return;
    }
    if (int((*g)["members"].size()) >= (*g)["maxuser"].asInt()) {
        a["Result"] = -2;
        return;
    }
    if (s["rank"].asInt() < (*g)["LimitLev"].asInt()) {
        a["Result"] = -4;
        return;
    }
    if ((*g)["status"].asInt() != 0) {
        // The waiting request is kept on the account, where GuildMyRequestList and GuildJoinCancel
        // look for it. "guild" stays 0 and Result 2 tells this case from a real join.
        s["guildRequest"] = (*g)["GuildID"];
        a["Result"] = 2;
        FoundGuild(*g, a);
        return;
    }
    (*g)["members"].append(Me(w));
    s["guild"] = (*g)["GuildID"];
    a["Result"] = 1;
    Summary(w, *g, a);
    Members(w, *g, a);
}

void GuildMyInfo(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value* g = MyGuild(w);
    if (!g) {
        // GuildID 0 is the answer for "no guild"; this request has no Result field.
        a["GuildID"] = 0;
        return;
    }
    Summary(w, *g, a);
    Members(w, *g, a);
}

void GuildOtherInfo(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value* g = Guild(w, W::Int(rq, "GuildID"));
    if (!g) {
        a["GuildID"] = 0;
        return;
    }
    Summary(w, *g, a);
    Members(w, *g, a);
}

// Sets g to the player's guild and tells whether the player is its master. On false, g may be null
// or a guild the player does not lead, so callers use it only after true.
bool Master(W& w, NJson::Value*& g) {
    g = MyGuild(w);
    return g && (*g)["masterUID"].asInt() == Me(w);
}

// Replaces all four settings together, so a request has to carry the ones it wants to keep as
// well. The stored values go back in the answer, since the limit may have been raised to 1 and the
// notice cut.
void GuildEdit(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value* g = nullptr;
    if (!Master(w, g)) {
        a["Result"] = -1;
        return;
    }
    (*g)["LimitLev"] = std::max(1, W::Int(rq, "Limit", 1));
    (*g)["status"] = W::Int(rq, "Status");
    (*g)["mark"] = W::Int(rq, "Mark");
    (*g)["noti"] = W::Text(rq, "Noti").substr(0, kMaxNotice);
    a["Result"] = 1;
    a["noti"] = (*g)["noti"];
    a["LimitLev"] = (*g)["LimitLev"];
    a["status"] = (*g)["status"];
    a["mark"] = (*g)["mark"];
}

// Assigns a new array to the state, which ends the life of every guild value in the old one.
// Pointers from Guild or MyGuild must not be used afterwards.
void RemoveGuild(W& w, int id) {
    NJson::Value kept(NJson::arrayValue);
    for (const NJson::Value& g : w.state()["guilds"])
        if (g["GuildID"].asInt() != id) kept.append(g);
    w.state()["guilds"] = kept;
}

void GuildDel(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value* g = nullptr;
    if (!Master(w, g)) {
        a["Result"] = -1;
        return;
    }
    // A guild can be deleted only when the master is its last member, so no other member is left
    // pointing at a guild that is gone.
    if ((*g)["members"].size() > 1) {
        a["Result"] = -2;
        return;
    }
    // The id is read into an int before the call starts, so it outlives the array that g points
    // into. g is not used after this line.
    RemoveGuild(w, (*g)["GuildID"].asInt());
    w.state()["guild"] = 0;
    a["Result"] = 1;
}

void GuildRankList(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& g : w.state()["guilds"]) {
        NJson::Value o(NJson::objectValue);
        o["GuildID"] = g["GuildID"];
        o["Rank"] = GuildRank(w, g["GuildID"].asInt());
        o["mark"] = g["mark"];
        o["exp"] = g["exp"];
        o["Name"] = g["Name"];
        list.append(o);
    }
    // In ranking order, as a ranking is read.
    std::vector<NJson::Value> rows(list.begin(), list.end());
    // GuildRank breaks ties by id, so no two rows share a rank and the order is fully settled.
    std::stable_sort(rows.begin(), rows.end(), [](const NJson::Value& a, const NJson::Value& b) {
        return a["Rank"].asInt() < b["Rank"].asInt();
    });
    NJson::Value sorted(NJson::arrayValue);
    for (const NJson::Value& r : rows) sorted.append(r);
    a["LIST"] = sorted;
}

void GuildRecommand(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    // For a player without a guild this is 0, and no guild is skipped as long as ids start above
    // 0.
    int mine = w.state()["guild"].asInt();
    for (const NJson::Value& g : w.state()["guilds"]) {
        if (g["GuildID"].asInt() == mine) continue;
        NJson::Value o(NJson::objectValue);
        FoundGuild(g, o);
        list.append(o);
    }
    a["LIST"] = list;
}

// Looks for the whole name, byte for byte; part of a name does not match. An empty name is refused
// in the loop and ends in -1.
void GuildSearch(W& w, const NJson::Value& rq, NJson::Value& a) {
    std::string name = W::Text(rq, "Name");
    for (const NJson::Value& g : w.state()["guilds"])
        if (!name.empty() && g["Name"].asString() == name) {
            a["Result"] = 1;
            FoundGuild(g, a);
            return;
        }
    a["Result"] = -1;
}

void GuildMemberParty(W& w, const NJson::Value& rq, NJson::Value& a) {
    int uid = W::Int(rq, "DestUID");
    NJson::Value party(NJson::arrayValue);
    a["DestUID"] = uid;
    a["Type"] = W::Int(rq, "Type");
    if (const StandInPlayer* p = FindStandInPlayer(uid)) {
        for (int i = 0; i < 3; ++i) {
            NJson::Value o(NJson::objectValue);
            o["nID"] = p->species + i;
            o["Lev"] = p->level;
            o["EnLev"] = p->enhance;
            party.append(o);
        }
        a["UserLevel"] = p->rank;
        a["Rank"] = p->rank;
        // The arena score is derived from the rank, so a player of rank 5 shows 950.
        a["Score"] = 900 + p->rank * 10;
    } else if (uid == Me(w)) {
        // The player's own card: the current party, the level and the ranking of the account.
        NJson::Value& s = w.state();
        // A party place whose SID has no monster in the box is skipped, so the list can be shorter
        // than the party.
        for (const NJson::Value& sid : s["parties"][s["party"].asInt()])
            if (const NJson::Value* m = w.Monster(sid.asInt())) {
                NJson::Value o(NJson::objectValue);
                o["nID"] = (*m)["nID"];
                o["Lev"] = (*m)["Lev"];
                o["EnLev"] = (*m)["EnLev"];
                party.append(o);
            }
        a["UserLevel"] = s["rank"];
        a["Rank"] = StandInPvPRank(w);
        a["Score"] = s["pvp"]["score"];
    }
    // Sent for an unknown uid too, then as an empty list with no UserLevel, Rank or Score.
    a["MONSTER"] = party;
}

void GuildOut(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value* g = MyGuild(w);
    // A master with other members cannot leave, since the guild would be without one;
    // GuildMasterChange has to come first. A master who is alone may go, and the guild goes too.
    if (!g || ((*g)["masterUID"].asInt() == Me(w) && (*g)["members"].size() > 1)) {
        a["Result"] = -1;
        return;
    }
    int id = (*g)["GuildID"].asInt();
    DropUid((*g)["members"], Me(w));
    // DropUid replaces only the member list, so g is still good here. It is not after RemoveGuild,
    // which is why the id was read earlier.
    if ((*g)["members"].empty()) RemoveGuild(w, id);
    w.state()["guild"] = 0;
    a["Result"] = 1;
}

void GuildMyRequestList(W& w, const NJson::Value&, NJson::Value& a) {
    // Without a waiting request the id is 0, and after the guild was deleted it matches nothing;
    // both end in GuildID 0.
    NJson::Value* g = Guild(w, w.state()["guildRequest"].asInt());
    if (!g) {
        a["GuildID"] = 0;
        return;
    }
    FoundGuild(*g, a);
}

void GuildGuildRequestedList(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    NJson::Value* g = nullptr;
    if (Master(w, g))
        for (const NJson::Value& uid : (*g)["requests"])
            if (const StandInPlayer* p = FindStandInPlayer(uid.asInt())) {
                NJson::Value o(NJson::objectValue);
                o["UID"] = p->uid;
                o["LeaderID"] = p->species;
                o["UserLev"] = p->rank;
                o["NickName"] = p->nick;
                list.append(o);
            }
    a["LIST"] = list;
}

void GuildApproval(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value* g = nullptr;
    int uid = W::Int(rq, "DestUID");
    a["DestUID"] = uid;
    if (!Master(w, g) || !HasUid((*g)["requests"], uid)) {
        a["Result"] = -1;
        return;
    }
    // Tested before the request is dropped, so a full guild keeps the request and can accept it
    // once there is room. A refusal skips this test and works in a full guild too.
    if (W::Int(rq, "bOK") == 1 && int((*g)["members"].size()) >= (*g)["maxuser"].asInt()) {
        a["Result"] = -2;
        return;
    }
    DropUid((*g)["requests"], uid);
    // Any bOK other than 1 is a refusal. Its Result is 0, apart from the -1 of a request that
    // could not be handled.
    if (W::Int(rq, "bOK") != 1) {
        a["Result"] = 0;
        return;
    }
    (*g)["members"].append(uid);
    // The game adds the new member from the answer itself.
    const NJson::Value member = Member(w, *g, uid);
    for (const char* key : {"UID", "GuildID", "pos", "LeaderID", "UserLev", "NickName"}) a[key] = member[key];
    a["Result"] = 1;
}

void GuildJoinCancel(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    // The answer must be settled before the next line clears the request, or it would be -1 each
    // time.
    a["Result"] = s["guildRequest"].asInt() > 0 ? 1 : -1;
    s["guildRequest"] = 0;
}

// Skills are bought one level at a time by their table row, id = 100 x kind + level; the guild keeps the
// highest row of each kind.
void GuildSkillBuy(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value* g = nullptr;
    int id = W::Int(rq, "nID");
    bool cash = W::Int(rq, "bCash") == 1;
    if (!Master(w, g)) {
        a["Result"] = -4;
        return;
    }
    // Splits the row id: 203 is kind 2, level 3. It can be bought only while skills[2] holds 202,
    // whose last two digits give the owned level 2.
    int kind = id / 100, level = id % 100;
    // The range test keeps an id such as 950 or -150 from indexing outside the four slots. Such an
    // id counts as owning nothing here and is refused below.
    int owned = kind >= 0 && kind < 4 ? (*g)["skills"][kind].asInt() % 100 : 0;
    auto row = w.tables().guildSkills.find(id);
    // A level must be the next one, and not above the guild's own level. Past this test the row is
    // known to exist, so the price can be read from it.
    if (id < 1 || kind >= 4 || level < 1 || level > kMaxSkillLevel || level != owned + 1 ||
        level > (*g)["lev"].asInt() || row == w.tables().guildSkills.end()) {
        a["Result"] = -1;
        return;
    }
    // The prices of the skill's table row, as the skill window shows them.
    if (cash) {
        if (s["cash"].asInt() < row->second.priceCash) {
            a["Result"] = -2;
            return;
        }
        s["cash"] = s["cash"].asInt() - row->second.priceCash;
    } else {
        // Points belong to the guild, while cash above is the player's own. Both branches check
        // before they take, so a failed purchase changes nothing.
        if ((*g)["point"].asInt() < row->second.pricePoint) {
            a["Result"] = -3;
            return;
        }
        (*g)["point"] = (*g)["point"].asInt() - row->second.pricePoint;
    }
    (*g)["skills"][kind] = id;
    a["Result"] = 1;
    a["nID"] = id;
    // Kinds count from 0 and the answer's skill names from 1, so id 203 is sent as "skill3".
    a["skill" + std::to_string(kind + 1)] = id;
    a["point"] = (*g)["point"];
    a["Cash"] = s["cash"];
}

// The common part of handing over the guild and of putting a member out; both need the master and
// another member as the target.
void ChangeMember(W& w, const NJson::Value& rq, NJson::Value& a, bool out) {
    NJson::Value* g = nullptr;
    int uid = W::Int(rq, "DestUID");
    a["DestUID"] = uid;
    if (!Master(w, g)) {
        a["Result"] = -1;
        return;
    }
    // The master cannot be the target, so putting a member out never leaves the guild without its
    // master.
    if (uid == Me(w) || !HasUid((*g)["members"], uid)) {
        a["Result"] = -2;
        return;
    }
    if (out)
        DropUid((*g)["members"], uid);
    else
        (*g)["masterUID"] = uid;
    a["Result"] = 1;
}

void GuildMasterChange(W& w, const NJson::Value& rq, NJson::Value& a) {
    ChangeMember(w, rq, a, false);
}

void GuildMemberOut(W& w, const NJson::Value& rq, NJson::Value& a) {
    ChangeMember(w, rq, a, true);
}

// Whole minutes until the next Monday, 00:00 UTC, from 10080 at the start of a week down to 0 in
// its last minute.
int MinutesToWeekEnd(const W& w) {
    int64_t t = int64_t(w.Now());
    // Day 0 of Unix time was a Thursday, so adding 3 makes the division by 7 step on Mondays. For
    // t = 0 it gives day -3, the Monday before; the week ends on day 4, which is 5760 minutes
    // away.
    int64_t weekStart = ((t / 86400 + 3) / 7) * 7 - 3;
    return int(((weekStart + 7) * 86400 - t) / 60);
}

}  // namespace

// The raid of the week (a row of the guild raid table): its overlord and captains of the raid's element,
// at their table hit points, come back at full strength when the week changes.
namespace {

// Numbers the weeks with the same Monday start as MinutesToWeekEnd: day 3 is in week 0 and day 4
// in week 1. The two must agree, or the time shown would not run out when the raid changes.
int64_t RaidWeek(const StandInWorld& w) {
    return (int64_t(w.Now() / 86400) + 3) / 7;
}

const StandInTables::Raid* RaidRow(const W& w) {
    const std::vector<StandInTables::Raid>& rows = w.tables().raids;
    if (rows.empty()) return nullptr;
    // The rows take turns by week number: with 4 rows, week 10 uses row 2 and week 11 row 3.
    return &rows[size_t(RaidWeek(w)) % rows.size()];
}

}  // namespace

// Gives the current raid and renews it first if it is out of date. No timer does this, so code
// that needs this week's raid has to come through here instead of reading the state directly.
NJson::Value& StandInRaid(StandInWorld& w) {
    NJson::Value& raid = w.state()["raid"];
    int64_t week = RaidWeek(w);
    // An empty boss list also leads to a rebuild, which covers a state that has had no raid yet.
    if (raid["week"].asInt64() != week || raid["bosses"].empty()) {
        raid["week"] = NJson::Int64(week);
        raid["count"] = W::kGuildEntries;
        // The reward goes from 0, not earned, to 1 when the main boss falls and to 2 once it is
        // collected. Only a new raid sets it back.
        raid["reward"] = 0;
        raid["grade"] = 0;
        raid["bosses"] = NJson::Value(NJson::arrayValue);
        const StandInTables::Raid* row = RaidRow(w);
        std::vector<StandInTables::Mob> bosses;
        // Takes the mobs of type 1 and above whose attribute matches the raid row's mapId; without
        // a row, those of every attribute.
        for (const StandInTables::Mob& m : w.tables().mobs)
            if (m.type >= 1 && (!row || m.attribute == row->mapId)) bosses.push_back(m);
        // The overlord first: the raid's progress is its hit points.
        std::stable_sort(
            bosses.begin(), bosses.end(),
            [](const StandInTables::Mob& x, const StandInTables::Mob& y) { return x.type > y.type; });
        // At most three bosses, the highest type at index 0. BossHpPercent relies on that place,
        // and GuildRaidResult finds a boss by its idx.
        for (size_t i = 0; i < bosses.size() && i < 3; ++i) {
            NJson::Value b(NJson::objectValue);
            b["idx"] = int(i);
            b["nMobID"] = bosses[i].id;
            b["nMobHP"] = bosses[i].hp;
            b["PosX"] = 150 + 150 * int(i);
            b["PosY"] = 620;
            raid["bosses"].append(b);
        }
    }
    return raid;
}

namespace {

int MobHp(const W& w, int id) {
    for (const StandInTables::Mob& m : w.tables().mobs)
        if (m.id == id) return m.hp;
    // An id missing from the table counts as 1 hit point, so BossHpPercent does not divide by zero
    // for it.
    return 1;
}

// The main boss's hit points left, in percent of its table hit points, as the game measures them.
double BossHpPercent(const W& w, const NJson::Value& raid) {
    // No bosses reads as 0 percent, so GuildRaidStart refuses the battle as already won.
    if (raid["bosses"].empty()) return 0;
    const NJson::Value& main = raid["bosses"][0];
    // 2500 points left of 10000 give 25.0. The factor is a double, so small remainders are not
    // rounded down to 0, which would count as a win.
    return std::max(0, main["nMobHP"].asInt()) * 100.0 / MobHp(w, main["nMobID"].asInt());
}

void GuildRaidInfo(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& raid = StandInRaid(w);
    const StandInTables::Raid* row = RaidRow(w);
    // The raid's row id: the game shows that row and fights on its map.
    a["nMapID"] = row ? row->id : 0;
    a["HPPer"] = BossHpPercent(w, raid);
    a["M"] = MinutesToWeekEnd(w);
    a["cnt"] = raid["count"];
    a["Grade"] = raid["grade"];
    // 1 only while the reward waits to be collected; both "not earned" and "already taken" are
    // sent as 0.
    a["bReward"] = raid["reward"].asInt() == 1 ? 1 : 0;
}

void GuildRaidStart(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value& raid = StandInRaid(w);
    if (!MyGuild(w)) {
        a["Result"] = -4;
        return;
    }
    if (raid["count"].asInt() <= 0) {
        a["Result"] = -1;
        return;
    }
    if (BossHpPercent(w, raid) <= 0) {
        a["Result"] = -3;
        return;
    }
    // The entry is spent at the start, so giving up or never reporting a result does not bring it
    // back.
    raid["count"] = raid["count"].asInt() - 1;
    NJson::Value battle(NJson::objectValue);
    battle["key"] = w.NewToken();
    // Mode 2 marks a raid and 3 a guild battle, so the key of one cannot close the other. There is
    // one battle slot, and a new start replaces whatever was open.
    battle["mode"] = 2;
    s["battle"] = battle;
    NJson::Value bosses(NJson::arrayValue);
    // Fallen bosses are left out, but the others keep their idx, so a report on a shorter list
    // still reaches the right boss.
    for (const NJson::Value& b : raid["bosses"])
        if (b["nMobHP"].asInt() > 0) bosses.append(b);
    a["Result"] = 1;
    a["GameKey"] = battle["key"];
    a["Gold"] = s["gold"];
    a["cnt"] = raid["count"];
    a["MONSTER"] = bosses;
}

void GuildRaidResult(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value& open = s["battle"];
    if (!open.isObject() || open["mode"].asInt() != 2 || W::Text(rq, "KEY") != open["key"].asString()) {
        a["Result"] = -2;
        return;
    }
    // Closing the battle before anything is paid makes the key good for one report: a second one
    // finds no mode 2 and gets -2.
    s["battle"] = NJson::Value(NJson::objectValue);
    NJson::Value& raid = StandInRaid(w);
    a["Result"] = 1;
    a["M"] = MinutesToWeekEnd(w);
    // Giving up leaves the bosses and the gold as they were.
    if (W::Int(rq, "GiveUp") == 1) {
        a["GiveUp"] = 1;
        return;
    }
    // A boss only loses hit points: a report above what it has is taken as no damage.
    if (rq["MONSTER"].isArray())
        for (const NJson::Value& r : rq["MONSTER"])
            for (NJson::Value& b : raid["bosses"])
                if (b["idx"].asInt() == W::Int(r, "idx", -1))
                    b["nMobHP"] =
                        std::clamp(W::Int(r, "nMobHP", b["nMobHP"].asInt()), 0, b["nMobHP"].asInt());
    // The lower bound keeps a negative report from taking gold away.
    int gold = std::clamp(W::Int(rq, "Money"), 0, kMaxRaidMoney);
    double percent = BossHpPercent(w, raid);
    // The reward state is tested too, so the raid row's gold is added once per raid, however many
    // reports follow.
    if (percent <= 0 && raid["reward"].asInt() == 0) {
        const StandInTables::Raid* row = RaidRow(w);
        gold += row ? row->gold : 0;
        raid["reward"] = 1;
        raid["grade"] = 3;
    } else if (raid["reward"].asInt() == 0) {
        // While the main boss stands, the grade follows its hit points: 50 percent left gives 2,
        // 51 gives 1.
        raid["grade"] = percent <= 50 ? 2 : 1;
    }
    s["gold"] = s["gold"].asInt() + gold;
    a["GiveUp"] = 0;
    a["Gold"] = s["gold"];
}

void GuildRaidReward(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& raid = StandInRaid(w);
    if (raid["reward"].asInt() == 2) {
        a["Result"] = -2;
        return;
    }
    if (raid["reward"].asInt() != 1) {
        a["Result"] = -1;
        return;
    }
    // Marked as taken before the mail is made, so the next request gets -2. GuildRaidResult sets
    // grade 3 together with reward 1, so the count comes to 30.
    raid["reward"] = 2;
    w.AddMail("gift", 1, 0, 10 * raid["grade"].asInt(), "Guild Raid");
    a["Result"] = 1;
    a["Grade"] = raid["grade"];
}

// The first other guild in stored order that has members, so the rival stays the same while the
// list does. Null if there is none.
const NJson::Value* RivalGuild(W& w) {
    int mine = w.state()["guild"].asInt();
    for (const NJson::Value& g : w.state()["guilds"])
        if (g["GuildID"].asInt() != mine && !g["members"].empty()) return &g;
    return nullptr;
}

void GuildPvPInfo(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& gp = w.state()["guildPvP"];
    const int mine = w.state()["guild"].asInt();
    std::vector<NJson::Value> rows;
    for (const NJson::Value& g : w.state()["guilds"]) {
        NJson::Value o(NJson::objectValue);
        o["GuildID"] = g["GuildID"];
        o["mark"] = g["mark"];
        // The player's guild shows the score earned in battles. The others have none stored, so a
        // tenth of their experience stands in: 1234 gives 123.
        o["score"] = g["GuildID"].asInt() == mine ? gp["score"].asInt() : g["exp"].asInt() / 10;
        o["Name"] = g["Name"];
        rows.push_back(o);
    }
    // A ranking is in score order, the best first.
    std::stable_sort(rows.begin(), rows.end(), [](const NJson::Value& x, const NJson::Value& y) {
        return x["score"].asInt() > y["score"].asInt();
    });
    NJson::Value list(NJson::arrayValue);
    int myRank = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The place in the sorted list is the rank, so equal scores get different ranks, in stored
        // order. This is apart from GuildRank, which goes by experience. MyRank stays 0 without a
        // guild.
        rows[i]["Rank"] = int(i) + 1;
        if (rows[i]["GuildID"].asInt() == mine) myRank = int(i) + 1;
        list.append(rows[i]);
    }
    a["cnt"] = gp["count"];
    a["scroe"] = gp["score"];
    a["bReward"] = gp["reward"];
    a["M"] = MinutesToWeekEnd(w);
    a["MyRank"] = myRank;
    a["bOpen"] = 1;
    a["win"] = gp["win"];
    a["LIST"] = list;
}

// Writes into whatever object it is given, because the master's fields go on the answer and the
// others' into list entries.
void EnemyMember(const StandInPlayer& p, NJson::Value& o) {
    o["UID"] = p.uid;
    o["Rank"] = p.rank;
    o["Lev"] = p.level;
    o["nID"] = p.species;
    o["EnLev"] = p.enhance;
    o["NickName"] = p.nick;
}

void GuildPvPStart(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value& gp = s["guildPvP"];
    const NJson::Value* rival = RivalGuild(w);
    if (!MyGuild(w) || !rival) {
        a["Result"] = -2;
        return;
    }
    if (gp["count"].asInt() <= 0) {
        a["Result"] = -1;
        return;
    }
    // Spent at the start, once a rival is known to exist, so a missing rival costs no entry.
    gp["count"] = gp["count"].asInt() - 1;
    NJson::Value battle(NJson::objectValue);
    battle["key"] = w.NewToken();
    battle["mode"] = 3;
    s["battle"] = battle;
    a["Result"] = 1;
    a["GameKey"] = battle["key"];
    a["DestGuildLev"] = (*rival)["lev"];
    a["DestGuildName"] = (*rival)["Name"];
    a["DestGuildSkill1"] = (*rival)["skills"][0];
    a["DestGuildSkill2"] = (*rival)["skills"][1];
    a["DestGuildMark"] = (*rival)["mark"];
    a["Gold"] = s["gold"];
    a["cnt"] = gp["count"];
    // The master stands on the answer itself, the other members in its list.
    int master = (*rival)["masterUID"].asInt();
    NJson::Value members(NJson::arrayValue);
    for (const NJson::Value& uid : (*rival)["members"]) {
        const StandInPlayer* p = FindStandInPlayer(uid.asInt());
        if (!p) continue;
        if (p->uid == master) {
            EnemyMember(*p, a);
            continue;
        }
        NJson::Value o(NJson::objectValue);
        EnemyMember(*p, o);
        members.append(o);
    }
    a["MONSTER"] = members;
}

void GuildPvPResult(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    NJson::Value& open = s["battle"];
    if (!open.isObject() || open["mode"].asInt() != 3 || W::Text(rq, "KEY") != open["key"].asString()) {
        a["Result"] = -1;
        return;
    }
    // As in the raid, the battle is closed first, so one key pays once.
    s["battle"] = NJson::Value(NJson::objectValue);
    NJson::Value& gp = s["guildPvP"];
    bool won = W::Int(rq, "bWin") == 1;
    // A win pays 500 gold and 30 points of score, a loss 50 gold and no score.
    int addGold = won ? kGuildPvPGold : kGuildPvPGold / 10;
    int addScore = won ? kGuildPvPWinScore : 0;
    s["gold"] = s["gold"].asInt() + addGold;
    gp["score"] = gp["score"].asInt() + addScore;
    // "win" and "WinScore" are the wins in a row, which the game shows as such; a loss ends the run.
    gp["win"] = won ? gp["win"].asInt() + 1 : 0;
    // A loss does not clear a reward already earned, and several wins before it is collected still
    // make one.
    if (won) gp["reward"] = 1;
    a["Result"] = 1;
    a["bwin"] = won ? 1 : 0;
    a["TotalGold"] = s["gold"];
    a["AddGold"] = addGold;
    a["AddScore"] = addScore;
    a["WinScore"] = gp["win"];
    a["GuildScore"] = gp["score"];
}

void GuildPvPReward(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& gp = w.state()["guildPvP"];
    NJson::Value* g = MyGuild(w);
    if (!g || gp["reward"].asInt() != 1) {
        a["Result"] = -1;
        return;
    }
    // Back to 0, not to a "taken" state as in the raid, so the next win earns the reward again.
    gp["reward"] = 0;
    (*g)["point"] = (*g)["point"].asInt() + 100;
    a["Result"] = 1;
    // The reward is 100 points for the guild, the same points GuildSkillBuy spends.
    a["point"] = (*g)["point"];
    a["ArenaRank"] = 1;
}

}  // namespace

// Ties request numbers to their handlers. An assignment replaces what the table already holds, so
// a number must be unique across the files that fill it; 173, for one, is Coupon in
// AddMailHandlers.
void AddGuildHandlers(StandInHandlerTable& t) {
    t[137] = CreateGuild;
    t[139] = GuildJoin;
    t[141] = GuildMyInfo;
    t[143] = GuildOtherInfo;
    t[145] = GuildEdit;
    t[147] = GuildDel;
    t[149] = GuildRankList;
    t[151] = GuildRecommand;
    t[153] = GuildSearch;
    t[155] = GuildMemberParty;
    t[157] = GuildOut;
    t[159] = GuildMyRequestList;
    t[161] = GuildGuildRequestedList;
    t[163] = GuildApproval;
    t[165] = GuildJoinCancel;
    t[167] = GuildSkillBuy;
    t[169] = GuildMasterChange;
    t[171] = GuildMemberOut;
    t[177] = GuildRaidInfo;
    t[179] = GuildRaidStart;
    t[181] = GuildRaidResult;
    t[183] = GuildRaidReward;
    t[185] = GuildPvPInfo;
    t[187] = GuildPvPStart;
    t[189] = GuildPvPResult;
    t[191] = GuildPvPReward;
}

}  // namespace testsupport

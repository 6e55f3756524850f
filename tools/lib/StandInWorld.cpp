#include "tools/lib/StandInWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/base/FileUtils.h"

namespace testsupport {

namespace {

constexpr int kStateVersion = 1;
constexpr int kEmptySlot = 0;

NJson::Value Object() {
    return NJson::Value(NJson::objectValue);
}

NJson::Value Array() {
    return NJson::Value(NJson::arrayValue);
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool StandInTables::Load(const std::string& folder) {
    auto path = [&](const char* name) { return folder + "/" + name; };
    NTblChart<TblChar> chars;
    if (!ReadCompiledTable(path("tb_Char.tbl"), chars)) return false;
    for (int i = 0; i < chars.GetCount(); ++i) {
        const TblChar& r = *chars.GetRecordOrder(i);
        Species s;
        s.id = r.nID;
        s.grade = r.nGrade;
        s.maxLevel = std::max(1, int(r.nMaxLevel));
        s.sellPrice = r.nSellPrice;
        s.sellPerLevel = r.nSellPricePerLevel;
        s.evolutionId = r.nEvolutionID;
        s.maxEnhance = r.nMaxEnhance;
        s.enhancePrice = r.nEnhancePrice;
        s.enhancePricePer = r.nEnhancePricePer;
        // Copied out first: the row is packed, and a pair would bind its fields by reference.
        const int id1 = r.nEvItemID_1, id2 = r.nEvItemID_2, id3 = r.nEvItemID_3;
        const int n1 = r.nEvItemCount_1, n2 = r.nEvItemCount_2, n3 = r.nEvItemCount_3;
        const std::pair<int, int> items[] = {{id1, n1}, {id2, n2}, {id3, n3}};
        for (const auto& [id, count] : items)
            if (id > 0 && count > 0) s.evItems.emplace_back(id, count);
        if (s.id > 0) species[s.id] = s;
    }
    for (const char* file : {"tb_NormalStage.tbl", "tb_SpecialStage.tbl"}) {
        NTblChart<TblStage> rows;
        if (!ReadCompiledTable(path(file), rows)) continue;
        const bool special = std::string(file) == "tb_SpecialStage.tbl";
        for (int i = 0; i < rows.GetCount(); ++i) {
            const TblStage& r = *rows.GetRecordOrder(i);
            Stage s;
            s.id = r.nID;
            s.world = r.nWorld;
            s.stage = r.nStage;
            s.stamina = r.nStamina;
            s.gold = r.nGold;
            s.exp = r.nExp;
            s.specialType = r.eSpecialType;
            s.special = special;
            if (s.id > 0) stages[s.id] = s;
        }
    }
    NTblChart<TblMission> mission;
    if (ReadCompiledTable(path("tb_Mission.tbl"), mission))
        for (int i = 0; i < mission.GetCount(); ++i) {
            const TblMission& r = *mission.GetRecordOrder(i);
            Mission m;
            m.id = r.nID;
            m.kind = r.eKind;
            m.type = r.eMissionType;
            m.goal = std::max(1, int(r.nGoal));
            m.reward = r.nRewardCount;
            m.rewardType = r.eRewardType;
            m.next = r.nNextID;
            if (m.id > 0) missions[m.id] = m;
        }
    NTblChart<TblBattleItem> battleItems;
    if (ReadCompiledTable(path("tb_BattleItem.tbl"), battleItems))
        for (int i = 0; i < battleItems.GetCount(); ++i)
            battleItemPrice[int(battleItems.GetRecordOrder(i)->nID)] = battleItems.GetRecordOrder(i)->nPrice;
    NTblChart<TblGuildSKill> skills;
    if (ReadCompiledTable(path("tb_Guildskill.tbl"), skills))
        for (int i = 0; i < skills.GetCount(); ++i) {
            const TblGuildSKill& r = *skills.GetRecordOrder(i);
            guildSkills[int(r.nID)] = {r.nPricePoint, r.nPriceCash};
        }
    NTblChart<TblEvItem> materials;
    if (ReadCompiledTable(path("tb_EvItem.tbl"), materials))
        for (int i = 0; i < materials.GetCount(); ++i)
            if (materials.GetRecordOrder(i)->nID > 0)
                evItems.push_back(int(materials.GetRecordOrder(i)->nID));
    NTblChart<TblPlayerLevel> levels;
    if (ReadCompiledTable(path("tb_PlayerLevel.tbl"), levels))
        for (int i = 0; i < levels.GetCount(); ++i) levelExp.push_back(int(levels.GetRecordOrder(i)->nExp));
    NTblChart<TblGuildRaid> raidRows;
    if (ReadCompiledTable(path("tb_GuildRaid.tbl"), raidRows))
        for (int i = 0; i < raidRows.GetCount(); ++i) {
            const TblGuildRaid& r = *raidRows.GetRecordOrder(i);
            raids.push_back({r.nID, r.nWeek, r.nMapID, r.nGold});
        }
    NTblChart<TblMob> mobRows;
    if (ReadCompiledTable(path("tb_Mob.tbl"), mobRows))
        for (int i = 0; i < mobRows.GetCount(); ++i) {
            const TblMob& r = *mobRows.GetRecordOrder(i);
            if (r.nID > 0) mobs.push_back({r.nID, r.eAttribute, r.eMobType, std::max(1, int(r.nHP))});
        }
    return !species.empty();
}

const std::vector<StandInPlayer>& StandInPlayers() {
    static const std::vector<StandInPlayer> players = {
        {1001, "Aster", 12, 2, 15, 1}, {1002, "Briar", 9, 5, 10, 0},    {1003, "Corvid", 15, 8, 20, 2},
        {1004, "Dune", 7, 11, 8, 0},   {1005, "Ember", 20, 14, 25, 3},  {1006, "Fable", 11, 17, 12, 1},
        {1007, "Gale", 5, 20, 5, 0},   {1008, "Hollow", 18, 23, 22, 2},
    };
    return players;
}

const StandInPlayer* FindStandInPlayer(int uid) {
    for (const StandInPlayer& p : StandInPlayers())
        if (p.uid == uid) return &p;
    return nullptr;
}

StandInWorld::StandInWorld(StandInTables tables, std::string statePath)
    : m_Tables(std::move(tables)), m_Path(std::move(statePath)), m_Rng(std::random_device{}()) {}

uint32_t StandInWorld::Random(uint32_t below) {
    if (below <= 1) return 0;
    return std::uniform_int_distribution<uint32_t>(0, below - 1)(m_Rng);
}

namespace {

// A loaded value may stand where the fresh one does: the same kind (any number for a number), every member
// of a fresh object there with a fitting value, and every element of a list fitting the fresh list's first.
bool Fits(const NJson::Value& loaded, const NJson::Value& fresh) {
    if (fresh.isBool()) return loaded.isBool();
    if (fresh.isNumeric()) return loaded.isNumeric() && (!fresh.isIntegral() || loaded.isIntegral());
    if (fresh.isString()) return loaded.isString();
    if (fresh.isArray()) {
        if (!loaded.isArray()) return false;
        if (fresh.empty()) return true;
        for (const NJson::Value& element : loaded)
            if (!Fits(element, fresh[0])) return false;
        return true;
    }
    if (fresh.isObject()) {
        if (!loaded.isObject()) return false;
        for (const std::string& name : fresh.getMemberNames())
            if (!loaded.isMember(name) || !Fits(loaded[name], fresh[name])) return false;
        return true;
    }
    return true;
}

}  // namespace

bool StandInWorld::StateFits(const NJson::Value& loaded) {
    return loaded.isObject() && loaded["version"].isInt() && loaded["version"].asInt() == kStateVersion &&
           Fits(loaded, FreshState());
}

bool StandInWorld::Open() {
    if (!m_Path.empty()) {
        std::vector<uint8_t> data;
        if (engine::FileUtils::getInstance().getFileData(m_Path, data)) {
            NJson::Value loaded;
            std::string text(data.begin(), data.end());
            if (NJsonParse(text, loaded) && StateFits(loaded)) {
                m_State = loaded;
                return true;
            }
            // Keep what was there for a look later (never over an earlier copy); the player gets a fresh
            // account.
            KeepAside();
        }
    }
    return StartFresh();
}

void StandInWorld::KeepAside() const {
    if (m_Path.empty()) return;
    std::string aside = engine::FileUtils::getInstance().keepAside(m_Path);
    std::fprintf(stderr, "stand-in game server: %s cannot be used; %s\n", m_Path.c_str(),
                 aside.empty() ? "it is overwritten" : ("kept as " + aside).c_str());
}

bool StandInWorld::StartFresh() {
    m_State = FreshState();
    return Save();
}

bool StandInWorld::Save() const {
    if (m_Path.empty()) return true;
    NJson::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    std::string text = NJson::writeString(builder, m_State);
    return engine::FileUtils::getInstance().writeFileAtomic(m_Path, text.data(), text.size());
}

NJson::Value StandInWorld::FreshState() {
    NJson::Value s = Object();
    s["version"] = kStateVersion;
    s["uid"] = 1;
    s["account"] = "";
    s["pass"] = "";
    s["gaccount"] = "";
    s["faccount"] = "";
    s["token"] = "";
    s["nick"] = "";
    s["select"] = 0;
    s["rank"] = 1;
    s["exp"] = 0;
    s["gold"] = 5000;
    s["cash"] = 150;
    s["maxCharSlot"] = 30;
    s["maxFriendSlot"] = 20;
    s["friendPoint"] = 500;
    s["stamina"] = 20;
    s["maxStamina"] = 20;
    s["staminaAt"] = NJson::Int64(Now());
    s["party"] = 0;
    s["freeCard"] = 1;
    s["parties"] = Array();
    for (int p = 0; p < 5; ++p) {
        NJson::Value slots = Array();
        for (int i = 0; i < 3; ++i) slots.append(kEmptySlot);
        s["parties"].append(slots);
    }
    s["nextSid"] = 1;
    s["monsters"] = Array();
    s["items"] = Array();
    s["book"] = Array();
    s["stages"] = Array();
    s["missions"] = Array();
    std::vector<int> followers;
    for (const auto& [id, m] : m_Tables.missions)
        if (m.next > 0) followers.push_back(m.next);
    for (const auto& [id, m] : m_Tables.missions) {
        // A chained mission comes when the one before it is done.
        if (std::find(followers.begin(), followers.end(), id) != followers.end()) continue;
        NJson::Value rec = Object();
        rec["ID"] = id;
        rec["Count"] = 0;
        rec["State"] = 1;
        s["missions"].append(rec);
    }
    s["tutorials"] = Array();
    s["mails"] = Array();
    s["nextMail"] = 1;
    s["friends"] = Array();
    for (int uid : {1001, 1002, 1005}) {
        NJson::Value f = Object();
        f["uid"] = uid;
        f["smAt"] = 0;
        f["since"] = NJson::Int64(Now());
        s["friends"].append(f);
    }
    s["asks"] = Array();
    s["asks"].append(1003);
    s["sent"] = Array();
    s["loginDay"] = 0;
    s["loginDays"] = 0;
    s["battle"] = Object();
    s["receipts"] = Array();
    s["coupons"] = Array();
    s["credit"] = 0;
    s["review"] = 0;
    NJson::Value pvp = Object();
    pvp["score"] = 1000;
    pvp["win"] = 0;
    pvp["count"] = 0;
    pvp["totWin"] = 0;
    pvp["reward"] = 1;
    s["pvp"] = pvp;
    s["guild"] = 0;
    s["guildRequest"] = 0;
    s["guilds"] = Array();
    struct G {
        int id;
        const char* name;
        int status, mark, lev, exp;
        std::vector<int> members;
    };
    // A guild's experience counts from its start, so its level is the first one whose need in the guild
    // table it has not reached (the pages show experience over that need).
    const G guilds[] = {{1, "Stand-In Knights", 0, 1, 5, 4200, {1001, 1003, 1006}},
                        {2, "Loopback Legion", 1, 2, 3, 2100, {1004, 1007}},
                        {3, "Mock Dragons", 0, 3, 7, 6400, {1005, 1008}}};
    for (const G& g : guilds) {
        NJson::Value rec = Object();
        rec["GuildID"] = g.id;
        rec["Name"] = g.name;
        rec["lev"] = g.lev;
        rec["exp"] = g.exp;
        rec["point"] = 500;
        rec["masterUID"] = g.members[0];
        rec["skills"] = Array();
        for (int i = 0; i < 4; ++i) rec["skills"].append(0);
        rec["LimitLev"] = 1;
        rec["mark"] = g.mark;
        rec["status"] = g.status;
        rec["maxuser"] = 30;
        rec["noti"] = std::string("Welcome to ") + g.name;
        rec["members"] = Array();
        for (int uid : g.members) rec["members"].append(uid);
        rec["requests"] = Array();
        s["guilds"].append(rec);
    }
    s["nextGuild"] = 4;
    NJson::Value raid = Object();
    raid["count"] = kGuildEntries;
    raid["reward"] = 0;
    raid["grade"] = 0;
    raid["bosses"] = Array();
    s["raid"] = raid;
    NJson::Value gpvp = Object();
    gpvp["count"] = kGuildEntries;
    gpvp["score"] = 0;
    gpvp["win"] = 0;
    gpvp["reward"] = 0;
    s["guildPvP"] = gpvp;
    m_State = s;
    AddMail("gift", 2, 0, 1000, "Stand-in");
    AddMail("point", 5, 0, 50, "Aster");
    AddMail("gift", 1, 0, 10, "Stand-in");
    return m_State;
}

void StandInWorld::RegenStamina() {
    NJson::Value& s = m_State;
    std::time_t now = Now();
    std::time_t at = std::time_t(s["staminaAt"].asInt64());
    int cur = s["stamina"].asInt(), max = s["maxStamina"].asInt();
    if (cur >= max || at > now) {
        // Full (or the clock went back): the wait starts again from now.
        s["staminaAt"] = NJson::Int64(now);
        return;
    }
    int64_t points = (now - at) / kStaminaSeconds;
    if (points <= 0) return;
    cur = int(std::min<int64_t>(max, cur + points));
    s["stamina"] = cur;
    s["staminaAt"] = NJson::Int64(cur >= max ? now : at + points * kStaminaSeconds);
}

void StandInWorld::StaminaWait(int& minutes, int& seconds) {
    RegenStamina();
    NJson::Value& s = m_State;
    if (s["stamina"].asInt() >= s["maxStamina"].asInt()) {
        minutes = seconds = 0;
        return;
    }
    int64_t left = kStaminaSeconds - (Now() - std::time_t(s["staminaAt"].asInt64()));
    left = std::clamp<int64_t>(left, 0, kStaminaSeconds);
    minutes = int(left / 60);
    seconds = int(left % 60);
}

bool StandInWorld::SpendStamina(int amount) {
    RegenStamina();
    NJson::Value& s = m_State;
    int cur = s["stamina"].asInt();
    if (amount < 0 || cur < amount) return false;
    bool wasFull = cur >= s["maxStamina"].asInt();
    s["stamina"] = cur - amount;
    if (wasFull) s["staminaAt"] = NJson::Int64(Now());
    return true;
}

NJson::Value* StandInWorld::Monster(int sid) {
    for (NJson::Value& m : m_State["monsters"])
        if (m["SID"].asInt() == sid) return &m;
    return nullptr;
}

bool StandInWorld::RemoveMonster(int sid) {
    NJson::Value kept = Array();
    bool removed = false;
    for (const NJson::Value& m : m_State["monsters"]) {
        if (m["SID"].asInt() == sid)
            removed = true;
        else
            kept.append(m);
    }
    m_State["monsters"] = kept;
    if (removed)
        for (NJson::Value& party : m_State["parties"])
            for (NJson::Value& slot : party)
                if (slot.asInt() == sid) slot = kEmptySlot;
    return removed;
}

NJson::Value& StandInWorld::AddMonster(int species, int level) {
    NJson::Value m = Object();
    int sid = m_State["nextSid"].asInt();
    m_State["nextSid"] = sid + 1;
    m["SID"] = sid;
    m["nID"] = species;
    m["Lev"] = std::max(1, level);
    m["CurExp"] = 0;
    m["EnLev"] = 0;
    m["EnBonus"] = 0;
    m["bLock"] = 0;
    m["GetTime"] = TimeText(Now());
    m["IsNew"] = 1;
    bool known = false;
    for (const NJson::Value& id : m_State["book"]) known = known || id.asInt() == species;
    if (!known) m_State["book"].append(species);
    return m_State["monsters"].append(m);
}

bool StandInWorld::InParty(int sid) const {
    for (const NJson::Value& party : m_State["parties"])
        for (const NJson::Value& slot : party)
            if (slot.asInt() == sid) return true;
    return false;
}

bool StandInWorld::BoxFull(int adding) const {
    return int(m_State["monsters"].size()) + adding > m_State["maxCharSlot"].asInt();
}

NJson::Value StandInWorld::FullForm(const NJson::Value& m) const {
    NJson::Value o = Object();
    for (const char* key : {"SID", "nID", "Lev", "CurExp", "EnLev", "EnBonus", "bLock", "GetTime", "IsNew"})
        o[key] = m[key];
    return o;
}

NJson::Value StandInWorld::ShortForm(const NJson::Value& m) const {
    NJson::Value o = Object();
    for (const char* key : {"SID", "nID", "Lev", "CurExp", "GetTime", "IsNew"}) o[key] = m[key];
    // The client works the bonuses out from the species; these only travel.
    o["HP"] = 0;
    o["Att"] = 0;
    o["Len"] = 0;
    return o;
}

int StandInWorld::ItemCount(int id) const {
    for (const NJson::Value& i : m_State["items"])
        if (i["nID"].asInt() == id) return i["nCount"].asInt();
    return 0;
}

void StandInWorld::AddItem(int id, int count) {
    for (NJson::Value& i : m_State["items"])
        if (i["nID"].asInt() == id) {
            i["nCount"] = std::max(0, i["nCount"].asInt() + count);
            return;
        }
    NJson::Value i = Object();
    i["nID"] = id;
    i["nCount"] = std::max(0, count);
    m_State["items"].append(i);
}

void StandInWorld::AddMail(const char* kind, int itemType, int itemId, int count, const std::string& from) {
    NJson::Value m = Object();
    int index = m_State["nextMail"].asInt();
    m_State["nextMail"] = index + 1;
    m["i"] = index;
    m["kind"] = kind;
    m["ItemType"] = itemType;
    m["ItemID"] = itemId;
    m["ItemCount"] = count;
    m["from"] = from;
    m["at"] = NJson::Int64(Now());
    m_State["mails"].append(m);
}

void StandInWorld::AddExp(int exp) {
    NJson::Value& s = m_State;
    int rank = s["rank"].asInt(), cur = s["exp"].asInt() + std::max(0, exp);
    const std::vector<int>& table = m_Tables.levelExp;
    // The experience is the total; each level asks for its row's amount in all.
    while (rank >= 1 && size_t(rank) <= table.size() && table[rank - 1] > 0 && cur >= table[rank - 1]) ++rank;
    s["rank"] = rank;
    s["exp"] = cur;
}

std::string StandInWorld::NewToken() {
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 24; ++i) token += kHex[Random(16)];
    return token;
}

std::string StandInWorld::TimeText(std::time_t t) const {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

int StandInWorld::Int(const NJson::Value& request, const char* key, int def) {
    if (!request.isObject() || !request.isMember(key)) return def;
    const NJson::Value& v = request[key];
    if (v.isInt()) return v.asInt();
    if (!v.isString()) return def;
    const char* text = v.asCString();
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (end == text || n < -1000000000L || n > 1000000000L) return def;
    return int(n);
}

std::string StandInWorld::Text(const NJson::Value& request, const char* key) {
    if (!request.isObject() || !request[key].isString()) return "";
    return request[key].asString();
}

NJson::Value WireForm(const NJson::Value& value) {
    switch (value.type()) {
        case NJson::objectValue: {
            NJson::Value out(NJson::objectValue);
            for (const std::string& key : value.getMemberNames()) out[key] = WireForm(value[key]);
            return out;
        }
        case NJson::arrayValue: {
            NJson::Value out(NJson::arrayValue);
            for (const NJson::Value& v : value) out.append(WireForm(v));
            return out;
        }
        case NJson::intValue:
            return std::to_string(value.asInt64());
        case NJson::uintValue:
            return std::to_string(value.asUInt64());
        case NJson::realValue: {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", value.asDouble());
            return text;
        }
        case NJson::booleanValue:
            return value.asBool() ? "1" : "0";
        case NJson::nullValue:
            return "";
        default:
            return value;
    }
}

const StandInHandlerTable& StandInHandlers() {
    static const StandInHandlerTable table = [] {
        StandInHandlerTable t;
        AddAccountHandlers(t);
        AddMonsterHandlers(t);
        AddStageHandlers(t);
        AddFriendHandlers(t);
        AddMailHandlers(t);
        AddShopHandlers(t);
        AddGuildHandlers(t);
        return t;
    }();
    return table;
}

}  // namespace testsupport

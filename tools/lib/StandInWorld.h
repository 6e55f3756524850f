#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/NTblChart.h"
#include "foundation/TblRecords.h"
#include "net/NJsonText.h"

namespace testsupport {

// The rows of the sample tables that the stand-in game server needs, read from the compiled tables the
// game reads (build/Res/tb_*.tbl), so that a price or a rate the game shows is the one the server takes.
struct StandInTables {
    struct Species {
        int id = 0, grade = 0, maxLevel = 1, sellPrice = 0, sellPerLevel = 0, evolutionId = 0, maxEnhance = 0;
        int enhancePrice = 0, enhancePricePer = 0;
        std::vector<std::pair<int, int>> evItems;  // item id, count
    };
    struct Stage {
        int id = 0, stamina = 0, gold = 0, exp = 0, world = 0, stage = 0, specialType = 0;
        bool special = false;
    };
    struct Mission {
        int id = 0, kind = 0, type = 0, goal = 1, reward = 0, rewardType = 0, next = 0;
    };
    struct Raid {
        int id = 0, week = 0, mapId = 0, gold = 0;
    };
    std::map<int, Species> species;
    std::map<int, Stage> stages;
    std::map<int, Mission> missions;
    std::map<int, int> battleItemPrice;
    struct GuildSkill {
        int pricePoint = 0, priceCash = 0;
    };
    std::map<int, GuildSkill> guildSkills;
    std::vector<int> evItems;
    std::vector<int> levelExp;  // experience to pass each player level, from level 1
    std::vector<Raid> raids;
    struct Mob {
        int id = 0, attribute = 0, type = 0, hp = 1;
    };
    std::vector<Mob> mobs;

    // From the folder of compiled tables; false when the species table cannot be read (nothing can be
    // built without it).
    bool Load(const std::string& folder);
};

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
// A compiled table file read into a table of its own, the way the game reads it; false when the file
// cannot be read or is not such a table.
template <typename T>
bool ReadCompiledTable(const std::string& path, NTblChart<T>& table) {
    std::vector<uint8_t> data;
    if (!ReadFileBytes(path, data)) return false;
    uint8_t key = 0;
    const size_t start = NTblBodyStart(data.data(), data.size(), key);
    return table.LoadTblBody(data.data() + start, data.size() - start, key);
}

// The player's account as the stand-in game server keeps it: one JSON document with plain numbers, kept in
// memory and written to the state file after every request that changed it. Only the answers turn the
// numbers into the wire's strings.
class StandInWorld {
public:
    StandInWorld(StandInTables tables, std::string statePath);

    // Reads the state file. A missing file gives a fresh account; a damaged one (unreadable, or a field
    // of the wrong kind) is kept aside as "<path>.damaged" (".damaged-2" ... when that is taken) and a
    // fresh account is made. False only when the fresh state cannot be written.
    bool Open();
    // Every field a fresh account has is there with a value of its kind.
    bool StateFits(const NJson::Value& loaded);
    // The state file moved out of the way under a name of its own.
    void KeepAside() const;
    bool StartFresh();
    bool Save() const;
    const std::string& statePath() const { return m_Path; }

    NJson::Value& state() { return m_State; }
    const NJson::Value& state() const { return m_State; }
    const StandInTables& tables() const { return m_Tables; }

    // Seconds since the epoch; tests move it to see time pass.
    std::time_t Now() const { return m_Now ? m_Now : std::time(nullptr); }
    void SetNow(std::time_t now) { m_Now = now; }
    uint32_t Random(uint32_t below);
    // Tests pin the draws (opponents, gifts, success rolls) so that a session can be repeated.
    void SeedRandom(uint32_t seed) { m_Rng.seed(seed); }
    // The chat server that the server-list answer names.
    void SetChatServer(std::string ip, int port) {
        m_ChatIp = std::move(ip);
        m_ChatPort = port;
    }
    // The resource version the version answer names (the download server's newest patch); 0: no patch.
    void SetResourceVersion(int version) { m_ResVersion = version; }
    int resourceVersion() const { return m_ResVersion; }
    // The key that store purchase data must be signed with (shared with the test store); empty: no
    // purchase data is taken.
    void SetReceiptKey(std::string key) { m_ReceiptKey = std::move(key); }
    const std::string& receiptKey() const { return m_ReceiptKey; }
    const std::string& chatIp() const { return m_ChatIp; }
    int chatPort() const { return m_ChatPort; }

    // Stamina comes back one point every kStaminaSeconds up to the maximum.
    static constexpr int kStaminaSeconds = 300;
    // Tries of the guild raid and of guild battles; the game counts them "of 5".
    static constexpr int kGuildEntries = 5;
    void RegenStamina();
    void StaminaWait(int& minutes, int& seconds);
    bool SpendStamina(int amount);

    // The monster box.
    NJson::Value* Monster(int sid);
    bool RemoveMonster(int sid);
    NJson::Value& AddMonster(int species, int level);
    bool InParty(int sid) const;
    bool BoxFull(int adding = 1) const;
    // Full form: the box list, gem draws and evolutions; short form: friend-point draws and stage results.
    NJson::Value FullForm(const NJson::Value& monster) const;
    NJson::Value ShortForm(const NJson::Value& monster) const;

    int ItemCount(int id) const;
    void AddItem(int id, int count);
    void AddMail(const char* kind, int itemType, int itemId, int count, const std::string& from);
    void AddExp(int exp);

    std::string NewToken();
    std::string TimeText(std::time_t t) const;

    // Reads a request member written as a string (or a number); def when missing or not a number.
    static int Int(const NJson::Value& request, const char* key, int def = 0);
    static std::string Text(const NJson::Value& request, const char* key);

private:
    NJson::Value FreshState();

    StandInTables m_Tables;
    std::string m_Path;
    NJson::Value m_State;
    std::time_t m_Now = 0;
    std::mt19937 m_Rng;
    std::string m_ChatIp = "127.0.0.1";
    int m_ChatPort = 18090;
    int m_ResVersion = 0;
    std::string m_ReceiptKey;
};

// Every scalar of an answer crosses the wire as a string.
NJson::Value WireForm(const NJson::Value& value);

// One handler per request number: reads the request, changes the world and fills the result object.
using StandInHandler = void (*)(StandInWorld& world, const NJson::Value& request, NJson::Value& answer);
using StandInHandlerTable = std::map<int, StandInHandler>;

void AddAccountHandlers(StandInHandlerTable& table);
void AddMonsterHandlers(StandInHandlerTable& table);
void AddStageHandlers(StandInHandlerTable& table);
void AddFriendHandlers(StandInHandlerTable& table);
void AddMailHandlers(StandInHandlerTable& table);
void AddShopHandlers(StandInHandlerTable& table);
void AddGuildHandlers(StandInHandlerTable& table);
const StandInHandlerTable& StandInHandlers();

// The player's place in the player-versus-player ranking (1 the best).
int StandInPvPRank(StandInWorld& world);

// The guild raid of the week, made afresh when the week changes; tests wear its bosses down through it.
NJson::Value& StandInRaid(StandInWorld& world);

// An article's name in the shop answer's languages: English, Korean, Japanese, traditional and simplified
// Chinese.
struct StandInNames {
    const char *en, *kr, *jp, *chntrd, *chnsim;
};
// An article of the shop as the shop answer lists it; the server takes the price the player was shown.
struct StandInArticle {
    int id, type, bonus, priceType, price, resId, count;
    StandInNames name;
    const char* product;
};
const std::vector<StandInArticle>& StandInShop();
// The shop's first article of a kind ("eType"); null when the shop sells none.
const StandInArticle* StandInShopArticle(int type);

// The stand-in players that stand in for friends, helpers, guild members and opponents.
struct StandInPlayer {
    int uid;
    const char* nick;
    int rank;
    int species;
    int level;
    int enhance;
};
const std::vector<StandInPlayer>& StandInPlayers();
const StandInPlayer* FindStandInPlayer(int uid);

}  // namespace testsupport

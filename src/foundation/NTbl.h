#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/NSingleton.h"
#include "foundation/NTblChart.h"
#include "foundation/TblRecords.h"

// The table singletons. The title loads the twenty-one table files in this order; the two shop tables are
// filled by the server's answers.

class NTblChar : public NTblChart<TblChar>, public NSingleton<NTblChar> {};
class NTblMob : public NTblChart<TblMob>, public NSingleton<NTblMob> {};

// Worlds, stages and rounds over stage rows in id order with consecutive ids.
class NTblStageBase : public NTblChart<TblStage> {
public:
    // The id of the world header of a round id; 0 when the id has no row.
    int GetWorldID(int id) const;
    // Rounds of the stage of a round id; 1 when the id has no row.
    int GetMaxRoundCount(int id) const;
};

class NTblNormalStage : public NTblStageBase, public NSingleton<NTblNormalStage> {
public:
    int GetMaxWorldCount() const;
    // The n-th world header row; null past the last.
    TblStage* GetWorldRecord(int n) const;
    int GetMaxStageCount(int worldId) const;
    // The first round of the n-th stage of a world; null when there is none.
    TblStage* GetStageRecord(int worldId, int n) const;

private:
    mutable int m_nMaxWorldCount = -1;
    mutable uint32_t m_nWorldGeneration = 0;
};

class NTblSpecialStage : public NTblStageBase, public NSingleton<NTblSpecialStage> {};
class NTblLevel : public NTblChart<TblLevel>, public NSingleton<NTblLevel> {};

class NTblString : public NTblChart<TblString>, public NSingleton<NTblString> {
public:
    // The current text of a string row; "Confirm" (22), "Cancel" (89) or the invalid-index text otherwise.
    std::string GetString(int id) const;
    // Told every id that GetString answers with the invalid-index text (a whole-game run lists them);
    // nullptr removes it.
    static void SetMissingObserver(std::function<void(int)> observer);

private:
    static std::function<void(int)>& MissingObserver();
};

class NTblEvItem : public NTblChart<TblEvItem>, public NSingleton<NTblEvItem> {};
class NTblLeaderSkill : public NTblChart<TblLeaderSkill>, public NSingleton<NTblLeaderSkill> {};
class NTblActiveSkill : public NTblChart<TblActiveSkill>, public NSingleton<NTblActiveSkill> {};
class NTblFriendSkill : public NTblChart<TblFriendSkill>, public NSingleton<NTblFriendSkill> {};
class NTblBattleItem : public NTblChart<TblBattleItem>, public NSingleton<NTblBattleItem> {};

// Daily (kind 0), weekly (1) and cumulative (2) missions, each kind in one run of rows.
class NTblMission : public NTblChart<TblMission>, public NSingleton<NTblMission> {
public:
    int GetDayCount() const { return Group(0).count; }
    int GetWeekCount() const { return Group(1).count; }
    int GetSumCount() const { return Group(2).count; }
    // The position of the first row of a kind (0, 1, 2); 0 for another kind or one without rows.
    int GetStartIdx(int kind) const { return kind >= 0 && kind <= 2 ? Group(kind).first : 0; }
    TblMission* GetRecordDay(int kind, int type) const { return Find(0, kind, type); }
    TblMission* GetRecordWeek(int kind, int type) const { return Find(1, kind, type); }
    TblMission* GetRecordSum(int kind, int type) const { return Find(2, kind, type); }

private:
    struct Cache {
        int count = -1;
        int first = 0;
        uint32_t generation = 0;
    };
    const Cache& Group(int kind) const;
    TblMission* Find(int group, int kind, int type) const;
    mutable Cache m_Groups[3];
};

class NTblLogin : public NTblChart<TblLogin>, public NSingleton<NTblLogin> {};
class NTblPvPReward : public NTblChart<TblPvPReward>, public NSingleton<NTblPvPReward> {};
class NTblPlayerLevel : public NTblChart<TblPlayerLevel>, public NSingleton<NTblPlayerLevel> {};
class NTblGuild : public NTblChart<TblGuild>, public NSingleton<NTblGuild> {};
class NTblGuildSKill : public NTblChart<TblGuildSKill>, public NSingleton<NTblGuildSKill> {};
class NTblGuildRaid : public NTblChart<TblGuildRaid>, public NSingleton<NTblGuildRaid> {};
class NTblRaidReward : public NTblChart<TblRaidReward>, public NSingleton<NTblRaidReward> {};
class NTblProhibit : public NTblChart<TblProhibit>, public NSingleton<NTblProhibit> {};
class NTblGuildPvPReward : public NTblChart<TblGuildPvPReward>, public NSingleton<NTblGuildPvPReward> {};

// Shop articles in the order the server sends them, grouped by category.
class NTblShop : public NTblChart<TblShop>, public NSingleton<NTblShop> {
public:
    // Takes the row; a row whose id is already present is released. False then.
    bool AddTable(std::unique_ptr<TblShop> row) { return AddRecord(std::move(row)); }
    bool AddTable(TblShop* row) { return AddTable(std::unique_ptr<TblShop>(row)); }
    void DeleteTable(int id) { DeleteRecord(id); }

    int GetCashStartIdx() const { return Start(kCash); }
    int GetSlotStartIdx() const { return Start(kSlot); }
    int GetHeartStartIdx() const { return Start(kHeart); }
    int GetCashMaxCn() const { return Count(kCash); }
    int GetSlotMaxCn() const { return Count(kSlot); }
    int GetHeartMaxCn() const { return Count(kHeart); }
    // Makes the next cash queries count again (after a bought article was removed).
    void initCashIdxAndMaxCn();

private:
    enum Group { kCash, kSlot, kHeart };
    struct Cache {
        int start = -1;
        int count = -1;
        uint32_t startGeneration = 0;
        uint32_t countGeneration = 0;
        bool startValid = false;
        bool countValid = false;
    };
    int Start(Group g) const;
    int Count(Group g) const;
    mutable Cache m_Groups[3];
};

class NTblEventShop : public NTblChart<TblEventShop>, public NSingleton<NTblEventShop> {
public:
    bool AddTable(std::unique_ptr<TblEventShop> row) { return AddRecord(std::move(row)); }
    bool AddTable(TblEventShop* row) { return AddTable(std::unique_ptr<TblEventShop>(row)); }
};

extern NTblChar* g_pNTblChar;
extern NTblMob* g_pNTblMob;
extern NTblNormalStage* g_pNTblNormalStage;
extern NTblLevel* g_pNTblLevel;
extern NTblString* g_pNTblString;
extern NTblEvItem* g_pNTblEvItem;
extern NTblLeaderSkill* g_pNTblLeaderSkill;
extern NTblActiveSkill* g_pNTblActiveSkill;
extern NTblFriendSkill* g_pNTblFriendSkill;
extern NTblSpecialStage* g_pNTblSpecialStage;
extern NTblBattleItem* g_pNTblBattleItem;
extern NTblMission* g_pNTblMission;
extern NTblLogin* g_pNTblLogin;
extern NTblPvPReward* g_pNTblPvPReward;
extern NTblPlayerLevel* g_pNTblPlayerLevel;
extern NTblGuild* g_pNTblGuild;
extern NTblGuildSKill* g_pNTblGuildSKill;
extern NTblGuildRaid* g_pNTblGuildRaid;
extern NTblRaidReward* g_pNTblRaidReward;
extern NTblProhibit* g_pNTblProhibit;
extern NTblGuildPvPReward* g_pNTblGuildPvPReward;
extern NTblShop* g_pNTblShop;
extern NTblEventShop* g_pNTblEventShop;

// The twenty-one table files in the order the title loads them. Load stops at the first failure.
struct NTblFile {
    const char* name;
    bool (*load)(const char* name);
};
extern const NTblFile g_NTblFiles[21];
// Clears every table, the two shop tables included (before a new load).
void NTblClearAll();

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/NTblText.h"

// Row images of the data tables. Each record is the packed row that the table loader fills cell by cell at
// running byte positions, so field offsets and sizes are part of the file format (checked below).
// A text run is six text cells: the current text, then Korean, English, Japanese, Traditional and
// Simplified Chinese; after the language switch only the current text is set.
// Records own their texts: they cannot be copied, Clear frees the texts and zero-fills the row.

// Moves the text of the configured language into the current cell of the run at `run` and frees the rest.
// A run whose language cells are all empty (already switched) keeps its current text.
void NTblSwitchLanguage(unsigned char* run);
// Index within a run (1..5) of the texts of a language (eLANGUAGE_TYPE; unknown values give English).
int NTblLanguageCell(int language);

template <typename T>
struct NTblRecord {
    NTblRecord() = default;
    NTblRecord(const NTblRecord&) = delete;
    NTblRecord& operator=(const NTblRecord&) = delete;

    void Clear() {
        unsigned char* p = Bytes();
        for (uint16_t off : T::kTextOffsets) reinterpret_cast<NTblText*>(p + off)->Free();
        std::memset(static_cast<void*>(p), 0, sizeof(T));
    }
    void UpdateLanguage() {
        for (uint16_t off : T::kLangRuns) NTblSwitchLanguage(Bytes() + off);
    }

private:
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(static_cast<T*>(this)); }
};

#define NTBL_RUN(name) NTblText name, name##_KR, name##_EN, name##_JP, name##_CHNTRD, name##_CHNSIM
#define NTBL_RUN_OFFSETS(o) o, o + 4, o + 8, o + 12, o + 16, o + 20

#pragma pack(push, 1)

// A monster species ("tb_Char.tbl").
struct TblChar : NTblRecord<TblChar> {
    static constexpr std::array<uint16_t, 6> kTextOffsets{NTBL_RUN_OFFSETS(4)};
    static constexpr std::array<uint16_t, 1> kLangRuns{4};
    ~TblChar() { Clear(); }

    int32_t nID = 0;
    NTBL_RUN(szName);
    uint8_t nGrade = 0;
    uint8_t nMaxGrade = 0;
    uint8_t eAttribute = 0;
    uint8_t eAttackType = 0;
    uint16_t nHP = 0;
    uint16_t nHPPerLevel = 0;
    uint16_t nOffence = 0;
    uint16_t nOffencePerLevel = 0;
    uint16_t nDensity = 0;
    uint32_t nMoveDist = 0;  // hundredths
    uint8_t eSizeType = 0;
    uint16_t nTurn = 0;
    uint16_t nMaxLevel = 0;
    uint16_t nResID = 0;
    int32_t nLeaderSkillID = 0;
    int32_t nActiveSkillID = 0;
    int32_t nFriendSkillID = 0;
    int32_t nSellPrice = 0;
    uint16_t nSellPricePerLevel = 0;
    uint8_t reserved71[2] = {};
    int32_t nEvolutionID = 0;
    int32_t nEvItemID_1 = 0;
    uint16_t nEvItemCount_1 = 0;
    int32_t nEvItemID_2 = 0;
    uint16_t nEvItemCount_2 = 0;
    int32_t nEvItemID_3 = 0;
    uint16_t nEvItemCount_3 = 0;
    uint8_t reserved95[4] = {};
    uint16_t nMaxEnhance = 0;
    uint16_t nEnhanceHP = 0;
    uint16_t nEnhanceOffence = 0;
    uint32_t nEnhanceMove = 0;  // thousandths
    int32_t nEnhancePrice = 0;
    int32_t nEnhancePricePer = 0;
    uint16_t nBreakShotSound = 0;

    float GetMoveDist() const { return static_cast<float>(nMoveDist) / 100.0f; }
};

// An enemy monster ("tb_Mob.tbl").
struct TblMob : NTblRecord<TblMob> {
    static constexpr std::array<uint16_t, 6> kTextOffsets{NTBL_RUN_OFFSETS(4)};
    static constexpr std::array<uint16_t, 1> kLangRuns{4};
    ~TblMob() { Clear(); }

    int32_t nID = 0;
    NTBL_RUN(szName);
    uint8_t nGrade = 0;
    uint8_t eAttribute = 0;
    uint8_t eAttackType = 0;
    uint8_t eMobType = 0;  // enMobType: 0 normal, 1 middle boss, 2 boss
    uint8_t reserved32 = 0;
    int32_t nHP = 0;
    uint16_t nOffence = 0;
    uint16_t nDensity = 0;
    uint32_t nMoveDist = 0;
    uint8_t eSizeType = 0;
    uint8_t nTurn = 0;
    uint16_t nResID = 0;
    int32_t nFriendSkillID = 0;
    uint8_t nFriendSkillPer = 0;
    int32_t nMobSkillID = 0;
    uint8_t nMobSkillPer = 0;
    uint8_t nDropPer = 0;
    uint8_t nCapsuleDropPer = 0;
    int32_t nCapsuleCharID = 0;
    uint8_t nEvItemDropPer = 0;
    int32_t nEvItemKind = 0;
    uint8_t nGoldDropPer = 0;
    int32_t nGold = 0;
    uint16_t nDeathSound = 0;

    float GetMoveDist() const { return static_cast<float>(nMoveDist) / 100.0f; }
};

// One round of a normal or special stage ("tb_NormalStage.tbl", "tb_SpecialStage.tbl").
struct TblStage : NTblRecord<TblStage> {
    static constexpr std::array<uint16_t, 7> kTextOffsets{NTBL_RUN_OFFSETS(11), 35};
    static constexpr std::array<uint16_t, 1> kLangRuns{11};
    ~TblStage() { Clear(); }

    int32_t nID = 0;
    uint16_t nWorld = 0;
    uint16_t nStage = 0;  // 0 marks the world header row
    uint16_t nRound = 0;
    uint8_t eSpecialType = 0;
    NTBL_RUN(szName);
    NTblText szStageFile;  // stem of "%s.stage"
    uint16_t nStamina = 0;
    uint16_t nMapID = 0;
    int32_t nGold = 0;
    int32_t nExp = 0;
    uint8_t reserved51[9] = {};
    int32_t nPosX = 0;
    int32_t nPosY = 0;
    int32_t nIconX = 0;
    int32_t nIconY = 0;
};

// Monster experience ("tb_Level.tbl").
struct TblLevel : NTblRecord<TblLevel> {
    static constexpr std::array<uint16_t, 0> kTextOffsets{};
    static constexpr std::array<uint16_t, 0> kLangRuns{};
    ~TblLevel() { Clear(); }

    uint16_t nLevel = 0;
    uint32_t nExp = 0;
};

// Player experience ("tb_PlayerLevel.tbl").
struct TblPlayerLevel : NTblRecord<TblPlayerLevel> {
    static constexpr std::array<uint16_t, 0> kTextOffsets{};
    static constexpr std::array<uint16_t, 0> kLangRuns{};
    ~TblPlayerLevel() { Clear(); }

    uint16_t nLevel = 0;
    uint32_t nExp = 0;
    uint8_t reserved6[4] = {};
};

// A display string ("tb_String.tbl").
struct TblString : NTblRecord<TblString> {
    static constexpr std::array<uint16_t, 6> kTextOffsets{NTBL_RUN_OFFSETS(2)};
    static constexpr std::array<uint16_t, 1> kLangRuns{2};
    ~TblString() { Clear(); }

    uint16_t nID = 0;
    NTBL_RUN(szString);
};

// An evolution material ("tb_EvItem.tbl").
struct TblEvItem : NTblRecord<TblEvItem> {
    static constexpr std::array<uint16_t, 6> kTextOffsets{NTBL_RUN_OFFSETS(2)};
    static constexpr std::array<uint16_t, 1> kLangRuns{2};
    ~TblEvItem() { Clear(); }

    uint16_t nID = 0;
    NTBL_RUN(szName);
    uint16_t nResID = 0;
};

// A leader skill ("tb_LeaderSkill.tbl").
struct TblLeaderSkill : NTblRecord<TblLeaderSkill> {
    static constexpr std::array<uint16_t, 12> kTextOffsets{NTBL_RUN_OFFSETS(4), NTBL_RUN_OFFSETS(28)};
    static constexpr std::array<uint16_t, 2> kLangRuns{4, 28};
    ~TblLeaderSkill() { Clear(); }

    int32_t nID = 0;
    NTBL_RUN(szName);
    NTBL_RUN(szDesc);
    int32_t eType = 0;
    int32_t nAttribute_0 = 0;
    int32_t nAttribute_1 = 0;
    int32_t nAttribute_2 = 0;
    int32_t nAttribute_3 = 0;
    int32_t nAttribute_4 = 0;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
    int32_t nValue3 = 0;
    int32_t nValue4 = 0;
    int32_t nValue5 = 0;
};

// An active skill ("tb_ActiveSkill.tbl"); types 16 to 19 are monster skills.
struct TblActiveSkill : NTblRecord<TblActiveSkill> {
    static constexpr std::array<uint16_t, 12> kTextOffsets{NTBL_RUN_OFFSETS(4), NTBL_RUN_OFFSETS(28)};
    static constexpr std::array<uint16_t, 2> kLangRuns{4, 28};
    ~TblActiveSkill() { Clear(); }

    int32_t nID = 0;
    NTBL_RUN(szName);
    NTBL_RUN(szDesc);
    int32_t eType = 0;
    int32_t nAttribute_0 = 0;
    int32_t nAttribute_1 = 0;
    int32_t nAttribute_2 = 0;
    int32_t nAttribute_3 = 0;
    int32_t nAttribute_4 = 0;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
    int32_t nValue3 = 0;

    bool IsMonsterSkill() const { return !IsPlayerSkill(); }
    bool IsPlayerSkill() const { return static_cast<uint32_t>(eType) - 16u > 3u; }
    bool IsFriendlySkill() const { return eType == 1 || eType == 4; }
};

// A friend skill ("tb_Friendskill.tbl").
struct TblFriendSkill : NTblRecord<TblFriendSkill> {
    static constexpr std::array<uint16_t, 0> kTextOffsets{};
    static constexpr std::array<uint16_t, 0> kLangRuns{};
    ~TblFriendSkill() { Clear(); }

    int32_t nID = 0;
    int32_t eType = 0;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
};

// A battle item bought before a battle ("tb_BattleItem.tbl").
struct TblBattleItem : NTblRecord<TblBattleItem> {
    static constexpr std::array<uint16_t, 6> kTextOffsets{NTBL_RUN_OFFSETS(2)};
    static constexpr std::array<uint16_t, 1> kLangRuns{2};
    ~TblBattleItem() { Clear(); }

    uint16_t nID = 0;
    NTBL_RUN(szName);
    uint8_t eType = 0;  // enBattleItemType: 0 offence, 1 hp, 2 move (percent)
    int32_t nValue = 0;
    int32_t nPrice = 0;
    uint16_t nResID = 0;
};

// A mission ("tb_Mission.tbl").
struct TblMission : NTblRecord<TblMission> {
    static constexpr std::array<uint16_t, 6> kTextOffsets{NTBL_RUN_OFFSETS(4)};
    static constexpr std::array<uint16_t, 1> kLangRuns{4};
    ~TblMission() { Clear(); }

    int32_t nID = 0;
    NTBL_RUN(szName);
    uint16_t nDescStringID = 0;  // a string-table format filled with the progress count and nGoal
    uint8_t eKind = 0;           // 0 daily, 1 weekly, 2 cumulative
    uint8_t eMissionType = 0;
    int32_t nGoal = 0;
    int32_t nRewardCount = 0;
    uint8_t eRewardType = 0;
    uint16_t nResID = 0;
    int32_t nNextID = 0;
};

// A daily log-in reward ("tb_Login.tbl").
struct TblLogin : NTblRecord<TblLogin> {
    static constexpr std::array<uint16_t, 0> kTextOffsets{};
    static constexpr std::array<uint16_t, 0> kLangRuns{};
    ~TblLogin() { Clear(); }

    uint16_t nDay = 0;
    uint8_t eRewardType = 0;
    int32_t nCount = 0;
};

// A ranking reward ("tb_PvPReward.tbl"; the arena rewards use the same row).
struct TblPvPReward : NTblRecord<TblPvPReward> {
    static constexpr std::array<uint16_t, 6> kTextOffsets{NTBL_RUN_OFFSETS(2)};
    static constexpr std::array<uint16_t, 1> kLangRuns{2};
    ~TblPvPReward() { Clear(); }

    uint16_t nID = 0;
    NTBL_RUN(szName);  // the rank range shown
    uint8_t eRewardType = 0;
    int32_t nCount = 0;
    int32_t nRewardID = 0;
};

// A guild-battle ranking reward ("tb_ArenaReward.tbl").
struct TblGuildPvPReward : TblPvPReward {};

// A guild-raid ranking reward ("tb_RaidReward.tbl").
struct TblRaidReward : NTblRecord<TblRaidReward> {
    static constexpr std::array<uint16_t, 6> kTextOffsets{NTBL_RUN_OFFSETS(2)};
    static constexpr std::array<uint16_t, 1> kLangRuns{2};
    ~TblRaidReward() { Clear(); }

    uint16_t nRank = 0;
    NTBL_RUN(szName);
    uint8_t eRewardType = 0;
    int32_t nCount = 0;
    int32_t nRewardID = 0;
    uint8_t reserved35 = 0;
    int32_t nCount2 = 0;
    uint8_t reserved40[4] = {};
};

// Guild levels ("tb_Guild.tbl").
struct TblGuild : NTblRecord<TblGuild> {
    static constexpr std::array<uint16_t, 0> kTextOffsets{};
    static constexpr std::array<uint16_t, 0> kLangRuns{};
    ~TblGuild() { Clear(); }

    uint16_t nLevel = 0;
    int32_t nExp = 0;
    uint8_t reserved6[2] = {};
};

// One level of a guild skill ("tb_Guildskill.tbl").
struct TblGuildSKill : NTblRecord<TblGuildSKill> {
    static constexpr std::array<uint16_t, 0> kTextOffsets{};
    static constexpr std::array<uint16_t, 0> kLangRuns{};
    ~TblGuildSKill() { Clear(); }

    uint16_t nID = 0;
    uint16_t nLevel = 0;
    uint8_t eType = 0;  // eGUILD_SKILL_TYPE, 1 to 3
    int32_t nValue = 0;
    int32_t nPricePoint = 0;
    int32_t nPriceCash = 0;
    uint16_t nResID = 0;
};

// A guild raid ("tb_GuildRaid.tbl").
struct TblGuildRaid : NTblRecord<TblGuildRaid> {
    static constexpr std::array<uint16_t, 7> kTextOffsets{NTBL_RUN_OFFSETS(4), 28};
    static constexpr std::array<uint16_t, 1> kLangRuns{4};
    ~TblGuildRaid() { Clear(); }

    int32_t nID = 0;
    NTBL_RUN(szName);
    NTblText szExtra;  // language-independent, carried but not read
    int32_t nWeek = 0;
    uint16_t nMapID = 0;
    int32_t nGold = 0;
};

// A prohibited word ("tb_Prohibit.tbl"); one text, no language switch.
struct TblProhibit : NTblRecord<TblProhibit> {
    static constexpr std::array<uint16_t, 1> kTextOffsets{2};
    static constexpr std::array<uint16_t, 0> kLangRuns{};
    ~TblProhibit() { Clear(); }

    uint16_t nID = 0;
    NTblText szWord;
};

// A shop article, built from the shop answer.
struct TblShop : NTblRecord<TblShop> {
    static constexpr std::array<uint16_t, 8> kTextOffsets{NTBL_RUN_OFFSETS(4), 46, 50};
    static constexpr std::array<uint16_t, 1> kLangRuns{4};
    ~TblShop() { Clear(); }

    int32_t nID = 0;
    NTBL_RUN(szName);
    uint8_t eType = 0;  // category: 1, 10, 201, 202 cash; 4, 200 hearts; 7 box slots
    int32_t nCount = 0;
    int32_t nBonus = 0;
    uint8_t ePriceType = 0;  // 1 and 2 in-game currencies, others a store purchase
    int32_t nPriceIOS = 0;
    int32_t nPriceAND = 0;
    NTblText szProductIDIOS;
    NTblText szProductIDAND;
    int32_t nResID = 0;

    int GetPrice() const { return nPriceAND; }
    const char* GetProductID() const { return szProductIDAND.c_str(); }
};

struct stEventShopItem {
    int32_t eItemType = 0;
    int32_t nItemID = 0;
    int32_t nItemCount = 0;
};

// An event-shop package, built from the event-shop answer.
struct TblEventShop : NTblRecord<TblEventShop> {
    static constexpr std::array<uint16_t, 8> kTextOffsets{NTBL_RUN_OFFSETS(4), 96, 100};
    static constexpr std::array<uint16_t, 1> kLangRuns{4};
    static constexpr int kItemCount = 5;
    ~TblEventShop() { Clear(); }

    int32_t nID = 0;
    NTBL_RUN(szName);
    stEventShopItem stItem[kItemCount];  // from eItemType_n, nItemID_n, nItemCount_n
    int32_t nPriceIOS = 0;
    int32_t nPriceAND = 0;
    NTblText szProductIDIOS;
    NTblText szProductIDAND;

    int GetPrice() const { return nPriceAND; }
    const char* GetProductID() const { return szProductIDAND.c_str(); }
};

#pragma pack(pop)

#undef NTBL_RUN
#undef NTBL_RUN_OFFSETS

// Row image sizes and the offsets that the data files rely on.
static_assert(sizeof(TblChar) == 119 && sizeof(TblMob) == 77 && sizeof(TblStage) == 76);
static_assert(sizeof(TblLevel) == 6 && sizeof(TblPlayerLevel) == 10 && sizeof(TblString) == 26);
static_assert(sizeof(TblEvItem) == 28 && sizeof(TblLeaderSkill) == 96 && sizeof(TblActiveSkill) == 88);
static_assert(sizeof(TblFriendSkill) == 16 && sizeof(TblBattleItem) == 37 && sizeof(TblMission) == 47);
static_assert(sizeof(TblLogin) == 7 && sizeof(TblPvPReward) == 35 && sizeof(TblGuildPvPReward) == 35);
static_assert(sizeof(TblRaidReward) == 44 && sizeof(TblGuild) == 8 && sizeof(TblGuildSKill) == 19);
static_assert(sizeof(TblGuildRaid) == 42 && sizeof(TblProhibit) == 6 && sizeof(TblShop) == 58);
static_assert(sizeof(TblEventShop) == 104);

static_assert(offsetof(TblChar, szName) == 4 && offsetof(TblChar, nGrade) == 28 &&
              offsetof(TblChar, nHP) == 32);
static_assert(offsetof(TblChar, nMoveDist) == 42 && offsetof(TblChar, eSizeType) == 46);
static_assert(offsetof(TblChar, nTurn) == 47 && offsetof(TblChar, nResID) == 51);
static_assert(offsetof(TblChar, nLeaderSkillID) == 53 && offsetof(TblChar, nSellPrice) == 65);
static_assert(offsetof(TblChar, nSellPricePerLevel) == 69 && offsetof(TblChar, nEvolutionID) == 73);
static_assert(offsetof(TblChar, nEvItemCount_1) == 81 && offsetof(TblChar, nEvItemID_3) == 89);
static_assert(offsetof(TblChar, nMaxEnhance) == 99 && offsetof(TblChar, nEnhanceMove) == 105);
static_assert(offsetof(TblChar, nEnhancePricePer) == 113 && offsetof(TblChar, nBreakShotSound) == 117);
static_assert(offsetof(TblMob, nHP) == 33 && offsetof(TblMob, nMoveDist) == 41 &&
              offsetof(TblMob, nResID) == 47);
static_assert(offsetof(TblMob, nFriendSkillID) == 49 && offsetof(TblMob, nMobSkillID) == 54);
static_assert(offsetof(TblMob, nDropPer) == 59 && offsetof(TblMob, nCapsuleCharID) == 61);
static_assert(offsetof(TblMob, nEvItemKind) == 66 && offsetof(TblMob, nGold) == 71);
static_assert(offsetof(TblMob, nDeathSound) == 75);
static_assert(offsetof(TblStage, eSpecialType) == 10 && offsetof(TblStage, szName) == 11);
static_assert(offsetof(TblStage, szStageFile) == 35 && offsetof(TblStage, nStamina) == 39);
static_assert(offsetof(TblStage, nGold) == 43 && offsetof(TblStage, nExp) == 47 &&
              offsetof(TblStage, nPosX) == 60);
static_assert(offsetof(TblStage, nIconY) == 72);
static_assert(offsetof(TblLevel, nExp) == 2 && offsetof(TblPlayerLevel, nExp) == 2);
static_assert(offsetof(TblString, szString) == 2 && offsetof(TblEvItem, nResID) == 26);
static_assert(offsetof(TblLeaderSkill, szDesc) == 28 && offsetof(TblLeaderSkill, eType) == 52);
static_assert(offsetof(TblLeaderSkill, nAttribute_0) == 56 && offsetof(TblLeaderSkill, nValue1) == 76);
static_assert(offsetof(TblLeaderSkill, nValue5) == 92);
static_assert(offsetof(TblActiveSkill, eType) == 52 && offsetof(TblActiveSkill, nValue3) == 84);
static_assert(offsetof(TblFriendSkill, nValue2) == 12);
static_assert(offsetof(TblBattleItem, eType) == 26 && offsetof(TblBattleItem, nValue) == 27);
static_assert(offsetof(TblBattleItem, nPrice) == 31 && offsetof(TblBattleItem, nResID) == 35);
static_assert(offsetof(TblMission, nDescStringID) == 28 && offsetof(TblMission, eKind) == 30);
static_assert(offsetof(TblMission, nGoal) == 32 && offsetof(TblMission, eRewardType) == 40);
static_assert(offsetof(TblMission, nResID) == 41 && offsetof(TblMission, nNextID) == 43);
static_assert(offsetof(TblLogin, eRewardType) == 2 && offsetof(TblLogin, nCount) == 3);
static_assert(offsetof(TblPvPReward, eRewardType) == 26 && offsetof(TblPvPReward, nRewardID) == 31);
static_assert(offsetof(TblRaidReward, nRewardID) == 31 && offsetof(TblRaidReward, nCount2) == 36);
static_assert(offsetof(TblGuild, nExp) == 2);
static_assert(offsetof(TblGuildSKill, eType) == 4 && offsetof(TblGuildSKill, nValue) == 5);
static_assert(offsetof(TblGuildSKill, nPriceCash) == 13 && offsetof(TblGuildSKill, nResID) == 17);
static_assert(offsetof(TblGuildRaid, szExtra) == 28 && offsetof(TblGuildRaid, nWeek) == 32);
static_assert(offsetof(TblGuildRaid, nMapID) == 36 && offsetof(TblGuildRaid, nGold) == 38);
static_assert(offsetof(TblProhibit, szWord) == 2);
static_assert(offsetof(TblShop, eType) == 28 && offsetof(TblShop, nCount) == 29 &&
              offsetof(TblShop, ePriceType) == 37);
static_assert(offsetof(TblShop, nPriceAND) == 42 && offsetof(TblShop, szProductIDIOS) == 46);
static_assert(offsetof(TblShop, szProductIDAND) == 50 && offsetof(TblShop, nResID) == 54);
static_assert(offsetof(TblEventShop, stItem) == 28 && offsetof(TblEventShop, nPriceIOS) == 88);
static_assert(offsetof(TblEventShop, szProductIDIOS) == 96 && offsetof(TblEventShop, szProductIDAND) == 100);

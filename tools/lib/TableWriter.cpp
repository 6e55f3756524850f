#include "tools/lib/TableWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "foundation/NTblSettings.h"
#include "tools/lib/ByteWriter.h"

namespace tblw {

int Width(int32_t type) {
    static constexpr int kWidths[20] = {0, 1, 1, 2, 2, 4, 4, 4, 4, 8, 8, -1, 4, 1, 1, 2, 2, 4, 4, 4};
    return type < 0 || type >= 20 ? -1 : kWidths[type];
}

Texts Langs(const std::string& base) {
    return {base, base + "_KR", base + "_EN", base + "_JP", base + "_CHNTRD", base + "_CHNSIM"};
}

void ScrambleText(std::string& text) {
    for (char& c : text) c = static_cast<char>(c ^ NTblSettings::kTextKey);
    std::reverse(text.begin(), text.end());
}

std::vector<uint8_t> ScrambleBody(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> out(NTblSettings::kMarkerBlockSize, 0);
    std::string marker = NTblSettings::kMarker;
    ScrambleText(marker);
    std::memcpy(out.data(), marker.data(), marker.size());
    for (uint8_t b : plain) out.push_back(b ^ NTblSettings::kBodyKey);
    return out;
}

TableWriter::TableWriter(const std::string& columns) {
    static const std::map<std::string, int32_t> kTypes = {
        {"i8", kI8},   {"u8", kU8},   {"i16", kI16}, {"u16", kU16}, {"i32", kI32},
        {"u32", kU32}, {"f32", kF32}, {"i64", kI64}, {"f64", kF64}, {"text", kText},
    };
    std::istringstream in(columns);
    std::string word;
    while (in >> word) {
        size_t colon = word.find(':');
        std::string name = word.substr(0, colon),
                    type = colon == std::string::npos ? "" : word.substr(colon + 1);
        if (type == "run")
            AddRun(name);
        else if (type.rfind("pad", 0) == 0)
            AddPad(name, std::stoi(type.substr(3)));
        else if (auto it = kTypes.find(type); it != kTypes.end())
            Add(name, it->second);
        else
            Add(name, std::stoi(type));
    }
}

TableWriter& TableWriter::Add(const std::string& name, int32_t type) {
    m_Columns.push_back({name, type});
    for (auto& row : m_Rows) row.emplace_back();
    return *this;
}

TableWriter& TableWriter::AddRun(const std::string& name) {
    for (const char* suffix : {"", "_KR", "_EN", "_JP", "_CHNTRD", "_CHNSIM"}) Add(name + suffix, kText);
    return *this;
}

TableWriter& TableWriter::AddPad(const std::string& name, int bytes) {
    int part = 0;
    while (bytes > 0) {
        int w = bytes >= 8 ? 8 : bytes >= 4 ? 4 : bytes >= 2 ? 2 : 1;
        int32_t type = w == 8 ? kI64 : w == 4 ? kI32 : w == 2 ? kU16 : kU8;
        Add(part == 0 ? name : name + "_" + std::to_string(part), type);
        bytes -= w;
        ++part;
    }
    return *this;
}

int TableWriter::ColumnIndex(const std::string& name) const {
    for (size_t i = 0; i < m_Columns.size(); ++i)
        if (m_Columns[i].name == name) return static_cast<int>(i);
    return -1;
}

int TableWriter::Offset(const std::string& name) const {
    int pos = 0;
    for (const Column& c : m_Columns) {
        if (c.name == name) return pos;
        pos += std::max(0, Width(c.type));
    }
    return -1;
}

int TableWriter::RowWidth() const {
    int sum = 0;
    for (const Column& c : m_Columns) sum += std::max(0, Width(c.type));
    return sum;
}

TableWriter& TableWriter::Row(std::initializer_list<std::pair<std::string, Value>> cells) {
    return Row(std::vector<std::pair<std::string, Value>>(cells));
}

TableWriter& TableWriter::Row(const std::vector<std::pair<std::string, Value>>& cells) {
    std::vector<Value> row(m_Columns.size());
    for (const auto& [name, value] : cells) {
        int i = ColumnIndex(name);
        if (i < 0) {
            std::fprintf(stderr, "TableWriter: no column %s\n", name.c_str());
            continue;
        }
        if (value.kind == Value::Run) {
            const Texts& t = value.t;
            const std::string* texts[6] = {&t.cur, &t.kr, &t.en, &t.jp, &t.chntrd, &t.chnsim};
            for (int k = 0; k < 6 && i + k < static_cast<int>(row.size()); ++k) row[i + k] = Value(*texts[k]);
        } else {
            row[i] = value;
        }
    }
    m_Rows.push_back(std::move(row));
    return *this;
}

TableWriter& TableWriter::RowValues(const std::vector<Value>& values) {
    std::vector<Value> row;
    for (const Value& v : values) {
        if (v.kind == Value::Run) {
            for (const std::string* s : {&v.t.cur, &v.t.kr, &v.t.en, &v.t.jp, &v.t.chntrd, &v.t.chnsim})
                row.emplace_back(*s);
        } else {
            row.push_back(v);
        }
    }
    row.resize(m_Columns.size());
    m_Rows.push_back(std::move(row));
    return *this;
}

namespace {
using testsupport::Put;
using testsupport::PutLE;

void PutText(std::vector<uint8_t>& out, std::string text) {
    ScrambleText(text);
    testsupport::PutText16(out, text);
}

void PutCell(std::vector<uint8_t>& out, int32_t type, const Value& v) {
    int w = Width(type);
    if (w < 0) return;
    if (type == kText || type == kText2) {
        PutText(out, v.kind == Value::Str ? v.s : std::string());
        return;
    }
    uint64_t bits = static_cast<uint64_t>(v.i);
    if (v.kind == Value::Float) {
        if (w == 4) {
            Put(out, static_cast<float>(v.f));
            return;
        }
        std::memcpy(&bits, &v.f, 8);  // the low bytes of the double for any other width
    }
    PutLE(out, bits, w);
}
}  // namespace

std::vector<uint8_t> TableWriter::Plain() const {
    std::vector<uint8_t> out(32, 0);  // header, not read
    PutLE(out, m_Columns.size(), 4);
    for (const Column& c : m_Columns) PutLE(out, static_cast<uint32_t>(c.type), 4);
    PutLE(out, m_Rows.size(), 4);
    for (const Column& c : m_Columns) PutText(out, c.name);
    for (const auto& row : m_Rows)
        for (size_t i = 0; i < m_Columns.size(); ++i) PutCell(out, m_Columns[i].type, row[i]);
    return out;
}

std::vector<uint8_t> TableWriter::Scrambled() const {
    return ScrambleBody(Plain());
}

bool TableWriter::Write(const std::string& path, bool scrambled) const {
    std::vector<uint8_t> data = scrambled ? Scrambled() : Plain();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

const std::vector<std::string>& TableFileNames() {
    static const std::vector<std::string> names = {
        "tb_Char.tbl",        "tb_Mob.tbl",          "tb_NormalStage.tbl", "tb_Level.tbl",
        "tb_String.tbl",      "tb_EvItem.tbl",       "tb_LeaderSkill.tbl", "tb_ActiveSkill.tbl",
        "tb_Friendskill.tbl", "tb_SpecialStage.tbl", "tb_BattleItem.tbl",  "tb_Mission.tbl",
        "tb_Login.tbl",       "tb_PvPReward.tbl",    "tb_PlayerLevel.tbl", "tb_Guild.tbl",
        "tb_Guildskill.tbl",  "tb_GuildRaid.tbl",    "tb_RaidReward.tbl",  "tb_Prohibit.tbl",
        "tb_ArenaReward.tbl",
    };
    return names;
}

TableWriter Schema(const std::string& fileName) {
    static const char* kStage =
        "nID:i32 nWorld:u16 nStage:u16 nRound:u16 eSpecialType:u8 szName:run szStageFile:text nStamina:u16 "
        "nMapID:u16 nGold:i32 nExp:i32 reserved51:pad9 nPosX:i32 nPosY:i32 nIconX:i32 nIconY:i32";
    static const char* kReward = "nID:u16 szName:run eRewardType:u8 nCount:i32 nRewardID:i32";
    static const char* kSkill =
        "nID:i32 szName:run szDesc:run eType:i32 nAttribute_0:i32 nAttribute_1:i32 nAttribute_2:i32 "
        "nAttribute_3:i32 nAttribute_4:i32 nValue1:i32 nValue2:i32 nValue3:i32";
    static const std::map<std::string, std::string> kSchemas = {
        {"tb_Char.tbl",
         "nID:i32 szName:run nGrade:u8 nMaxGrade:u8 eAttribute:u8 eAttackType:u8 nHP:u16 nHPPerLevel:u16 "
         "nOffence:u16 nOffencePerLevel:u16 nDensity:u16 nMoveDist:u32 eSizeType:u8 nTurn:u16 nMaxLevel:u16 "
         "nResID:u16 nLeaderSkillID:i32 nActiveSkillID:i32 nFriendSkillID:i32 nSellPrice:i32 "
         "nSellPricePerLevel:u16 reserved71:pad2 nEvolutionID:i32 nEvItemID_1:i32 nEvItemCount_1:u16 "
         "nEvItemID_2:i32 nEvItemCount_2:u16 nEvItemID_3:i32 nEvItemCount_3:u16 reserved95:pad4 "
         "nMaxEnhance:u16 nEnhanceHP:u16 nEnhanceOffence:u16 nEnhanceMove:u32 nEnhancePrice:i32 "
         "nEnhancePricePer:i32 nBreakShotSound:u16"},
        {"tb_Mob.tbl",
         "nID:i32 szName:run nGrade:u8 eAttribute:u8 eAttackType:u8 eMobType:u8 reserved32:pad1 nHP:i32 "
         "nOffence:u16 nDensity:u16 nMoveDist:u32 eSizeType:u8 nTurn:u8 nResID:u16 nFriendSkillID:i32 "
         "nFriendSkillPer:u8 nMobSkillID:i32 nMobSkillPer:u8 nDropPer:u8 nCapsuleDropPer:u8 "
         "nCapsuleCharID:i32 nEvItemDropPer:u8 nEvItemKind:i32 nGoldDropPer:u8 nGold:i32 nDeathSound:u16"},
        {"tb_NormalStage.tbl", kStage},
        {"tb_SpecialStage.tbl", kStage},
        {"tb_Level.tbl", "nLevel:u16 nExp:u32"},
        {"tb_PlayerLevel.tbl", "nLevel:u16 nExp:u32 reserved6:pad4"},
        {"tb_String.tbl", "nID:u16 szString:run"},
        {"tb_EvItem.tbl", "nID:u16 szName:run nResID:u16"},
        {"tb_LeaderSkill.tbl", std::string(kSkill) + " nValue4:i32 nValue5:i32"},
        {"tb_ActiveSkill.tbl", kSkill},
        {"tb_Friendskill.tbl", "nID:i32 eType:i32 nValue1:i32 nValue2:i32"},
        {"tb_BattleItem.tbl", "nID:u16 szName:run eType:u8 nValue:i32 nPrice:i32 nResID:u16"},
        {"tb_Mission.tbl",
         "nID:i32 szName:run nDescStringID:u16 eKind:u8 eMissionType:u8 nGoal:i32 nRewardCount:i32 "
         "eRewardType:u8 nResID:u16 nNextID:i32"},
        {"tb_Login.tbl", "nDay:u16 eRewardType:u8 nCount:i32"},
        {"tb_PvPReward.tbl", kReward},
        {"tb_ArenaReward.tbl", kReward},
        {"tb_RaidReward.tbl",
         "nRank:u16 szName:run eRewardType:u8 nCount:i32 nRewardID:i32 reserved35:pad1 nCount2:i32 "
         "reserved40:pad4"},
        {"tb_Guild.tbl", "nLevel:u16 nExp:i32 reserved6:pad2"},
        {"tb_Guildskill.tbl",
         "nID:u16 nLevel:u16 eType:u8 nValue:i32 nPricePoint:i32 nPriceCash:i32 nResID:u16"},
        {"tb_GuildRaid.tbl", "nID:i32 szName:run szExtra:text nWeek:i32 nMapID:u16 nGold:i32"},
        {"tb_Prohibit.tbl", "nID:u16 szWord:text"},
    };
    auto it = kSchemas.find(fileName);
    return it == kSchemas.end() ? TableWriter() : TableWriter(it->second);
}

}  // namespace tblw

/*
 * Sets up the global table pointers, pairs data files with their loaders and answers questions
 * that span several rows, such as the stages of a world or the run of a shop group. Rows are
 * reached by id through GetRecord or by position through GetRecordOrder, and the walks end at the
 * first null. World counts, mission groups and shop groups are cached with the table's generation
 * and rebuilt once it differs.
 */
#include "foundation/NTbl.h"

#include <climits>
#include <cstdio>

// These are null until this file's static initialisers have run. The order between source files is
// not fixed, so a static initialiser elsewhere should call GetInstance itself.
NTblChar* g_pNTblChar = NTblChar::GetInstance();
NTblMob* g_pNTblMob = NTblMob::GetInstance();
NTblNormalStage* g_pNTblNormalStage = NTblNormalStage::GetInstance();
NTblLevel* g_pNTblLevel = NTblLevel::GetInstance();
NTblString* g_pNTblString = NTblString::GetInstance();
NTblEvItem* g_pNTblEvItem = NTblEvItem::GetInstance();
NTblLeaderSkill* g_pNTblLeaderSkill = NTblLeaderSkill::GetInstance();
NTblActiveSkill* g_pNTblActiveSkill = NTblActiveSkill::GetInstance();
NTblFriendSkill* g_pNTblFriendSkill = NTblFriendSkill::GetInstance();
NTblSpecialStage* g_pNTblSpecialStage = NTblSpecialStage::GetInstance();
NTblBattleItem* g_pNTblBattleItem = NTblBattleItem::GetInstance();
NTblMission* g_pNTblMission = NTblMission::GetInstance();
NTblLogin* g_pNTblLogin = NTblLogin::GetInstance();
NTblPvPReward* g_pNTblPvPReward = NTblPvPReward::GetInstance();
NTblPlayerLevel* g_pNTblPlayerLevel = NTblPlayerLevel::GetInstance();
NTblGuild* g_pNTblGuild = NTblGuild::GetInstance();
NTblGuildSKill* g_pNTblGuildSKill = NTblGuildSKill::GetInstance();
NTblGuildRaid* g_pNTblGuildRaid = NTblGuildRaid::GetInstance();
NTblRaidReward* g_pNTblRaidReward = NTblRaidReward::GetInstance();
NTblProhibit* g_pNTblProhibit = NTblProhibit::GetInstance();
NTblGuildPvPReward* g_pNTblGuildPvPReward = NTblGuildPvPReward::GetInstance();
NTblShop* g_pNTblShop = NTblShop::GetInstance();
NTblEventShop* g_pNTblEventShop = NTblEventShop::GetInstance();

namespace {
// Gives each table class a plain function of one signature, so that all loaders fit in one array.
template <typename W>
bool Load(const char* name) {
    return W::GetInstance()->LoadTbl(name);
}
}  // namespace

// The shop and event shop tables have global pointers but no entry here. The names do not always
// follow the classes: tb_ArenaReward.tbl feeds NTblGuildPvPReward.
const NTblFile g_NTblFiles[21] = {
    {"tb_Char.tbl", Load<NTblChar>},
    {"tb_Mob.tbl", Load<NTblMob>},
    {"tb_NormalStage.tbl", Load<NTblNormalStage>},
    {"tb_Level.tbl", Load<NTblLevel>},
    {"tb_String.tbl", Load<NTblString>},
    {"tb_EvItem.tbl", Load<NTblEvItem>},
    {"tb_LeaderSkill.tbl", Load<NTblLeaderSkill>},
    {"tb_ActiveSkill.tbl", Load<NTblActiveSkill>},
    {"tb_Friendskill.tbl", Load<NTblFriendSkill>},
    {"tb_SpecialStage.tbl", Load<NTblSpecialStage>},
    {"tb_BattleItem.tbl", Load<NTblBattleItem>},
    {"tb_Mission.tbl", Load<NTblMission>},
    {"tb_Login.tbl", Load<NTblLogin>},
    {"tb_PvPReward.tbl", Load<NTblPvPReward>},
    {"tb_PlayerLevel.tbl", Load<NTblPlayerLevel>},
    {"tb_Guild.tbl", Load<NTblGuild>},
    {"tb_Guildskill.tbl", Load<NTblGuildSKill>},
    {"tb_GuildRaid.tbl", Load<NTblGuildRaid>},
    {"tb_RaidReward.tbl", Load<NTblRaidReward>},
    {"tb_Prohibit.tbl", Load<NTblProhibit>},
    {"tb_ArenaReward.tbl", Load<NTblGuildPvPReward>},
};

// Also empties the shop and event shop tables, which g_NTblFiles does not list. A new table has to
// be added here by hand.
void NTblClearAll() {
    g_pNTblChar->Clear();
    g_pNTblMob->Clear();
    g_pNTblNormalStage->Clear();
    g_pNTblLevel->Clear();
    g_pNTblString->Clear();
    g_pNTblEvItem->Clear();
    g_pNTblLeaderSkill->Clear();
    g_pNTblActiveSkill->Clear();
    g_pNTblFriendSkill->Clear();
    g_pNTblSpecialStage->Clear();
    g_pNTblBattleItem->Clear();
    g_pNTblMission->Clear();
    g_pNTblLogin->Clear();
    g_pNTblPvPReward->Clear();
    g_pNTblPlayerLevel->Clear();
    g_pNTblGuild->Clear();
    g_pNTblGuildSKill->Clear();
    g_pNTblGuildRaid->Clear();
    g_pNTblRaidReward->Clear();
    g_pNTblProhibit->Clear();
    g_pNTblGuildPvPReward->Clear();
    g_pNTblShop->Clear();
    g_pNTblEventShop->Clear();
}

// --- stages

int NTblStageBase::GetWorldID(int id) const {
    const TblStage* row = GetRecord(id);
    if (!row) return 0;
    while (row) {
        if (row->nStage == 0) return id;
        // Decrementing INT_MIN would overflow.
        if (id == INT_MIN) break;
        --id;
        row = GetRecord(id);
    }
    return id;
}

// Counts the consecutive ids from this one on that share its stage, so pass the stage's first row:
// if 101 to 103 are one stage, 101 gives 3 but 102 gives 2. An unknown id counts as 1.
int NTblStageBase::GetMaxRoundCount(int id) const {
    const TblStage* row = GetRecord(id);
    if (!row) return 1;
    int count = 1;
    for (int next = id; next < INT_MAX;) {
        const TblStage* r = GetRecord(++next);
        if (!r || r->nStage != row->nStage) break;
        ++count;
    }
    return count;
}

int NTblNormalStage::GetMaxWorldCount() const {
    // A negative count means that none has been taken yet; a changed generation means that the
    // rows were replaced since.
    if (m_nMaxWorldCount < 0 || m_nWorldGeneration != GetGeneration()) {
        int count = 0;
        for (int pos = 0; const TblStage* r = GetRecordOrder(pos); ++pos)
            if (r->nStage == 0) ++count;
        m_nMaxWorldCount = count;
        m_nWorldGeneration = GetGeneration();
    }
    return m_nMaxWorldCount;
}

// Here n is a zero-based position among the header rows, not an id. It is decremented at headers
// only, because && skips the second test for other rows.
TblStage* NTblNormalStage::GetWorldRecord(int n) const {
    if (n < 0) return nullptr;
    for (int pos = 0; TblStage* r = GetRecordOrder(pos); ++pos)
        if (r->nStage == 0 && n-- == 0) return r;
    return nullptr;
}

int NTblNormalStage::GetMaxStageCount(int worldId) const {
    const TblStage* header = GetRecord(worldId);
    if (!header) return 0;
    int count = 0;
    // Starting at 0, the header's stage, makes the first real stage count as a change. Rows with
    // stages 1, 1, 1, 2, 2 give 2, however many rounds each has.
    unsigned prev = 0;
    for (int id = worldId; id < INT_MAX;) {
        const TblStage* r = GetRecord(++id);
        if (!r || r->nWorld != header->nWorld) break;
        if (r->nStage != prev) {
            ++count;
            prev = r->nStage;
        }
    }
    return count;
}

// Makes the same walk as GetMaxStageCount and returns the first row of the n-th stage, counted
// from 0. With stages 1, 1, 2, 2 after the header, n = 1 gives the third of them; n past the last
// stage gives null.
TblStage* NTblNormalStage::GetStageRecord(int worldId, int n) const {
    const TblStage* header = GetRecord(worldId);
    if (!header || n < 0) return nullptr;
    int stage = -1;
    unsigned prev = 0;
    for (int id = worldId; id < INT_MAX;) {
        TblStage* r = GetRecord(++id);
        if (!r || r->nWorld != header->nWorld) break;
        if (r->nStage != prev) {
            ++stage;
            prev = r->nStage;
            if (stage == n) return r;
        }
        id = r->nID;
    }
    return nullptr;
}

// --- strings

std::string NTblString::GetString(int id) const {
    if (const TblString* row = GetRecord(id)) return row->szString.c_str();
    // These two texts work even while the table is empty, and the observer is not told about them.
    if (id == 22) return "Confirm";
    if (id == 89) return "Cancel";
    if (const auto& observer = MissingObserver()) observer(id);
    char buf[64];
    std::snprintf(buf, sizeof buf, "StringTable Invalid Index : %d", id);
    return buf;
}

// There is one observer for the process; setting another replaces it, and an empty function turns
// reporting off.
void NTblString::SetMissingObserver(std::function<void(int)> observer) {
    MissingObserver() = std::move(observer);
}

std::function<void(int)>& NTblString::MissingObserver() {
    static std::function<void(int)> observer;
    return observer;
}

// --- missions

const NTblMission::Cache& NTblMission::Group(int kind) const {
    Cache& c = m_Groups[kind];
    if (c.count < 0 || c.generation != GetGeneration()) {
        c.count = 0;
        c.first = 0;
        for (int pos = 0; const TblMission* r = GetRecordOrder(pos); ++pos) {
            if (r->eKind != kind) continue;
            if (c.count == 0) c.first = pos;
            ++c.count;
        }
        c.generation = GetGeneration();
    }
    return c;
}

TblMission* NTblMission::Find(int group, int kind, int type) const {
    const Cache& c = Group(group);
    for (int pos = c.first; pos < c.first + c.count; ++pos) {
        TblMission* r = GetRecordOrder(pos);
        if (r && r->eKind == kind && r->eMissionType == type) return r;
    }
    return nullptr;
}

// --- shop

namespace {
// `counting` is false when looking for a group's first row and true when measuring its run.
bool InGroup(int group, int type, bool counting) {
    switch (group) {
        case 0:
            return type == 1 || type == 10 || type == 201 || type == 202;
        case 1:
            return type == 7;
        default:
            return type == 4 || (!counting && type == 200);  // a run of hearts counts only type 4
    }
}
}  // namespace

int NTblShop::Start(Group g) const {
    Cache& c = m_Groups[g];
    if (!c.startValid || c.startGeneration != GetGeneration()) {
        // -1 means that no row belongs to the group. The separate valid flag lets that answer be
        // cached too.
        c.start = -1;
        for (int pos = 0; const TblShop* r = GetRecordOrder(pos); ++pos) {
            if (InGroup(g, r->eType, false)) {
                c.start = pos;
                break;
            }
        }
        c.startValid = true;
        c.startGeneration = GetGeneration();
    }
    return c.start;
}

int NTblShop::Count(Group g) const {
    Cache& c = m_Groups[g];
    if (!c.countValid || c.countGeneration != GetGeneration()) {
        int start = Start(g);
        c.count = 0;
        if (start >= 0)
            for (int pos = start; const TblShop* r = GetRecordOrder(pos); ++pos) {
                // Only the unbroken run from the start counts: types 1, 10, 7, 1 give 2 for group
                // 0.
                if (!InGroup(g, r->eType, true)) break;
                ++c.count;
            }
        c.countValid = true;
        c.countGeneration = GetGeneration();
    }
    return c.count;
}

// Nothing is scanned here; a cleared flag leaves the work to the next Start or Count.
void NTblShop::initCashIdxAndMaxCn() {
    Cache& c = m_Groups[kCash];
    if (c.start > 0) c.startValid = false;
    if (c.count > 0) c.countValid = false;
}

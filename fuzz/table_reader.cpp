// Table bodies, plain or scrambled, read into every record layout (the twenty-one table files and the two
// shop tables); the rows are then walked.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/NTbl.h"
#include "model/NGameConfig.h"

namespace {

// Loads one table and walks it. The tables are shared objects that outlive the input, so Clear
// runs after a refused load as well and the next input finds the table empty.
template <typename W>
void Exercise(W* table, std::vector<uint8_t>& data) {
    uint8_t key = 0;
    // Gives the offset at which the body begins and sets the key, which stays 0 unless the call
    // changes it; both go to the loader.
    const size_t start = NTblBodyStart(data.data(), data.size(), key);
    if (table->LoadTblBody(data.data() + start, data.size() - start, key)) {
        // The first position without a record ends the walk.
        for (int i = 0; table->GetRecordOrder(i); ++i) table->GetRecord(i);
        table->SetLoadComplete(true);  // a second language switch
    }
    table->Clear();
}

// The stage table is walked world by world through its own lookups, so it does not go through
// Exercise; loading and clearing follow the same order.
void ExerciseWorlds(std::vector<uint8_t>& file) {
    uint8_t key = 0;
    const size_t start = NTblBodyStart(file.data(), file.size(), key);
    if (g_pNTblNormalStage->LoadTblBody(file.data() + start, file.size() - start, key)) {
        for (int i = 0; i < g_pNTblNormalStage->GetMaxWorldCount(); ++i)
            if (const TblStage* w = g_pNTblNormalStage->GetWorldRecord(i)) {
                const int id = w->nID;  // a copy: the row is packed
                g_pNTblNormalStage->GetMaxStageCount(id);
                // The looked-up results are not checked here: the calls only have to survive
                // whatever id the row holds.
                g_pNTblNormalStage->GetStageRecord(id, 0);
                if (id < INT_MAX) {  // the next id must not overflow
                    g_pNTblNormalStage->GetWorldID(id + 1);
                    g_pNTblNormalStage->GetMaxRoundCount(id + 1);
                }
            }
    }
    g_pNTblNormalStage->Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the table (its low five bits) and the language (its top three); the rest is the
    // file.
    const uint8_t pick = data[0];
    // Both picks wrap round. For a first byte of 231 the top bits give 7 and 7 % 5 is language 2,
    // while the low bits give 7, the active skill table. Languages 5 to 7 become 0 to 2, and table
    // numbers 23 to 31 become 0 to 8.
    g_pNGameConfig->SetLanguage((pick >> 5) % 5, true);
    // A copy, because the loader is handed a writable buffer and the fuzzer's own bytes must not
    // change. A one-byte input gives an empty file.
    std::vector<uint8_t> file(data + 1, data + size);
    switch ((pick & 31) % 23) {
        case 0:
            Exercise(g_pNTblChar, file);
            break;
        case 1:
            Exercise(g_pNTblMob, file);
            break;
        case 2:
            ExerciseWorlds(file);
            break;
        case 3:
            Exercise(g_pNTblLevel, file);
            break;
        case 4:
            Exercise(g_pNTblString, file);
            break;
        case 5:
            Exercise(g_pNTblEvItem, file);
            break;
        case 6:
            Exercise(g_pNTblLeaderSkill, file);
            break;
        case 7:
            Exercise(g_pNTblActiveSkill, file);
            break;
        case 8:
            Exercise(g_pNTblFriendSkill, file);
            break;
        case 9:
            Exercise(g_pNTblSpecialStage, file);
            break;
        case 10:
            Exercise(g_pNTblBattleItem, file);
            break;
        case 11:
            Exercise(g_pNTblMission, file);
            break;
        case 12:
            Exercise(g_pNTblLogin, file);
            break;
        case 13:
            Exercise(g_pNTblPvPReward, file);
            break;
        case 14:
            Exercise(g_pNTblPlayerLevel, file);
            break;
        case 15:
            Exercise(g_pNTblGuild, file);
            break;
        case 16:
            Exercise(g_pNTblGuildSKill, file);
            break;
        case 17:
            Exercise(g_pNTblGuildRaid, file);
            break;
        case 18:
            Exercise(g_pNTblRaidReward, file);
            break;
        case 19:
            Exercise(g_pNTblProhibit, file);
            break;
        case 20:
            Exercise(g_pNTblGuildPvPReward, file);
            break;
        case 21:
            Exercise(g_pNTblShop, file);
            break;
        // Only 22 is left for this branch, the remainder being below 23. A new table needs its own
        // case and a larger divisor.
        default:
            Exercise(g_pNTblEventShop, file);
            break;
    }
    return 0;
}

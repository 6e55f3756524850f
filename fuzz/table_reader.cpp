// Table bodies, plain or scrambled, read into a few record types; the rows are then walked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/NTbl.h"
#include "model/NGameConfig.h"

namespace {

template <typename W>
void Exercise(W* table, std::vector<uint8_t>& data) {
    const size_t start = NTblUnscrambleBody(data);
    if (table->LoadTblBody(data.data() + start, data.size() - start)) {
        for (int i = 0; table->GetRecordOrder(i); ++i) table->GetRecord(i);
        table->SetLoadComplete(true);  // a second language switch
    }
    table->Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the table and the language; the rest is the file.
    const uint8_t pick = data[0];
    g_pNGameConfig->SetLanguage(pick >> 5, true);
    std::vector<uint8_t> file(data + 1, data + size);
    switch (pick % 6) {
        case 0:
            Exercise(g_pNTblString, file);
            break;
        case 1:
            Exercise(g_pNTblChar, file);
            break;
        case 2:
            if (size_t start = NTblUnscrambleBody(file);
                g_pNTblNormalStage->LoadTblBody(file.data() + start, file.size() - start)) {
                for (int i = 0; i < g_pNTblNormalStage->GetMaxWorldCount(); ++i)
                    if (const TblStage* w = g_pNTblNormalStage->GetWorldRecord(i)) {
                        g_pNTblNormalStage->GetMaxStageCount(w->nID);
                        g_pNTblNormalStage->GetStageRecord(w->nID, 0);
                        g_pNTblNormalStage->GetWorldID(w->nID + 1);
                        g_pNTblNormalStage->GetMaxRoundCount(w->nID + 1);
                    }
            }
            g_pNTblNormalStage->Clear();
            break;
        case 3:
            Exercise(g_pNTblMission, file);
            break;
        case 4:
            Exercise(g_pNTblProhibit, file);
            break;
        default:
            Exercise(g_pNTblLevel, file);
            break;
    }
    return 0;
}

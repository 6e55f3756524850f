// Stage layout file images: parsed, then every round and entry walked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "battle/NStageInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool ok = g_pNStageInfo->LoadStageFromData(data, size);
    int rounds = g_pNStageInfo->GetMaxRound();
    if (!ok && rounds != 0) std::abort();
    // Every round needs at least its count word, every entry twelve bytes.
    if (static_cast<size_t>(rounds) * 4 > size) std::abort();
    for (int k = 1; k <= rounds; ++k) {
        const NStageInfo::stRoundInfo* r = g_pNStageInfo->GetRoundInfo(k);
        if (!r || r->nRound != k) std::abort();
        for (const auto& mob : r->MobList)
            if (!(mob.Pos.x >= 0 && mob.Pos.y >= 0)) std::abort();
    }
    return 0;
}

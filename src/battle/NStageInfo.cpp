/*
 * Turns a binary stage layout into a list of rounds, each with its monsters and their positions.
 * LoadStage fetches the file and hands its bytes to LoadStageFromData, which checks each count
 * against the bytes left before reading on. The data is two 4-byte words, the second being the
 * round count, then per round a 4-byte monster count and 12 bytes per monster: one round of two
 * monsters takes 8 + 4 + 24 = 36 bytes.
 */
#include "battle/NStageInfo.h"

#include <string>

#include "engine/base/FileUtils.h"
#include "foundation/FileMem.h"

NStageInfo* g_pNStageInfo = NStageInfo::GetInstance();

namespace {
constexpr int kRoundHeaderBytes = 4;
constexpr int kMobEntryBytes = 12;

int32_t ReadInt(FileMem& f) {
    int32_t v = 0;
    f.Read(&v, 4);
    return v;
}
float ReadFloat(FileMem& f) {
    float v = 0;
    f.Read(&v, 4);
    return v;
}
int Remaining(FileMem& f) {
    return f.Length() - f.Tell();
}
}  // namespace

bool NStageInfo::LoadStage(const char* name) {
    Clear();
    if (!name || !*name) return false;
    auto& fu = engine::FileUtils::getInstance();
    std::vector<uint8_t> data;
    if (!fu.getFileData(fu.fullPathForFilename(name), data)) return false;
    return LoadStageFromData(data.data(), data.size());
}

bool NStageInfo::LoadStageFromData(const uint8_t* data, size_t size) {
    Clear();
    if (!data) return false;
    FileMem f(data, size);
    ReadInt(f);  // reserved
    int32_t rounds = ReadInt(f);
    // A layout without rounds counts as loaded, just empty.
    if (rounds <= 0) return true;
    // Every round needs at least its count word: a count past the data is a damaged file.
    if (rounds > Remaining(f) / kRoundHeaderBytes) return false;
    // Rounds collect in a local list, so a failure halfway leaves m_RoundList empty rather than
    // partly filled.
    std::vector<stRoundInfo> list;
    list.reserve(static_cast<size_t>(rounds));
    for (int32_t k = 1; k <= rounds; ++k) {
        if (Remaining(f) < kRoundHeaderBytes) return false;
        int32_t count = ReadInt(f);
        // Dividing the bytes left, instead of multiplying the count, cannot overflow and also
        // bounds the reserve below.
        if (count < 0 || count > Remaining(f) / kMobEntryBytes) return false;
        stRoundInfo round;
        round.nRound = k;
        round.MobList.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            stMobInfo mob;
            mob.nMobID = ReadInt(f);
            mob.Pos.x = ReadFloat(f);
            mob.Pos.y = ReadFloat(f);
            // Negative (and unreadable NaN) positions are dropped.
            if (mob.Pos.x >= 0 && mob.Pos.y >= 0) round.MobList.push_back(mob);
        }
        list.push_back(std::move(round));
    }
    m_RoundList = std::move(list);
    return true;
}

const NStageInfo::stRoundInfo* NStageInfo::GetRoundInfo(int round) const {
    if (round < 1 || round > GetMaxRound()) return nullptr;
    return &m_RoundList[static_cast<size_t>(round - 1)];
}

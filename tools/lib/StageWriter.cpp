/*
 * Writes the rounds of a stage as a flat run of 32-bit values, with no padding or end mark. One
 * round of two monsters takes 4 + 4 + 4 + 2 * 12 = 36 bytes.
 */
#include "tools/lib/StageWriter.h"

#include <cstdio>

#include "tools/lib/ByteWriter.h"

namespace testsupport {

std::vector<uint8_t> WriteStage(const std::vector<StageRound>& rounds, int32_t reserved) {
    std::vector<uint8_t> out;
    Put<int32_t>(out, reserved);
    Put<int32_t>(out, static_cast<int32_t>(rounds.size()));
    for (const StageRound& round : rounds) {
        Put<int32_t>(out, static_cast<int32_t>(round.size()));
        for (const StageMob& mob : round) {
            Put<int32_t>(out, mob.id);
            Put<float>(out, mob.x);
            Put<float>(out, mob.y);
        }
    }
    return out;
}

bool WriteStageFile(const std::string& path, const std::vector<StageRound>& rounds) {
    std::vector<uint8_t> bytes = WriteStage(rounds);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first so that it happens even after a short write; a failed close also makes
    // the result false.
    return std::fclose(f) == 0 && ok;
}

}  // namespace testsupport

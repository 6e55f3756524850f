#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One monster of a round: its TblMob id and its centre in stage points.
struct StageMob {
    int32_t id = 0;
    float x = 0, y = 0;
};
using StageRound = std::vector<StageMob>;

// The "%s.stage" file image: a reserved word, the round count, and per round its entry count and entries.
std::vector<uint8_t> WriteStage(const std::vector<StageRound>& rounds, int32_t reserved = 0);
bool WriteStageFile(const std::string& path, const std::vector<StageRound>& rounds);

}  // namespace testsupport

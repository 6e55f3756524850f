#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "foundation/NSingleton.h"

// The rounds of a quest stage and the monsters standing in each, read from its "%s.stage" layout.
class NStageInfo : public NSingleton<NStageInfo> {
public:
    struct stMobInfo {
        int32_t nMobID = 0;
        engine::Vec2 Pos;
    };
    struct stRoundInfo {
        int32_t nRound = 0;
        std::vector<stMobInfo> MobList;
    };

    virtual ~NStageInfo() = default;

    // Empties the rounds and reads the file through the resource search path. A file that cannot be read,
    // or whose counts run past its data, leaves the layout empty (false).
    bool LoadStage(const char* name);
    // The same from a file image in memory.
    bool LoadStageFromData(const uint8_t* data, size_t size);
    int GetMaxRound() const { return static_cast<int>(m_RoundList.size()); }
    // Round counted from 1; null outside 1..GetMaxRound().
    const stRoundInfo* GetRoundInfo(int round) const;
    void Clear() { m_RoundList.clear(); }

private:
    std::vector<stRoundInfo> m_RoundList;
};

extern NStageInfo* g_pNStageInfo;

#pragma once

#include <vector>

#include "battle/NEffectMgr.h"
#include "engine/base/Geometry.h"

namespace testsupport {

// An effect manager that records every request before making the effect as the real one does, counts the
// re-sorts of the skill layer and can be told to fail after a number of requests.
class RecordingEffectMgr : public NEffectMgr {
public:
    struct Request {
        int nID = -1;
        NObject* pOwner = nullptr;  // only compared
        engine::Vec2 Pos;
        engine::Vec2 Dir;
    };

    // Makes the stage build recorders from its next reset on, for the life of this object.
    struct Install {
        Install();
        ~Install();
    };
    // The stage's manager as a recorder; null when another kind is installed.
    static RecordingEffectMgr* Get();

    NObject_Effect* CreateEffect(int id, NObject* owner, const engine::Vec2& position,
                                 const engine::Vec2& direction) override;
    void SortActiveSkillEffect() override;
    int Count(int id) const;
    void SetTagCounter(int counter) { m_nTagCounter = counter; }

    std::vector<Request> m_Requests;
    int m_nSortCount = 0;
    // Requests beyond this many give null (-1: never).
    int m_nCreateLimit = -1;
};

}  // namespace testsupport

#pragma once

#include "engine/scene/Node.h"

// Placeholder of the patch progress window until the screen toolkit exists: it is shown by the first progress
// it gets and draws nothing yet.
class NUiGamePatch : public engine::Node {
public:
    static NUiGamePatch* create();  // autoreleased, hidden
    virtual bool Init();
    virtual void SetUiVisible(bool visible) { setVisible(visible); }
    // `done` of `total` archives of `version` on the way to `target`.
    virtual void SetPatchProgress(int version, int target, int done, int total);
    // The whole percent shown for done of total; 0 when there is nothing to count.
    static int ProgressPercent(int done, int total);
};

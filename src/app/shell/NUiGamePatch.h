#pragma once

#include "engine/base/Ref.h"
#include "ui/NUiGame.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

// The patch progress window ("gui_qb_patch.ngui"): shown by the first progress it gets.
class NUiGamePatch : public NUiGame {
public:
    static NUiGamePatch* create();  // autoreleased, hidden; empty when its layout does not load

    bool Init() override;
    // `done` of `total` archives of `version` on the way to `target`.
    virtual void SetPatchProgress(int version, int target, int done, int total);
    // The whole percent shown for done of total; 0 when there is nothing to count.
    static int ProgressPercent(int done, int total);

    NUiProgressBar* getpBarPrg() const { return m_pBarPrg.get(); }
    void setpBarPrg(NUiProgressBar* v) { m_pBarPrg = v; }
    NUiText* getpTextPrg() const { return m_pTextPrg.get(); }
    void setpTextPrg(NUiText* v) { m_pTextPrg = v; }

private:
    engine::RefPtr<NUiProgressBar> m_pBarPrg;
    engine::RefPtr<NUiText> m_pTextPrg;
};

#include "app/shell/NUiGamePatch.h"

#include <string>

#include "app/shell/NUiFind.h"
#include "foundation/NFormat.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

NUiGamePatch* NUiGamePatch::create() {
    auto* window = new NUiGamePatch();  // the screen root puts itself in the autorelease pool
    if (!window->Init()) window->setVisible(false);
    return window;
}

bool NUiGamePatch::Init() {
    if (!NUiGame::Init() || !Load("gui_qb_patch.ngui")) return false;
    setpBarPrg(NUiFind<NUiProgressBar>(this, 1));
    setpTextPrg(NUiFind<NUiText>(this, 2));
    if (auto* caption = NUiFind<NUiText>(this, 3)) caption->SetText("Updating…");
    SetUiVisible(false);
    return true;
}

void NUiGamePatch::SetPatchProgress(int version, int target, int done, int total) {
    if (!isVisible()) SetUiVisible(true);
    const float rate = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
    if (m_pBarPrg) m_pBarPrg->SetRate(rate);
    if (m_pTextPrg)
        m_pTextPrg->SetText(
            NFormat::Str("%d / %d (%d%%)", version, target, ProgressPercent(done, total)).c_str());
}

int NUiGamePatch::ProgressPercent(int done, int total) {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    return static_cast<int>(static_cast<float>(done) / static_cast<float>(total) * 100.0f);
}

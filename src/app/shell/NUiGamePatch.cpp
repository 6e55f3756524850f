#include "app/shell/NUiGamePatch.h"

NUiGamePatch* NUiGamePatch::create() {
    auto* window = new NUiGamePatch();
    window->Init();
    window->autorelease();
    return window;
}

bool NUiGamePatch::Init() {
    if (!engine::Node::init()) return false;
    SetUiVisible(false);
    return true;
}

void NUiGamePatch::SetPatchProgress(int version, int target, int done, int total) {
    if (!isVisible()) SetUiVisible(true);
}

int NUiGamePatch::ProgressPercent(int done, int total) {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    return int(float(done) / float(total) * 100.0f);
}

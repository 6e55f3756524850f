#include "battle/NStage.h"

NStage* g_pNStage = NSingleton<NStage>::GetInstance();

namespace {
// Whether the singleton is built; sheets destroyed at process exit may outlive it.
bool s_StageAlive = false;
}  // namespace

NStage::NStage() {
    s_StageAlive = true;
}

NStage::~NStage() {
    s_StageAlive = false;
}

void NStage::OnSheetDestroyed(NSpriteTexture* sheet) {
    if (!s_StageAlive || !sheet) return;
    std::erase_if(g_pNStage->m_BackSprites, [sheet](const auto& entry) { return entry.second == sheet; });
}

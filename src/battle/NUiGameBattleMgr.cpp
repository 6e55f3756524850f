/*
 * Builds the three battle layers under the stage's display node and swaps the arena display for a
 * result screen when asked. Each result call hides the arena display first, then passes its
 * figures on unchanged. Before Init succeeds or after Clear, those calls find null layers and do
 * nothing.
 */
#include "battle/NUiGameBattleMgr.h"

#include "battle/NStage.h"
#include "battle/NUiGameBasic.h"
#include "battle/NUiGamePause.h"
#include "battle/NUiGameResult.h"

// The stage owns this manager and is going away with it: only the layers are let go.
NUiGameBattleMgr::~NUiGameBattleMgr() = default;

bool NUiGameBattleMgr::Init() {
    engine::Node* display = g_pNStage->GetDisplayLayer();
    if (!display) return false;
    // A layer joins the display node only once its own Init has succeeded.
    auto add = [&](NUiGame* layer) {
        if (!layer->Init()) return false;
        display->addChild(layer);
        return true;
    };
    // Layers already set are skipped, so a repeated Init builds nothing twice. If the third layer
    // fails, Clear drops the first two as well, and the next Init starts from none.
    if (!getUiGameBasic()) {
        setUiGameBasic(NUiGameBasic::create());
        if (!add(getUiGameBasic())) return Clear(), false;
    }
    if (!getUiGameResult()) {
        setUiGameResult(NUiGameResult::create());
        if (!add(getUiGameResult())) return Clear(), false;
    }
    if (!getUiGamePause()) {
        setUiGamePause(NUiGamePause::create());
        if (!add(getUiGamePause())) return Clear(), false;
    }
    return true;
}

void NUiGameBattleMgr::Clear() {
    setUiGameBasic(nullptr);
    setUiGameResult(nullptr);
    setUiGamePause(nullptr);
    // This removes every child of the node tagged 2, not just the three layers.
    if (engine::Node* display = g_pNStage->getChildByTag(2)) display->removeAllChildrenWithCleanup(true);
}

void NUiGameBattleMgr::Update(float) {}

void NUiGameBattleMgr::HideDisplay() {
    if (getUiGameBasic()) getUiGameBasic()->SetUiVisible(false);
}

void NUiGameBattleMgr::SetVisibleNormalResult() {
    HideDisplay();
    if (getUiGameResult()) getUiGameResult()->SetVisibleResult(true);
}

void NUiGameBattleMgr::SetVisibleBattleResult(bool won, int gold, int score, int winScore, int totalScore) {
    HideDisplay();
    if (getUiGameResult()) getUiGameResult()->SetVisibleBattleResult(won, gold, score, winScore, totalScore);
}

void NUiGameBattleMgr::SetVisibleGuildPvPResult(bool won, int gold, int score, int winScore, int guildScore) {
    HideDisplay();
    if (getUiGameResult())
        getUiGameResult()->SetVisibleGuildPvPResult(won, gold, score, winScore, guildScore);
}

void NUiGameBattleMgr::SetVisibleRaidResult(int gold) {
    HideDisplay();
    if (getUiGameResult()) getUiGameResult()->SetVisibleRaidResut(gold);
}

// Only the pane's visibility changes here; a null layer or pane makes the call a no-op.
void NUiGameBattleMgr::SetAiMode(bool on) {
    if (NUiGameBasic* basic = getUiGameBasic())
        if (NUiPane* pane = basic->getpPaneAiAni()) pane->setVisible(on);
}

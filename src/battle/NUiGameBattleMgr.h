#pragma once

#include "battle/NUiGameBasic.h"
#include "battle/NUiGamePause.h"
#include "battle/NUiGameResult.h"
#include "battle/NUiRetain.h"

// The battle display's three layers: the display over the arena, the result screen and the pause window.
// The stage owns it; its layers live in the stage's display node.
class NUiGameBattleMgr {
    NUI_RETAIN(NUiGameBasic, UiGameBasic)
    NUI_RETAIN(NUiGameResult, UiGameResult)
    NUI_RETAIN(NUiGamePause, UiGamePause)

public:
    NUiGameBattleMgr() = default;
    NUiGameBattleMgr(const NUiGameBattleMgr&) = delete;
    NUiGameBattleMgr& operator=(const NUiGameBattleMgr&) = delete;
    virtual ~NUiGameBattleMgr();

    bool Init();
    void Clear();
    // The display layers run on their own schedules; nothing is stepped here.
    void Update(float dt);

    virtual void SetVisibleNormalResult();
    virtual void SetVisibleBattleResult(bool won, int gold, int score, int winScore, int totalScore);
    virtual void SetVisibleGuildPvPResult(bool won, int gold, int score, int winScore, int guildScore);
    virtual void SetVisibleRaidResult(int gold);
    void SetAiMode(bool on);

private:
    void HideDisplay();
};

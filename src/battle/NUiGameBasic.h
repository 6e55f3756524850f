#pragma once

#include "anim/NKoAniAction.h"
#include "battle/NUiRetain.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

class NObject_Player;
namespace engine {
class Node;
}

// The display over the arena: party hit points, stage bar and round counter, combo, one button per unit,
// the boss and opposing-side bars, loot counters, battle items, automatic play and pause, the skill panel of
// a long press and the arrow over the unit whose shot is ready.
class NUiGameBasic : public NUiGame {
    NUI_RETAIN(NUiButton, pBtnAi)
    NUI_RETAIN(NUiText, pTextAi_UP)
    NUI_RETAIN(NUiText, pTextAi_DOWN)
    NUI_RETAIN(NUiPane, pPaneAiAni)
    NUI_RETAIN(NUiProgressBar, pBarStage)
    NUI_RETAIN(NUiText, pTextStage)
    NUI_RETAIN(NUiText, pTextStageCount)
    NUI_RETAIN(NUiText, pTextStage_S)
    NUI_RETAIN(NUiText, pTextStage_B)
    NUI_RETAIN(NUiPane, pPaneStageLight)
    NUI_RETAIN(NUiPane, pPaneMoney)
    NUI_RETAIN(NUiText, pTextMoney)
    NUI_RETAIN(NUiPane, pPaneEvo)
    NUI_RETAIN(NUiText, pTextEvo)
    NUI_RETAIN(NUiPane, pPaneCap)
    NUI_RETAIN(NUiText, pTextCap)
    NUI_RETAIN(NUiButton, pBtnPause)
    NUI_RETAIN(NUiProgressBar, pBarHP)
    NUI_RETAIN(NUiText, pTextHP)
    NUI_RETAIN(NUiPane, pPaneBossHP)
    NUI_RETAIN(NUiPane, pPaneBoss)
    NUI_RETAIN(NUiText, pTextBossHP)
    NUI_RETAIN(NUiPane, pPaneBattleHP)
    NUI_RETAIN(NUiProgressBar, pBarBattleHP)
    NUI_RETAIN(NUiText, pTextBattleHP)
    NUI_RETAIN(NUiPane, pPaneCombo)
    NUI_RETAIN(NUiPane, pPaneComboImg)
    NUI_RETAIN(NUiNumberPane, pNumCombo)
    NUI_RETAIN(NUiPane, UiPaneSkillInfo)
    NUI_RETAIN(NUiText, UiTextLeaderTitle)
    NUI_RETAIN(NUiText, UiTextLeaderInfo)
    NUI_RETAIN(NUiText, UiTextActiveTitle)
    NUI_RETAIN(NUiText, UiTextActiveInfo)
    NUI_RETAIN(NUiPane, UiPaneAttackTypeIcon)
    NUI_RETAIN(NUiPane, UiPaneFriendIcon)
    NUI_RETAIN(NUiPane, UiPaneNoAiTip)
    NUI_RETAIN(NUiPane, UiPaneItemTip)
    NUI_RETAIN(NUiText, UiTextItemTip)
    NUI_RETAIN(engine::Node, pArrowNode)

public:
    static constexpr const char* kLayout = "gui_qb_battle2.ngui";
    static constexpr int kSlotTagStep = 1000;
    static constexpr int kTipActionTag = 930;
    static constexpr int kComboActionTag = 100;
    static constexpr float kComboOutX = 610;
    static constexpr float kComboInX = 268;

    static NUiGameBasic* create();  // autoreleased, not yet initialised

    bool Init() override;

    virtual void SetMyHp(int cur, int max);
    virtual void SetRound(int round, int max);
    virtual void SetCombo(int n);
    virtual void SetMobHpType(int kind, int attribute);
    virtual void SetMobHp(int cur, int max);
    virtual void ShowBattleHp(bool show);
    virtual void SetPlayerInfo(int slot, int unit);
    virtual void SetPlayerOrder(int unit);
    virtual void SetPlayerTurn(int slot, int unit);
    virtual void CheckShowOKArrow();
    virtual void UpdateGetItemInfo();
    void SetVisibleSkillInfo(bool show, int speciesId);

    void OnAiBtn(engine::Ref* sender, unsigned event);
    void OnPauseBtn(engine::Ref* sender, unsigned event);
    void OnPlayerBtn(engine::Ref* sender, unsigned event);
    void OnPlayerBtnTouchTime(engine::Ref* sender, unsigned event);
    void OnPlayerBtnMoveOut(engine::Ref* sender, unsigned event);
    void OnStageBarAutoEnd(engine::Ref* sender, unsigned event);
    void OnBattleItemTip(engine::Ref* sender, unsigned event);
    void OnTipActionEnd(engine::Node* node);
    void OnBattleTipActionEnd(engine::Node* node);
    int GetPlayerIndexFromBtn(NUiButton* button) const;

    // Slot count of the game mode: 3 in player versus player, the raid party and one in the guild modes,
    // else the three units and the helper.
    int GetSlotCount() const;

private:
    void InitBuyItem();
    void InitPlayerSlot();
    void InitBattleMode();
    void CreateOKArrow();
    void SetAiTip();
    void RunTip(NUiPane* tip, void (NUiGameBasic::*end)(engine::Node*));
    // The slot that shows a unit: in the guild modes the last slot stands for the unit whose turn it is.
    int LastSlot() const;
    NObject_Player* UnitAt(int index) const;
    NUiPane* SlotWidget(int slot, int baseTag) const;
};

#pragma once

#include "engine/base/Geometry.h"
#include "ui/NUiHolder.h"

namespace engine {
class FiniteTimeAction;
}
struct stPlayerInfo;

// Fills the shared widget groups (monster slots, skill panels, status bars, reward icons, tooltips, badges,
// raid panels) from monster records, the tables and the account model. Missing widgets are skipped.
class NUiHelper {
public:
    enum eTIP_POS_TYPE {
        eTIP_POS_TOP_LEFT = 0,
        eTIP_POS_TOP_CENTER = 1,
        eTIP_POS_TOP_RIGHT = 2,
        eTIP_POS_BOTTOM_LEFT = 3,
        eTIP_POS_TOP_WIDE = 4,
    };
    static constexpr int kTipActionTag = 1105;
    // The party sheet's empty-slot frame.
    static constexpr int kEmptySlotFrame = 17;

    static int GetStarSprIdx(int grade);
    static void SetCountUi(stUiCount* badge, const char* text);
    static void SetCountUi(stUiCount& badge, const char* text) { SetCountUi(&badge, text); }
    static void SetTip(stUiTip& tip, NUiButton* button, const char* text, engine::FiniteTimeAction* end,
                       int pos, float seconds);
    static engine::Color3B GetRaidListTitleColor(int index, bool current);
    static engine::Color3B GetRaidListTimeStrokeColor(int index, bool current);
    static void SetCharSlot(NUiPane* background, NUiPane* portrait, NUiPane* edge, NUiText* level,
                            int tableId, int lv);
    static void SetCharSlot(stPlayerInfo* monster, stCharSlotUi* slot);
    static void SetCharSlot(stPlayerInfo* monster, stCharSlotUi& slot) { SetCharSlot(monster, &slot); }
    static void SetCharSkillInfo(NUiPane* attackTypeIcon, NUiPane* friendSkillIcon, NUiText* leaderLine,
                                 NUiText* activeLine, NUiText* leaderText, NUiText* activeText, int tableId);
    // The form of the enhancement windows: attack type with its text and the active skill's turns apart.
    static void SetCharSkillInfo(NUiPane* typePane, NUiText* typeText, NUiPane* friendSkillIcon,
                                 NUiText* turnText, NUiText* leaderLine, NUiText* activeLine,
                                 NUiText* leaderText, NUiText* activeText, int tableId);
    static void SetRewardIcon(NUiPane* pane, int kind, int id, float scale);
    static void SetRaidMobInfo(stUiGuilRaidItem* item, int raidId, bool raise);
    static void SetPartyStatus(stPlayerInfo* members, stPartyStatusUi* hp, stPartyStatusUi* attack,
                               bool withHelper, bool withItems);
    static void SetPartyStatus(int party, stPartyStatusUi* hp, stPartyStatusUi* attack, bool withHelper,
                               bool withItems);
    static void SetBoxSlot(stPlayerInfo* monster, stCharSlotUi* slot, bool hideEnhance);
    static void SetBoxSlot(stPlayerInfo* monster, stCharSlotUi& slot, bool hideEnhance) {
        SetBoxSlot(monster, &slot, hideEnhance);
    }
    static void SetChatSlotWithSkill(stPlayerInfo* monster, stCharSlotWithSkillUi* slot);
    static void SetChatSlotWithSkill(stPlayerInfo* monster, stCharSlotWithSkillUi& slot) {
        SetChatSlotWithSkill(monster, &slot);
    }
    static void SetEventShopItemIcon(stUiEventShopGoodItem* good, int kind, int id, int count);
    static void SetEventShopItemIcon(stUiEventShopGoodItem& good, int kind, int id, int count) {
        SetEventShopItemIcon(&good, kind, id, count);
    }
    // bars: three holders, HP, attack, move.
    static void SetCharStatus(stPlayerInfo* monster, stCharStatusUi* bars, bool atMaxLevel, bool unused);
    // rows: three rows, HP, attack, move; the bonus layer shows the enhancement bonus.
    static void SetCharStatus(stPlayerInfo* monster, stStatusUi* rows, bool atMaxLevel);
    // rows: three rows; the monster's stats at `level` and, on the enhancement layer, the gains (HP, attack,
    // move in hundredths).
    static void SetCharEnhanceStatus(stPlayerInfo* monster, stStatusEnhanceUi* rows, int level,
                                     const int* gains);

private:
    static void SetStars(stCharGradeUi& grade, NUiButton* button, int gradeValue);
};

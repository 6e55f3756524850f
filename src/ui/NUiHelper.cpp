/*
 * Turns table rows and player data into what ready-made widgets show: sheets, frames, texts,
 * colours, bar widths and visibility. A caller passes a monster, raid or reward id with a group of
 * widgets; the id is looked up in the global tables, and the row found there picks the frames and
 * strings. Slot, star, stat and party functions share the small helpers of the unnamed namespace,
 * which skip null widgets, so a layout may lack some of them. The widgets are filled again and
 * again, so a fill also has to undo what an earlier one left behind, such as a hidden pane or a
 * changed sheet. Nothing is cached here: apart from a raise flag and raid id kept in the raid
 * item, the state lives in the widgets and the global tables.
 */
#include "ui/NUiHelper.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "anim/NSpriteTexture.h"
#include "engine/actions/ActionInterval.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NAccountRecord.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"

namespace {

constexpr const char* kPartySheet = "ui_nqb_party.nspr";
constexpr const char* kSlotSheet = "ui_ch_slot.nspr";
// SetTip compares a tip's world box directly with this area, whose lower left corner is taken as
// (0, 0).
constexpr float kDesignW = 600.0f;
constexpr float kDesignH = 960.0f;

std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

// The result may be null for an id without a row, so callers test it before reading a field.
const TblChar* CharRow(int tableId) {
    return g_pNTblChar->GetRecord(tableId);
}

void Show(NUiPane* pane, bool on) {
    if (pane) pane->setVisible(on);
}

void SetFrame(NUiPane* pane, int frame) {
    if (pane) pane->SetSprIdx(frame);
}

// The sheet is set before the frame because the frame number is an index into that sheet. Slots
// that switch between two sheets must come through here and not through SetFrame, which leaves the
// current sheet in place.
void SetSheetFrame(NUiPane* pane, const char* sheet, int frame) {
    if (!pane) return;
    pane->SetSamsFile(sheet);
    pane->SetSprIdx(frame);
}

// The number is padded by the format: resource 27 with "ch_%04d_S.nspr" gives "ch_0027_S.nspr". A
// name longer than 63 characters would be cut by snprintf, not overflow the buffer.
std::string SheetName(const char* format, int resId) {
    char name[64];
    std::snprintf(name, sizeof(name), format, resId);
    return name;
}

// The portrait changes only when its sheet loads; otherwise the slot keeps the picture it had.
void SetPortrait(NUiPane* pane, int resId) {
    if (!pane) return;
    std::string name = SheetName("ch_%04d_S.nspr", resId);
    // The created sheet is not used; the call serves as a test that the file loads before the pane
    // is switched to it.
    if (!NSpriteTexture::createWithSamsFile(name.c_str(), false)) return;
    SetSheetFrame(pane, name.c_str(), 0);
}

std::string LevelText(int level) {
    return NFormat::Str("%s%d", Str(66), level);
}

// Indexed by a raid's nMapID, as is the stroke table below. The getters check against a literal 5,
// so a new map needs a colour in both tables and a new bound in both getters.
const engine::Color3B kRaidTitle[5] = {
    {255, 224, 224}, {220, 255, 255}, {230, 255, 215}, {255, 220, 250}, {255, 249, 220}};
const engine::Color3B kRaidStroke[5] = {
    {255, 195, 195}, {197, 245, 255}, {215, 225, 194}, {255, 194, 245}, {255, 250, 194}};

// Move in hundredths: the species' distance plus the monster's bonus distance.
int MoveValue(const TblChar& row, const stPlayerInfo& monster, bool atMaxLevel) {
    // At maximum level the monster's own bonus is left out. Otherwise a distance of 250 with a
    // bonus of 0.5 gives 250 + 50 = 300, and the cast drops any fraction of a hundredth.
    if (atMaxLevel) return static_cast<int>(row.nMoveDist);
    return static_cast<int>(row.nMoveDist) + static_cast<int>(monster.fMoveBonus * 100.0f);
}

// Writes HP, attack and move in that order; the index k in StatText, SetBarValue and the status
// functions relies on it. With atMaxLevel the level argument is ignored and the personal bonuses
// are left out, so the result is what the species reaches, not this particular monster.
void StatValues(const TblChar& row, const stPlayerInfo& m, bool atMaxLevel, int level, int out[3]) {
    if (atMaxLevel) {
        out[0] = NHelper::GetLevelHp(m.nTableID, row.nMaxLevel);
        out[1] = NHelper::GetLevelOffence(m.nTableID, row.nMaxLevel);
    } else {
        out[0] = NHelper::GetLevelHp(m.nTableID, level) + m.nHpBonus;
        out[1] = NHelper::GetLevelOffence(m.nTableID, level) + m.nOffenceBonus;
    }
    out[2] = MoveValue(row, m, atMaxLevel);
}

constexpr int kStatMax[3] = {6999, 6999, 999};

// Index 2 is move, held in hundredths: 325 becomes "3.25" followed by string 31. HP and attack are
// printed as whole numbers.
std::string StatText(int k, int value) {
    if (k == 2) return NFormat::Str("%0.2f%s", value / 100.0, Str(31));
    return NFormat::Str("%d", value);
}

// Bars grow from their x to the parent's right edge over the stat's range.
void SetBarValue(NUiResizePane* bar, int k, int value) {
    if (!bar) return;
    engine::Node* parent = bar->getParent();
    // The room is what lies between the bar's x and the parent's width. With a parent 300 wide and
    // a bar at x 100 the room is 200, so 3500 HP of 6999 adds about 100 to the base width. Without
    // a parent the room is 0 and the bar keeps its base width.
    const float room = parent ? parent->getContentSize().width - bar->getPositionX() : 0.0f;
    const float unit = room / static_cast<float>(kStatMax[k]);
    const float v = k == 2 ? value / 100.0f : static_cast<float>(value);
    bar->SetSizeWidth(unit * v + bar->GetBaseWidth());
}

}  // namespace

// Grades count from 0, so 0 to 2 share one star picture and 3 and above take the other.
int NUiHelper::GetStarSprIdx(int grade) {
    return grade < 3 ? 66 : 24;
}

void NUiHelper::SetCountUi(stUiCount* badge, const char* text) {
    if (!text || !badge || !badge->getUiTextCount() || !badge->getUiText()) return;
    NUiText* count = badge->getUiTextCount();
    // The number is set first because the next line places the second text by the width of the new
    // number, not of the old one.
    count->SetText(text);
    badge->getUiText()->setPositionX(count->getPositionX() + count->GetTextSize().width);
}

void NUiHelper::SetTip(stUiTip& tip, NUiButton* button, const char* text, engine::FiniteTimeAction* end,
                       int pos, float seconds) {
    NUiPane* pane = tip.getUiPane();
    NUiText* label = tip.getUiText();
    NUiResizePane* bg = tip.getUiBg();
    // Checked before anything is touched: if a part is missing, the tip stays as it was and the
    // end action is not run.
    if (!text || !button || !bg || !pane || !label) return;

    // A tip may still be waiting or fading from an earlier call. Its sequence is stopped so that
    // it can't fade the new text or run the old end action, and the opacity is restored because a
    // fade leaves the pane partly or wholly transparent.
    pane->stopActionByTag(kTipActionTag);
    pane->setVisible(true);
    pane->setOpacity(255);
    // The fade counts as part of the given time: 2 seconds means a wait of 1.5 and a fade of 0.5.
    // Below half a second the wait is held at 0, so the tip still takes 0.5 seconds to go. The end
    // action, if given, follows the fade.
    engine::Action* seq =
        end ? static_cast<engine::Action*>(
                  engine::Sequence::create(engine::DelayTime::create(std::max(0.0f, seconds - 0.5f)),
                                           engine::FadeOut::create(0.5f), end))
            : static_cast<engine::Action*>(engine::Sequence::create(
                  engine::DelayTime::create(std::max(0.0f, seconds - 0.5f)), engine::FadeOut::create(0.5f)));
    seq->setTag(kTipActionTag);
    pane->runAction(seq);

    // The text has to be in place before its box is measured, since pane, background and label all
    // take their size from it.
    label->SetText(text);
    engine::Size size = label->GetTextBoundingBox().size;
    size.width += 20;
    pane->setContentSize(size);
    bg->setContentSize(size);
    label->setContentSize(size);

    // Button and tip may have different parents, so the position goes from the button's parent to
    // world space and from there into the pane's parent.
    engine::Vec2 p = button->getPosition();
    if (engine::Node* parent = button->getParent()) p = parent->convertToWorldSpace(p);
    if (engine::Node* parent = pane->getParent()) p = parent->convertToNodeSpace(p);
    const float w = button->getContentSize().width, h = button->getContentSize().height;
    // The button's edges from its anchor point, whatever its anchor.
    const engine::Vec2 a = button->getAnchorPoint();
    // The anchor is the corner or edge point of the tip that touches the button. A 100 by 40
    // button with a centred anchor at (200, 300) gives (250, 320) for TOP_RIGHT with anchor (1,
    // 0), so the tip grows up and to the left from the button's upper right corner.
    engine::Vec2 anchor(0, 0);
    switch (pos) {
        case eTIP_POS_TOP_LEFT:
            p.x -= w * a.x, p.y += h * (1 - a.y);
            break;
        case eTIP_POS_TOP_CENTER:
            p.x += w * (0.5f - a.x), p.y += h * (1 - a.y), anchor = engine::Vec2(0.5f, 0);
            break;
        case eTIP_POS_TOP_RIGHT:
            p.x += w * (1 - a.x), p.y += h * (1 - a.y), anchor = engine::Vec2(1, 0);
            break;
        case eTIP_POS_BOTTOM_LEFT:
            p.x -= w * a.x, p.y -= h * a.y, anchor = engine::Vec2(0, 1);
            break;
        // The wide tip ignores the button's x and spans the design width, so the three sizes taken
        // from the text are replaced; the height is kept.
        case eTIP_POS_TOP_WIDE: {
            p.x = 0, p.y += h * (1 - a.y);
            engine::Size wide(kDesignW, size.height);
            pane->setContentSize(wide);
            bg->setContentSize(wide);
            label->setContentSize(wide);
            break;
        }
        // Any other value leaves the tip's lower left corner on the button's own position.
        default:
            break;
    }
    // Anchor and position are applied once before measuring, because the world box below depends
    // on both.
    pane->setAnchorPoint(anchor);
    pane->setPosition(p);
    engine::Rect box = pane->worldBoundingBox();
    // Pushes the tip back by the amount it sticks out: a right edge at 630 moves it 30 to the
    // left, and a left edge at -15 moves it 15 to the right. The box is measured once, before
    // these shifts. World distances are applied to a position in the pane's parent, which presumes
    // that the parent is not scaled.
    if (box.getMinX() < 0) p.x -= box.getMinX();
    if (box.getMaxX() > kDesignW) p.x -= box.getMaxX() - kDesignW;
    if (box.getMaxY() > kDesignH) p.y -= box.getMaxY() - kDesignH;
    if (box.getMinY() < 0) p.y -= box.getMinY();
    pane->setAnchorPoint(anchor);
    pane->setPosition(p);
}

// A map id outside the table's range takes the first entry rather than reading past it.
engine::Color3B NUiHelper::GetRaidListTitleColor(int index, bool current) {
    // Raids other than the current one share a single grey, whatever their map; the index matters
    // just for the current one.
    if (!current) return {237, 237, 237};
    return kRaidTitle[index >= 0 && index < 5 ? index : 0];
}

engine::Color3B NUiHelper::GetRaidListTimeStrokeColor(int index, bool current) {
    if (!current) return {220, 220, 220};
    return kRaidStroke[index >= 0 && index < 5 ? index : 0];
}

void NUiHelper::SetCharSlot(NUiPane* background, NUiPane* portrait, NUiPane* edge, NUiText* level,
                            int tableId, int lv) {
    const TblChar* row = CharRow(tableId);
    if (!row) return;
    // Backgrounds follow the edges in the sheet by an offset of 5: attribute 2 takes edge frame 2
    // and background frame 7. Both panes must already have a sheet with that arrangement, as the
    // sheet is not set here.
    SetFrame(background, row->eAttribute + 5);
    SetFrame(edge, row->eAttribute);
    if (portrait) SetSheetFrame(portrait, SheetName("ch_%04d_S.nspr", row->nResID).c_str(), 0);
    if (level) {
        // At the species' maximum level a fixed string replaces the number.
        if (lv == row->nMaxLevel)
            level->SetText(Str(67).c_str());
        else
            level->SetText(NFormat::Str("%s.%d", Str(66), lv).c_str());
    }
}

void NUiHelper::SetCharSlot(stPlayerInfo* monster, stCharSlotUi* slot) {
    if (!monster || !slot) return;
    SetCharSlot(slot->getUiPaneCharBg(), slot->getUiPaneCharImg(), slot->getUiPaneCharEdge(),
                slot->getUiTextCharLevel(), monster->nTableID, monster->nLevel);
}

void NUiHelper::SetCharSkillInfo(NUiPane* attackTypeIcon, NUiPane* friendSkillIcon, NUiText* leaderLine,
                                 NUiText* activeLine, NUiText* leaderText, NUiText* activeText, int tableId) {
    const TblChar* row = CharRow(tableId);
    if (!row) return;
    SetFrame(attackTypeIcon, row->eAttackType);
    // The friend skill icon depends on two values, the skill's type and the monster's attribute,
    // and stays unchanged when the skill has no row.
    if (const TblFriendSkill* fs = g_pNTblFriendSkill->GetRecord(row->nFriendSkillID))
        SetFrame(friendSkillIcon, NHelper::GetFriendSkillIconSprIdx(fs->eType, row->eAttribute));

    // A missing leader skill is still shown, with string 1267 as its name and "-" as its
    // description, whereas a missing active skill hides both of its texts.
    const TblLeaderSkill* leader = g_pNTblLeaderSkill->GetRecord(row->nLeaderSkillID);
    if (leaderLine)
        leaderLine->SetText(
            NFormat::Str("%s : %s", Str(81), leader ? leader->szName.str() : Str(1267)).c_str());
    if (leaderText) leaderText->SetText(leader ? leader->szDesc.c_str() : "-");

    const TblActiveSkill* active = g_pNTblActiveSkill->GetRecord(row->nActiveSkillID);
    Show(activeLine, active != nullptr);
    Show(activeText, active != nullptr);
    if (!active) return;
    // The format itself comes from the string table, so string 1099 must take the skill name first
    // and the turn count second.
    if (activeLine)
        activeLine->SetText(NFormat::Str(Str(1099).c_str(), active->szName.str(), row->nTurn).c_str());
    if (activeText) activeText->SetText(active->szDesc.c_str());
}

void NUiHelper::SetCharSkillInfo(NUiPane* typePane, NUiText* typeText, NUiPane* friendSkillIcon,
                                 NUiText* turnText, NUiText* leaderLine, NUiText* activeLine,
                                 NUiText* leaderText, NUiText* activeText, int tableId) {
    const TblChar* row = CharRow(tableId);
    if (!row) return;
    // The active line is passed as null to keep the other overload from writing name and turns
    // into one text; here they go to two widgets. Showing or hiding activeText is left to that
    // call.
    SetCharSkillInfo(typePane, friendSkillIcon, leaderLine, nullptr, leaderText, activeText, tableId);
    const TblActiveSkill* active = g_pNTblActiveSkill->GetRecord(row->nActiveSkillID);
    Show(activeLine, active != nullptr);
    Show(turnText, active != nullptr);
    if (active && activeLine) activeLine->SetText(active->szName.c_str());
    if (active && turnText) turnText->SetText(row->nTurn, false);
    (void)typeText;  // the attack type's name is not in the string table; the icon says it
}

void NUiHelper::SetRewardIcon(NUiPane* pane, int kind, int id, float scale) {
    if (!pane) return;
    // Party sheet frame 28 is the fallback: it stays for an unlisted kind and for a monster reward
    // whose id has no row.
    std::string sheet = kPartySheet;
    int frame = 28;
    float factor = 1.0f;
    switch (kind) {
        case 1:
            frame = 25;
            break;
        case 2:
            frame = 26;
            break;
        case 3: {
            sheet = "item_evolution.nspr";
            const TblEvItem* item = g_pNTblEvItem->GetRecord(id);
            frame = item ? item->nResID : 28;
            // This one item is drawn smaller; with a caller scale of 0.5 it ends at 0.6 * 0.5 =
            // 0.3.
            if (id == 11) factor = 0.6f;
            break;
        }
        case 5:
            frame = 27;
            break;
        case 6:
            if (const TblChar* row = CharRow(id)) {
                sheet = SheetName("ch_%04d_M.nspr", row->nResID);
                frame = 0;
            }
            break;
        case 7:
        case 8:
            frame = 16;
            break;
        case 9:
            sheet = "ui_nqb_guild.nspr";
            frame = 15;
            break;
        case 12:
            frame = 32;
            break;
        default:
            break;
    }
    SetSheetFrame(pane, sheet.c_str(), frame);
    // Set on each call, even for a factor of 1, so a pane used before for the smaller item returns
    // to its normal size.
    pane->setScale(factor * scale);
}

void NUiHelper::SetRaidMobInfo(stUiGuilRaidItem* item, int raidId, bool raise) {
    if (!item) return;
    const TblGuildRaid* row = g_pNTblGuildRaid->GetRecord(raidId);
    if (!row) return;
    item->m_nRaidID = row->nID;
    const bool current = row->nID == g_pNGuildInfo->m_RaidMapID;
    // Alignment alternates by raid id: ids 1, 3 and 5 give 3, while ids 2, 4 and 6 give 5. Title
    // and time share the value so that they stay on the same side.
    const bool odd = ((row->nID - 1) & 1) != 0;
    const int align = odd ? 5 : 3;

    // Raised once: the panel keeps its place on later fills instead of drifting by (10, 10) each time.
    if (raise && current && item->getUiPane() && !item->m_bRaised) {
        NUiPane* pane = item->getUiPane();
        // The largest int value puts the current raid's panel above siblings with a lower order,
        // which it may overlap once moved.
        pane->setZOrder(2147483647);
        pane->setPosition(pane->getPosition() + engine::Vec2(10, 10));
        item->m_bRaised = true;
    }
    if (NUiText* title = item->getUiTextTitle()) {
        title->SetText(row->szName.c_str());
        title->SetFontColor(GetRaidListTitleColor(row->nMapID, current));
        title->SetTextAlign(static_cast<char>(align));
    }
    if (NUiText* time = item->getUiTextTime()) {
        // The current raid shows its remaining time; the others show a text chosen by week, so
        // week 3 takes string 1613.
        if (current)
            time->SetText(NHelper::GetConvertMinToHourString(g_pNGuildInfo->m_RaidRemainMin).c_str());
        else
            time->SetTextTable(row->nWeek + 1610);
        time->SetEnableStorke(GetRaidListTimeStrokeColor(row->nMapID, current), time->GetStrokeSize());
        time->SetTextAlign(static_cast<char>(align));
    }
    SetSheetFrame(item->getUiPaneBg(),
                  current ? "ui_nqb_guild_rade_color.nspr" : "ui_nqb_guild_rade_black.nspr", row->nMapID);
    if (NUiPane* hpBg = item->getUiPaneHpBg()) {
        hpBg->setVisible(current);
        // The boss percentage belongs to the current raid alone, hence the hidden bar elsewhere.
        // It runs up to 100, while the bar wants a fraction: 37.5 gives the text "37.50%" and a
        // rate of 0.375.
        if (current) {
            hpBg->SetSprIdx(row->nMapID + 22);
            const float per = g_pNGuildInfo->m_RaidBossHpPer;
            if (NUiText* hp = item->getUiTextHp()) hp->SetText(NFormat::Str("%0.2f%%", per).c_str());
            if (NUiProgressBar* bar = item->getUiBarHp()) bar->SetRate(per / 100.0f);
        }
    }
}

void NUiHelper::SetPartyStatus(stPlayerInfo* members, stPartyStatusUi* hpUi, stPartyStatusUi* attackUi,
                               bool withHelper, bool withItems) {
    if (!members) return;
    // Sums are kept in 64 bits and cut to the int range at the end, so large values stop at the
    // maximum instead of wrapping to a negative number.
    long long hp = 0, attack = 0;
    const int hpPer = withItems ? g_pNMyInfo->GetHaveBattleItemValue(1) : 0;
    const int offPer = withItems ? g_pNMyInfo->GetHaveBattleItemValue(0) : 0;
    // The helper is the fourth entry, so the array must hold four monsters with withHelper and
    // three without. Entries with no valid table id are skipped and may lie between filled ones.
    for (int i = 0; i < (withHelper ? 4 : 3); ++i) {
        const stPlayerInfo& m = members[i];
        if (m.nTableID <= 0 || !CharRow(m.nTableID)) continue;
        int h = NHelper::GetLevelHp(m.nTableID, m.nLevel) + m.nHpBonus;
        int a = NHelper::GetLevelOffence(m.nTableID, m.nLevel) + m.nOffenceBonus;
        if (withItems) {
            // The item percentage applies to level value and bonus together, and is rounded down
            // per monster before adding: 333 with 10 percent counts as 366, not 366.3.
            h = static_cast<int>(h + h * hpPer / 100.0);
            a = static_cast<int>(a + a * offPer / 100.0);
        }
        hp += h;
        attack += a;
    }
    const int hpSum = static_cast<int>(std::min<long long>(hp, INT32_MAX));
    const int attackSum = static_cast<int>(std::min<long long>(attack, INT32_MAX));
    if (hpUi && hpUi->getUiTextValue())
        hpUi->getUiTextValue()->SetText(NHelper::GetCommaString(hpSum).c_str());
    if (attackUi && attackUi->getUiTextValue())
        attackUi->getUiTextValue()->SetText(NHelper::GetCommaString(attackSum).c_str());
}

void NUiHelper::SetPartyStatus(int party, stPartyStatusUi* hpUi, stPartyStatusUi* attackUi, bool withHelper,
                               bool withItems) {
    // Works on copies of the party's monsters. A slot without a monster keeps a
    // default-constructed entry, which the other overload is expected to skip by its table id.
    stPlayerInfo members[4];
    for (int s = 0; s < (withHelper ? 4 : 3); ++s)
        if (stPlayerInfo* m = g_pNMyInfo->GetpPartyPlayerInfo(party, s)) members[s] = *m;
    SetPartyStatus(members, hpUi, attackUi, withHelper, withItems);
}

void NUiHelper::SetStars(stCharGradeUi& grade, NUiButton* button, int gradeValue) {
    const int frame = GetStarSprIdx(gradeValue);
    NUiPane* last = nullptr;
    for (int k = 0; k < stCharGradeUi::kStarCount; ++k) {
        NUiPane* star = grade.m_UiStar[k].get();
        if (!star) continue;
        // The grade counts from 0, so grade 2 lights stars 0, 1 and 2. Stars beyond it are hidden
        // again, since the slot may have shown a higher grade before.
        star->setVisible(k <= gradeValue);
        if (k <= gradeValue) {
            star->SetSprIdx(frame);
            last = star;
        }
    }
    NUiPane* pane = grade.getUiPane();
    NUiPane* first = grade.m_UiStar[0].get();
    // A negative grade lights no star, so there is no last one to measure and the pane keeps its
    // size and place.
    if (!pane || !button || !first || !last) return;
    // The span runs from the first star to the last lit one. With centred anchors, stars 20 wide
    // at x 10 and 50 give (50 + 10) - (10 - 10) = 60.
    const float w = (last->getPositionX() + last->getContentSize().width * last->getAnchorPoint().x) -
                    (first->getPositionX() - first->getContentSize().width * first->getAnchorPoint().x);
    pane->setContentSize(engine::Size(w, pane->getContentSize().height));
    // The button's position is taken in the grade pane's own parent: when the pane lies inside the button,
    // the position in the button's parent would push the stars aside by it, into the next slot.
    const engine::Vec2 at = button->convertToWorldSpace(button->getAnchorPointInPoints());
    const float x = pane->getParent() ? pane->getParent()->convertToNodeSpace(at).x : button->getPositionX();
    pane->setPositionX(x - w * 0.5f - pane->getContentSize().width * pane->getAnchorPoint().x);
}

void NUiHelper::SetBoxSlot(stPlayerInfo* monster, stCharSlotUi* slot, bool hideEnhance) {
    // A slot ends in one of three states: a null monster leaves just the empty frame, an id
    // without a table row hides the whole slot, and a known monster fills it.
    if (!slot) return;
    const bool on = monster != nullptr;
    Show(slot->getUiPaneCharBg(), on);
    Show(slot->getUiPaneCharImg(), on);
    Show(slot->getUiTextCharLevel(), on);
    Show(slot->getUiTextEnLevel(), on);
    Show(slot->m_GradeUi.getUiPane(), on);
    if (!monster) {
        // The slot may have been hidden earlier by an unknown id, and an empty slot must still be
        // visible.
        Show(slot->getUiPane(), true);
        SetSheetFrame(slot->getUiPaneCharEdge(), kPartySheet, kEmptySlotFrame);
        return;
    }
    const TblChar* row = CharRow(monster->nTableID);
    if (!row) {
        Show(slot->getUiPane(), false);
        return;
    }
    Show(slot->getUiPane(), true);
    SetFrame(slot->getUiPaneCharBg(), row->eAttribute + 5);
    // The sheet is set again along with the frame because an empty slot had switched the edge to
    // the party sheet.
    SetSheetFrame(slot->getUiPaneCharEdge(), kSlotSheet, row->eAttribute);
    SetPortrait(slot->getUiPaneCharImg(), row->nResID);
    if (NUiText* level = slot->getUiTextCharLevel()) level->SetText(LevelText(monster->nLevel).c_str());
    // Hiding the enhancement works by treating it as level 0, which is not displayed for any
    // monster.
    const int e = hideEnhance ? 0 : monster->nEnhanceLevel;
    if (NUiText* en = slot->getUiTextEnLevel()) {
        en->setVisible(e > 0);
        if (e > 0) en->SetText(NFormat::Str("+%d", e).c_str());
    }
    SetStars(slot->m_GradeUi, slot->getUiBtn(), row->nGrade);
}

void NUiHelper::SetChatSlotWithSkill(stPlayerInfo* monster, stCharSlotWithSkillUi* slot) {
    if (!slot) return;
    const bool on = monster != nullptr;
    Show(slot->getUiPaneBg(), on);
    Show(slot->getUiPaneImg(), on);
    Show(slot->getUiPaneType(), on);
    Show(slot->getUiPaneFriendSKill(), on);
    Show(slot->m_GradeUi.getUiPane(), on);
    Show(slot->getUiTextEnLevel(), on);
    Show(slot->getUiTextLevel(), on);
    // As in SetBoxSlot, an empty slot shows the empty frame. For an unknown id it is the button
    // that gets hidden here, not a surrounding pane.
    if (!monster) {
        SetSheetFrame(slot->getUiPaneEdge(), kPartySheet, kEmptySlotFrame);
        return;
    }
    const TblChar* row = CharRow(monster->nTableID);
    if (!row) {
        Show(slot->getUiBtn(), false);
        return;
    }
    Show(slot->getUiBtn(), true);
    SetFrame(slot->getUiPaneBg(), row->eAttribute + 5);
    SetSheetFrame(slot->getUiPaneEdge(), kSlotSheet, row->eAttribute);
    SetPortrait(slot->getUiPaneImg(), row->nResID);
    SetFrame(slot->getUiPaneType(), row->eAttackType);
    if (const TblFriendSkill* fs = g_pNTblFriendSkill->GetRecord(row->nFriendSkillID))
        SetFrame(slot->getUiPaneFriendSKill(), NHelper::GetFriendSkillIconSprIdx(fs->eType, row->eAttribute));
    if (NUiText* level = slot->getUiTextLevel()) level->SetText(LevelText(monster->nLevel).c_str());
    if (NUiText* en = slot->getUiTextEnLevel()) {
        en->setVisible(monster->nEnhanceLevel > 0);
        if (monster->nEnhanceLevel > 0) en->SetText(NFormat::Str("+%d", monster->nEnhanceLevel).c_str());
    }
    SetStars(slot->m_GradeUi, slot->getUiBtn(), row->nGrade);
}

void NUiHelper::SetEventShopItemIcon(stUiEventShopGoodItem* good, int kind, int id, int count) {
    if (!good) return;
    Show(good->getUiPaneOther(), kind != 6);
    Show(good->m_CharSlotUi.getUiPane(), kind == 6);
    if (kind == 6) {
        // A temporary monster carrying just the table id is enough: SetBoxSlot reads it during the
        // call and keeps no pointer to it. The count is not displayed for this kind.
        stPlayerInfo monster;
        monster.nTableID = id;
        SetBoxSlot(&monster, &good->m_CharSlotUi, false);
        return;
    }
    std::string sheet = kPartySheet;
    int frame = 28;
    float factor = 1.0f;
    switch (kind) {
        case 1:
            sheet = "ui_nqb_Shop_item.nspr";
            // The picture grows with the amount, and the limits are tested from the top down: 450
            // fails 1000 and 500, passes 300 and takes frame 4; anything below 100 takes frame 2.
            frame = count >= 1000 ? 6 : count >= 500 ? 5 : count >= 300 ? 4 : count >= 100 ? 3 : 2;
            break;
        case 2:
            sheet = "ui_nqb_guild.nspr";
            frame = 10;
            factor = 0.7f;
            break;
        case 3: {
            sheet = "item_evolution.nspr";
            const TblEvItem* item = g_pNTblEvItem->GetRecord(id);
            frame = item ? item->nResID : 28;
            break;
        }
        case 5:
            frame = 27;
            break;
        case 7:
        case 8:
            frame = 16;
            break;
        case 9:
            sheet = "ui_nqb_guild.nspr";
            frame = 15;
            break;
        default:
            break;
    }
    if (NUiPane* icon = good->getUiPaneOtherIcon()) {
        SetSheetFrame(icon, sheet.c_str(), frame);
        // Also resets the 0.7 left over from a guild icon when the same item is filled with
        // another kind.
        icon->setScale(factor);
    }
    if (NUiText* cn = good->getUiTextOtherCn()) cn->SetText(NHelper::GetCommaString(count).c_str());
}

void NUiHelper::SetCharStatus(stPlayerInfo* monster, stCharStatusUi* bars, bool atMaxLevel, bool) {
    if (!monster || !bars) return;
    const TblChar* row = CharRow(monster->nTableID);
    if (!row) return;
    // The bars argument must point to three entries, ordered as StatValues writes them. The last,
    // unnamed flag has no effect.
    int v[3];
    StatValues(*row, *monster, atMaxLevel, monster->nLevel, v);
    for (int k = 0; k < 3; ++k) {
        if (NUiText* text = bars[k].getUiTextStatus()) text->SetText(StatText(k, v[k]).c_str());
        SetBarValue(bars[k].getUiResizeStatus(), k, v[k]);
    }
}

void NUiHelper::SetCharStatus(stPlayerInfo* monster, stStatusUi* rows, bool atMaxLevel) {
    if (!monster || !rows) return;
    const TblChar* row = CharRow(monster->nTableID);
    if (!row) return;
    int v[3];
    StatValues(*row, *monster, atMaxLevel, monster->nLevel, v);
    // At maximum level StatValues has left the bonuses out, so they must be 0 here too, or they
    // would be subtracted from a total that never held them. The move bonus needs no such test, as
    // the difference is then 0 by itself.
    const int bonus[3] = {atMaxLevel ? 0 : monster->nHpBonus, atMaxLevel ? 0 : monster->nOffenceBonus,
                          v[2] - static_cast<int>(row->nMoveDist)};
    for (int k = 0; k < 3; ++k) {
        // The total is split for display: 1200 HP with a bonus of 150 shows "1050" and "+150".
        if (NUiText* text = rows[k].getUiTextStatus()) text->SetText(StatText(k, v[k] - bonus[k]).c_str());
        SetBarValue(rows[k].getUiResizeStatus(), k, v[k] - bonus[k]);
        if (NUiText* add = rows[k].getUiTextStatusAdd()) {
            add->setVisible(bonus[k] > 0);
            if (bonus[k] > 0) add->SetText(("+" + StatText(k, bonus[k])).c_str());
        }
        // This bar gets the full total and not the bonus alone, so its length beyond the base bar
        // stands for the bonus.
        SetBarValue(rows[k].getUiResizeStatusAdd(), k, v[k]);
    }
}

void NUiHelper::SetCharEnhanceStatus(stPlayerInfo* monster, stStatusEnhanceUi* rows, int level,
                                     const int* gains) {
    if (!monster || !rows) return;
    const TblChar* row = CharRow(monster->nTableID);
    if (!row) return;
    int v[3];
    // Uses the level passed in, not the monster's own, so a caller can show the stats of another
    // level; the personal bonuses are still included.
    StatValues(*row, *monster, false, level, v);
    for (int k = 0; k < 3; ++k) {
        // A null gains array counts as no gain. Its three values follow the stat order, with move
        // in hundredths, so a move gain of 25 reads "+0.25". The main text leaves the gain out,
        // while the second bar reaches to stat plus gain.
        const int gain = gains ? gains[k] : 0;
        if (NUiText* text = rows[k].getUiTextStatus()) text->SetText(StatText(k, v[k]).c_str());
        SetBarValue(rows[k].getUiResizeStatus(), k, v[k]);
        SetBarValue(rows[k].getUiResizeStatusEnadd(), k, v[k] + gain);
        if (NUiText* en = rows[k].getUiTextStatusEnadd()) {
            en->setVisible(gain > 0);
            if (gain > 0) en->SetText(("+" + StatText(k, gain)).c_str());
        }
    }
}

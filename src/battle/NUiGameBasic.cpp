/*
 * Builds and drives the main battle screen: the header, the party slots, the bought items, the hit
 * point bars, the combo counter and the tips. Init finds the layout's widgets by number, stores
 * them and adapts the screen to the game mode; later the setters push new values in, and the
 * button handlers act on the party and the stage and then redraw. The party slots are copies of
 * one template with shifted tags, so SlotWidget reaches a part from its slot number. In the guild
 * modes the last slot is no member of its own but mirrors a unit, which is why methods take a slot
 * and a unit separately.
 */
#include "battle/NUiGameBasic.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "anim/NKoAniAction.h"
#include "app/bridge/NAdmob.h"
#include "battle/NObject_Player.h"
#include "battle/NParticle.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Layer.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiNode.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

// Gives null for a missing game, an unknown tag or a widget of another type, so one test at the
// caller covers all three.
template <typename T>
T* NUiFind(const NUiGame* game, int tag) {
    return game ? dynamic_cast<T*>(game->GetFindTagUi(tag)) : nullptr;
}
template <typename T>
T* NUiFindIn(NUiPane* pane, int tag) {
    return pane ? dynamic_cast<T*>(NUiGame::GetFindTagUi(pane, tag)) : nullptr;
}
// The template bodies live in this source, so other sources can link only the types listed here.
// Using either helper elsewhere with a new widget type needs another line.
template NUiPane* NUiFind<NUiPane>(const NUiGame*, int);
template NUiButton* NUiFind<NUiButton>(const NUiGame*, int);
template NUiText* NUiFind<NUiText>(const NUiGame*, int);
template NUiProgressBar* NUiFind<NUiProgressBar>(const NUiGame*, int);
template NUiNumberPane* NUiFind<NUiNumberPane>(const NUiGame*, int);
template NUiPane* NUiFindIn<NUiPane>(NUiPane*, int);
template NUiButton* NUiFindIn<NUiButton>(NUiPane*, int);
template NUiText* NUiFindIn<NUiText>(NUiPane*, int);
template NUiProgressBar* NUiFindIn<NUiProgressBar>(NUiPane*, int);

namespace {

using NUiNode::Show;

// Gives an empty text while the string table is not loaded.
std::string Str(int id) {
    return g_pNTblString ? g_pNTblString->GetString(id) : std::string();
}

// The buffer holds two full-range integers with room to spare; for a longer format snprintf would
// cut the text, not overrun it.
std::string Pair(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Returns null when the pane or the animation is missing. InitPlayerSlot relies on that to stop
// building a slot's markers.
NKoAniAction* PlayOn(NUiPane* pane, const char* file, int motion) {
    if (!pane) return nullptr;
    NKoAniAction* ani = NKoAniAction::createForUi(file, pane);
    if (ani) ani->PlayMotion(motion, pane);
    return ani;
}

// 30 of 120 gives 0.25 and 150 of 120 is cut to 1. A maximum of 0 or less gives 0, which also
// avoids the division by zero.
float Rate(int cur, int max) {
    if (max <= 0) return 0.0f;
    return std::clamp(static_cast<float>(cur) / static_cast<float>(max), 0.0f, 1.0f);
}

bool GuildMode() {
    return g_pNStage->IsGuildMode();
}

// The header: the band under it, the duel and raid boss headers, the stage bar with its text, the loot
// counters, automatic play and pause. On a frame of the design's shape the header stands over the arena's
// top: its translucent band lies over whatever moves there, so every unit and monster passes under the whole
// header alike and stays in sight, instead of showing between its pieces and vanishing under them.
constexpr int kHeaderTags[] = {89, 79, 52, 5, 7, 12, 14, 16, 1, 4, 18};

}  // namespace

NUiGameBasic* NUiGameBasic::create() {
    return new NUiGameBasic();  // NUiGame puts itself into the pool
}

// The guild modes have one slot per raid member plus the mirror: 4 members make 5 slots, 0 to 4.
int NUiGameBasic::GetSlotCount() const {
    switch (g_pNStage->GetGameMode()) {
        case eGAME_MODE_PVP:
            return 3;
        case eGAME_MODE_GUILD_RAID:
        case eGAME_MODE_GUILD_PVP:
            return g_pNGuildInfo->GetRaidMemberCount() + 1;
        default:
            return 4;
    }
}

// The mirror comes right after the members: with 4 members it is slot 4. Outside the guild modes
// -1 says that there is no mirror.
int NUiGameBasic::LastSlot() const {
    return GuildMode() ? g_pNGuildInfo->GetRaidMemberCount() : -1;
}

NObject_Player* NUiGameBasic::UnitAt(int index) const {
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    return party && index >= 0 ? party->GetPlayerAtIndex(index) : nullptr;
}

NUiPane* NUiGameBasic::SlotWidget(int slot, int baseTag) const {
    // Slot 0 is the template with its own tags; slot 2 with base 41 has the tag 41 + 2 *
    // kSlotTagStep. The bound is checked by division so that the multiplication below cannot
    // overflow.
    if (slot < 0 || slot > (INT_MAX - baseTag) / kSlotTagStep) return nullptr;
    return GetFindTagUi(baseTag + kSlotTagStep * slot);
}

// Returns false if the base class or the layout fails to load; a single missing widget is
// tolerated and just leaves its field null.
bool NUiGameBasic::Init() {
    if (!NUiGame::Init() || !Load(kLayout)) return false;
    // On a frame taller than the design the header stands on the window's top edge, over the band, and the
    // top of the arena beneath it comes into sight.
    const float raise = NUiNode::FrameBands().height;
    for (int tag : kHeaderTags)
        if (NUiPane* w = NUiFind<NUiPane>(this, tag)) w->setPositionY(w->getPositionY() + raise);
    setpBtnAi(NUiFind<NUiButton>(this, 1));
    if (getpBtnAi())
        getpBtnAi()->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameBasic::OnAiBtn),
                                                         eUI_EVENT_TOUCH_UP_INSIDE);
    setpTextAi_UP(NUiFind<NUiText>(this, 2));
    setpTextAi_DOWN(NUiFind<NUiText>(this, 3));
    if (getpTextAi_UP()) getpTextAi_UP()->SetTextTable(1155);
    if (getpTextAi_DOWN()) getpTextAi_DOWN()->SetTextTable(1156);
    setpPaneAiAni(NUiFind<NUiPane>(this, 4));
    // The animation is started here and then hidden, so OnAiBtn only has to switch the pane's
    // visibility.
    PlayOn(getpPaneAiAni(), "ui_qb_battle2.nani", 0);
    Show(getpPaneAiAni(), false);

    setpBarStage(NUiFind<NUiProgressBar>(this, 6));
    if (getpBarStage()) {
        getpBarStage()->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGameBasic::OnStageBarAutoEnd), eUI_EVENT_BAR_AUTO_END);
        // Starting from 0 lets the first SetRound fill the bar from empty.
        getpBarStage()->SetRate(0);
    }
    setpTextStage(NUiFind<NUiText>(this, 7));
    setpTextStage_S(NUiFind<NUiText>(this, 8));
    setpTextStage_B(NUiFind<NUiText>(this, 9));
    if (getpTextStage_S()) getpTextStage_S()->SetText("S");
    if (getpTextStage_B()) getpTextStage_B()->SetText("B");
    Show(getpTextStage(), false);
    setpTextStageCount(NUiFind<NUiText>(this, 11));
    // Stays hidden until the bar has finished its first run and OnStageBarAutoEnd has written the
    // count.
    Show(getpTextStageCount(), false);
    setpPaneStageLight(NUiFind<NUiPane>(this, 10));
    Show(getpPaneStageLight(), false);
    if (getpBarStage()) getpBarStage()->setUiPaneEdge(getpPaneStageLight());

    setpPaneMoney(NUiFind<NUiPane>(this, 12));
    setpTextMoney(NUiFind<NUiText>(this, 13));
    setpPaneEvo(NUiFind<NUiPane>(this, 14));
    setpTextEvo(NUiFind<NUiText>(this, 15));
    setpPaneCap(NUiFind<NUiPane>(this, 16));
    setpTextCap(NUiFind<NUiText>(this, 17));
    setpBtnPause(NUiFind<NUiButton>(this, 18));
    if (getpBtnPause())
        getpBtnPause()->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGameBasic::OnPauseBtn), eUI_EVENT_TOUCH_UP_INSIDE);
    setpBarHP(NUiFind<NUiProgressBar>(this, 20));
    if (getpBarHP()) getpBarHP()->SetbShowChangeBar(true, 2);
    setpTextHP(NUiFind<NUiText>(this, 23));

    // The order matters: InitPlayerSlot creates the slots that InitBattleMode may move, and
    // InitBattleMode hides widgets through the fields stored above.
    InitBuyItem();
    InitPlayerSlot();
    UpdateGetItemInfo();
    InitBattleMode();

    setpPaneBossHP(NUiFind<NUiPane>(this, 62));
    // Four stacked bars: a raid uses them as quarter layers and the other modes use only 63.
    // SetMobHp shows them when the first values arrive.
    for (int tag = 63; tag <= 66; ++tag)
        if (NUiProgressBar* bar = NUiFind<NUiProgressBar>(this, tag)) {
            bar->SetbShowChangeBar(true, 0);
            bar->setVisible(false);
        }
    setpPaneBoss(NUiFind<NUiPane>(this, 68));
    setpTextBossHP(NUiFind<NUiText>(this, 69));
    Show(getpTextBossHP(), false);
    SetMobHpType(0, 0);

    setpPaneBattleHP(NUiFind<NUiPane>(this, 70));
    setpBarBattleHP(NUiFind<NUiProgressBar>(this, 71));
    if (getpBarBattleHP()) getpBarBattleHP()->SetbShowChangeBar(true, 0);
    setpTextBattleHP(NUiFind<NUiText>(this, 74));
    ShowBattleHp(false);

    setpPaneCombo(NUiFind<NUiPane>(this, 75));
    setpPaneComboImg(NUiFind<NUiPane>(this, 77));
    setpNumCombo(NUiFind<NUiNumberPane>(this, 78));
    // Parks the combo panel outside; SetCombo compares against this same value to tell whether the
    // panel is out.
    if (getpPaneCombo()) getpPaneCombo()->setPositionX(kComboOutX);
    setUiPaneSkillInfo(NUiFind<NUiPane>(this, 24));
    setUiTextLeaderTitle(NUiFind<NUiText>(this, 28));
    setUiTextActiveTitle(NUiFind<NUiText>(this, 29));
    setUiTextLeaderInfo(NUiFind<NUiText>(this, 30));
    setUiTextActiveInfo(NUiFind<NUiText>(this, 31));
    setUiPaneAttackTypeIcon(NUiFind<NUiPane>(this, 32));
    setUiPaneFriendIcon(NUiFind<NUiPane>(this, 33));
    Show(getUiPaneSkillInfo(), false);
    setUiPaneNoAiTip(NUiFind<NUiPane>(this, 56));
    Show(getUiPaneNoAiTip(), false);
    if (NUiText* t = NUiFind<NUiText>(this, 58)) t->SetTextTable(1271);
    setUiPaneItemTip(NUiFind<NUiPane>(this, 59));
    Show(getUiPaneItemTip(), false);
    setUiTextItemTip(NUiFind<NUiText>(this, 61));
    CreateOKArrow();
    return true;
}

// A transparent layer of size zero serves as the handle for the arrow animation. Its order of
// INT_MAX - 1 puts it over the other children, and CheckShowOKArrow places and shows it.
void NUiGameBasic::CreateOKArrow() {
    engine::LayerColor* node = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 0, 0);
    setpArrowNode(node);
    addChild(node, INT_MAX - 1);
    if (NKoAniAction* ani = NKoAniAction::create("UI_tutorial_ef.nani", node, true)) ani->PlayMotion(0, node);
    node->setVisible(false);
}

// Item i uses button 34 + 2i and icon 35 + 2i, so the third item has 38 and 39. An item the player
// does not hold loses its button sprite and is drawn at half opacity, yet its button still answers
// with a tip.
void NUiGameBasic::InitBuyItem() {
    for (int i = 0; i < 3; ++i) {
        NUiButton* button = NUiFind<NUiButton>(this, 34 + 2 * i);
        NUiPane* icon = NUiFind<NUiPane>(this, 35 + 2 * i);
        if (!button || !icon) continue;
        const TblBattleItem* row = g_pNTblBattleItem ? g_pNTblBattleItem->GetRecordOrder(i) : nullptr;
        if (row) icon->SetSprIdx(row->nResID);
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameBasic::OnBattleItemTip),
                                                    eUI_EVENT_TOUCH_UP_INSIDE);
        if (!row || !g_pNMyInfo->GetIsBattleItem(row->nID)) {
            button->SetSprIdx(-1);
            icon->setOpacity(127);
        }
    }
}

void NUiGameBasic::OnBattleItemTip(engine::Ref* sender, unsigned) {
    auto* button = dynamic_cast<NUiPane*>(sender);
    if (!button || !g_pNTblBattleItem) return;
    // Reverses the numbering of InitBuyItem: button 38 gives (38 - 34) / 2 = 2, the third record
    // in table order.
    const TblBattleItem* row = g_pNTblBattleItem->GetRecordOrder((button->getTag() - 34) / 2);
    if (!row) return;
    if (NUiText* tip = getUiTextItemTip()) {
        if (g_pNMyInfo->GetIsBattleItem(row->nID)) {
            int nameId = row->eType == 0 ? 13 : row->eType == 1 ? 12 : row->eType == 2 ? 14 : 1277;
            std::string name = Str(nameId), unit = Str(1158);
            char buf[512];
            // The doubled percent sign prints a single one, so a value of 20 reads as the name,
            // then 20%, then the text 1158.
            std::snprintf(buf, sizeof buf, "%s %d%% %s", name.c_str(), row->nValue, unit.c_str());
            tip->SetText(buf);
        } else {
            tip->SetTextTable(1277);
        }
    }
    RunTip(getUiPaneItemTip(), &NUiGameBasic::OnBattleTipActionEnd);
}

// Shows a tip for 1.5 seconds, fades it for 0.5 and then calls the end method, which hides it. The
// previous run is stopped by its tag first, as its fade would otherwise hide the newly opened tip,
// and the opacity is restored because that fade may have been halfway.
void NUiGameBasic::RunTip(NUiPane* tip, void (NUiGameBasic::*end)(engine::Node*)) {
    if (!tip) return;
    tip->stopActionByTag(kTipActionTag);
    tip->setVisible(true);
    tip->setOpacity(255);
    NUiGameBasic* self = this;
    engine::Action* a = engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::FadeOut::create(0.5f),
        engine::CallFuncN::create([self, end](engine::Node* n) { (self->*end)(n); }));
    a->setTag(kTipActionTag);
    tip->runAction(a);
}

void NUiGameBasic::OnTipActionEnd(engine::Node* node) {
    Show(node, false);
}

void NUiGameBasic::OnBattleTipActionEnd(engine::Node* node) {
    Show(node, false);
}

// Builds the party slots from the template with tag 41, places them, connects their buttons and
// adds the hidden markers that SetPlayerOrder and SetPlayerTurn switch on later.
void NUiGameBasic::InitPlayerSlot() {
    NUiButton* templ = NUiFind<NUiButton>(this, 41);
    if (!templ || !templ->getParent()) return;
    const int mode = g_pNStage->GetGameMode();
    const bool guild = GuildMode();
    const int n = GetSlotCount();
    const int raid = g_pNGuildInfo->GetRaidMemberCount();
    if (guild) templ->setScale(0.58f);
    // The offset is the one SlotWidget adds, so the copies must exist before the loop below looks
    // them up. Slot 0 is the template itself.
    for (int i = 1; i < n; ++i)
        if (NUiPane* copy = NUiPane::createCopyNUi(templ, kSlotTagStep * i))
            templ->getParent()->addChild(copy, copy->getZOrder(), copy->getTag());
    // Taken as a copy, because the loop moves the template too and later rows and the mirror are
    // placed from the starting point.
    const engine::Vec2 origin = templ->getPosition();
    const float w = templ->getContentSize().width, h = templ->getContentSize().height;
    const float scale = templ->getScaleX();
    engine::Vec2 cursor = origin;
    if (guild) {
        cursor.x += w - 10;
        cursor.y += h - 67.5f;
        if (mode == eGAME_MODE_GUILD_PVP) cursor.x += 40;
    }
    for (int i = 0; i < n; ++i) {
        auto* button = dynamic_cast<NUiButton*>(SlotWidget(i, 41));
        if (!button) continue;
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameBasic::OnPlayerBtn),
                                                    eUI_EVENT_TOUCH_UP_INSIDE);
        button->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGameBasic::OnPlayerBtnTouchTime), eUI_EVENT_LONG_PRESS);
        button->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGameBasic::OnPlayerBtnMoveOut), eUI_EVENT_DRAG_EXIT);
        button->m_SoundType = -1;
        button->m_bKeepPress = true;
        button->setPosition(cursor);
        cursor.x += w * scale;
        // The mirror slot is shown at full size to the left of the row, which overrides the
        // position just set from the cursor.
        if (guild && i == raid) {
            button->setScale(1.0f);
            float x = origin.x - w + 13.5f;
            if (mode == eGAME_MODE_GUILD_PVP) x -= 20;
            button->setPosition(engine::Vec2(x, origin.y - 32.5f));
        } else if ((i == 4 && mode == eGAME_MODE_GUILD_RAID) || (i == 3 && mode == eGAME_MODE_GUILD_PVP)) {
            // Starts the next row: the raid breaks after slot 4, that is after five slots, and the
            // guild duel after slot 3. The new row begins at the template's own x, one scaled
            // height lower.
            cursor.x = origin.x;
            cursor.y -= h * scale;
        }
        // A missing marker or animation leaves the rest of this slot's markers unmade.
        NUiPane* order = SlotWidget(i, 42);
        if (!order || !PlayOn(order, "UI_EFCharacter.nani", 0)) continue;
        order->setVisible(false);
        NUiPane* sparks = SlotWidget(i, 43);
        if (!sparks) continue;
        if (NParticle* p = g_pNStage->GetParticleMgr()->CreateParticle("PA_ChaOrder.spar")) {
            const engine::Size& s = sparks->getContentSize();
            const engine::Vec2& a = sparks->getAnchorPoint();
            // Puts the particles on the pane's anchor point: a size of 100 by 60 with an anchor of
            // 0.5, 0.5 gives 50, 30.
            p->setPosition(engine::Vec2(s.width * a.x, s.height * a.y));
            p->SetParticleScale(1.5f);
            sparks->addChild(p);
        }
        sparks->setVisible(false);
        // Pairs of widget tag and motion, all from one animation file. The first one that cannot
        // be made ends the list.
        const int motions[3][2] = {{44, 2}, {49, 3}, {50, 1}};
        bool made = true;
        for (auto [tag, motion] : motions) {
            NUiPane* pane = SlotWidget(i, tag);
            NKoAniAction* ani = made ? PlayOn(pane, "ui_qb_battle2.nani", motion) : nullptr;
            if (!ani) {
                made = false;
                break;
            }
            // SetPlayerTurn finds the animation by this tag to change its motion.
            if (tag == 49) ani->setTag(100);
            pane->setVisible(false);
        }
    }
}

// The layout holds the headers of all modes and each mode hides the others: 5 belongs to the
// quest, 52 to the raid and 79 to the duels. Quest and raid return early, so the last part serves
// only the two duel modes.
void NUiGameBasic::InitBattleMode() {
    const int mode = g_pNStage->GetGameMode();
    auto hide = [this](std::initializer_list<int> tags) {
        for (int t : tags) Show(GetFindTagUi(t), false);
    };
    if (mode == eGAME_MODE_QUEST) {
        hide({79, 52});
        if (const TblStage* row = g_pNStage->GetCurStageTable(); row && getpTextStage()) {
            char buf[300];
            std::snprintf(buf, sizeof buf, "%d-%d %s", row->nStage, row->nRound, row->szName.c_str());
            getpTextStage()->SetText(buf);
            getpTextStage()->setVisible(true);
        }
        return;
    }
    hide({5});
    Show(getpTextStage(), false);
    Show(getpPaneMoney(), false);
    Show(getpPaneEvo(), false);
    Show(getpPaneCap(), false);
    if (mode == eGAME_MODE_GUILD_RAID) {
        hide({79});
        for (int i = 0; i < g_pNGuildInfo->GetRaidMobCount(); ++i) {
            const stGuildRaidMobInfo* rec = g_pNGuildInfo->GetRaidMobInfoIdx(i);
            const TblMob* mob = rec ? g_pNTblMob->GetRecord(rec->nMobID) : nullptr;
            // The first monster of type 2 fills the raid header; records without a table row and
            // other types are passed over.
            if (!mob || mob->eMobType != 2) continue;
            char sheet[32];
            // The number is padded to four digits: 7 gives ch_0007_S.nspr.
            std::snprintf(sheet, sizeof sheet, "ch_%04d_S.nspr", mob->nResID);
            if (NUiPane* p = GetFindTagUi(53)) p->SetSamsFile(sheet), p->SetSprIdx(0);
            if (NUiPane* p = GetFindTagUi(54)) p->SetSprIdx(mob->eAttribute);
            if (NUiText* t = NUiFind<NUiText>(this, 55)) t->SetText(mob->szName.c_str());
            break;
        }
        return;
    }
    hide({52});
    Show(getpBtnPause(), false);
    if (NUiPane* p = GetFindTagUi(80)) PlayOn(p, "ui_qb_battle2.nani", 4);
    auto portrait = [this](int tag, const stPlayerInfo* m) {
        // An absent member, table row or widget leaves the portrait as the layout has it.
        const TblChar* row = m ? g_pNTblChar->GetRecord(m->nTableID) : nullptr;
        NUiPane* p = GetFindTagUi(tag);
        if (!row || !p) return;
        char sheet[32];
        std::snprintf(sheet, sizeof sheet, "ch_%04d_S.nspr", row->nResID);
        p->SetSamsFile(sheet);
        p->SetSprIdx(0);
    };
    if (mode == eGAME_MODE_PVP) {
        // Spreads the three slots 120 apart, at 118, 238 and 358.
        for (int i = 0; i < 3; ++i)
            if (NUiPane* b = SlotWidget(i, 41)) b->setPositionX(static_cast<float>(i * 120 + 118));
        if (NUiText* t = NUiFind<NUiText>(this, 84)) t->SetText(g_pNMyInfo->m_NickName.c_str());
        portrait(82, g_pNMyInfo->GetpPartyPlayerInfo(g_pNMyInfo->GetSelectPartyIdx(), 0));
        if (NUiText* t = NUiFind<NUiText>(this, 88)) t->SetText(g_pNMyInfo->m_BattleNickName.c_str());
        portrait(86, g_pNMyInfo->GetBattlePlayerInfoIdx(0));
    } else {
        if (NUiText* t = NUiFind<NUiText>(this, 84)) t->SetText(g_pNGuildInfo->m_MyGuild.Name.c_str());
        if (NUiText* t = NUiFind<NUiText>(this, 88)) t->SetText(g_pNGuildInfo->m_DestGuildName.c_str());
        const int marks[2][2] = {{82, g_pNGuildInfo->m_MyGuild.nMark}, {86, g_pNGuildInfo->m_DestGuildMark}};
        for (auto [tag, mark] : marks)
            if (NUiPane* p = GetFindTagUi(tag)) {
                p->setScale(0.6f);
                p->SetSamsFile("ui_nqb_guild_icon.nspr");
                p->SetSprIdx(mark);
            }
    }
}

// The text shows the numbers as they come, while Rate keeps the bar between empty and full.
void NUiGameBasic::SetMyHp(int cur, int max) {
    if (getpTextHP()) getpTextHP()->SetText(Pair("%d / %d", cur, max).c_str());
    if (getpBarHP()) getpBarHP()->SetRate(Rate(cur, max));
}

// Lets the bar run from where it stands to the new share in 0.8 seconds: round 1 of 4 goes to
// 0.25, and a maximum of 0 fills it. The count text changes only when the run ends. The duel modes
// have no rounds to show.
void NUiGameBasic::SetRound(int round, int max) {
    if (g_pNStage->IsPVPMode()) return;
    if (NUiProgressBar* bar = getpBarStage()) {
        float to =
            max > 0 ? std::clamp(static_cast<float>(round) / static_cast<float>(max), 0.0f, 1.0f) : 1.0f;
        bar->SetAutoRate(bar->GetRate(), to, 0.8f, false);
    }
    Show(getpPaneStageLight(), true);
}

void NUiGameBasic::OnStageBarAutoEnd(engine::Ref*, unsigned) {
    // Reads the round when the bar arrives, so the text shows the stage's current value rather
    // than one remembered from the start of the run. In the last round the light is put out.
    const int round = g_pNStage->GetRound(), last = g_pNStageInfo->GetMaxRound();
    if (NUiText* t = getpTextStageCount()) {
        t->SetText(Pair("%d/%d", round, last).c_str());
        t->setVisible(true);
    }
    if (round >= last) Show(getpPaneStageLight(), false);
}

// Zero or less sends the panel out, a positive count brings it in and updates the number. Moves
// carry kComboActionTag, so a move in progress can be found and replaced without touching other
// actions.
void NUiGameBasic::SetCombo(int n) {
    NUiPane* pane = getpPaneCombo();
    if (!pane) return;
    const float y = pane->getPositionY();
    if (n <= 0) {
        if (pane->getPositionX() != kComboOutX) {
            pane->stopActionByTag(kComboActionTag);
            engine::Action* out =
                engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(kComboOutX, y)));
            out->setTag(kComboActionTag);
            pane->runAction(out);
        }
        return;
    }
    // Slides in only when the panel is fully out and no move is running, so further hits change
    // the number without starting the slide again.
    if (!pane->getActionByTag(kComboActionTag) && pane->getPositionX() == kComboOutX) {
        engine::Action* in =
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(kComboInX, y)));
        in->setTag(kComboActionTag);
        pane->runAction(in);
    }
    // The number drops from 30 to 13 on each hit. Stopping the old move and resetting the height
    // lets quick hits restart the drop cleanly.
    if (NUiNumberPane* num = getpNumCombo()) {
        num->SetNumber(n);
        num->stopAllActions();
        num->setPositionY(30);
        num->runAction(engine::MoveTo::create(0.2f, engine::Vec2(num->getPositionX(), 13)));
    }
    if (NUiPane* img = getpPaneComboImg()) {
        // A count of 4 shows no picture, 5 to 9 shows sprite 11, 10 to 14 shows 12, and from 15 on
        // 13.
        img->setVisible(n >= 5);
        if (n >= 5) img->SetSprIdx(n >= 15 ? 13 : n >= 10 ? 12 : 11);
    }
}

// Kind 0 hides the bar and ignores the attribute. Otherwise the attribute picks the frame, 3
// giving sprite 25, kind 2 picks sprite 5 instead of 6, and the advertising banner that a quest
// turned on in NStage::Init is hidden.
void NUiGameBasic::SetMobHpType(int kind, int attribute) {
    NUiPane* boss = getpPaneBossHP();
    if (kind == 0) {
        Show(boss, false);
        return;
    }
    if (boss) {
        boss->setVisible(true);
        boss->SetSprIdx(attribute + 22);
    }
    if (getpPaneBoss()) getpPaneBoss()->SetSprIdx(kind == 2 ? 5 : 6);
    g_pNAdmob->SetVisibleBanner(false, false);
}

void NUiGameBasic::SetMobHp(int cur, int max) {
    const std::string text = Pair("%d / %d", cur, max);
    if (getpTextBossHP()) getpTextBossHP()->SetText(text.c_str());
    if (getpTextBattleHP()) getpTextBattleHP()->SetText(text.c_str());
    // Server hit points may exceed the table's maximum: the rate is kept within the bar.
    const float r = Rate(cur, max);
    if (getpBarBattleHP()) getpBarBattleHP()->SetRate(r);
    // Outside the raid a single bar carries the whole rate, and the text keeps the two numbers.
    if (g_pNStage->GetGameMode() != eGAME_MODE_GUILD_RAID) {
        if (NUiProgressBar* bar = NUiFind<NUiProgressBar>(this, 63)) {
            bar->SetRate(r);
            bar->setVisible(true);
        }
        return;
    }
    // In a raid the numbers just written are replaced by a percentage: a rate of 0.5 reads 50.00%.
    if (NUiText* t = getpTextBossHP()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f%%", r * 100.0f);
        t->SetText(buf);
        t->setVisible(true);
    }
    // Four layers of a quarter each; full hit points fill the top layer rather than a fifth one.
    const int k = std::min(static_cast<int>(r * 4), 3);
    // With a rate of 0.6, k is 2: layers 0 and 1 are full, layer 2 shows (0.6 - 0.5) * 4 = 0.4 and
    // layer 3 is hidden. At 1.0, k stays at 3 and the top layer shows (1 - 0.75) * 4 = 1.
    for (int i = 0; i < 4; ++i) {
        NUiProgressBar* bar = NUiFind<NUiProgressBar>(this, 63 + i);
        if (!bar) continue;
        if (i < k) {
            bar->SetRate(1.0f);
            bar->setVisible(true);
        } else if (i == k) {
            bar->SetRate(std::clamp((r - k * 0.25f) * 4, 0.0f, 1.0f));
            bar->setVisible(true);
        } else {
            bar->setVisible(false);
        }
    }
}

void NUiGameBasic::ShowBattleHp(bool show) {
    Show(getpPaneBattleHP(), show);
}

// Draws a unit into a slot; the two numbers differ for the mirror slot. Without a unit or its
// table row the slot keeps its old look. The turn display is refreshed at the end, so callers need
// no second call.
void NUiGameBasic::SetPlayerInfo(int slot, int unit) {
    NObject_Player* u = UnitAt(unit);
    const TblChar* row = u ? g_pNTblChar->GetRecord(u->nObjID) : nullptr;
    if (!row) return;
    if (NUiPane* p = SlotWidget(slot, 45)) p->SetSprIdx(u->eAttribute + 5);
    if (NUiPane* p = SlotWidget(slot, 46)) {
        char sheet[32];
        std::snprintf(sheet, sizeof sheet, "ch_%04d_S.nspr", row->nResID);
        p->SetSamsFile(sheet);
        p->SetSprIdx(0);
    }
    if (NUiPane* p = SlotWidget(slot, 47)) p->SetSprIdx(u->eAttribute);
    SetPlayerTurn(slot, unit);
}

void NUiGameBasic::SetPlayerTurn(int slot, int unit) {
    NObject_Player* u = UnitAt(unit);
    if (!u) return;
    NUiPane* armed = SlotWidget(slot, 44);
    NUiPane* ready = SlotWidget(slot, 49);
    NUiPane* armed2 = SlotWidget(slot, 50);
    NUiPane* badge = SlotWidget(slot, 48);
    auto* text = dynamic_cast<NUiText*>(SlotWidget(slot, 51));
    // Everything is hidden first and then one of three looks is shown: armed, counting down, or
    // ready with OK. The state is drawn only if all five parts exist.
    if (armed && ready && armed2 && badge && text) {
        for (NUiPane* p : {armed, ready, armed2, badge, static_cast<NUiPane*>(text)}) p->setVisible(false);
        const int turns = u->GetCurTurn();
        text->SetText(NHelper::GetCommaString(turns).c_str());
        if (u->GetbUseTurn() && turns == 0) {
            armed->setVisible(true);
            armed2->setVisible(true);
        } else if (turns != 0) {
            // 1 to 5 turns use the ready pane with motion 5; a count such as 8 uses the badge,
            // which shrinks from 1.5 to its normal size.
            if (turns >= 1 && turns <= 5) {
                ready->setVisible(true);
                if (auto* ani = dynamic_cast<NKoAniAction*>(ready->getActionByTag(100)))
                    ani->PlayMotion(5, ready);
            } else {
                badge->setVisible(true);
                badge->stopAllActions();
                badge->setScale(1.5f);
                badge->runAction(engine::ScaleTo::create(0.2f, 1.0f));
            }
            text->setVisible(true);
        } else {
            ready->setVisible(true);
            if (auto* ani = dynamic_cast<NKoAniAction*>(ready->getActionByTag(100)))
                ani->PlayMotion(3, ready);
            text->SetText("OK");
            text->setVisible(true);
        }
    }
    const int last = LastSlot();
    // A member's change is repeated on the mirror with the same unit. The inner call has slot
    // equal to last, so it goes one level deep and no further.
    if (last >= 0 && slot != last) SetPlayerTurn(last, unit);
}

// Marks the unit whose turn it is; -1 clears the marks. Outside the guild modes the active button
// is also raised from 124 to 146 and brought to the front, while the others return to their place
// and order.
void NUiGameBasic::SetPlayerOrder(int unit) {
    const bool guild = GuildMode();
    // In the guild modes the loop leaves out the mirror, which would otherwise be compared with a
    // unit number; it is handled below.
    const int n = guild ? g_pNGuildInfo->GetRaidMemberCount() : GetSlotCount();
    for (int i = 0; i < n; ++i) {
        NUiPane* button = SlotWidget(i, 41);
        if (!guild && button) {
            button->setPositionY(124);
            button->setZOrder(i);
        }
        Show(SlotWidget(i, 42), i == unit);
        Show(SlotWidget(i, 43), i == unit);
        if (!guild && button && i == unit) {
            button->setPositionY(146);
            button->setZOrder(INT_MAX);
        }
    }
    if (!guild) return;
    const int last = LastSlot();
    Show(SlotWidget(last, 42), unit != -1);
    Show(SlotWidget(last, 43), unit != -1);
    // Without a marked unit the mirror falls back to the party's turn index, so it still has a
    // unit to show.
    const int shown = unit == -1 ? g_pNStage->GetPlayerMgr()->GetTurnIndex() : unit;
    SetPlayerInfo(last, shown);
}

// Hides the arrow first, so each early return leaves it hidden. It appears only in manual play,
// for a unit that has neither moved nor been armed yet, and in the guild modes it points at the
// mirror slot.
void NUiGameBasic::CheckShowOKArrow() {
    engine::Node* arrow = getpArrowNode();
    if (!arrow) return;
    arrow->setVisible(false);
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    if (!party || party->GetAiMode()) return;
    const int turn = party->GetTurnIndex();
    NObject_Player* u = UnitAt(turn);
    if (!u || u->fMovedDist > 0 || u->GetbUseTurn()) return;
    NUiPane* button = SlotWidget(GuildMode() ? LastSlot() : turn, 41);
    if (!button || !button->getParent()) return;
    const engine::Rect box = button->boundingBox();
    // The bounding box is in the parent's space, so the middle of its top edge goes through world
    // space into this node's space, where the arrow lives.
    const engine::Vec2 top =
        button->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMaxY()));
    arrow->setPosition(convertToNodeSpace(top));
    arrow->setVisible(true);
}

void NUiGameBasic::UpdateGetItemInfo() {
    if (getpTextMoney()) getpTextMoney()->SetText(NHelper::GetCommaString(g_pNStage->GetGold()).c_str());
    if (getpTextEvo())
        getpTextEvo()->SetText(NHelper::GetCommaString(g_pNStage->GetEvoItemTotalGetCount()).c_str());
    if (getpTextCap()) {
        int caps = 0;
        // One counter stands for the three kinds 9, 10 and 11 together.
        for (int c : {9, 10, 11}) caps += g_pNStage->GetCapItemTotalGetCount(c);
        getpTextCap()->SetText(NHelper::GetCommaString(caps).c_str());
    }
}

void NUiGameBasic::SetVisibleSkillInfo(bool show, int speciesId) {
    NUiPane* panel = getUiPaneSkillInfo();
    if (!panel) return;
    panel->setVisible(show);
    // Hiding stops here, which is why callers may pass 0 as the species when they close the panel.
    if (!show) return;
    NUiHelper::SetCharSkillInfo(getUiPaneAttackTypeIcon(), getUiPaneFriendIcon(), getUiTextLeaderTitle(),
                                getUiTextActiveTitle(), getUiTextLeaderInfo(), getUiTextActiveInfo(),
                                speciesId);
}

// Compares widget pointers rather than tags. A null or unknown button gives -1, which the handlers
// treat as nothing to do.
int NUiGameBasic::GetPlayerIndexFromBtn(NUiButton* button) const {
    if (!button) return -1;
    const int n = GetSlotCount();
    for (int i = 0; i < n; ++i)
        if (SlotWidget(i, 41) == button) return i;
    return -1;
}

// A long press opens the skill panel. In the guild modes the species is the leader of the member
// found by uid, and the mirror stands for the unit whose turn it is; otherwise it comes from the
// selected party.
void NUiGameBasic::OnPlayerBtnTouchTime(engine::Ref* sender, unsigned) {
    const int slot = GetPlayerIndexFromBtn(dynamic_cast<NUiButton*>(sender));
    if (slot < 0) return;
    int species = 0;
    if (GuildMode()) {
        const int index = slot == LastSlot() ? g_pNStage->GetPlayerMgr()->GetTurnIndex() : slot;
        const stGuildMemberInfo* m =
            g_pNGuildInfo->GetMyGuildMemberUID(g_pNGuildInfo->GetRaidMemberUid(index));
        if (!m) return;
        species = m->nLeaderID;
    } else {
        const stPlayerInfo* m = g_pNMyInfo->GetpPartyPlayerInfo(g_pNMyInfo->GetSelectPartyIdx(), slot);
        if (!m) return;
        species = m->nTableID;
    }
    SetVisibleSkillInfo(true, species);
}

void NUiGameBasic::OnPlayerBtnMoveOut(engine::Ref*, unsigned) {
    SetVisibleSkillInfo(false, 0);
}

// Arms or disarms the special turn of the unit that is up. While the skill panel is open, a tap
// only closes it, so looking at a skill does not arm the unit as well.
void NUiGameBasic::OnPlayerBtn(engine::Ref* sender, unsigned) {
    if (getUiPaneSkillInfo() && getUiPaneSkillInfo()->isVisible()) {
        SetVisibleSkillInfo(false, 0);
        return;
    }
    int slot = GetPlayerIndexFromBtn(dynamic_cast<NUiButton*>(sender));
    if (slot < 0) return;
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    const int turn = party->GetTurnIndex();
    // A tap on the mirror counts for the unit whose turn it is. From here on slot is also a unit
    // index, which is why SetPlayerTurn below gets it twice.
    if (GuildMode() && slot == LastSlot()) slot = turn;
    if (slot != turn) return;
    NObject_Player* u = UnitAt(turn);
    if (!u) return;
    // A unit that is still counting down cannot be armed; the tap only gives a sound.
    if (u->GetCurTurn() > 0) {
        g_pNStage->PlayEffectSound("FX_monsterslot_01");
        return;
    }
    // The choice is open only between the turn banner and the shot, and not while the reward is
    // being collected.
    if (party->GetAttackState() != eATTACK_STATE_READY ||
        g_pNStage->GetStageState() == eSTAGE_STATE_REWARD_EAT)
        return;
    // A second tap takes the choice back and removes the effect again.
    u->bUseTurn = !u->bUseTurn;
    SetPlayerTurn(slot, slot);
    if (u->bUseTurn) {
        g_pNStage->PlayEffectSound("FX_quirboshot_01");
        u->CreateBreakShotReadyEffect();
        g_pNMyInfo->StartTutorial(15);
    } else {
        g_pNStage->PlayEffectSound("FX_monsterslot_01");
        u->RemoveBreakShotReadyEffect();
    }
    // Arming hides the arrow; disarming brings it back as long as the unit has not moved.
    CheckShowOKArrow();
}

void NUiGameBasic::OnAiBtn(engine::Ref*, unsigned) {
    NPlayerMgr* party = g_pNStage->GetPlayerMgr();
    const bool on = !party->GetAiMode();
    // The party may refuse the change. Then only the tip appears, and neither the animation nor
    // the saved setting is touched.
    if (!party->SetAiMode(on)) {
        SetAiTip();
        return;
    }
    Show(getpPaneAiAni(), on);
    g_pNGameConfig->SetAutoPlay(on);
}

void NUiGameBasic::SetAiTip() {
    RunTip(getUiPaneNoAiTip(), &NUiGameBasic::OnTipActionEnd);
}

void NUiGameBasic::OnPauseBtn(engine::Ref*, unsigned) {
    // The skill panel is closed before the pause, so it does not stay open beside the pause
    // window.
    SetVisibleSkillInfo(false, 0);
    g_pNStage->SetPause(true, true);
    g_pNMyInfo->StartTutorial(13);
}

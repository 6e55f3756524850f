/*
 * Shows a card for one monster and starts what can be done with it: lock, party change,
 * enhancement, evolution and sale. CustomizeByType gathers the widgets and binds the buttons, and
 * SetInfo fills them from a record, so the layout pass must come first. The card keeps its own
 * copy of the record together with the server index, and the action buttons look the live monster
 * up again through Owned. SetEnhanceResult reuses the card: it fills it with the state one
 * enhancement earlier, then lets timers count the values up to the new ones.
 */
#include "popup/NUiGamePopUpInfo.h"

#include <algorithm>

#include "anim/NSpriteTexture.h"
#include "app/bridge/NIndicator.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "battle/NStage.h"
#include "engine/base/Random.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiText.h"

namespace {

// These names are the keys of the two timers; schedule and unschedule must use the same one, or a
// timer would run on.
constexpr const char* kResultStep = "NUiGamePopUpInfo::OnEnhanceResultTime";
constexpr const char* kParticleStep = "NUiGamePopUpInfo::OnCreateParticleTick";
// Four 0.5 s steps; the input block ends by itself even when the card goes first.
constexpr float kResultSeconds = 2.0f;

// May give null, so callers test the result before they switch the screen.
NUiGameMonster* MonsterScreen() {
    return g_pNLobby->GetUiGameLobbyMgr()->getUiGameMonster();
}

// Rebuilds the state before the last enhancement: a copy one level lower, with its stats
// recomputed. From +5 it gives +4, and +0 stays +0. The caller's record is left alone.
stPlayerInfo Before(const stPlayerInfo& now) {
    stPlayerInfo before = now;
    before.nEnhanceLevel = std::max(0, now.nEnhanceLevel - 1);
    NHelper::UpdateEnhanceStat(&before);
    return before;
}

// A particle placed at its holder's anchor point; nothing when the file is missing.
void AddParticleAtAnchor(NUiPane* holder, const std::string& file) {
    NParticle* par = g_pNStage->GetParticleMgr()->CreateParticle(file.c_str());
    if (!par) return;
    // The anchor is a fraction of the size, so it is turned into a point: a holder of 200 by 100
    // with anchor 0.5, 0.5 puts the particle at 100, 50.
    const engine::Size size = holder->getContentSize();
    const engine::Vec2 anchor = holder->getAnchorPoint();
    par->setPosition(size.width * anchor.x, size.height * anchor.y);
    holder->addChild(par);
}

}  // namespace

NUiGamePopUpInfo* NUiGamePopUpInfo::OpenOwned(int serverIdx) {
    // Gives null for a negative index, for a monster the player does not have, and when the popup
    // made is no monster card.
    stPlayerInfo* monster = serverIdx >= 0 ? g_pNMyInfo->GetPlayerInfoServerIdx(serverIdx) : nullptr;
    if (!monster) return nullptr;
    auto* card = dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr));
    if (card) card->SetInfo(*monster, false, false, false);
    return card;
}

// The timer callbacks capture this object, so they must not outlive it.
NUiGamePopUpInfo::~NUiGamePopUpInfo() {
    unschedule(kResultStep);
    unschedule(kParticleStep);
}

bool NUiGamePopUpInfo::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpInfo::CustomizeByType() {
    auto pane = [this](int tag) { return GetFindTagUi(tag); };
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    auto button = [this](int tag) { return dynamic_cast<NUiButton*>(GetFindTagUi(tag)); };
    auto resize = [this](int tag) { return dynamic_cast<NUiResizePane*>(GetFindTagUi(tag)); };
    setUiPaneLayout(pane(1));
    setUiResizeBg(resize(4));
    setUiPaneBtns(pane(66));
    setUiPaneExp(pane(13));
    setUiTextName(text(10));
    setUiBtnLock(button(11));
    setUiTextExp(text(15));
    setUiBarExp(dynamic_cast<NUiProgressBar*>(pane(14)));
    setUiPaneAtt(pane(23));
    setUiPaneCharImg(pane(20));
    setUiPaneParBack(pane(19));
    setUiPaneParFront(pane(21));
    setUiBtnAttackType(button(24));
    setUiBtnFriendIcon(button(25));
    setUiBtnSell(button(61));
    setUiTextEnLevel(text(60));
    setUiTextLeaderSkillName(text(79));
    setUiTextLeaderSkillInfo(text(80));
    setUiTextNormalSkillName(text(81));
    setUiTextNormalSkillInfo(text(82));
    setUiPaneSKillInfo(pane(76));
    setUiPaneEnhanceResult(pane(83));
    setUiPanePar(pane(85));
    setUiResizeIconEdge(resize(26));
    setUiPaneIconTip(pane(27));
    setUiResizeIconTip(resize(28));
    setUiTextIconTip(text(29));
    // The skill texts and the enhancement result are shown in turn; SetEnhanceResult makes the
    // swap.
    if (NUiPane* p = getUiPaneSKillInfo()) p->setVisible(true);
    if (NUiPane* p = getUiPaneEnhanceResult()) p->setVisible(false);
    if (NUiPane* p = getUiResizeIconEdge()) p->setVisible(false);
    if (NUiPane* p = getUiPaneIconTip()) p->setVisible(false);
    // Each status text has the tag just after its bar: 49, 53 and 57. The index order is health,
    // offence, movement, and OnEnhanceResultTime relies on it.
    const int bars[3] = {48, 52, 56};
    for (int k = 0; k < 3; ++k) {
        m_StatusUi[k].setUiResizeStatus(resize(bars[k]));
        m_StatusUi[k].setUiTextStatus(text(bars[k] + 1));
        m_StatusUi[k].Init(k);
    }
    // Six filled stars and six empty places behind them, all hidden until SetInfo knows the
    // grades.
    for (int k = 0; k < 6; ++k) {
        m_GradeStars[k] = pane(38 + k);
        m_GradeSlots[k] = pane(31 + k);
        if (m_GradeStars[k]) m_GradeStars[k]->setVisible(false);
        if (m_GradeSlots[k]) m_GradeSlots[k]->setVisible(false);
    }
    const std::pair<int, int> labels[] = {{47, 12},  {51, 13},  {55, 14},  {59, 184},
                                          {84, 190}, {63, 185}, {72, 184}, {75, 73}};
    for (auto [tag, id] : labels)
        if (NUiText* t = text(tag)) t->SetTextTable(id);
    if (NUiPane* p = pane(45)) p->setOpacity(127);
    // The outer lambda may capture by reference because it is used only here, but the inner one is
    // kept by the button and so holds this and the handler by value.
    auto bind = [&](int tag, void (NUiGamePopUpInfo::*handler)(engine::Ref*, unsigned)) {
        if (NUiButton* b = button(tag))
            b->addHandlerForControlEvents(
                [this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
                eUI_EVENT_TOUCH_UP_INSIDE);
    };
    bind(12, &NUiGamePopUpInfo::OnCloseBtn);
    bind(2, &NUiGamePopUpInfo::OnCloseBtn);
    bind(11, &NUiGamePopUpInfo::OnLockUp);
    bind(67, &NUiGamePopUpInfo::OnPartyChangeUp);
    bind(70, &NUiGamePopUpInfo::OnEnhanceUp);
    bind(73, &NUiGamePopUpInfo::OnEvolutionUp);
    bind(61, &NUiGamePopUpInfo::OnSellUp);
    bind(24, &NUiGamePopUpInfo::OnAttackTypeIconUp);
    bind(25, &NUiGamePopUpInfo::OnFriendSkillIconUp);
}

void NUiGamePopUpInfo::SetInfo(const stPlayerInfo& monster, bool maxLevelView, bool otherMonster,
                               bool fromReadyScreen) {
    m_Info = monster;
    // Any of the three flags turns the card into a view only: lock, sale and the row of actions
    // disappear, and experience stays only for the ready screen. Nothing below brings them back,
    // so a card once filled this way keeps that form.
    if (maxLevelView || otherMonster || fromReadyScreen) {
        if (NUiPane* p = getUiPaneLayout()) p->setPositionY(-40);
        if (NUiResizePane* bg = getUiResizeBg())
            bg->setContentSize(engine::Size(bg->getContentSize().width, 810));
        if (NUiButton* b = getUiBtnLock()) b->setVisible(false);
        if (NUiButton* b = getUiBtnSell()) b->setVisible(false);
        if (NUiPane* p = getUiPaneExp()) p->setVisible(fromReadyScreen);
        if (NUiPane* p = getUiPaneBtns()) p->setVisible(false);
    }
    // Stored ahead of the table checks, so Owned works even when a missing row ends the fill
    // early.
    m_ServerIdx = monster.nServerIdx;
    m_CharTableId = monster.nTableID;
    const TblChar* row = g_pNTblChar->GetRecord(monster.nTableID);
    const TblLevel* level = g_pNTblLevel->GetRecord(monster.nLevel);
    // Without a character or level record the widgets below keep their former contents.
    if (!row || !level) return;
    if (NUiPane* p = getUiPaneAtt()) p->SetSprIdx(row->eAttribute + 7);
    if (NUiText* t = getUiTextName())
        t->SetText(
            NFormat::Str(g_pNTblString->GetString(1106).c_str(), monster.nLevel, row->szName.str()).c_str());
    // Grades count from 0: nGrade 2 shows three stars, and nMaxGrade 4 shows five places for them.
    for (int k = 0; k < 6; ++k) {
        if (NUiPane* star = m_GradeStars[k].get()) {
            star->SetSprIdx(NUiHelper::GetStarSprIdx(row->nGrade));
            star->setVisible(k <= row->nGrade);
        }
        if (NUiPane* slot = m_GradeSlots[k].get()) slot->setVisible(k <= row->nMaxGrade);
    }
    // A level record without experience must not divide.
    const float rate = level->nExp > 0 ? float(monster.nExp) / float(level->nExp) : 0.0f;
    // The cast cuts the fraction off, so 999 of 1000 reads 99% and 100% appears only once the need
    // is met.
    if (NUiText* t = getUiTextExp()) t->SetText(NFormat::Str("%d%%", int(rate * 100)).c_str());
    if (NUiProgressBar* bar = getUiBarExp()) bar->SetRate(rate);
    SetLock(monster.bLock);
    if (NUiPane* img = getUiPaneCharImg()) {
        // A missing sheet leaves the portrait empty.
        const std::string sheet = NFormat::Str("ch_%04d_I.nspr", int(row->nResID));
        // The sheet is loaded here to learn the centre of sprite 0, which becomes the pane's
        // anchor, so the portrait is placed by its own centre. Resource 7 gives ch_0007_I.nspr.
        if (NSpriteTexture* tex = NSpriteTexture::createWithSamsFile(sheet.c_str(), false)) {
            img->SetSamsFile(sheet.c_str());
            img->SetSprIdx(0);
            img->setAnchorPoint(tex->GetSpriteCenter(0));
        }
    }
    NUiPane* back = getUiPaneParBack();
    NUiPane* front = getUiPaneParFront();
    if (back && front) {
        // The card is filled again after an enhancement: the old particles go first.
        back->removeAllChildren();
        front->removeAllChildren();
        // Attributes count from 0 and files from 1: attribute 0 at grade 2 loads
        // PA_Detail_01B.spar behind the portrait, and from grade 3 the matching F file is added in
        // front.
        const int n = int(row->eAttribute) + 1;
        if (row->nGrade >= 2) AddParticleAtAnchor(back, NFormat::Str("PA_Detail_%02dB.spar", n));
        if (row->nGrade >= 3) AddParticleAtAnchor(front, NFormat::Str("PA_Detail_%02dF.spar", n));
    }
    // SetCharStatus takes a pointer it could write through, so it gets a copy and the caller's
    // record stays as it was.
    stPlayerInfo shown = monster;
    NUiHelper::SetCharStatus(&shown, m_StatusUi, maxLevelView, false);
    if (NUiText* t = getUiTextEnLevel()) t->SetText(NFormat::Str("+%d", monster.nEnhanceLevel).c_str());
    NUiHelper::SetCharSkillInfo(getUiBtnAttackType(), getUiBtnFriendIcon(), getUiTextLeaderSkillName(),
                                getUiTextNormalSkillName(), getUiTextLeaderSkillInfo(),
                                getUiTextNormalSkillInfo(), monster.nTableID);
    // The caption follows the same party test as OnPartyChangeUp, so it names what a press would
    // do.
    if (auto* label = dynamic_cast<NUiText*>(GetFindTagUi(69)))
        label->SetTextTable(g_pNMyInfo->IsPartyPlayerByServerIdx(monster.nServerIdx) ? 1231 : 71);
}

// Changes only the flag and the button's sprite; the request to the server is sent by OnLockUp.
void NUiGamePopUpInfo::SetLock(bool locked) {
    m_bLock = locked;
    if (NUiButton* b = getUiBtnLock()) b->SetSprIdx(locked ? 7 : 6);
}

// Looked up afresh on each use, because the monster may have left the player's list while the card
// is open; callers must expect null.
stPlayerInfo* NUiGamePopUpInfo::Owned() const {
    return m_ServerIdx >= 0 ? g_pNMyInfo->GetPlayerInfoServerIdx(m_ServerIdx) : nullptr;
}

void NUiGamePopUpInfo::OnCloseBtn(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpInfo::OnLockUp(engine::Ref*, unsigned) {
    // Asks for the opposite of the live record's flag, not of m_bLock. The button keeps its sprite
    // until SetLock or SetInfo is called.
    if (stPlayerInfo* m = Owned()) g_Http->SendCharLockReq(m_ServerIdx, !m->bLock);
}

void NUiGamePopUpInfo::OnPartyChangeUp(engine::Ref*, unsigned) {
    if (!Owned()) return;
    SetUiVisible(false);
    NUiGameMonster* screen = MonsterScreen();
    // Taking a monster out of the party works without the monster screen, but putting one in needs
    // it, because the player goes on there.
    if (g_pNMyInfo->IsPartyPlayerByServerIdx(m_ServerIdx)) {
        g_pNMyInfo->SetPartyPlayerOut(m_ServerIdx);
        if (screen) screen->SetSubUiType(0);
        return;
    }
    if (!screen) return;
    // Set before SetSubUiType, so the sub-screen can already find the chosen monster when it
    // opens.
    screen->m_PartyJoinSID = m_ServerIdx;
    screen->SetSubUiType(2);
}

void NUiGamePopUpInfo::OnEnhanceUp(engine::Ref*, unsigned) {
    stPlayerInfo* m = Owned();
    const TblChar* row = m ? g_pNTblChar->GetRecord(m->nTableID) : nullptr;
    if (!row) return;
    // At the highest enhancement a notice appears and the card stays open. The cast to void lets
    // this function return the call's result and leave in one statement.
    if (m->nEnhanceLevel >= row->nMaxEnhance) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 168));
    SetUiVisible(false);
    // The chosen index is handed over before the sub-screen opens; OnEvolutionUp does the same
    // with its own field.
    g_pNLobby->m_EnhanceBaseIdx = m_ServerIdx;
    if (NUiGameMonster* screen = MonsterScreen()) screen->SetSubUiType(4);
}

void NUiGamePopUpInfo::OnEvolutionUp(engine::Ref*, unsigned) {
    stPlayerInfo* m = Owned();
    const TblChar* row = m ? g_pNTblChar->GetRecord(m->nTableID) : nullptr;
    if (!row) return;
    // An id of 0 or less means the monster has no further form.
    if (row->nEvolutionID <= 0) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 170));
    SetUiVisible(false);
    g_pNLobby->m_EvolutionIdx = m_ServerIdx;
    if (NUiGameMonster* screen = MonsterScreen()) screen->SetSubUiType(6);
}

void NUiGamePopUpInfo::OnSellUp(engine::Ref*, unsigned) {
    stPlayerInfo* m = Owned();
    if (!m) return;
    // Party members and locked monsters are refused. The party test comes first, so a monster that
    // is both gets the party notice.
    if (g_pNMyInfo->IsPartyPlayerByServerIdx(m_ServerIdx))
        return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1146));
    if (g_pNMyInfo->IsLockPlayer(m_ServerIdx)) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1147));
    const int price = NHelper::GetSellPrice(m->nTableID, m->nLevel);
    // Nothing is sold here: the index is stored for later and a window with the price asks for
    // confirmation.
    g_pNLobby->m_SellIdx = m_ServerIdx;
    g_pNPopUpMgr->AddPopUp(
        eUI_POPUP_TYPE(29), nullptr,
        NFormat::Str(g_pNTblString->GetString(1145).c_str(), NHelper::GetCommaString(price)).c_str());
}

void NUiGamePopUpInfo::OnAttackTypeIconUp(engine::Ref* sender, unsigned) {
    // Uses the table id instead of Owned, so the tip also works on a card for a monster the player
    // does not have.
    const TblChar* row = g_pNTblChar->GetRecord(m_CharTableId);
    if (row)
        SetIconTip(dynamic_cast<NUiButton*>(sender),
                   g_pNTblString->GetString(1300 + row->eAttackType).c_str());
}

void NUiGamePopUpInfo::OnFriendSkillIconUp(engine::Ref* sender, unsigned) {
    const TblChar* row = g_pNTblChar->GetRecord(m_CharTableId);
    const TblFriendSkill* skill = row ? g_pNTblFriendSkill->GetRecord(row->nFriendSkillID) : nullptr;
    // Friend skill types count from 1 in the string table: type 1 reads string 1400.
    if (skill)
        SetIconTip(dynamic_cast<NUiButton*>(sender), g_pNTblString->GetString(1399 + skill->eType).c_str());
}

void NUiGamePopUpInfo::SetIconTip(NUiButton* icon, const char* text) {
    NUiPane* tip = getUiPaneIconTip();
    if (!icon || !text || !tip) return;
    if (NUiResizePane* edge = getUiResizeIconEdge()) {
        edge->setPosition(icon->getPosition());
        edge->setVisible(true);
    }
    // The sequence of an earlier tap must stop first, or its end would hide the new tip too soon.
    tip->stopActionByTag(kTipActionTag);
    tip->setVisible(true);
    // A fade cut short leaves the pane partly transparent, so full opacity is set again.
    tip->setOpacity(255);
    // Shown for 1.5 s and faded over 0.5 s. It is started before the label is checked, so the edge
    // around the icon disappears again even when there is no text to show.
    auto* seq = engine::Sequence::create({engine::DelayTime::create(1.5f), engine::FadeOut::create(0.5f),
                                          engine::CallFunc::create([this] { OnTipActionEnd(); })});
    seq->setTag(kTipActionTag);
    tip->runAction(seq);
    NUiText* label = getUiTextIconTip();
    NUiResizePane* bg = getUiResizeIconTip();
    if (!label || !bg) return;
    label->SetText(text);
    // Measured after SetText, since the size depends on the new text; 20 is added to the width.
    const engine::Size box = label->GetTextBoundingBox().size;
    const engine::Size size(box.width + 20, box.height);
    tip->setContentSize(size);
    bg->setContentSize(size);
    label->setContentSize(size);
    // Lines the tip up with the icon: at x 300 with width 60, anchor 0.5 and a tip 120 wide, it
    // goes to 300 + 30 - 120 = 210, and the tip then spans up to the icon's right edge at 330.
    tip->setPositionX(icon->getPositionX() + icon->getContentSize().width * icon->getAnchorPoint().x -
                      size.width);
}

// The edge takes no part in the fade, so it has to be hidden here along with the tip.
void NUiGamePopUpInfo::OnTipActionEnd() {
    if (NUiPane* tip = getUiPaneIconTip()) tip->setVisible(false);
    if (NUiResizePane* edge = getUiResizeIconEdge()) edge->setVisible(false);
}

void NUiGamePopUpInfo::SetEnhanceResult(const stPlayerInfo& enhanced) {
    // The card is first filled with the old values, so that the texts have something to count up
    // from.
    const stPlayerInfo before = Before(enhanced);
    SetInfo(before, false, false, false);
    // SetInfo has just stored the older state in m_Info, so the real result is put back.
    m_Info = enhanced;
    if (NUiPane* p = getUiPaneSKillInfo()) p->setVisible(false);
    if (NUiPane* p = getUiPaneEnhanceResult()) p->setVisible(true);
    g_pNIndicator->StartWaitIndicator(kResultSeconds);
    if (NUiText* t = getUiTextEnLevel())
        t->SetGoalNumber(before.nEnhanceLevel, enhanced.nEnhanceLevel, 0.5f, NUiText::eTEXT_GOAL_PLUS);
    if (NUiPane* p = getUiPanePar()) p->setVisible(true);
    // Must be 0 when the timer starts, because the step number chooses which value counts up.
    m_ResultStep = 0;
    m_bCounting = true;
    // Health counts at 0.5 s, offence at 1.0 s and movement at 1.5 s; the fourth call, at 2.0 s,
    // stops both timers.
    schedule([this](float dt) { OnEnhanceResultTime(dt); }, kResultStep, 0.5f);
    schedule([this](float dt) { OnCreateParticleTick(dt); }, kParticleStep, 0.2f);
    // The first firework is forced, so that one is tried at once and not left to chance.
    CreateParticle(true);
}

void NUiGamePopUpInfo::OnCreateParticleTick(float) {
    CreateParticle(false);
}

void NUiGamePopUpInfo::CreateParticle(bool force) {
    // One tick in five passes without a firework.
    if (!force && engine::Random::nextInt(0, 4) == 4) return;
    // A missing area or particle file just means no firework on this tick.
    NUiPane* area = getUiPanePar();
    if (!area) return;
    NParticle* par = g_pNStage->GetParticleMgr()->CreateGroupPartilce("PA_fireworks01.sgpar");
    if (!par) return;
    const engine::Size size = area->getContentSize();
    area->addChild(par);
    // Halving and doubling rounds the limit down to an even whole number: a width of 101 gives
    // offsets from 0 to 100.
    par->setPosition(float(engine::Random::nextInt(0, 2 * int(size.width / 2))),
                     float(engine::Random::nextInt(0, 2 * int(size.height / 2))));
}

// Ends both timers together, also from inside the result timer's own callback. The result pane
// stays visible.
void NUiGamePopUpInfo::StopEnhanceResult() {
    m_bCounting = false;
    unschedule(kResultStep);
    unschedule(kParticleStep);
}

void NUiGamePopUpInfo::OnEnhanceResultTime(float) {
    ++m_ResultStep;
    // The monster is fetched again at every step, and the show ends if it is gone.
    stPlayerInfo* now = Owned();
    if (!now || m_ResultStep >= 4) return StopEnhanceResult();
    const stPlayerInfo before = Before(*now);
    const TblChar* row = g_pNTblChar->GetRecord(now->nTableID);
    if (!row) return StopEnhanceResult();
    // The step is 1 to 3 here, as it was raised above and 4 has already returned, so the index
    // stays within the three bars. A missing text skips its own step while the timer goes on.
    NUiText* text = m_StatusUi[m_ResultStep - 1].getUiTextStatus();
    if (!text) return;
    switch (m_ResultStep) {
        case 1: {
            // The part that comes from the level is the same before and after, so only the bonus
            // moves: with 500 from the level and a bonus going from 40 to 55, the text counts from
            // 540 to 555. Offence works the same way.
            const int hp = NHelper::GetLevelHp(now->nTableID, now->nLevel);
            text->SetGoalNumber(hp + before.nHpBonus, hp + now->nHpBonus, 0.5f, NUiText::eTEXT_GOAL_NUMBER);
            break;
        }
        case 2: {
            const int off = NHelper::GetLevelOffence(now->nTableID, now->nLevel);
            text->SetGoalNumber(off + before.nOffenceBonus, off + now->nOffenceBonus, 0.5f,
                                NUiText::eTEXT_GOAL_NUMBER);
            break;
        }
        case 3:
            // The bonus is a fraction on a scale of 1000 to match nMoveDist: with a distance of
            // 1500 and a bonus going from 0.25 to 0.5, the text counts from 1750 to 2000.
            text->SetGoalNumber(int(row->nMoveDist + before.fMoveBonus * 1000),
                                int(row->nMoveDist + now->fMoveBonus * 1000), 0.5f,
                                NUiText::eTEXT_GOAL_HUNDREDTHS);
            break;
    }
}

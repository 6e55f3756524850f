/*
 * Runs the monster screen: party pages, a recycled grid of owned or catalogued monsters called the
 * box, and pages for selling, enhancement and evolution. SetSubUiType is the hub: it swaps layout
 * groups by the kSubUi table, stores the number and runs the matching update. Box taps go to
 * OnBoxCharSlotUp and party taps to OnPartyCharSlotUp, and both act by m_SubUiType. Box slots keep
 * ids, not pointers, so monsters are looked up again in g_pNMyInfo on use. The enhancement and
 * evolution choices are shared through indexes in g_pNLobby, and actions that move a monster
 * finish in OnSlotMoveEnd.
 */
#include "lobby/NUiGameMonster.h"

#include <algorithm>
#include <cmath>

#include "app/bridge/NIndicator.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "battle/NStage.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameShop.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpSlotMove.h"
#include "popup/NUiGamePopUpSort.h"
#include "ui/NUiHelper.h"
#include "ui/NUiNode.h"

namespace {

// Tag of each layout group; m_UiLayout uses the same order, and the layout numbers in kSubUi are
// indexes into it.
constexpr int kLayoutTags[NUiGameMonster::kLayoutCount] = {10, 12, 100, 148, 279, 291, 372};
constexpr int kPartyMarkTags[NUiGameMonster::kPartyPageCount] = {88, 90, 92, 94, 96};
// Added once per copied party page or box row, so the tags of copies stay apart: tag 153 is 3153
// in row 3. It has to exceed the tags of the copied templates for that to hold.
constexpr int kTagStep = 1000;
constexpr int kSlotsPerRow = stBoxItem::kSlotCount;
const engine::Color3B kGrey{122, 122, 122};
const engine::Color3B kWhite{255, 255, 255};

struct SubUi {
    int layouts[3];  // group indexes, -1 ends
    int title;
    int geometry;  // box geometry row, -1 none
};
// Indexed by sub-screen number. 0 is the party view, 1 changes a chosen slot, 2 picks a slot for a
// joining monster, 3 sells, 4 enhances, 6 evolves, 8 lists evolution items and 9 is the book; 5
// and 7 repeat the rows of 4 and 6. Readers must check the range 0 to 9 first.
const SubUi kSubUi[10] = {
    {{0, 1, 3}, 48, 0}, {{0, 1, 3}, 48, 0},   {{0, 1, 3}, 48, 0},   {{0, 1, 3}, 48, 0},   {{0, 2, 3}, 72, 1},
    {{0, 2, 3}, 72, 1}, {{4, 5, -1}, 73, -1}, {{4, 5, -1}, 73, -1}, {{4, 6, -1}, 73, -1}, {{0, 3, -1}, 77, 2},
};

struct BoxGeometry {
    float areaY, areaH, bgH, listH, topY;  // topY < 0: top bar hidden
};
// Row 0 serves the party and sell screens, row 1 the shorter box of enhancement and row 2 the
// book, whose list is taller and has no top bar.
const BoxGeometry kBoxGeometry[3] = {
    {19, 520, 462, 450, 466},
    {157, 520, 388, 376, 391},
    {19, 748, 748, 736, -1},
};

std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

template <class T>
T* As(NUiPane* p) {
    return dynamic_cast<T*>(p);
}

using NUiNode::Show;

using NUiNode::H;

using NUiNode::WorldY;

NUiGameLobbyMgr* Screens() {
    return g_pNLobby->GetUiGameLobbyMgr();
}

// The party that holds a monster: the current party first, else any, else -1.
int PartyOf(int sid) {
    NMyInfo* me = g_pNMyInfo;
    if (sid < 0) return -1;
    // Asked first because a monster can sit in several parties: held by parties 0 and 2 while 2 is
    // current, it reports 2.
    const int cur = me->GetSelectPartyIdx();
    if (me->IsCurPartyPlayerByServerIdx(sid)) return cur;
    int party = -1, slot = -1;
    me->GetPlayerPartyInfo(sid, party, slot);
    return party;
}

}  // namespace

void NUiGameMonster::stUiPartyItem::Clear() {
    setUiPane(nullptr);
    for (auto& s : m_Slot) s.Clear();
    for (auto& s : m_Status) s.Clear();
    for (int i = 0; i < 3; ++i) {
        m_UiSelect[i] = nullptr;
        m_UiArrow[i] = nullptr;
        m_AniArrow[i] = nullptr;
    }
}

void NUiGameMonster::stUiEvolutionItem::Clear() {
    setUiPane(nullptr);
    setUiPaneImg(nullptr);
    setUiTextName(nullptr);
    setUiTextCount(nullptr);
    setAniItem(nullptr);
}

NUiGameMonster::NUiGameMonster() {
    m_OpenType = eUI_OPEN_RIGHT;
}

NUiGameMonster::~NUiGameMonster() {
    m_PartyItems.clear();
    m_BoxItems.clear();
    m_EvItemList.clear();
}

// Handlers are bound by tag and a tag without a button is passed over, so a layout lacking one
// still loads. The lambda captures this, so the button must not fire after the screen is gone.
void NUiGameMonster::BindButton(int tag, void (NUiGameMonster::*handler)(engine::Ref*, unsigned)) {
    if (auto* button = As<NUiButton>(GetFindTagUi(tag)))
        button->addHandlerForControlEvents(
            [this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
            eUI_EVENT_TOUCH_UP_INSIDE);
}

// Order matters here: widgets are looked up first, then the party pages and box rows are built
// from their templates, and only then filled. A failed base Init or layout load returns false
// before anything is bound.
bool NUiGameMonster::Init() {
    if (!NUiGame::Init() || !Load("gui_qb_monster.ngui")) return false;
    for (int i = 0; i < kLayoutCount; ++i) {
        m_UiLayout[i] = GetFindTagUi(kLayoutTags[i]);
        Show(m_UiLayout[i].get(), i == 0);
    }
    setUiBtnBack(As<NUiButton>(GetFindTagUi(2)));
    setUiTextBack(As<NUiText>(GetFindTagUi(5)));
    setUiPanePartyIdx(GetFindTagUi(97));
    setUiTextPartyIdx(As<NUiText>(GetFindTagUi(99)));
    setUiPaneTopSort(GetFindTagUi(6));
    setUiTextTopSort(As<NUiText>(GetFindTagUi(9)));
    setUiTextBoxSort(As<NUiText>(GetFindTagUi(268)));
    BindButton(2, &NUiGameMonster::OnBackUp);
    BindButton(7, &NUiGameMonster::OnBookSortUp);
    BindButton(266, &NUiGameMonster::OnBoxSortUp);
    if (NUiPane* back = GetFindTagUi(4))
        if (NKoAniAction* ani = NKoAniAction::createForUi("ui_nqb_lobby_back.nani", back))
            ani->PlayMotion(0, back);

    setUiScrollParty(As<NUiScrollView>(GetFindTagUi(14)));
    setUiPanePartyItemPane(GetFindTagUi(15));
    if (NUiScrollView* party = getUiScrollParty()) {
        if (NUiPane* pane = getUiPanePartyItemPane()) party->m_fPageWidth = pane->getContentSize().width;
        party->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnPartyScrollEnd(s, e); },
                                          eUI_EVENT_SCROLL_END);
    }
    setUiPanePartyArrowLeft(GetFindTagUi(84));
    setUiPanePartyArrowRight(GetFindTagUi(85));
    for (int p = 0; p < kPartyPageCount; ++p) m_UiPartyMark[p] = GetFindTagUi(kPartyMarkTags[p]);

    // Enhancement page.
    auto slot = [this](stCharSlotUi& s, int btn) {
        // The slot's parts follow its button in tag order: for button 104 the level text is 108,
        // the grade pane 110 and the first star 111.
        s.setUiBtn(As<NUiButton>(GetFindTagUi(btn)));
        s.setUiPaneCharBg(GetFindTagUi(btn + 1));
        s.setUiPaneCharImg(GetFindTagUi(btn + 2));
        s.setUiPaneCharEdge(GetFindTagUi(btn + 3));
        s.setUiTextCharLevel(As<NUiText>(GetFindTagUi(btn + 4)));
        s.setUiTextEnLevel(As<NUiText>(GetFindTagUi(btn + 5)));
        s.m_GradeUi.setUiPane(GetFindTagUi(btn + 6));
        for (int k = 0; k < stCharGradeUi::kStarCount; ++k)
            s.m_GradeUi.m_UiStar[k] = GetFindTagUi(btn + 7 + k);
        if (NUiButton* b = s.getUiBtn()) b->m_SoundType = 2;
    };
    slot(m_EnhanceBaseSlot, 104);
    slot(m_EnhanceSrcSlot, 120);
    BindButton(104, &NUiGameMonster::OnEnhanceTargetSlotUp);
    BindButton(120, &NUiGameMonster::OnEnhanceSrcSlotUp);
    BindButton(143, &NUiGameMonster::OnEnhanceDoneUp);
    setUiTextEnhanceSucess(As<NUiText>(GetFindTagUi(139)));
    setUiTextEnhanceBonus(As<NUiText>(GetFindTagUi(141)));
    setUiTextEnhancePrice(As<NUiText>(GetFindTagUi(146)));
    setUiPaneEnhanceAni(GetFindTagUi(278));
    if (NUiPane* pane = getUiPaneEnhanceAni()) {
        if (NKoAniAction* ani = NKoAniAction::createForUi("ui_nqb_ef_Enchant.nani", pane)) {
            setAniEnhance(ani);
            // Held paused and, a few lines on, hidden until PlayEnhanceAni starts it. Its triggers
            // fire the two bursts and its end callback finishes the enhancement.
            ani->PauseMotion();
            ani->AddCallbackTrigger(this, kocallfunc_selector(NUiGameMonster::OnEnhanceTrigger));
            ani->AddCallbackAniEnd(this, kocallfunc_selector(NUiGameMonster::OnEnhanceAniEnd));
        }
        pane->setVisible(false);
    }
    setUiPaneEnhanceDestPar(GetFindTagUi(117));
    setUiPaneEnhanceSrcPar(GetFindTagUi(133));
    // Each side holds a stopped burst that the enhancement animation's triggers restart.
    auto burst = [](NUiPane* pane) -> NParticle* {
        if (!pane) return nullptr;
        pane->setVisible(false);
        NParticle* par = g_pNStage->GetParticleMgr()->CreateParticle("PA_Damage02.spar");
        if (!par) return nullptr;
        const engine::Size size = pane->getContentSize();
        const engine::Vec2 anchor = pane->getAnchorPoint();
        // Places the particle on the pane's anchor point in the pane's own coordinates: 100 by 60
        // with anchor 0.5, 0.5 gives 50, 30.
        par->setPosition(size.width * anchor.x, size.height * anchor.y);
        pane->addChild(par);
        par->Stop();
        return par;
    };
    m_ParEnhanceDest = burst(getUiPaneEnhanceDestPar());
    m_ParEnhanceSrc = burst(getUiPaneEnhanceSrcPar());
    if (NUiPane* n = GetFindTagUi(137)) n->setScale(1.5f, 0.5f);

    // Evolution pages.
    slot(m_EvolutionBaseSlot, 297);
    m_EvolutionResultSlot.setUiBtn(As<NUiButton>(GetFindTagUi(330)));
    m_EvolutionResultSlot.setUiPaneBg(GetFindTagUi(331));
    m_EvolutionResultSlot.setUiPaneImg(GetFindTagUi(332));
    m_EvolutionResultSlot.setUiPaneEdge(GetFindTagUi(333));
    m_EvolutionResultSlot.setUiTextLevel(As<NUiText>(GetFindTagUi(334)));
    m_EvolutionResultSlot.setUiTextEnLevel(As<NUiText>(GetFindTagUi(335)));
    m_EvolutionResultSlot.m_GradeUi.setUiPane(GetFindTagUi(336));
    for (int k = 0; k < stCharGradeUi::kStarCount; ++k)
        m_EvolutionResultSlot.m_GradeUi.m_UiStar[k] = GetFindTagUi(337 + k);
    m_EvolutionResultSlot.setUiPaneType(GetFindTagUi(343));
    m_EvolutionResultSlot.setUiPaneFriendSKill(GetFindTagUi(344));
    if (NUiButton* b = m_EvolutionResultSlot.getUiBtn()) b->m_SoundType = 2;
    for (int k = 0; k < 3; ++k) {
        stUiEvolutionItem& item = m_EvolutionItem[k];
        // Five tags per required item, so the three start at 310, 315 and 320; the status lines
        // further down take four each, from 349, 353 and 357.
        const int t = 310 + 5 * k;
        item.setUiPane(GetFindTagUi(t));
        item.setUiPaneImg(GetFindTagUi(t + 2));
        item.setUiTextName(As<NUiText>(GetFindTagUi(t + 3)));
        item.setUiTextCount(As<NUiText>(GetFindTagUi(t + 4)));
        if (NUiPane* img = item.getUiPaneImg())
            if (NKoAniAction* ani = NKoAniAction::createForUi("UI_evolutionstone.nani", img))
                item.setAniItem(ani);
        const int s = 349 + 4 * k;
        if (auto* label = As<NUiText>(GetFindTagUi(s))) label->SetTextTable(12 + k);
        m_EvolutionStatus[k].setUiResizeStatus(As<NUiResizePane>(GetFindTagUi(s + 1)));
        m_EvolutionStatus[k].setUiTextStatus(As<NUiText>(GetFindTagUi(s + 2)));
        m_EvolutionStatus[k].Init(k);
    }
    setUiTextEvDestName(As<NUiText>(GetFindTagUi(345)));
    setUiTextEvPrice(As<NUiText>(GetFindTagUi(370)));
    setUiTextEvLeaderSkillName(As<NUiText>(GetFindTagUi(363)));
    setUiTextEvLeaderSkillInfo(As<NUiText>(GetFindTagUi(364)));
    setUiTextEvActiveSkillName(As<NUiText>(GetFindTagUi(365)));
    setUiTextEvActiveSkillInfo(As<NUiText>(GetFindTagUi(366)));
    setUiResizeEvLeftBg(As<NUiResizePane>(GetFindTagUi(284)));
    setUiResizeEvRightBg(As<NUiResizePane>(GetFindTagUi(288)));
    setUiTextEvMenuLeft(As<NUiText>(GetFindTagUi(285)));
    setUiTextEvMenuRight(As<NUiText>(GetFindTagUi(289)));
    BindButton(286, &NUiGameMonster::OnEvolutionMenuLeftUp);
    BindButton(290, &NUiGameMonster::OnEvolutionMenuRightUp);
    BindButton(367, &NUiGameMonster::OnEvolutionDoneUp);
    // i walks the table while n counts only the rows found, so a missing record leaves no gap in
    // the tags: the third found row uses 377 + 5 * 2 = 387.
    for (int i = 0, n = 0; i < g_pNTblEvItem->GetCount(); ++i) {
        const TblEvItem* row = g_pNTblEvItem->GetRecordOrder(i);
        if (!row) continue;
        const int t = 377 + 5 * n++;
        auto item = std::make_unique<stUiEvolutionItem>();
        item->setUiPane(GetFindTagUi(t));
        item->setUiPaneImg(GetFindTagUi(t + 2));
        item->setUiTextCount(As<NUiText>(GetFindTagUi(t + 3)));
        item->setUiTextName(As<NUiText>(GetFindTagUi(t + 4)));
        if (NUiPane* img = item->getUiPaneImg())
            if (NKoAniAction* ani = NKoAniAction::createForUi("UI_evolutionstone.nani", img)) {
                item->setAniItem(ani);
                ani->PlayMotion(row->nResID, img);
            }
        if (NUiText* name = item->getUiTextName()) name->SetText(row->szName.str().c_str());
        m_EvItemList.push_back(std::move(item));
    }

    // Box.
    setUiScrollBox(As<NUiScrollView>(GetFindTagUi(150)));
    setUiPaneBoxItem(GetFindTagUi(151));
    setUiResizeBoxBg(As<NUiResizePane>(GetFindTagUi(149)));
    setUiPaneBoxTop(GetFindTagUi(253));
    setUiPaneBoxTopNormal(GetFindTagUi(254));
    setUiPaneBoxTopSell(GetFindTagUi(269));
    Show(getUiPaneBoxTopNormal(), true);
    Show(getUiPaneBoxTopSell(), false);
    setUiTextBoxTopTitle(As<NUiText>(GetFindTagUi(256)));
    setUiTextBoxCount(As<NUiText>(GetFindTagUi(262)));
    setUiTextSellModeCount(As<NUiText>(GetFindTagUi(277)));
    setUiBtnSellMode(As<NUiButton>(GetFindTagUi(263)));
    if (NUiScrollView* box = getUiScrollBox())
        box->setScrollCallback(this, kocallfunc_selector(NUiGameMonster::OnBoxScrollMove));
    BindButton(263, &NUiGameMonster::OnPartyGoSellMode);
    BindButton(274, &NUiGameMonster::OnPartySellModeCancel);
    BindButton(271, &NUiGameMonster::OnPartySellModeSellUp);
    BindButton(259, &NUiGameMonster::OnBoxAddBtnUp);
    if (NUiText* t = getUiTextBoxTopTitle()) t->SetTextTable(1101);
    if (auto* t = As<NUiText>(GetFindTagUi(261))) t->SetText("+");
    static const int kLabels[][2] = {{265, 185},  {273, 185},  {276, 89},  {138, 1103},
                                     {140, 1104}, {142, 1102}, {147, 103}, {294, 105},
                                     {327, 106},  {371, 73},   {285, 73},  {289, 76}};
    for (const auto& l : kLabels)
        if (auto* t = As<NUiText>(GetFindTagUi(l[0]))) t->SetTextTable(l[1]);
    UpdateSortText();

    CreatePartyItem();
    InitPartyItem();
    CreateBoxItem();
    // With 0 entries this hides all rows and marks each slot as empty, so nothing from the
    // template shows before the first fill.
    InitBoxItem(0);
    SetUiVisible(false);
    return true;
}

// --- sub-screens

void NUiGameMonster::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (!visible) return;
    m_bPartySlotEnable = true;
    // Storing -1 first makes the type differ from 0, so SetSubUiType(0) runs its full change and
    // not just its update.
    NUiGame::SetSubUiType(static_cast<char>(-1));
    SetSubUiType(0);
}

void NUiGameMonster::OnCompleteOpen(engine::Node*) {
    if (m_SubUiType == 0) g_pNMyInfo->StartTutorial(19);
    if (m_SubUiType == 9) g_pNMyInfo->StartTutorial(27);
}

void NUiGameMonster::SetSubUiType(char type) {
    // Plain char is unsigned on some platforms, so the cast brings -1 back from 255 before the
    // range test. Numbers outside 0 to 9, apart from kNoSubUi, leave this screen for the lobby.
    const int next = static_cast<signed char>(type);
    if (next != kNoSubUi && (next < 0 || next > 9)) {
        Screens()->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
        return;
    }
    SetTopInfo(next);
    const int old = m_SubUiType;
    if (next != old) {
        // Hide before show: screens share groups, so going from 0 to 4 hides groups 0, 1 and 3 and
        // then shows 0, 2 and 3. The other way round the shared groups 0 and 3 would end up
        // hidden. CloseSubUi also drops selections that belong to the old screen.
        CloseSubUi(old);
        ShowSubUi(next);
    }
    // Stored before the updates below, because the box and menu drawing read m_SubUiType to choose
    // grey slots, sell marks and the lit tab.
    NUiGame::SetSubUiType(type);
    switch (next) {
        case 0:
            UpdateParty();
            break;
        case 1:
            UpdatePartyChangeDirect();
            break;
        case 2:
            // Slot -1 with all set marks every slot on every page, as the joining monster may take
            // whichever is tapped.
            SetSelectChangePartyIdx(-1, true);
            break;
        case 3:
            Show(getUiPaneBoxTopNormal(), false);
            Show(getUiPaneBoxTopSell(), true);
            UpdateSellModeCount();
            break;
        case 4:
            UpdateEnhanceBase();
            break;
        case 6:
            UpdateEvolution();
            break;
        case 8:
            UpdateEvolutionItem();
            break;
        case 9:
            UpdateBookMonster();
            break;
        default:
            break;
    }
    // Moves among screens 0 to 2 keep the scroll position through ReUpdateBox, while changes
    // between these and the sell or enhancement screens start at the top. Screens 6 and 8 have no
    // box to fill, and 9 has already filled it in the switch.
    const bool fromParty = old >= 0 && old <= 2;
    if (fromParty && (next <= 2))
        ReUpdateBox();
    else if (next <= 5)
        UpdateBox();
    // Paging is off while a slot is being changed, so the chosen slot stays on the current party;
    // CloseSubUi turns it on again.
    if (next == 1)
        if (NUiScrollView* party = getUiScrollParty()) party->setTouchEnabled(false);
}

void NUiGameMonster::SetTopInfo(int type) {
    if (type >= 0 && type <= 9)
        if (NUiText* t = getUiTextBack()) t->SetTextTable(kSubUi[type].title);
    Show(getUiPaneTopSort(), false);
}

void NUiGameMonster::CloseSubUi(int type) {
    if (type < 0 || type > 9) return;
    for (int g : kSubUi[type].layouts)
        if (g >= 0) Show(m_UiLayout[g].get(), false);
    if (type == 1)
        if (NUiScrollView* party = getUiScrollParty()) {
            party->setTouchEnabled(true);
            party->ClearTouchObject();
        }
    // Leaving sell mode forgets the selection, so a later visit starts with none.
    if (type == 3) {
        g_pNMyInfo->ClearSellSID();
        Show(getUiPaneBoxTopNormal(), true);
        Show(getUiPaneBoxTopSell(), false);
    }
    // Both choices are forgotten on leaving, so the base has to be set again before the page is
    // next of use.
    if (type == 4 || type == 5) {
        g_pNLobby->m_EnhanceBaseIdx = -1;
        g_pNLobby->m_EnhanceSrcIdx = -1;
    }
}

void NUiGameMonster::ShowSubUi(int type) {
    if (type < 0 || type > 9) return;
    for (int g : kSubUi[type].layouts)
        if (g >= 0) Show(m_UiLayout[g].get(), true);
    if (type == 9) Show(m_UiLayout[2].get(), false);
    // Evolution screens carry -1 here and leave the box as the last screen set it, since they do
    // not show it.
    if (kSubUi[type].geometry >= 0) ApplyBoxGeometry(kSubUi[type].geometry);
    Show(getUiPaneBoxTop(), type != 9);
}

void NUiGameMonster::ApplyBoxGeometry(int row) {
    const BoxGeometry& g = kBoxGeometry[row];
    if (NUiPane* area = m_UiLayout[3].get()) {
        area->setPositionY(g.areaY);
        area->setContentSize(engine::Size(area->getContentSize().width, g.areaH));
    }
    if (NUiResizePane* bg = getUiResizeBoxBg())
        bg->setContentSize(engine::Size(bg->getContentSize().width, g.bgH));
    if (NUiScrollView* view = getUiScrollBox())
        view->setContentSize(engine::Size(view->getContentSize().width, g.listH));
    if (NUiPane* top = getUiPaneBoxTop()) {
        top->setVisible(g.topY >= 0);
        if (g.topY >= 0) top->setPositionY(g.topY);
    }
}

void NUiGameMonster::OnBackUp(engine::Ref*, unsigned) {
    // Screens 1 to 8 step back to the party view, while 0 and 9 ask for -1, which is no row of
    // kSubUi.
    const int old = m_SubUiType >= 1 && m_SubUiType <= 8 ? 0 : -1;
    SetSubUiType(static_cast<char>(old));
}

// --- parties

int NUiGameMonster::CurrentParty() const {
    // A stored index outside the pages falls back to party 0, so callers need no range test of
    // their own.
    const int cur = g_pNMyInfo->GetSelectPartyIdx();
    return cur >= 0 && cur < kPartyPageCount ? cur : 0;
}

void NUiGameMonster::CreatePartyItem() {
    NUiPane* page0 = GetFindTagUi(16);
    NUiPane* pane = getUiPanePartyItemPane();
    if (!page0 || !pane) return;
    // The pages follow the template's width; the snapping uses the same width so a page lands whole.
    m_PartyPageWidth = page0->getContentSize().width;
    if (NUiScrollView* view = getUiScrollParty()) {
        if (m_PartyPageWidth > 0) view->m_fPageWidth = m_PartyPageWidth;
        view->setContainerSize(
            engine::Size(kPartyPageCount * m_PartyPageWidth, pane->getContentSize().height), false);
    }
    pane->setContentSize(engine::Size(kPartyPageCount * m_PartyPageWidth, pane->getContentSize().height));
    pane->setPositionX(0);
    for (int n = 0; n < kPartyPageCount; ++n) {
        const int off = n * kTagStep;
        NUiPane* root = page0;
        if (n > 0) {
            root = NUiPane::createCopyNUi(page0, off);
            if (!root) break;
            // Page n sits n widths to the right of page 0: with a width of 600, page 2 starts 1200
            // further on, which matches the offset UpdateParty scrolls to.
            root->setPositionX(page0->getPositionX() + n * m_PartyPageWidth);
            pane->addChild(root);
        }
        // Page 0 is the layout's own pane, so its tags are unshifted. In a copy the search stays
        // below its root: slot 1 of page 2 has its button at 20 + 18 + 2000 = 2038.
        auto find = [&](int tag) {
            return n == 0 ? GetFindTagUi(tag) : NUiGame::GetFindTagUi(root, tag + off);
        };
        auto item = std::make_unique<stUiPartyItem>();
        item->setUiPane(root);
        for (int s = 0; s < 3; ++s) {
            const int b = 20 + 18 * s;
            stCharSlotWithSkillUi& slot = item->m_Slot[s];
            slot.setUiBtn(As<NUiButton>(find(b)));
            slot.setUiPaneBg(find(b + 1));
            slot.setUiPaneImg(find(b + 2));
            slot.setUiPaneEdge(find(b + 3));
            slot.setUiTextLevel(As<NUiText>(find(b + 4)));
            slot.setUiTextEnLevel(As<NUiText>(find(b + 5)));
            slot.m_GradeUi.setUiPane(find(b + 6));
            for (int k = 0; k < stCharGradeUi::kStarCount; ++k) slot.m_GradeUi.m_UiStar[k] = find(b + 7 + k);
            slot.setUiPaneType(find(b + 13));
            slot.setUiPaneFriendSKill(find(b + 14));
            item->m_UiSelect[s] = find(b + 15);
            item->m_UiArrow[s] = find(81 + s);
            if (NUiButton* button = slot.getUiBtn()) {
                button->m_SoundType = 2;
                button->addHandlerForControlEvents(
                    [this](engine::Ref* r, unsigned e) { OnPartyCharSlotUp(r, e); },
                    eUI_EVENT_TOUCH_UP_INSIDE);
                button->addHandlerForControlEvents(
                    [this](engine::Ref* r, unsigned e) { OnPartyCharDownTimer(r, e); }, eUI_EVENT_LONG_PRESS);
            }
            if (NUiPane* arrow = item->m_UiArrow[s].get())
                if (NKoAniAction* ani = NKoAniAction::createForUi("ui_nqb_party_Arrow.nani", arrow)) {
                    item->m_AniArrow[s] = ani;
                    ani->PauseMotion();
                }
        }
        for (int k = 0; k < 2; ++k) {
            // The HP total sits under its own label (1074), the attack total under 1073.
            const int t = k == 0 ? 76 : 72;
            item->m_Status[k].setUiPane(find(t));
            item->m_Status[k].setUiTextValue(As<NUiText>(find(t + 3)));
            if (auto* label = As<NUiText>(find(t + 2))) label->SetTextTable(k == 0 ? 1074 : 1073);
        }
        m_PartyItems.push_back(std::move(item));
    }
}

void NUiGameMonster::InitPartyItem() {
    for (int p = 0; p < int(m_PartyItems.size()); ++p) {
        stUiPartyItem& item = *m_PartyItems[p];
        for (int s = 0; s < 3; ++s)
            NUiHelper::SetChatSlotWithSkill(g_pNMyInfo->GetpPartyPlayerInfo(p, s), item.m_Slot[s]);
        NUiHelper::SetPartyStatus(p, &item.m_Status[0], &item.m_Status[1], false, false);
    }
    SetTopPartyIdxInfo(CurrentParty());
}

void NUiGameMonster::SetTopPartyIdxInfo(int party) {
    if (NUiText* t = getUiTextPartyIdx())
        t->SetText(NFormat::Str("%s %d/%d", Str(48), party + 1, int(kPartyPageCount)).c_str());
    for (int p = 0; p < kPartyPageCount; ++p) Show(m_UiPartyMark[p].get(), p == party);
}

void NUiGameMonster::UpdateParty() {
    if (NUiPane* normal = getUiPaneBoxTopNormal()) {
        normal->setVisible(true);
        // The title label is shared with enhancement, which centres it; here it goes 13 to the
        // right again.
        if (NUiText* title = getUiTextBoxTopTitle())
            title->setPositionX(normal->getContentSize().width / 2 + 13);
    }
    Show(getUiPaneBoxTopSell(), false);
    Show(getUiBtnSellMode(), true);
    InitPartyItem();
    // Jumps without animation to the selected page: party 2 with a width of 600 gives an offset of
    // -1200. This has to come before OnPartyScrollEnd below, which works out the page from the
    // offset.
    if (NUiScrollView* view = getUiScrollParty())
        view->setContentOffset(engine::Vec2(-(CurrentParty() * m_PartyPageWidth), 0), false);
    SetTopPartyIdxInfo(CurrentParty());
    for (auto& item : m_PartyItems)
        for (int s = 0; s < 3; ++s) {
            Show(item->m_UiSelect[s].get(), false);
            Show(item->m_UiArrow[s].get(), false);
            if (item->m_AniArrow[s]) item->m_AniArrow[s]->PauseMotion();
        }
    // A null sender means no scroll by the player: arrows and marks are refreshed, but no party is
    // selected and no request goes out.
    OnPartyScrollEnd(nullptr, 0);
}

void NUiGameMonster::OnPartyScrollEnd(engine::Ref* sender, unsigned) {
    NUiScrollView* view = getUiScrollParty();
    if (!view) return;
    const float width = m_PartyPageWidth > 0 ? m_PartyPageWidth : view->m_fPageWidth;
    int page = 1;
    // The offset is negative to the right, so -1200 over 600 gives 2 and thus page 3. Pages count
    // from 1 here and are clamped, which also covers an overscroll at either end.
    if (width > 0) page = static_cast<int>(-view->getContentOffset().x / width) + 1;
    page = std::clamp(page, 1, int(kPartyPageCount));
    Show(getUiPanePartyArrowLeft(), page != 1);
    Show(getUiPanePartyArrowRight(), page != kPartyPageCount);
    // Only a change of page after a real scroll is stored and sent, so settling back on the same
    // party costs no request.
    if (sender && page - 1 != g_pNMyInfo->GetSelectPartyIdx()) {
        g_pNMyInfo->SetSelectPartyIdx(page - 1);
        g_Http->SendSelectParty(page - 1);
        if (g_pNGuildInfo->IsInGuild()) g_pNGuildInfo->UpdateGuildMyLeaderInfo();
    }
    SetTopPartyIdxInfo(CurrentParty());
    // While a monster is joining, grey marks the members of the current party, so a new page needs
    // the box redrawn.
    if (m_SubUiType == 2) RefreshBox();
}

// Gives only the position 0 to 2, not the page. Callers combine it with CurrentParty(), which fits
// because the tapped page is the one in view.
int NUiGameMonster::FindPartySlot(engine::Ref* sender) const {
    for (const auto& item : m_PartyItems)
        for (int s = 0; s < 3; ++s)
            if (sender && item->m_Slot[s].getUiBtn() == sender) return s;
    return -1;
}

NUiButton* NUiGameMonster::GetSelectPartyCharBtn(int slot) {
    stUiPartyItem* item = GetPartyItem(CurrentParty());
    if (!item || slot < 0 || slot >= 3) return nullptr;
    return item->m_Slot[slot].getUiBtn();
}

void NUiGameMonster::OnPartyCharSlotUp(engine::Ref* sender, unsigned) {
    if (m_SubUiType == 3 || !m_bPartySlotEnable) return;
    const int a = FindPartySlot(sender);
    if (a < 0) return;
    const int party = CurrentParty();
    switch (m_SubUiType) {
        case 0:
            // Remembered for the second step: in screen 1 the next tap, on a party slot or in the
            // box, is applied to this slot.
            m_SelectPartySlot = a;
            SetSelectChangePartyIdx(a, false);
            SetSubUiType(1);
            g_pNMyInfo->StartTutorial(21);
            break;
        case 1:
            if (a == m_SelectPartySlot) {
                SetSubUiType(0);
                break;
            }
            // The model is exchanged first and the animation follows. The id is read after the
            // exchange, when slot a already holds the monster that left the chosen slot, which is
            // the one shown moving from there.
            if (g_pNMyInfo->SetExChangeSameParyIdx(party, m_SelectPartySlot, a))
                OpenSlotMove(GetSelectPartyCharBtn(m_SelectPartySlot), GetSelectPartyCharBtn(a),
                             g_pNMyInfo->GetPartyServerIdx(party, a), 1);
            break;
        case 2: {
            // The joining monster is known by server id, but the party call wants its position in
            // the owned list. Positions can shift, so it is looked up now; a negative answer means
            // the monster is not there.
            const int pos = g_pNMyInfo->GetPlayerHaveIdxFromServerIdx(m_PartyJoinSID);
            if (pos < 0) break;
            if (!g_pNMyInfo->SetParyPlayerIdx(party, a, pos)) break;
            // Looks for the monster's button among the visible box slots. If no slot shows it at
            // the moment, from stays null and OpenSlotMove finishes without an animation.
            NUiButton* from = nullptr;
            for (auto& row : m_BoxItems)
                if (row->getUiPane() && row->getUiPane()->isVisible())
                    for (auto& s : row->m_Slot)
                        if (s.m_nServerIdx == m_PartyJoinSID && s.m_CharSlotUi.getUiPane() &&
                            s.m_CharSlotUi.getUiPane()->isVisible())
                            from = s.m_CharSlotUi.getUiBtn();
            OpenSlotMove(from, GetSelectPartyCharBtn(a), m_PartyJoinSID, 2);
            break;
        }
        default:
            break;
    }
    if (NUiScrollView* view = getUiScrollParty()) view->ClearTouchObject();
}

void NUiGameMonster::UpdatePartyChangeDirect() {}

// Forgets the joining monster before returning to the party view, so its id is not used again.
void NUiGameMonster::OnPartyChangeFromPopup() {
    m_PartyJoinSID = -1;
    SetSubUiType(0);
}

void NUiGameMonster::OnPartySlotResetUp(engine::Ref*, unsigned) {
    g_pNMyInfo->ClearParty(g_pNMyInfo->GetSelectPartyIdx());
    InitPartyItem();
}

void NUiGameMonster::OnPartySlotUp(engine::Ref*, unsigned) {
    m_SelectPartySlot = -1;
}

void NUiGameMonster::UpdatePartyChangePopup() {}

void NUiGameMonster::UpdatePartyBox() {
    UpdateBox();
}

void NUiGameMonster::OnPartyChangeDirectUp(engine::Ref* sender, unsigned) {
    if (m_SelectPartySlot < 0) return;
    const int party = CurrentParty();
    // m_SelectBoxIdx is a position in the owned list here, set by OnBoxCharSlotUp just before this
    // call. Nothing happens without a chosen slot, an owned monster or the model's consent.
    stPlayerInfo* monster = g_pNMyInfo->GetPlayerInfoIdx(m_SelectBoxIdx);
    if (!monster) return;
    const int sid = monster->nServerIdx;
    if (!g_pNMyInfo->SetParyPlayerIdx(party, m_SelectPartySlot, m_SelectBoxIdx)) return;
    // The last argument tells OnSlotMoveEnd what has moved: 0 comes from the box, 1 is a swap
    // inside the party, 2 a joining monster and 4 an enhancement material.
    OpenSlotMove(dynamic_cast<NUiButton*>(sender), GetSelectPartyCharBtn(m_SelectPartySlot), sid, 0);
}

void NUiGameMonster::OpenSlotMove(NUiButton* from, NUiButton* to, int sid, int moveType) {
    // The move animation is the slot-move window's; it calls OnSlotMoveEnd when it lands. Without that
    // window (or with nothing to move from) the move ends at once.
    auto* popup = from && to ? dynamic_cast<NUiGamePopUpSlotMove*>(
                                   g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(44), nullptr, nullptr))
                             : nullptr;
    if (!popup) {
        OnSlotMoveEnd(moveType);
        return;
    }
    auto centre = [](NUiButton* b) {
        const engine::Size size = b->getContentSize();
        // Middle of the button in world coordinates, as the two buttons may sit under different
        // parents: a size of 100 by 80 gives the local point 50, 40.
        return b->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    };
    popup->SetMovePos(centre(from), centre(to), from->getScale(), to->getScale(),
                      g_pNMyInfo->GetPlayerInfoServerIdx(sid),
                      static_cast<NUiGamePopUpSlotMove::eSLOT_MOVE_TYPE>(moveType));
}

void NUiGameMonster::OnSlotMoveEnd(int moveType) {
    // Type 4 stays on the enhancement page and redraws just the material and the box. The other
    // types return to the party view, which redraws the changed party.
    if (moveType == 4) {
        UpdateEnhanceSrcSlot();
        RefreshBox();
        return;
    }
    SetSubUiType(0);
    if (moveType >= 0 && moveType <= 2) g_pNMyInfo->StartTutorial(22);
}

void NUiGameMonster::SetSelectChangePartyIdx(int slot, bool all) {
    const int cur = CurrentParty();
    for (int p = 0; p < int(m_PartyItems.size()); ++p)
        for (int s = 0; s < 3; ++s) {
            stUiPartyItem& item = *m_PartyItems[p];
            // One rule for both uses: with all unset, only the given slot of the current page is
            // lit, and a slot of -1 lights none.
            const bool on = all || (p == cur && s == slot);
            Show(item.m_UiSelect[s].get(), on);
            Show(item.m_UiArrow[s].get(), on);
            if (NKoAniAction* ani = item.m_AniArrow[s].get()) {
                if (on) {
                    ani->ResumeMotion();
                    ani->PlayMotion(0, item.m_UiArrow[s].get());
                } else {
                    ani->PauseMotion();
                }
            }
        }
}

void NUiGameMonster::OnPartyCharDownTimer(engine::Ref* sender, unsigned) {
    if (m_SubUiType == 3) return;
    const int a = FindPartySlot(sender);
    if (a < 0) return;
    // Closed before the monster is looked up, so a long press on an empty place still closes that
    // window.
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(43));
    stPlayerInfo* monster = g_pNMyInfo->GetpPartyPlayerInfo(CurrentParty(), a);
    if (!monster) return;
    OpenCard(monster, false);
    if (NUiScrollView* view = getUiScrollParty()) view->ClearTouchObject();
}

void NUiGameMonster::OpenCard(stPlayerInfo* monster, bool maxLevel) {
    // Table ids below 1 count as no monster; a null one, as from a failed lookup, opens no card
    // either.
    if (!monster || monster->nTableID < 1) return;
    if (auto* card =
            dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr)))
        card->SetInfo(*monster, maxLevel, false, false);
}

// --- box

void NUiGameMonster::CreateBoxItem() {
    // Builds a fixed number of rows that InitBoxItem places and the scroll steps reuse, so the
    // number of widgets does not grow with the list. Row 0 is the layout's template and copies
    // shift their tags: slot 2 of row 3 starts at 153 + 40 + 3000 = 3193.
    NUiPane* row0 = GetFindTagUi(152);
    NUiPane* container = getUiPaneBoxItem();
    if (!row0 || !container) return;
    for (int n = 0; n < kBoxRowCount; ++n) {
        const int off = n * kTagStep;
        NUiPane* root = row0;
        if (n > 0) {
            root = NUiPane::createCopyNUi(row0, off);
            if (!root || !row0->getParent()) break;
            row0->getParent()->addChild(root);
        }
        auto find = [&](int tag) {
            return n == 0 ? GetFindTagUi(tag) : NUiGame::GetFindTagUi(root, tag + off);
        };
        auto item = std::make_unique<stBoxItem>();
        item->setUiPane(root);
        for (int c = 0; c < kSlotsPerRow; ++c) {
            const int b = 153 + 20 * c;
            stBoxItemSlot& slot = item->m_Slot[c];
            stCharSlotUi& ui = slot.m_CharSlotUi;
            ui.setUiPane(find(b));
            ui.setUiBtn(As<NUiButton>(find(b + 1)));
            ui.setUiPaneCharBg(find(b + 2));
            ui.setUiPaneCharImg(find(b + 3));
            ui.setUiPaneCharEdge(find(b + 4));
            ui.setUiTextCharLevel(As<NUiText>(find(b + 5)));
            ui.setUiTextEnLevel(As<NUiText>(find(b + 6)));
            slot.setUiPaneTeam(find(b + 7));
            slot.setUiTextTeam(As<NUiText>(find(b + 8)));
            slot.setUiPaneNew(find(b + 9));
            slot.setUiTextNew(As<NUiText>(find(b + 10)));
            slot.setUiPaneSellSelect(find(b + 11));
            slot.setUiPaneEnSelect(find(b + 12));
            ui.m_GradeUi.setUiPane(find(b + 13));
            for (int k = 0; k < stCharGradeUi::kStarCount; ++k) ui.m_GradeUi.m_UiStar[k] = find(b + 14 + k);
            if (NUiText* t = slot.getUiTextNew()) t->SetTextTable(84);
            if (NUiButton* button = ui.getUiBtn()) {
                button->m_SoundType = 2;
                button->addHandlerForControlEvents(
                    [this](engine::Ref* r, unsigned e) { OnBoxCharSlotUp(r, e); }, eUI_EVENT_TOUCH_UP_INSIDE);
                button->addHandlerForControlEvents(
                    [this](engine::Ref* r, unsigned e) { OnBoxCharSlotDownTime(r, e); },
                    eUI_EVENT_LONG_PRESS);
            }
        }
        m_BoxItems.push_back(std::move(item));
    }
    const float h = H(row0);
    if (NUiScrollView* view = getUiScrollBox())
        view->setContainerSize(engine::Size(container->getContentSize().width, kBoxRowCount * h), false);
}

int NUiGameMonster::BoxModelCount() const {
    return IsBookPage() ? g_pNTblChar->GetCount() : g_pNMyInfo->GetPlayerInfoCount();
}

// Puts the rows in their starting order, empties the slots and scrolls to the top. Callers fill
// the slots afterwards, since the reset hides them and sets their ids to -1.
void NUiGameMonster::InitBoxItem(int count) {
    NUiScrollView* view = getUiScrollBox();
    NUiPane* container = getUiPaneBoxItem();
    if (!view || !container || m_BoxItems.empty()) return;
    const float h = H(m_BoxItems[0]->getUiPane());
    // Rounds up: with 5 slots to a row, 11 entries would need (11 + 4) / 5 = 3 rows.
    const int rows = (count + kSlotsPerRow - 1) / kSlotsPerRow;
    // The container is never lower than the view, so a short list starts at the top.
    const float height = std::max(rows * h, H(view));
    view->setContainerSize(engine::Size(container->getContentSize().width, height), false);
    for (int i = 0; i < int(m_BoxItems.size()); ++i) {
        NUiPane* row = m_BoxItems[i]->getUiPane();
        if (!row) continue;
        row->setVisible(i < rows);
        // y grows upwards, so the first row gets the highest position: in a container of 1000 with
        // rows of 100, row 0 lies at 900 and row 1 at 800.
        row->setPositionY(height - (i + 1) * h);
        for (auto& s : m_BoxItems[i]->m_Slot) {
            Show(s.m_CharSlotUi.getUiPane(), false);
            s.m_nServerIdx = -1;
        }
    }
    // The top of the list is the most negative offset: a container of 1000 in a view of 450 gives
    // -550.
    view->setContentOffset(engine::Vec2(0, -(height - H(view))), false);
    // -1 stands for the unturned ring, which the scroll steps read as row 0 on top and the last
    // row at the bottom.
    m_BoxTopRow = -1;
    m_BoxBottomRow = -1;
}

void NUiGameMonster::ShowBoxEntry(stBoxItemSlot& slot, int index) {
    if (IsBookPage()) {
        if (const TblChar* row = g_pNTblChar->GetRecordOrder(index)) SetBoxCharInfoBook(slot, row->nID);
    } else {
        SetBoxCharInfo(slot, g_pNMyInfo->GetPlayerInfoIdx(index));
    }
}

void NUiGameMonster::UpdateBox() {
    const int n = BoxModelCount();
    InitBoxItem(n);
    // Entries past the end are not drawn and stay hidden from InitBoxItem; with 5 slots to a row
    // and 7 entries, row 1 would fill its first two.
    for (int i = 0; i < int(m_BoxItems.size()); ++i)
        for (int c = 0; c < kSlotsPerRow; ++c) {
            const int index = i * kSlotsPerRow + c;
            if (index < n) ShowBoxEntry(m_BoxItems[i]->m_Slot[c], index);
        }
    // The window spans all ring slots even when the list is shorter. Both indexes move together
    // from here, so their distance stays the same.
    m_BoxFirstIdx = 0;
    m_BoxLastIdx = kBoxRowCount * kSlotsPerRow - 1;
    SetHaveBoxCount();
    UpdateSortText();
}

void NUiGameMonster::UpdateBookMonster() {
    UpdateBox();
}

void NUiGameMonster::ReUpdateBox() {
    NUiScrollView* view = getUiScrollBox();
    NUiPane* container = getUiPaneBoxItem();
    if (!view || !container) return UpdateBox();
    const float y = container->getPositionY();
    UpdateBox();
    // The lowest offset for the new length: container 1000 and view 450 give -550, so an old
    // position of -700 from a longer list is pulled to -550.
    const float low = -(H(container) - H(view));
    // The move reports its change, which walks the rows back to where the player was.
    view->setContentOffset(engine::Vec2(0, std::clamp(y, std::min(low, 0.0f), 0.0f)), false);
}

// Redraws in place without moving rows, for changes of marks and colours. Hidden or empty slots
// are skipped, and a monster that has left the list leaves a gap until the next UpdateBox.
void NUiGameMonster::RefreshBox() {
    for (auto& row : m_BoxItems)
        for (auto& s : row->m_Slot) {
            if (s.m_nServerIdx < 0 || !s.m_CharSlotUi.getUiPane() || !s.m_CharSlotUi.getUiPane()->isVisible())
                continue;
            if (IsBookPage())
                SetBoxCharInfoBook(s, s.m_nServerIdx);
            else if (stPlayerInfo* m = g_pNMyInfo->GetPlayerInfoServerIdx(s.m_nServerIdx))
                SetBoxCharInfo(s, m);
            else
                Show(s.m_CharSlotUi.getUiPane(), false);  // gone since the last fill
        }
    SetHaveBoxCount();
}

void NUiGameMonster::SetHaveBoxCount() {
    if (NUiText* t = getUiTextBoxCount())
        t->SetText(
            NFormat::Str("%d/%d", g_pNMyInfo->GetPlayerInfoCount(), g_pNMyInfo->m_MaxCharSlot).c_str());
}

void NUiGameMonster::UpdateSortText() {
    // Sort types 0 to 5 use strings 50 to 55; other values are clamped, so 9 shows 55.
    const int id = 50 + std::clamp(g_pNMyInfo->m_PlayerSortType, 0, 5);
    if (NUiText* t = getUiTextTopSort()) t->SetTextTable(id);
    if (NUiText* t = getUiTextBoxSort()) t->SetTextTable(id);
}

int NUiGameMonster::GetBoxSlotIdx(int row, int col) const {
    if (row < 0 || row >= int(m_BoxItems.size()) || col < 0 || col >= kSlotsPerRow) return -1;
    const stBoxItemSlot& s = m_BoxItems[row]->m_Slot[col];
    NUiPane* pane = s.m_CharSlotUi.getUiPane();
    return pane && pane->isVisible() ? s.m_nServerIdx : -1;
}

void NUiGameMonster::SetBoxCharInfo(stBoxItemSlot& slot, stPlayerInfo* monster) {
    // Without a monster or its table record the slot is left alone, so after InitBoxItem it stays
    // hidden.
    if (!monster || !g_pNTblChar->GetRecord(monster->nTableID)) return;
    const int sid = monster->nServerIdx;
    slot.m_nServerIdx = sid;
    NUiHelper::SetBoxSlot(monster, slot.m_CharSlotUi, false);
    const int party = PartyOf(sid);
    Show(slot.getUiPaneTeam(), party >= 0);
    if (party >= 0)
        if (NUiText* t = slot.getUiTextTeam()) t->SetText(NFormat::Str("%d%s", party + 1, Str(1100)).c_str());
    // Membership outranks the new mark: a new monster that is in a party shows just its party
    // number.
    Show(slot.getUiPaneNew(), monster->bNew && party < 0);
    Show(slot.getUiPaneEnSelect(), sid == g_pNLobby->m_EnhanceSrcIdx);
    Show(slot.getUiPaneSellSelect(), m_SubUiType == 3 && g_pNMyInfo->IsSellSID(sid));
    // Grey follows the screen: members of the current party while changing a party, members of any
    // party and the base in enhancement, and locked or party monsters in sell mode. Screens
    // without a case draw in white. Locked monsters are not greyed in enhancement, where a tap on
    // one shows a message.
    bool grey = false;
    switch (m_SubUiType) {
        case 1:
        case 2:
            grey = g_pNMyInfo->IsCurPartyPlayerByServerIdx(sid);
            break;
        case 4:
            grey = party >= 0 || sid == g_pNLobby->m_EnhanceBaseIdx;
            break;
        case 3:
            grey = monster->bLock || party >= 0;
            break;
        default:
            break;
    }
    // White is written too, since a recycled slot may still be grey from its last entry.
    if (NUiPane* pane = slot.m_CharSlotUi.getUiPane()) pane->setColor(grey ? kGrey : kWhite);
}

void NUiGameMonster::SetBoxCharInfoBook(stBoxItemSlot& slot, int tableId) {
    if (!g_pNTblChar->GetRecord(tableId)) return;
    // On the book page this field holds a table id and not a server id, so readers have to ask
    // IsBookPage() before using it for a lookup.
    slot.m_nServerIdx = tableId;
    Show(slot.getUiPaneNew(), false);
    Show(slot.getUiPaneTeam(), false);
    Show(slot.getUiPaneEnSelect(), false);
    Show(slot.getUiPaneSellSelect(), false);
    // Three looks: owned is drawn normally, seen but not owned in grey, and the rest by passing
    // null. The record is a temporary made from the table id, since a book entry has no owned
    // monster behind it.
    const bool owned = g_pNMyInfo->IsHavePlayer(tableId);
    const bool seen = !owned && g_pNMyInfo->IsBook(tableId);
    stPlayerInfo record(tableId, 1, -1, 0, 0, 0, false, 0, 0, false);
    NUiHelper::SetBoxSlot(owned || seen ? &record : nullptr, slot.m_CharSlotUi, false);
    if (NUiPane* pane = slot.m_CharSlotUi.getUiPane()) pane->setColor(seen ? kGrey : kWhite);
}

void NUiGameMonster::OnBoxScrollMove(engine::Node*, void* data) {
    if (!data || m_BoxItems.empty()) return;
    // data points to the change of the offset. One step is called for each started row height: 320
    // with rows of 150 runs at 320, 170 and 20, so three times. Each step moves at most one row
    // and checks for itself whether it may.
    float dy = static_cast<engine::Vec2*>(data)->y;
    const int step = static_cast<int>(H(m_BoxItems[0]->getUiPane()));
    if (dy == 0 || step <= 0) return;  // a row without height would never end the walk
    if (dy > 0)
        for (; dy > 0; dy -= step) UpdateBoxUpScrollList();
    else
        for (; dy < 0; dy += step) UpdateBoxDownScrollList();
}

// Takes the topmost row and hangs it below the bottom one, then gives it the next entries.
// m_BoxTopRow and m_BoxBottomRow turn as a ring, while m_BoxFirstIdx and m_BoxLastIdx slide over
// the list, and all four must move together for UpdateBoxDownScrollList to undo the step.
void NUiGameMonster::UpdateBoxUpScrollList() {
    NUiScrollView* view = getUiScrollBox();
    const int n = BoxModelCount();
    // Stops once the last slot has reached the end of the list; the index may pass the end, since
    // rows move whole.
    if (!view || m_BoxLastIdx >= n - 1) return;
    const int top = m_BoxTopRow < 0 ? 0 : m_BoxTopRow;
    const int bottom = m_BoxBottomRow < 0 ? kBoxRowCount - 1 : m_BoxBottomRow;
    NUiPane* r = m_BoxItems[top]->getUiPane();
    NUiPane* b = m_BoxItems[bottom]->getUiPane();
    if (!r || !b) return;
    // A row is reused only when it lies three row heights or more past the upper edge of the view,
    // which leaves spare rows there for a turn back.
    if (WorldY(r) < WorldY(view) + H(view) + 3 * H(r)) return;
    r->setPositionY(b->getPositionY() - H(b));
    r->setVisible(true);
    m_BoxTopRow = top + 1 >= kBoxRowCount ? 0 : top + 1;
    m_BoxBottomRow = top;
    // Emptied first because a partly filled last row must not keep old monsters in its unused
    // slots.
    for (auto& s : m_BoxItems[top]->m_Slot) {
        Show(s.m_CharSlotUi.getUiPane(), false);
        s.m_nServerIdx = -1;
    }
    for (auto& s : m_BoxItems[top]->m_Slot) {
        ++m_BoxFirstIdx;
        ++m_BoxLastIdx;
        // Indexes advance for unused slots as well: with 5 to a row, 52 entries and a last index
        // of 49, two slots take 50 and 51, three stay hidden and the index ends at 54.
        if (m_BoxLastIdx < n) ShowBoxEntry(s, m_BoxLastIdx);
    }
}

// The reverse step: the bottom row goes on top, until entry 0 is reached. It waits for four row
// heights below the view where the other step waits for three above.
void NUiGameMonster::UpdateBoxDownScrollList() {
    NUiScrollView* view = getUiScrollBox();
    if (!view || m_BoxFirstIdx <= 0) return;
    const int bottom = m_BoxBottomRow < 0 ? kBoxRowCount - 1 : m_BoxBottomRow;
    const int top = m_BoxTopRow < 0 ? 0 : m_BoxTopRow;
    NUiPane* r = m_BoxItems[bottom]->getUiPane();
    NUiPane* t = m_BoxItems[top]->getUiPane();
    if (!r || !t) return;
    if (WorldY(r) > WorldY(view) - 4 * H(r)) return;
    r->setPositionY(t->getPositionY() + H(t));
    r->setVisible(true);
    m_BoxTopRow = bottom;
    m_BoxBottomRow = bottom - 1 < 0 ? kBoxRowCount - 1 : bottom - 1;
    for (auto& s : m_BoxItems[bottom]->m_Slot) {
        Show(s.m_CharSlotUi.getUiPane(), false);
        s.m_nServerIdx = -1;
    }
    // Right to left, because the indexes count down: with 5 slots and a first index of 5, column 4
    // takes entry 4 and column 0 takes entry 0.
    for (int c = kSlotsPerRow - 1; c >= 0; --c) {
        --m_BoxFirstIdx;
        --m_BoxLastIdx;
        if (m_BoxFirstIdx >= 0) ShowBoxEntry(m_BoxItems[bottom]->m_Slot[c], m_BoxFirstIdx);
    }
}

stBoxItemSlot* NUiGameMonster::FindBoxSlot(engine::Ref* sender) {
    if (!sender) return nullptr;
    for (auto& row : m_BoxItems)
        for (auto& s : row->m_Slot)
            if (s.m_CharSlotUi.getUiBtn() == sender) return &s;
    return nullptr;
}

void NUiGameMonster::OnBoxCharSlotUp(engine::Ref* sender, unsigned event) {
    stBoxItemSlot* slot = FindBoxSlot(sender);
    if (!slot || slot->m_nServerIdx < 0) return;
    // Kept apart from the slot, because the handlers below can refill the box and give the slot
    // another monster.
    const int idx = slot->m_nServerIdx;
    // A table id in the book, elsewhere the position in the owned list.
    m_SelectBoxIdx = IsBookPage() ? idx : g_pNMyInfo->GetPlayerHaveIdxFromServerIdx(idx);
    switch (m_SubUiType) {
        case 0:
            OpenCard(g_pNMyInfo->GetPlayerInfoServerIdx(idx), false);
            break;
        case 1:
            if (m_SelectBoxIdx >= 0) OnPartyChangeDirectUp(sender, event);
            break;
        case 3:
            OnPartySellModeUp(sender, event, idx);
            break;
        case 4:
            OnEnhanceBaseBoxUp(sender, event);
            break;
        case 9:
            if (g_pNMyInfo->IsHavePlayer(idx) || g_pNMyInfo->IsBook(idx)) {
                stPlayerInfo record(idx, 1, -1, 0, 0, 0, false, 0, 0, false);
                OpenCard(&record, true);
            }
            break;
        default:
            break;
    }
    if (NUiScrollView* view = getUiScrollBox()) view->ClearTouchObject();
}

void NUiGameMonster::OnBoxCharSlotDownTime(engine::Ref* sender, unsigned event) {
    // In the book a long press does the same as a tap. Elsewhere it opens the card on screens 0 to
    // 2 only; on screen 1 that is the way to look at a monster, since a tap there places it.
    if (m_SubUiType == 9) return OnBoxCharSlotUp(sender, event);
    if (m_SubUiType < 0 || m_SubUiType > 2) return;
    stBoxItemSlot* slot = FindBoxSlot(sender);
    if (slot) OpenCard(g_pNMyInfo->GetPlayerInfoServerIdx(slot->m_nServerIdx), false);
}

void NUiGameMonster::OnBoxSortUp(engine::Ref* sender, unsigned) {
    if (auto* sort =
            dynamic_cast<NUiGamePopUpSort*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(40), nullptr, nullptr)))
        sort->SetInfo(dynamic_cast<NUiButton*>(sender), NUiGamePopUpSort::eSORT_UI_TYPE_BOX);
}

void NUiGameMonster::OnBookSortUp(engine::Ref* sender, unsigned event) {
    OnBoxSortUp(sender, event);
}

// Refreshes whichever screen is open for the current sort type. The book returns early because its
// update has already filled the box.
void NUiGameMonster::UpdateSort() {
    UpdateSortText();
    switch (m_SubUiType) {
        case 0:
            UpdateParty();
            break;
        case 4:
            UpdateEnhanceBase();
            break;
        case 6:
            UpdateEvolution();
            break;
        case 8:
            UpdateEvolutionItem();
            break;
        case 9:
            UpdateBookMonster();
            return;
        default:
            break;
    }
    UpdateBox();
}

void NUiGameMonster::OnBoxAddBtnUp(engine::Ref*, unsigned) {
    Screens()->ShowShopPage(1);
}

// --- sell mode

void NUiGameMonster::OnPartyGoSellMode(engine::Ref*, unsigned) {
    SetSubUiType(3);
}

void NUiGameMonster::OnPartySellModeCancel(engine::Ref*, unsigned) {
    SetSubUiType(0);
}

void NUiGameMonster::UpdateSellModeCount() {
    if (NUiText* t = getUiTextSellModeCount())
        t->SetText(NFormat::Str(Str(1705).c_str(), int(g_pNMyInfo->GetSellSIDList().size())).c_str());
}

void NUiGameMonster::OnPartySellModeUp(engine::Ref*, unsigned, int serverIdx) {
    NMyInfo* me = g_pNMyInfo;
    // Each tap toggles the mark. The model may refuse a monster, and then nothing is redrawn.
    if (me->IsSellSID(serverIdx))
        me->DelSellSID(serverIdx);
    else if (!me->AddSellSID(serverIdx))
        return;
    RefreshBox();
    UpdateSellModeCount();
}

void NUiGameMonster::OnPartySellModeSellUp(engine::Ref*, unsigned) {
    // Nothing is sold here: the button only opens a window with the summary text, and an empty
    // selection opens none.
    if (g_pNMyInfo->GetSellSIDList().empty()) return;
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(67), nullptr, g_pNMyInfo->GetManySellPopUpMsg().c_str());
}

// --- enhancement

void NUiGameMonster::UpdateEnhanceBase() {
    // Undoes the shift made by UpdateParty, as the label keeps its position between screens.
    if (NUiPane* normal = getUiPaneBoxTopNormal())
        if (NUiText* title = getUiTextBoxTopTitle()) title->setPositionX(normal->getContentSize().width / 2);
    Show(getUiBtnSellMode(), false);
    stPlayerInfo* base = g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EnhanceBaseIdx);
    NUiHelper::SetBoxSlot(base, m_EnhanceBaseSlot, false);
    NUiHelper::SetBoxSlot(g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EnhanceSrcIdx), m_EnhanceSrcSlot,
                          false);
    if (NUiText* t = getUiTextEnhanceSucess()) t->SetText(NFormat::Str("%d%%", 0).c_str());
    if (NUiText* t = getUiTextEnhanceBonus())
        t->SetText(NFormat::Str("%d%%", base ? base->nEnhanceBonus : 0).c_str());
    if (NUiText* t = getUiTextEnhancePrice())
        t->SetText(
            base ? NHelper::GetCommaString(NHelper::GetEnhanceNeedPrice(base->nTableID, base->nEnhanceLevel))
                       .c_str()
                 : "0");
}

void NUiGameMonster::UpdateEnhanceSrcSlot() {
    stPlayerInfo* base = g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EnhanceBaseIdx);
    stPlayerInfo* src = g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EnhanceSrcIdx);
    NUiHelper::SetBoxSlot(src, m_EnhanceSrcSlot, false);
    // The chance depends on both table ids, so it reads 0% until both monsters are found.
    const int per = base && src ? NHelper::GetEnhanceSuccessPer(base->nTableID, src->nTableID) : 0;
    if (NUiText* t = getUiTextEnhanceSucess()) t->SetText(NFormat::Str("%d%%", per).c_str());
}

// Despite its name this chooses the material, not the base. The base itself and members of any
// party are ignored silently, while a locked monster gets a message.
void NUiGameMonster::OnEnhanceBaseBoxUp(engine::Ref* sender, unsigned) {
    stBoxItemSlot* slot = FindBoxSlot(sender);
    if (!slot) return;
    const int m = slot->m_nServerIdx;
    stPlayerInfo* monster = g_pNMyInfo->GetPlayerInfoServerIdx(m);
    if (!monster || m == g_pNLobby->m_EnhanceBaseIdx || g_pNMyInfo->IsPartyPlayerByServerIdx(m)) return;
    if (monster->bLock) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1269);
        return;
    }
    // Stored before the move starts, because the move may end at once and OnSlotMoveEnd then reads
    // it to fill the slot and its chance.
    g_pNLobby->m_EnhanceSrcIdx = m;
    OpenSlotMove(slot->m_CharSlotUi.getUiBtn(), m_EnhanceSrcSlot.getUiBtn(), m, 4);
}

void NUiGameMonster::OnEnhanceTargetSlotUp(engine::Ref*, unsigned) {
    // Tapping the base leaves the page, and CloseSubUi clears both choices on the way.
    SetSubUiType(0);
}

void NUiGameMonster::OnEnhanceSrcSlotUp(engine::Ref*, unsigned) {
    g_pNLobby->m_EnhanceSrcIdx = -1;
    UpdateEnhanceSrcSlot();
    RefreshBox();
}

void NUiGameMonster::OnEnhanceDoneUp(engine::Ref*, unsigned) {
    stPlayerInfo* base = g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EnhanceBaseIdx);
    const TblChar* row = base ? g_pNTblChar->GetRecord(base->nTableID) : nullptr;
    if (!row) return;
    const int price = NHelper::GetEnhanceNeedPrice(base->nTableID, base->nEnhanceLevel);
    stPlayerInfo* src = g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EnhanceSrcIdx);
    // The first failing test decides the message: gold, then material, then the enhancement limit.
    // The cast to void drops the window returned by AddPopUp, so message and exit fit in one
    // statement.
    if (g_pNMyInfo->m_Gold < price) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 162));
    // A material that became a party member or was locked since it was chosen is not offered.
    if (!src || g_pNMyInfo->IsPartyPlayerByServerIdx(src->nServerIdx) || src->bLock)
        return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 194));
    if (base->nEnhanceLevel >= row->nMaxEnhance) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 168));
    // Passing all tests only asks the player, with the price in the text; no request is sent from
    // here.
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(28), nullptr,
                           NFormat::Str(Str(1144).c_str(), NHelper::GetCommaString(price)).c_str());
}

void NUiGameMonster::SetEnhanceSueccess(bool success, int oldBonus) {
    // Both values are stored before the animation, since its end may come at once and
    // UpdateEnhanceResult reads them.
    m_bEnhanceSuccess = success;
    m_EnhanceOldBonus = oldBonus;
    PlayEnhanceAni();
}

void NUiGameMonster::PlayEnhanceAni() {
    NUiPane* pane = getUiPaneEnhanceAni();
    NKoAniAction* ani = getAniEnhance();
    if (!pane || !ani) {
        // Without the animation its end comes at once, so the box and the result still follow the answer.
        OnEnhanceAniEnd(nullptr, nullptr);
        return;
    }
    pane->setVisible(true);
    ani->ResumeMotion();
    ani->PlayMotion(0, pane);
}

void NUiGameMonster::OnEnhanceTrigger(engine::Node*, void* trigger) {
    if (!trigger) return;
    const int value = *static_cast<int*>(trigger);
    // Trigger 1 fires the burst on the material's side and 2 the one on the base's; other values
    // do nothing.
    NUiPane* pane = value == 1 ? getUiPaneEnhanceSrcPar() : value == 2 ? getUiPaneEnhanceDestPar() : nullptr;
    NParticle* par = value == 1 ? m_ParEnhanceSrc.get() : value == 2 ? m_ParEnhanceDest.get() : nullptr;
    if (!pane || !par) return;
    pane->setVisible(true);
    par->Stop();
    par->Play();
    g_pNStage->PlayEffectSound("FX_enhance_01");
}

void NUiGameMonster::StopParticles() {
    Show(getUiPaneEnhanceSrcPar(), false);
    Show(getUiPaneEnhanceDestPar(), false);
    if (m_ParEnhanceSrc) m_ParEnhanceSrc->Stop();
    if (m_ParEnhanceDest) m_ParEnhanceDest->Stop();
}

void NUiGameMonster::OnEnhanceAniEnd(engine::Node*, void*) {
    if (NKoAniAction* ani = getAniEnhance()) ani->PauseMotion();
    Show(getUiPaneEnhanceAni(), false);
    StopParticles();
    // The material is forgotten before the box is drawn, so no slot keeps its mark; the base stays
    // chosen for another try.
    g_pNLobby->m_EnhanceSrcIdx = -1;
    // A full refill, because the owned list may have changed; the scroll position is kept.
    ReUpdateBox();
    UpdateEnhanceResult();
}

void NUiGameMonster::UpdateEnhanceResult() {
    stPlayerInfo* base = g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EnhanceBaseIdx);
    NUiHelper::SetBoxSlot(base, m_EnhanceBaseSlot, false);
    NUiHelper::SetBoxSlot(nullptr, m_EnhanceSrcSlot, false);
    if (!base) return;
    // After a failure the bonus runs from the old value to the new one, with the wait indicator
    // started for the same 1.0. The price text is left alone, while a success works it out again
    // from the enhancement level.
    if (!m_bEnhanceSuccess) {
        g_pNIndicator->StartWaitIndicator(1.0f);
        if (NUiText* t = getUiTextEnhanceBonus())
            t->SetGoalNumber(m_EnhanceOldBonus, base->nEnhanceBonus, 1.0f,
                             NUiText::eTEXT_GOAL_NUMBER_TYPE(1));
        if (NUiText* t = getUiTextEnhanceSucess()) t->SetText(NFormat::Str("%d%%", 0).c_str());
        g_pNStage->PlayEffectSound("FX_enhancefail_01");
        return;
    }
    if (NUiText* t = getUiTextEnhanceBonus()) t->SetText(NFormat::Str("%d%%", base->nEnhanceBonus).c_str());
    if (NUiText* t = getUiTextEnhancePrice())
        t->SetText(NHelper::GetCommaString(NHelper::GetEnhanceNeedPrice(base->nTableID, base->nEnhanceLevel))
                       .c_str());
    if (auto* card =
            dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr)))
        card->SetEnhanceResult(*base);
    g_pNStage->PlayEffectSound("FX_levelup_01");
}

// --- evolution

void NUiGameMonster::UpdateEvolutioneMenu() {
    struct Style {
        int pieces[3];
        engine::Color3B text, stroke;
    };
    // Idle frames are the lit ones plus 10: 5 becomes 15 and 9 becomes 19. Exactly one tab is lit:
    // the left for screen 6 and the right otherwise, which for the callers here means 8.
    const Style leftOn{{5, 6, 9}, {0, 0, 0}, {176, 217, 54}},
        leftOff{{15, 16, 19}, {163, 178, 33}, {13, 38, 0}};
    const Style rightOn{{8, 6, 7}, {0, 0, 0}, {176, 217, 54}},
        rightOff{{18, 16, 17}, {163, 178, 33}, {13, 38, 0}};
    const bool left = m_SubUiType == 6;
    auto apply = [](NUiResizePane* bg, NUiText* text, const Style& s) {
        if (bg) {
            for (int i = 0; i < 3; ++i) bg->SetResizeSprIdx(i, s.pieces[i]);
            bg->UpdateResize();
        }
        if (text) {
            text->SetFontColor(s.text);
            text->SetEnableStorke(s.stroke, text->GetStrokeSize());
        }
    };
    apply(getUiResizeEvLeftBg(), getUiTextEvMenuLeft(), left ? leftOn : leftOff);
    apply(getUiResizeEvRightBg(), getUiTextEvMenuRight(), left ? rightOff : rightOn);
}

void NUiGameMonster::UpdateEvolution() {
    UpdateEvolutioneMenu();
    stPlayerInfo* monster = g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EvolutionIdx);
    const TblChar* row = monster ? g_pNTblChar->GetRecord(monster->nTableID) : nullptr;
    // Without a monster or its record only the menu is drawn and the rest of the page keeps its
    // last content.
    if (!row) return;
    NUiHelper::SetBoxSlot(monster, m_EvolutionBaseSlot, false);
    const int ids[3] = {row->nEvItemID_1, row->nEvItemID_2, row->nEvItemID_3};
    const int needs[3] = {row->nEvItemCount_1, row->nEvItemCount_2, row->nEvItemCount_3};
    for (int k = 0; k < 3; ++k) {
        stUiEvolutionItem& item = m_EvolutionItem[k];
        const TblEvItem* ev = g_pNTblEvItem->GetRecord(ids[k]);
        // A need without an item record hides its place, so a character may ask for fewer than
        // three.
        Show(item.getUiPane(), ev != nullptr);
        if (!ev) continue;
        if (NKoAniAction* ani = item.getAniItem()) ani->PlayMotion(ev->nResID, item.getUiPaneImg());
        if (NUiText* t = item.getUiTextName()) t->SetText(ev->szName.str().c_str());
        const int have = g_pNMyInfo->GetEvItemCountID(ids[k]);
        if (NUiText* t = item.getUiTextCount()) {
            // Shown as owned over needed, green from the needed number on: 3/5 is red, 5/5 and 7/5
            // are green.
            t->SetText(NFormat::Str("%d/%d", have, needs[k]).c_str());
            t->SetFontColor(have >= needs[k] ? engine::Color3B{50, 255, 50} : engine::Color3B{255, 50, 0});
        }
    }
    if (g_pNTblChar->GetRecord(row->nEvolutionID)) {
        // A temporary monster stands for the result, so the usual helpers can draw it; without a
        // target record this side is left as it was.
        stPlayerInfo evolved(row->nEvolutionID, 1, -1, 0, 0, 0, false, 0, 0, false);
        const TblChar* target = g_pNTblChar->GetRecord(row->nEvolutionID);
        NUiHelper::SetChatSlotWithSkill(&evolved, m_EvolutionResultSlot);
        NUiHelper::SetCharSkillInfo(nullptr, nullptr, getUiTextEvLeaderSkillName(),
                                    getUiTextEvActiveSkillName(), getUiTextEvLeaderSkillInfo(),
                                    getUiTextEvActiveSkillInfo(), row->nEvolutionID);
        NUiHelper::SetCharStatus(&evolved, m_EvolutionStatus, false, false);
        if (NUiText* t = getUiTextEvDestName())
            t->SetText(NFormat::Str(Str(1106).c_str(), evolved.nLevel, target->szName.str()).c_str());
    }
    if (NUiText* t = getUiTextEvPrice())
        t->SetText(NHelper::GetCommaString(NHelper::GetEvolutionNeedPrice(monster->nTableID)).c_str());
}

void NUiGameMonster::UpdateEvolutionItem() {
    UpdateEvolutioneMenu();
    for (int i = 0; i < int(m_EvItemList.size()); ++i)
        if (NUiText* t = m_EvItemList[i]->getUiTextCount())
            t->SetText(g_pNMyInfo->GetEvItemCountID(i + 1), false);
}

void NUiGameMonster::OnEvolutionMenuLeftUp(engine::Ref*, unsigned) {
    SetSubUiType(6);
}

void NUiGameMonster::OnEvolutionMenuRightUp(engine::Ref*, unsigned) {
    SetSubUiType(8);
}

void NUiGameMonster::OnEvolutionDoneUp(engine::Ref*, unsigned) {
    stPlayerInfo* monster = g_pNMyInfo->GetPlayerInfoServerIdx(g_pNLobby->m_EvolutionIdx);
    const TblChar* row = monster ? g_pNTblChar->GetRecord(monster->nTableID) : nullptr;
    if (!row) return;
    // Checked in this order, and the first failure shows its message: lock, then level and
    // enhancement both at their maximum, then the items.
    if (monster->bLock) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 1270));
    if (monster->nLevel < row->nMaxLevel || monster->nEnhanceLevel < row->nMaxEnhance)
        return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 166));
    const int ids[3] = {row->nEvItemID_1, row->nEvItemID_2, row->nEvItemID_3};
    const int needs[3] = {row->nEvItemCount_1, row->nEvItemCount_2, row->nEvItemCount_3};
    // Ids of 0 or less are unused places and ask for nothing.
    for (int k = 0; k < 3; ++k)
        if (ids[k] > 0 && g_pNMyInfo->GetEvItemCountID(ids[k]) < needs[k])
            return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 164));
    // Unlike enhancement, the request goes out directly, without a question first.
    g_Http->SendEvolutionReq(g_pNLobby->m_EvolutionIdx);
}

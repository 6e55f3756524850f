/*
 * Runs the guild screen, whose four sub-screens hold the ranking, the recommended guilds, the
 * player's own guild and the requests to join. Init binds the widgets by layout tag. SetSubUiType
 * then moves between pages: it hides the old pane, shows the new one, refills it from
 * g_pNGuildInfo and recolours the tabs. Whether the player is in a guild decides the opening page,
 * the tab row and the layout of the ranking. Server calls go out through g_Http, and the methods
 * that send them do not wait for an answer.
 */
#include "lobby/NUiGameGuild.h"

#include "engine/actions/ActionInstant.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpGuildCreate.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiHelper.h"

namespace {

const engine::Color3B kSelectedFill{0, 0, 0}, kSelectedStroke{176, 217, 54};
const engine::Color3B kIdleFill{163, 178, 33}, kIdleStroke{13, 38, 0};

// A tab: the sub-screen that selects it and its frames, selected and not.
struct TabLook {
    int subUi;
    int on[3];
    int off[3];
};
// The position in this table is also the sub-screen id that OnMenuGuestUp computes from the button
// tag, so the two rows cannot be swapped. In both tables each idle frame is the selected one plus
// 10, for example 5 and 15.
constexpr TabLook kGuestTabs[2] = {{0, {5, 6, 9}, {15, 16, 19}}, {1, {8, 6, 7}, {18, 16, 17}}};
// Listed in the order of buttons 141, 145 and 149. The first field repeats kMemberTabSubUi: one
// lights the tab, the other opens the page, so a changed entry has to change in both.
constexpr TabLook kMemberTabs[3] = {
    {2, {5, 6, 9}, {15, 16, 19}}, {0, {8, 6, 9}, {18, 16, 19}}, {3, {8, 6, 7}, {18, 16, 17}}};
// Sub-screen shown by member tab k.
constexpr int kMemberTabSubUi[3] = {2, 0, 3};
constexpr int kSubUiTags[NUiGameGuild::eSUB_COUNT] = {3, 20, 47, 108};
constexpr int kSkillTextTags[4] = {70, 73, 76, 79};

// A null sender, or one that is no node, gives -1, which lies below the first tag each calling
// handler accepts and is dropped there.
int TagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

bool Member() {
    return g_pNGuildInfo->IsInGuild();
}

void SetHeight(engine::Node* node, float height) {
    if (node) node->setContentSize(engine::Size(node->getContentSize().width, height));
}

// The tab is left as it is unless both parts exist. The label's own stroke size is read back and
// passed on, so the stroke changes its colour and not its width.
void ApplyTab(stUiMenu& menu, const TabLook& look, bool selected) {
    NUiResizePane* bg = menu.getUiResizeBg();
    NUiText* label = menu.getUiText();
    if (!bg || !label) return;
    const int* frames = selected ? look.on : look.off;
    for (int p = 0; p < 3; ++p) bg->SetResizeSprIdx(p, frames[p]);
    label->SetFontColor(selected ? kSelectedFill : kIdleFill);
    label->SetEnableStorke(selected ? kSelectedStroke : kIdleStroke, label->GetStrokeSize());
}

// May return null when the table has no record for the stored skill; both callers cover that case.
// kind indexes nSkill directly, and the callers pass 0 to 3.
const TblGuildSKill* SkillRow(int kind) {
    return g_pNTblGuildSKill->GetRecord(g_pNGuildInfo->m_MyGuild.nSkill[kind]);
}

}  // namespace

NUiGameGuild::NUiGameGuild() {
    m_OpenType = eUI_OPEN_RIGHT;
}

NUiGameGuild::~NUiGameGuild() {
    NUiGameGuild::Clear();
}

void NUiGameGuild::Clear() {
    // The box must not call back into a screen that is going.
    if (engine::EditBox* box = getEditSearch()) {
        box->closeKeyboard();
        box->setDelegate(nullptr);
    }
    setUiBtnTopCreate(nullptr);
    setUiTextTopBack(nullptr);
    setUiPaneMenuGuest(nullptr);
    setUiPaneMenuMember(nullptr);
    setUiPaneApprovalNew(nullptr);
    setUiResizeRankBg(nullptr);
    setUiPaneRankTip(nullptr);
    setScrollRank(nullptr);
    setUiPaneMyIcon(nullptr);
    setUiTextMyName(nullptr);
    setUiBarMyExp(nullptr);
    setUiTextMyExp(nullptr);
    setUiTextMyMasterName(nullptr);
    setUiTextMyPoint(nullptr);
    setUiTextMyNotice(nullptr);
    setUiTextMyRank(nullptr);
    setUiTextGuildManage(nullptr);
    setScrollMember(nullptr);
    setEditSearch(nullptr);
    setUiTextSearch(nullptr);
    setScrollRecommand(nullptr);
    setUiBtnMyRequest(nullptr);
    setUiPaneMyRequestIcon(nullptr);
    setUiTextMyRequestLevel(nullptr);
    setUiTextMyRequestName(nullptr);
    setScrollApproval(nullptr);
    for (auto& pane : m_SubUiPane) pane = nullptr;
    for (auto& menu : m_GuestMenu) menu.Clear();
    for (auto& menu : m_MemberMenu) menu.Clear();
    for (auto& text : m_SkillText) text = nullptr;
    m_MemberCount.Clear();
    m_ApprovalCount.Clear();
    m_Tip.Clear();
    m_BackAni = nullptr;
}

// Returns null when the tag is missing or is no button, so an incomplete layout costs one control
// and not the whole screen.
NUiButton* NUiGameGuild::BindButton(int tag, engine::SEL_ControlHandler handler) {
    auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag));
    if (button) button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
    return button;
}

void NUiGameGuild::SetText(int tag, int stringId) {
    if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(tag))) text->SetTextTable(stringId);
}

// Relies on the layout numbering of a tab: background, button and label have consecutive tags, so
// button 131 takes background 130 and label 132.
void NUiGameGuild::BindMenu(stUiMenu& menu, int button, int label, engine::SEL_ControlHandler handler) {
    BindButton(button, handler);
    menu.setUiResizeBg(dynamic_cast<NUiResizePane*>(GetFindTagUi(button - 1)));
    menu.setUiText(dynamic_cast<NUiText*>(GetFindTagUi(button + 1)));
    if (NUiText* text = menu.getUiText()) text->SetTextTable(label);
}

// The caller has to store the result in a holder right away and then call CreateItem itself. That
// gap leaves room to configure a list first, as Init does with m_bMyGuild.
template <class List>
List* NUiGameGuild::MakeList(int view, int container, int row) {
    auto* list = new List();  // autoreleased; the holder keeps it
    list->Init(this, dynamic_cast<NUiScrollView*>(GetFindTagUi(view)), GetFindTagUi(container),
               GetFindTagUi(row));
    return list;
}

bool NUiGameGuild::Init() {
    if (!NUiGame::Init() || !Load(kLayoutName)) return false;

    for (int k = 0; k < eSUB_COUNT; ++k) {
        m_SubUiPane[k] = GetFindTagUi(kSubUiTags[k]);
        if (m_SubUiPane[k]) m_SubUiPane[k]->setVisible(false);
    }

    setUiTextTopBack(dynamic_cast<NUiText*>(GetFindTagUi(156)));
    if (NUiPane* back = GetFindTagUi(157)) {
        m_BackAni = NKoAniAction::createForUi("ui_nqb_lobby_back.nani", back);
        if (m_BackAni) m_BackAni->PlayMotion(0, back);
    }
    setUiBtnTopCreate(BindButton(159, cccontrol_selector(NUiGameGuild::OnGuildCreateUp)));
    BindButton(154, cccontrol_selector(NUiGameGuild::OnBackUp));
    SetText(161, 1505);
    if (auto* mark = dynamic_cast<NUiText*>(GetFindTagUi(152))) mark->SetText("!");

    setUiPaneMenuGuest(GetFindTagUi(127));
    BindMenu(m_GuestMenu[0], 131, 1502, cccontrol_selector(NUiGameGuild::OnMenuGuestUp));
    BindMenu(m_GuestMenu[1], 135, 1503, cccontrol_selector(NUiGameGuild::OnMenuGuestUp));
    setUiPaneMenuMember(GetFindTagUi(137));
    BindMenu(m_MemberMenu[0], 141, 1511, cccontrol_selector(NUiGameGuild::OnMenuMemberUp));
    BindMenu(m_MemberMenu[1], 145, 1502, cccontrol_selector(NUiGameGuild::OnMenuMemberUp));
    BindMenu(m_MemberMenu[2], 149, 1530, cccontrol_selector(NUiGameGuild::OnMenuMemberUp));
    setUiPaneApprovalNew(GetFindTagUi(151));

    setUiResizeRankBg(dynamic_cast<NUiResizePane*>(GetFindTagUi(4)));
    setUiPaneRankTip(GetFindTagUi(15));
    SetText(17, 1506);
    SetText(18, 1507);
    setScrollRank(MakeList<NuiScrollGuildRank>(5, 6, 7));
    getScrollRank()->CreateItem();

    BindButton(35, cccontrol_selector(NUiGameGuild::OnRefreshRecommand));
    BindButton(32, cccontrol_selector(NUiGameGuild::OnFindGuildInputUp));
    BindButton(34, cccontrol_selector(NUiGameGuild::OnFindGuildUp));
    setUiTextSearch(dynamic_cast<NUiText*>(GetFindTagUi(33)));
    SetText(45, 1512);
    SetText(46, 1513);
    setScrollRecommand(MakeList<NuiScrollGuildRecommand>(36, 37, 38));
    getScrollRecommand()->CreateItem();
    // Never on screen: it only opens the system keyboard, the label shows the text.
    engine::EditBox* box = engine::EditBox::create(engine::Size(10, 10), engine::Node::create());
    box->setPosition(300, 480);
    box->setInputMode(engine::kEditBoxInputModeSingleLine);
    box->setInputFlag(engine::kEditBoxInputFlagSensitive);
    box->setReturnType(engine::kEditBoxReturnTypeDone);
    box->setDelegate(this);
    setEditSearch(box);

    setUiBtnMyRequest(BindButton(22, cccontrol_selector(NUiGameGuild::OnMyRequestInfoUp)));
    setUiPaneMyRequestIcon(GetFindTagUi(24));
    setUiTextMyRequestLevel(dynamic_cast<NUiText*>(GetFindTagUi(25)));
    setUiTextMyRequestName(dynamic_cast<NUiText*>(GetFindTagUi(26)));
    BindButton(27, cccontrol_selector(NUiGameGuild::OnMyRequestCancel));

    SetText(63, 1502);
    SetText(64, 1508);
    SetText(87, 1527);
    BindButton(85, cccontrol_selector(NUiGameGuild::OnGuildSkillUp));
    BindButton(88, cccontrol_selector(NUiGameGuild::OnGuildManageUp));
    setUiTextGuildManage(dynamic_cast<NUiText*>(GetFindTagUi(90)));
    setUiPaneMyIcon(GetFindTagUi(51));
    setUiTextMyName(dynamic_cast<NUiText*>(GetFindTagUi(53)));
    setUiBarMyExp(dynamic_cast<NUiProgressBar*>(GetFindTagUi(55)));
    setUiTextMyExp(dynamic_cast<NUiText*>(GetFindTagUi(56)));
    setUiTextMyMasterName(dynamic_cast<NUiText*>(GetFindTagUi(57)));
    setUiTextMyPoint(dynamic_cast<NUiText*>(GetFindTagUi(65)));
    setUiTextMyNotice(dynamic_cast<NUiText*>(GetFindTagUi(66)));
    setUiTextMyRank(dynamic_cast<NUiText*>(GetFindTagUi(62)));
    BindButton(67, cccontrol_selector(NUiGameGuild::OnPointTipUp));
    // Each skill takes three tags: the buttons are 68, 71, 74 and 77, and each label sits two
    // higher, from 70 to 79. OnSkillBtnUp inverts the same formula.
    for (int k = 0; k < 4; ++k) {
        BindButton(68 + 3 * k, cccontrol_selector(NUiGameGuild::OnSkillBtnUp));
        m_SkillText[k] = dynamic_cast<NUiText*>(GetFindTagUi(kSkillTextTags[k]));
    }
    m_MemberCount.setUiPane(GetFindTagUi(91));
    m_MemberCount.setUiText(dynamic_cast<NUiText*>(GetFindTagUi(92)));
    m_MemberCount.setUiTextCount(dynamic_cast<NUiText*>(GetFindTagUi(93)));
    if (NUiText* caption = m_MemberCount.getUiText()) caption->SetTextTable(1509);
    auto* members = MakeList<NUiScrollGuildMember>(95, 96, 97);
    // Set before CreateItem, so the flag is already in place when the rows are made.
    members->m_bMyGuild = true;
    setScrollMember(members);
    members->CreateItem();
    if (NUiText* notice = getUiTextMyNotice())
        if (NUiPane* wrap = GetFindTagUi(61))
            notice->SetDimensions(engine::Size(wrap->getContentSize().width, 0));

    m_ApprovalCount.setUiPane(GetFindTagUi(110));
    m_ApprovalCount.setUiText(dynamic_cast<NUiText*>(GetFindTagUi(111)));
    m_ApprovalCount.setUiTextCount(dynamic_cast<NUiText*>(GetFindTagUi(112)));
    if (NUiText* caption = m_ApprovalCount.getUiText()) caption->SetTextTable(1509);
    setScrollApproval(MakeList<NUiScrollGuildApproval>(114, 115, 116));
    getScrollApproval()->CreateItem();

    m_Tip.setUiPane(GetFindTagUi(80));
    m_Tip.setUiBg(dynamic_cast<NUiResizePane*>(GetFindTagUi(81)));
    m_Tip.setUiText(dynamic_cast<NUiText*>(GetFindTagUi(82)));
    if (NUiPane* tip = m_Tip.getUiPane()) tip->setVisible(false);

    // With false the override returns before choosing a page, so this call sends no request to the
    // server.
    SetUiVisible(false);
    getScrollMember()->UpdateList();
    return true;
}

void NUiGameGuild::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (!visible) return;
    // Kept from before the switch, because SetSubUiType changes m_SubUiType. Comparing afterwards
    // would look like a reopening each time and send the request twice for a member who comes from
    // another page.
    const int shown = m_SubUiType;
    const char page = Member() ? eSUB_MY_GUILD : eSUB_RANK;
    SetSubUiType(page);
    // Opened again on the page it was left on, the switch asks for nothing: the join requests are asked
    // for here.
    if (shown == page && Member()) g_Http->SendGuildGuildRequestedListReq();
}

void NUiGameGuild::OnCompleteOpen(engine::Node*) {
    g_pNMyInfo->StartTutorial(30);
}

void NUiGameGuild::SetSubUiType(char id) {
    // With four pages, ids 0 to 3 pass; -1 becomes 255 as unsigned char and goes to the lobby
    // manager instead. -100 is let through: it closes the current pane, opens none and refills no
    // page. The signed cast keeps -100 recognisable where plain char is unsigned.
    const auto sid = static_cast<signed char>(id);
    if (static_cast<unsigned char>(id) >= eSUB_COUNT && sid != -100) {
        g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(0, false);
        return;
    }
    // Choosing the open page again does nothing, so a repeated tap on a tab neither redraws nor
    // sends.
    if (sid == m_SubUiType) return;
    SetTopInfo(id);
    // The old pane is closed while m_SubUiType still names it. The base class then takes the new
    // id, which UpdateMenu needs to light the right tab.
    CloseSubUi(m_SubUiType);
    ShowSubUi(sid);
    NUiGame::SetSubUiType(id);
    switch (sid) {
        case eSUB_RANK:
            UpdateRank();
            break;
        case eSUB_RECOMMAND:
            UpdateRecommand();
            break;
        case eSUB_MY_GUILD:
            UpdateMyGuild();
            break;
        case eSUB_APPROVAL:
            UpdateApproval();
            break;
        default:
            break;
    }
    UpdateMenu();
    // Players ask to join at any time, so the master's pages ask for the waiting requests each time they
    // are shown; the answer redraws the menu's mark and the approval list.
    if (Member() && (sid == eSUB_MY_GUILD || sid == eSUB_APPROVAL)) g_Http->SendGuildGuildRequestedListReq();
}

void NUiGameGuild::SetTopInfo(char) {
    if (NUiText* title = getUiTextTopBack()) title->SetTextTable(1501);
    if (NUiButton* create = getUiBtnTopCreate()) create->setVisible(!Member());
}

// The range check lets ids without a pane, such as -100, pass without effect.
void NUiGameGuild::CloseSubUi(int id) {
    if (id >= 0 && id < eSUB_COUNT && m_SubUiPane[id]) m_SubUiPane[id]->setVisible(false);
}

void NUiGameGuild::ShowSubUi(int id) {
    if (id >= 0 && id < eSUB_COUNT && m_SubUiPane[id]) m_SubUiPane[id]->setVisible(true);
}

void NUiGameGuild::UpdateMenu() {
    const bool member = Member();
    if (NUiPane* guest = getUiPaneMenuGuest()) guest->setVisible(!member);
    if (NUiPane* menu = getUiPaneMenuMember()) menu->setVisible(member);
    if (NUiPane* mark = getUiPaneApprovalNew())
        mark->setVisible(member && g_pNGuildInfo->GetApprovalWaitCount() > 0);
    UpdateMenuUi(member);
}

// For a member, page 1 matches no tab, since the member table holds pages 2, 0 and 3; all three
// tabs are then drawn idle.
void NUiGameGuild::UpdateMenuUi(bool member) {
    if (member) {
        for (int k = 0; k < 3; ++k)
            ApplyTab(m_MemberMenu[k], kMemberTabs[k], m_SubUiType == kMemberTabs[k].subUi);
    } else {
        for (int k = 0; k < 2; ++k)
            ApplyTab(m_GuestMenu[k], kGuestTabs[k], m_SubUiType == kGuestTabs[k].subUi);
    }
}

void NUiGameGuild::UpdateRank() {
    const bool member = Member();
    if (NUiPane* tip = getUiPaneRankTip()) tip->setVisible(!member);
    // A member sees no tip, and the list takes its room: background and view both grow by 184 (540
    // to 724, 512 to 696) while the view's y falls by 184 (217 to 33). Position plus height
    // therefore stays the same, 217 + 512 = 33 + 696 = 729. Change these numbers together.
    SetHeight(getUiResizeRankBg(), member ? 724 : 540);
    NuiScrollGuildRank* list = getScrollRank();
    if (!list) return;
    if (NUiScrollView* view = list->getUiScroll()) {
        SetHeight(view, member ? 696 : 512);
        view->setPositionY(member ? 33 : 217);
    }
    list->UpdateList();
}

void NUiGameGuild::UpdateRecommand() {
    const NGuildInfo* guild = g_pNGuildInfo;
    // A request id of 0 or less means no request is waiting; the mark, level and name are then
    // left as they were.
    const bool pending = guild->m_RequestGuildID > 0;
    if (NUiButton* request = getUiBtnMyRequest()) request->setVisible(pending);
    if (pending) {
        if (NUiPane* mark = getUiPaneMyRequestIcon()) mark->SetSprIdx(guild->m_RequestGuildMark);
        if (NUiText* level = getUiTextMyRequestLevel())
            level->SetText(NFormat::Str("%s%d", Str(66), guild->m_RequestGuildLevel).c_str());
        if (NUiText* name = getUiTextMyRequestName()) name->SetText(guild->m_RequestGuildName.c_str());
    }
    if (NuiScrollGuildRecommand* list = getScrollRecommand()) list->UpdateList();
}

// One text goes to both badges, as the member page and the approval page show the same number of
// members against capacity, for example 12/30. Neither badge counts the waiting requests.
void NUiGameGuild::SetCountTexts(const std::string& text) {
    NUiHelper::SetCountUi(m_ApprovalCount, text.c_str());
    for (stUiCount* badge : {&m_MemberCount, &m_ApprovalCount})
        if (NUiText* count = badge->getUiTextCount()) count->SetText(text.c_str());
}

void NUiGameGuild::UpdateApproval() {
    const NGuildInfo* guild = g_pNGuildInfo;
    SetCountTexts(NFormat::Str("%d/%d", guild->GetMyGuildMemberCount(), guild->m_MyGuild.nMaxUser));
    NUiScrollGuildApproval* list = getScrollApproval();
    if (!list) return;
    list->UpdateList();
    // Only the master may answer a request; the server decides, the buttons follow the model.
    const bool master = g_pNGuildInfo->IsGuildMaster();
    // Visibility is set for all rows on each update, so a change of master shows at the next
    // redraw. The row count is read after UpdateList has run.
    for (int i = 0; i < list->GetUiListCount(); ++i) {
        NUiScrollGuildApproval::stUiGuildApprovalItem* row = list->GetRow(i);
        if (NUiButton* yes = row->getUiBtnYes()) yes->setVisible(master);
        if (NUiButton* no = row->getUiBtnNo()) no->setVisible(master);
    }
}

void NUiGameGuild::UpdateMyGuild() {
    NGuildInfo* guild = g_pNGuildInfo;
    const stGuildInfo& mine = guild->m_MyGuild;
    // The label tells what OnGuildManageUp will do for this player: both test IsGuildMaster, so
    // the two have to change together.
    if (NUiText* manage = getUiTextGuildManage()) manage->SetTextTable(guild->IsGuildMaster() ? 1528 : 1539);
    SetCountTexts(NFormat::Str("%d/%d", guild->GetMyGuildMemberCount(), mine.nMaxUser));
    if (NUiPane* mark = getUiPaneMyIcon()) mark->SetSprIdx(mine.nMark);
    if (NUiText* name = getUiTextMyName())
        name->SetText(NFormat::Str(Str(1106).c_str(), mine.nLevel, mine.Name).c_str());
    if (NUiText* rank = getUiTextMyRank()) rank->SetText(mine.nRank, false);
    if (NUiText* point = getUiTextMyPoint()) point->SetText(NHelper::GetCommaString(mine.nPoint).c_str());
    for (int k = 0; k < 4; ++k) {
        if (!m_SkillText[k]) continue;
        // A skill without a table record is shown as level 0.
        const TblGuildSKill* row = SkillRow(k);
        const int level = row ? row->nLevel : 0;
        m_SkillText[k]->SetText(NFormat::Str("%s%d", Str(66), level).c_str());
    }
    if (NUiText* notice = getUiTextMyNotice()) notice->SetText(mine.Notice.c_str());
    // If the member list has no record for the master's id, the label keeps its previous text.
    if (NUiText* master = getUiTextMyMasterName())
        if (const stGuildMemberInfo* record = guild->GetMyGuildMemberUID(mine.nMasterUID))
            master->SetText(record->NickName.c_str());
    NUiProgressBar* bar = getUiBarMyExp();
    NUiText* exp = getUiTextMyExp();
    // A level without a table row leaves bar and text unchanged. With 150 points of experience and
    // a row asking for 600, the bar gets 0.25 and the text reads 150 / 600.
    if (const TblGuild* row = g_pNTblGuild->GetRecord(mine.nLevel); row && bar && exp) {
        const long need = row->nExp;
        // A level row without experience would divide by zero: it shows an empty bar.
        bar->SetRate(need > 0 ? static_cast<float>(mine.nExp) / static_cast<float>(need) : 0.0f);
        exp->SetText(NFormat::Str("%d / %ld", mine.nExp, need).c_str());
    }
    if (NUiScrollGuildMember* list = getScrollMember()) list->UpdateList();
}

// text is handed on as a raw pointer, so the caller's string has to last for the call. The end
// action comes back to OnTipActionEnd, which hides the node it is given.
void NUiGameGuild::SetIconTip(NUiButton* button, const char* text) {
    auto* end = engine::CallFuncN::create([this](engine::Node* node) { OnTipActionEnd(node); });
    NUiHelper::SetTip(m_Tip, button, text, end, NUiHelper::eTIP_POS_TOP_CENTER, 2.0f);
}

void NUiGameGuild::OnTipActionEnd(engine::Node* node) {
    if (node) node->setVisible(false);
}

void NUiGameGuild::OnBackUp(engine::Ref*, unsigned) {
    SetSubUiType(GetOldSubUiType());
}

void NUiGameGuild::OnGuildCreateUp(engine::Ref*, unsigned) {
    // The same popup type serves creating and editing; SetCreateMode picks one right after it
    // opens. If no such popup comes back, the cast gives null and the mode call is skipped.
    if (auto* popup = dynamic_cast<NUiGamePopUpGuildCreate*>(
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_CREATE, nullptr, nullptr)))
        popup->SetCreateMode(true);
}

void NUiGameGuild::OnMenuGuestUp(engine::Ref* sender, unsigned) {
    // Guest buttons are four tags apart: 131 gives page 0 and 135 gives page 1.
    const int tag = TagOf(sender);
    if (tag < 131) return;
    SetSubUiType(static_cast<char>((tag - 131) / 4));
}

void NUiGameGuild::OnMenuMemberUp(engine::Ref* sender, unsigned) {
    const int tag = TagOf(sender);
    if (tag < 141) return;
    // Tag 145 gives (145 - 141) / 4 = 1, and entry 1 of kMemberTabSubUi is page 0, the ranking.
    // The bound check keeps a higher tag from reading past the table.
    const int k = (tag - 141) / 4;
    if (k < 3) SetSubUiType(static_cast<char>(kMemberTabSubUi[k]));
}

void NUiGameGuild::OnRefreshRecommand(engine::Ref*, unsigned) {
    g_Http->SendGuildRecommandReq();
}

void NUiGameGuild::OnFindGuildInputUp(engine::Ref*, unsigned) {
    if (engine::EditBox* box = getEditSearch()) box->openKeyboard();
}

// The request bounds the name and masks prohibited words; the label goes as typed.
void NUiGameGuild::OnFindGuildUp(engine::Ref*, unsigned) {
    // The search reads the label and not the edit box, so the label must be up to date first; a
    // missing label searches for an empty name.
    NUiText* label = getUiTextSearch();
    const char* text = label ? label->GetText() : nullptr;
    g_Http->SendGuildSearchReq(text ? text : "");
}

void NUiGameGuild::OnMyRequestCancel(engine::Ref*, unsigned) {
    g_Http->SendGuildJoinCancelReq();
}

void NUiGameGuild::OnGuildSkillUp(engine::Ref*, unsigned) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_SKILL, nullptr, nullptr);
}

void NUiGameGuild::OnGuildManageUp(engine::Ref*, unsigned) {
    NGuildInfo* guild = g_pNGuildInfo;
    // The master edits the guild in the creation popup; any other player gets the question about
    // leaving, filled with the guild's name.
    if (guild->IsGuildMaster()) {
        if (auto* popup = dynamic_cast<NUiGamePopUpGuildCreate*>(
                g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_CREATE, nullptr, nullptr)))
            popup->SetCreateMode(false);
        return;
    }
    const std::string question = NFormat::Str(Str(1540).c_str(), guild->m_MyGuild.Name);
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_OUT, nullptr, question.c_str());
}

void NUiGameGuild::OnPointTipUp(engine::Ref*, unsigned) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, 1559, 1560);
}

void NUiGameGuild::OnSkillBtnUp(engine::Ref* sender, unsigned) {
    const int tag = TagOf(sender);
    if (tag < 68) return;
    // Tags 68, 71, 74 and 77 give skills 0 to 3; 80 would give 4 and is refused.
    const int k = (tag - 68) / 3;
    if (k >= 4) return;
    const TblGuildSKill* row = SkillRow(k);
    // Without a table record the text is built from the skill's position k, using the overload
    // that takes a number.
    const std::string text =
        row ? NHelper::GetGuildSkillString(row, false) : NHelper::GetGuildSkillString(k, false);
    SetIconTip(dynamic_cast<NUiButton*>(sender), text.c_str());
}

void NUiGameGuild::editBoxTextChanged(engine::EditBox* box, const std::string&) {
    if (box != getEditSearch()) return;
    if (NUiText* label = getUiTextSearch()) label->SetText(box->getText().c_str());
}

void NUiGameGuild::editBoxReturn(engine::EditBox* box) {
    if (box != getEditSearch()) return;
    // The label is refreshed first because OnFindGuildUp searches by it. That handler ignores both
    // its arguments, so a null sender can be passed.
    editBoxTextChanged(box, box->getText());
    OnFindGuildUp(nullptr, 0);
}

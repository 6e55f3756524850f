/*
 * Runs the mail screen: three tabs, one per kind of mail, above a scrolling list that reuses a
 * fixed set of rows. The mails live in g_pNMyInfo; a ring helper, rebuilt by Ring for each
 * operation, decides which row shows which entry and calls SetListItemInfo to fill it. The current
 * tab, m_SubUiType, selects the mails listed, the tab highlighted and the request sent. Take
 * buttons only send a request through g_Http, and ReUpdateItemList redraws the list and markers
 * after the mails change. Init has to find the list widgets before it builds the rows.
 */
#include "lobby/NUiGameMail.h"

#include "anim/NKoAniAction.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiHelper.h"

namespace {

// Tab k has its button at tag 35 + 6k, so 35, 41 and 47. The next four tags are its background,
// label, new-mail marker and the marker's text.
constexpr int kTabButton = 35, kTabStep = 6;
// The layout holds a single row under this tag; the other rows are copies of it with shifted tags.
constexpr int kRowPane = 19;
// The caption on a row's take button.
constexpr int kTakeText = 932, kTakeLabel = 1741;

const engine::Color3B kSelectedFill{0, 0, 0}, kSelectedStroke{176, 217, 54};
const engine::Color3B kIdleFill{163, 178, 33}, kIdleStroke{13, 38, 0};

// Gives null when the widget is of another type as well as when there is none, so callers test the
// result before use.
template <typename T>
T* Find(const NUiGame* game, int tag) {
    return dynamic_cast<T*>(game->GetFindTagUi(tag));
}

// Yields -1 for a null sender or one that is not a node.
int TagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

// The message of a reward mail: empty when its stage is in neither stage table.
std::string RewardMessage(const stMailRewardInfo* mail) {
    // The normal stage table is searched first, so an id present in both tables takes string 1113,
    // and 1500 serves only stages found in the special table.
    int msg = 1113;
    const TblStage* stage = g_pNTblNormalStage->GetRecord(mail->nStageID);
    if (!stage) {
        stage = g_pNTblSpecialStage->GetRecord(mail->nStageID);
        msg = 1500;
    }
    if (!stage) return {};
    // The arguments depend on the language: Korean gets world and stage numbers, the others get
    // the item name and the world. The placeholders of strings 1113 and 1500 must match in each
    // language.
    if (g_pNGameConfig->GetLanguage() == eLANGUAGE_TYPE_KR)
        return NFormat::Str(Str(msg).c_str(), int(stage->nWorld), int(stage->nStage));
    return NFormat::Str(Str(msg).c_str(), NHelper::GetRewardItemName(mail->nItemType, mail->nItemID),
                        int(stage->nWorld));
}

// Without a string id the mail carries its own text. Otherwise the sender and nInvite choose the
// arguments, and their order matters to the format string: with nInvite 3, sender -2 gives item
// then 3, while any other sender gives 3 then item. With nInvite 0, sender 7 gives name then item,
// and sender 0 the item alone.
std::string GiftMessage(const stMailGiftInfo* mail) {
    if (mail->nMsgID <= 0) return mail->Msg;
    const std::string item = NHelper::GetRewardItemNameCount(mail->nItemType, mail->nItemID, mail->nCount);
    const std::string format = Str(mail->nMsgID);
    if (mail->nFromID == -2) return NFormat::Str(format.c_str(), item, mail->nInvite);
    if (mail->nInvite < 1)
        return mail->nFromID < 1 ? NFormat::Str(format.c_str(), item)
                                 : NFormat::Str(format.c_str(), mail->FromName, item);
    return NFormat::Str(format.c_str(), mail->nInvite, item);
}

}  // namespace

void NUiGameMail::stUiMailMenu::Clear() {
    setUiResizeBg(nullptr);
    setUiPaneNew(nullptr);
    setUiText(nullptr);
}

void NUiGameMail::stUiMailItem::Clear() {
    setUiPane(nullptr);
    setUiTextMsg(nullptr);
    setUiBtnGet(nullptr);
    setUiPanePhoto(nullptr);
    setUiPanePhtoImg(nullptr);
    setUiTextCount(nullptr);
    setUiPaneRewardIcon(nullptr);
    m_CharUi.Clear();
}

NUiGameMail::NUiGameMail() {
    m_OpenType = eUI_OPEN_RIGHT;
}

// The qualified name states that this class's own Clear runs, as virtual dispatch in a destructor
// would not reach an override.
NUiGameMail::~NUiGameMail() {
    NUiGameMail::Clear();
}

void NUiGameMail::Clear() {
    for (auto& menu : m_Menu) menu.Clear();
    m_Items.clear();
    setUiTextBack(nullptr);
    setUiScrollList(nullptr);
    setUiPaneListItem(nullptr);
    m_BackAni = nullptr;
}

// The helper is a throwaway, but it works on the four index members through pointers, so the
// scroll position carries over from one call to the next. Its callbacks capture this and read
// m_SubUiType when called, so a tab change takes effect without rebuilding anything.
NUiRingList NUiGameMail::Ring() {
    NUiRingList ring;
    ring.view = getUiScrollList();
    ring.container = getUiPaneListItem();
    ring.rows = static_cast<int>(m_Items.size());
    ring.pane = [this](int i) { return m_Items[i]->getUiPane(); };
    ring.count = [this] { return g_pNMyInfo->GetMailInfoCount(m_SubUiType); };
    // Here row is a slot in m_Items, and entry is a position in the current kind's mail list.
    ring.fill = [this](int row, int entry) {
        SetListItemInfo(m_Items[row].get(), g_pNMyInfo->GetMailInfoIdx(entry, m_SubUiType));
    };
    ring.first = &m_FirstIdx;
    ring.last = &m_LastIdx;
    ring.top = &m_TopSlot;
    ring.bottom = &m_BottomSlot;
    return ring;
}

bool NUiGameMail::Init() {
    if (!NUiGame::Init() || !Load(kLayoutName)) return false;
    const int labels[3] = {1040, 1109, 1005};
    for (int k = 0; k < 3; ++k) {
        const int b = kTabButton + kTabStep * k;
        if (auto* button = Find<NUiButton>(this, b))
            button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameMail::OnMenuUp),
                                                        eUI_EVENT_TOUCH_UP_INSIDE);
        m_Menu[k].setUiResizeBg(Find<NUiResizePane>(this, b + 1));
        m_Menu[k].setUiText(Find<NUiText>(this, b + 2));
        m_Menu[k].setUiPaneNew(GetFindTagUi(b + 3));
        if (NUiText* label = m_Menu[k].getUiText()) label->SetTextTable(labels[k]);
        if (auto* mark = Find<NUiText>(this, b + 4)) mark->SetText("!");
    }
    setUiTextBack(Find<NUiText>(this, 5));
    if (NUiPane* back = GetFindTagUi(4)) {
        m_BackAni = NKoAniAction::createForUi("ui_nqb_lobby_back.nani", back);
        if (m_BackAni) m_BackAni->PlayMotion(0, back);
    }
    auto bind = [this](int tag, engine::SEL_ControlHandler handler) {
        if (auto* button = Find<NUiButton>(this, tag))
            button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
    };
    bind(2, cccontrol_selector(NUiGameMail::OnBackUp));
    bind(10, cccontrol_selector(NUiGameMail::OnCloseBtnUp));
    bind(13, cccontrol_selector(NUiGameMail::OnAllGetBtnUp));
    if (auto* t = Find<NUiText>(this, 12)) t->SetTextTable(1078);
    if (auto* t = Find<NUiText>(this, 15)) t->SetTextTable(1111);

    setUiScrollList(Find<NUiScrollView>(this, 17));
    setUiPaneListItem(GetFindTagUi(18));
    if (NUiScrollView* view = getUiScrollList())
        view->setScrollCallback(this, kocallfunc_selector(NUiGameMail::OnListScrollMove));
    // Needs the scroll view and container set just above, because Ring reads both through their
    // getters.
    CreateListItem();
    UpdateItemList();
    setVisible(false);
    SetUiVisible(false);
    return true;
}

void NUiGameMail::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (!visible) return;
    // The stored kind stays: reopening on the same tab keeps the list as the answers left it.
    SetSubUiType(0);
    // Needed on every show: SetSubUiType does not touch the markers, and returns early when the
    // first tab is already current.
    UpdateMenuNew();
}

void NUiGameMail::OnCompleteOpen(engine::Node*) {
    g_pNMyInfo->StartTutorial(28);
}

// Accepts the tabs 0 to 2 and the value -100; anything else leaves for the lobby main screen. The
// unsigned comparison also catches negatives, as -6 becomes 250. The signed copy is needed because
// plain char may be unsigned on some platforms, where -100 would read as 156 and never match.
void NUiGameMail::SetSubUiType(char kind) {
    const auto id = static_cast<signed char>(kind);
    if (static_cast<unsigned char>(kind) >= 3 && id != -100) {
        g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
        return;
    }
    if (id == m_SubUiType) return;
    SetTopInfo(kind);
    // Must come before the two updates below, which both read m_SubUiType.
    NUiGame::SetSubUiType(kind);
    UpdateMenu();
    UpdateItemList();
}

// The title is the same for each tab, so the kind is ignored.
void NUiGameMail::SetTopInfo(char) {
    if (NUiText* title = getUiTextBack()) title->SetTextTable(1110);
}

// Each tab background has three pieces. The middle piece is the same for all tabs, while the first
// tab has its own first piece and the last tab its own last piece. An idle frame is the selected
// one plus 10, such as 5 and 15.
void NUiGameMail::UpdateMenu() {
    const int selected[3][3] = {{5, 6, 9}, {8, 6, 9}, {8, 6, 7}};
    const int idle[3][3] = {{15, 16, 19}, {18, 16, 19}, {18, 16, 17}};
    for (int k = 0; k < 3; ++k) {
        const bool on = k == m_SubUiType;
        const int* frames = on ? selected[k] : idle[k];
        if (NUiResizePane* bg = m_Menu[k].getUiResizeBg())
            for (int p = 0; p < 3; ++p) bg->SetResizeSprIdx(p, frames[p]);
        if (NUiText* label = m_Menu[k].getUiText()) {
            label->SetFontColor(on ? kSelectedFill : kIdleFill);
            // The label's present stroke size is passed back in, so only the colour changes.
            label->SetEnableStorke(on ? kSelectedStroke : kIdleStroke, label->GetStrokeSize());
        }
    }
}

// A marker stays on while its tab holds at least one mail, whether or not the player has looked at
// it.
void NUiGameMail::UpdateMenuNew() {
    for (int k = 0; k < 3; ++k)
        if (NUiPane* mark = m_Menu[k].getUiPaneNew()) mark->setVisible(g_pNMyInfo->GetMailInfoCount(k) > 0);
}

void NUiGameMail::CreateListItem() {
    NUiRingList ring = Ring();
    ring.Build(GetFindTagUi(kRowPane), kRingSize, 20);
    while (static_cast<int>(m_Items.size()) < kRingSize) {
        const size_t before = m_Items.size();
        AddListItem();
        // AddListItem reports failure only by adding nothing; without this test a failed copy
        // would loop forever.
        if (m_Items.size() == before) break;
    }
    // Uses a new Ring, because the one above was made while m_Items was still empty and so carries
    // a row count of 0.
    InitListItem();
}

// Row 0 wraps the layout's own pane, and each later row is a copy of it whose tags are shifted by
// kTagStep times its index. On an early return m_Items is unchanged, which CreateListItem relies
// on to stop.
void NUiGameMail::AddListItem() {
    const int k = static_cast<int>(m_Items.size());
    NUiPane* root = nullptr;
    if (k == 0) {
        root = GetFindTagUi(kRowPane);
    } else {
        NUiPane* first = m_Items[0]->getUiPane();
        if (!first || !first->getParent()) return;
        root = NUiPane::createCopyNUi(first, NUiRingList::kTagStep * k);
        if (!root) return;
        first->getParent()->addChild(root);
    }
    const int off = NUiRingList::kTagStep * k;
    // The offset must match the one given to createCopyNUi. For row 2 the take button is tag 29
    // plus twice kTagStep, looked up inside that copy only.
    auto find = [&](int tag) { return k == 0 ? GetFindTagUi(tag) : GetFindTagUi(root, tag + off); };
    auto row = std::make_unique<stUiMailItem>();
    row->setUiPane(root);
    row->setUiTextMsg(dynamic_cast<NUiText*>(find(28)));
    row->setUiBtnGet(dynamic_cast<NUiButton*>(find(29)));
    row->setUiPanePhoto(find(25));
    row->setUiPanePhtoImg(find(26));
    row->setUiTextCount(dynamic_cast<NUiText*>(find(31)));
    row->setUiPaneRewardIcon(find(30));
    row->m_CharUi.setUiBtn(dynamic_cast<NUiButton*>(find(21)));
    row->m_CharUi.setUiPaneCharBg(find(22));
    row->m_CharUi.setUiPaneCharImg(find(23));
    row->m_CharUi.setUiPaneCharEdge(find(24));
    if (auto* take = dynamic_cast<NUiText*>(find(kTakeText))) take->SetTextTable(kTakeLabel);
    // All rows share this handler, and GetListBtnIdx later works out which row was pressed.
    if (NUiButton* get = row->getUiBtnGet())
        get->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameMail::OnListGetBtnUp),
                                                 eUI_EVENT_TOUCH_UP_INSIDE);
    m_Items.push_back(std::move(row));
}

void NUiGameMail::InitListItem() {
    Ring().Reset();
}

void NUiGameMail::UpdateItemList() {
    Ring().Refill();
}

// For use when mails changed under the current tab. The markers are refreshed too, since the
// removal of a mail may have emptied its tab.
void NUiGameMail::ReUpdateItemList() {
    Ring().RefillKeep();
    UpdateMenuNew();
}

void NUiGameMail::UpdateListUpScrollList() {
    Ring().StepForward();
}

void NUiGameMail::UpdateListDownScrollList() {
    Ring().StepBackward();
}

// The ring decides from the offset whether to step and in which direction. Each step builds its
// own Ring, yet both work on the same index members, so they stay in agreement.
void NUiGameMail::OnListScrollMove(engine::Node*, void* offsetChange) {
    Ring().OnScroll(
        offsetChange, [this] { UpdateListUpScrollList(); }, [this] { UpdateListDownScrollList(); });
}

void NUiGameMail::SetListItemInfo(stUiMailItem* row, stMailInfo* mail) {
    if (!row || !mail) return;
    // Keeps the server's index rather than a pointer, so that OnListGetBtnUp can look the mail up
    // again and notice when it is gone.
    row->m_MailIdx = mail->nIdx;
    if (mail->nKind != m_SubUiType) return;
    std::string msg;
    int iconKind = 0, iconId = 0, count = 0;
    // The text, icon and count come from the mail's actual class, since each class holds its own
    // fields. A mail of none of these classes shows an empty text and a count of 0.
    if (auto* point = dynamic_cast<stMailPointInfo*>(mail)) {
        msg = NFormat::Str(Str(point->nMsgID).c_str(), point->FromName, point->nCount);
        iconKind = 5;
        count = point->nCount;
    } else if (auto* reward = dynamic_cast<stMailRewardInfo*>(mail)) {
        msg = RewardMessage(reward);
        iconKind = reward->nItemType;
        iconId = reward->nItemID;
        count = reward->nCount;
    } else if (auto* gift = dynamic_cast<stMailGiftInfo*>(mail)) {
        msg = GiftMessage(gift);
        iconKind = gift->nItemType;
        iconId = gift->nItemID;
        count = gift->nCount;
    }
    // The composed text is bounded as the row's text buffer is.
    msg.resize(NHelper::Utf8CutLength(msg.data(), msg.size(), 2047));
    // Added after the cut above, so the shortening cannot split the colour markup and leave it
    // unclosed.
    if (mail->bPeriod)
        msg = NFormat::Str("%s  `color;160;20;19;%s`", msg,
                           NHelper::GetConvertMinToPassString(mail->nRemainMin, true));
    if (NUiText* text = row->getUiTextMsg()) text->SetText(msg.c_str());
    NUiHelper::SetRewardIcon(row->getUiPaneRewardIcon(), iconKind, iconId, 1.0f);
    if (NUiText* text = row->getUiTextCount()) text->SetText(NHelper::GetCommaString(count).c_str());
    // The sign of the sender id picks the picture: 7 shows the character portrait, -2 shows the
    // photo pane, and 0 hides both. Both are set each time because the row may have shown another
    // sender before.
    if (NUiButton* portrait = row->m_CharUi.getUiBtn()) portrait->setVisible(mail->nFromID > 0);
    if (NUiPane* photo = row->getUiPanePhoto()) photo->setVisible(mail->nFromID < 0);
    if (mail->nFromID > 0)
        NUiHelper::SetCharSlot(row->m_CharUi.getUiPaneCharBg(), row->m_CharUi.getUiPaneCharImg(),
                               row->m_CharUi.getUiPaneCharEdge(), nullptr, mail->nFromID, 1);
}

void NUiGameMail::OnMenuUp(engine::Ref* sender, unsigned) {
    // Reverses the tag layout: tag 41 gives (41 - 35) / 6 = 1. A sender without a tag gives -36 /
    // 6 = -6, which SetSubUiType answers by returning to the lobby.
    SetSubUiType(static_cast<char>((TagOf(sender) - kTabButton) / kTabStep));
    g_pNMyInfo->PeriodMailDelete();
}

void NUiGameMail::OnBackUp(engine::Ref*, unsigned) {
    // Goes through the same range check, so an old value that is not a tab leads out to the lobby
    // main screen, apart from -100.
    SetSubUiType(static_cast<char>(GetOldSubUiType()));
}

void NUiGameMail::OnCloseBtnUp(engine::Ref*, unsigned) {
    g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
}

// Returns -1 when no row owns the button. The null test keeps a null sender from matching a row
// that has no take button.
int NUiGameMail::GetListBtnIdx(engine::Ref* button) const {
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (button && m_Items[i]->getUiBtnGet() == button) return static_cast<int>(i);
    return -1;
}

namespace {

// The index is a mail's server index, or -1 from OnAllGetBtnUp. Callers pass the current tab as
// the kind, so tab numbers and mail type values have to agree; another kind sends nothing.
void SendRecv(int kind, int index) {
    switch (kind) {
        case eLOBBY_MAIL_TYPE_POINT:
            g_Http->SendMailPointRecvPreq(index);
            break;
        case eLOBBY_MAIL_TYPE_REWARD:
            g_Http->SendMailRewardRecvReq(index);
            break;
        case eLOBBY_MAIL_TYPE_GIFT:
            g_Http->SendMailGiftRecvReq(index);
            break;
        default:
            break;
    }
}

}  // namespace

void NUiGameMail::OnListGetBtnUp(engine::Ref* sender, unsigned) {
    const int i = GetListBtnIdx(sender);
    if (i < 0) return;
    // Looked up afresh, because the mail may have been deleted since the row was filled; in that
    // case the press does nothing.
    stMailInfo* mail = g_pNMyInfo->GetMailInfoServerIdx(m_Items[i]->m_MailIdx, m_SubUiType);
    if (!mail) return;
    // A mail whose time ran out is refused, and goes from the list at once rather than at the next tab
    // switch, so a row that cannot be taken does not stay on show.
    if (mail->bPeriod && mail->nRemainMin <= 0) {
        // The mail has to be deleted before the redraw, which reads the remaining mails. A mail
        // without a time limit never gets here, even with 0 minutes left.
        g_pNMyInfo->DeleteMailInfoServerIdx(mail->nIdx, false, m_SubUiType);
        ReUpdateItemList();
        return;
    }
    // The list is left as it is here, so the row stays until something refreshes it.
    SendRecv(m_SubUiType, mail->nIdx);
}

// Sends one request for the current tab, with -1 in place of a single mail's index.
void NUiGameMail::OnAllGetBtnUp(engine::Ref*, unsigned) {
    SendRecv(m_SubUiType, -1);
}

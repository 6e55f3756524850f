/*
 * Shows one of three mission lists at a time in a small set of recycled rows and asks the server
 * for the reward of a finished mission. Init binds the widgets by tag, builds the rows and leaves
 * the screen hidden; SetUiVisible(true) then selects tab 0. SetSubUiType handles a tab change: it
 * stores the kind, repaints the tabs and refills the rows from g_pNMyInfo. Scrolling goes through
 * Ring(), a short-lived helper that works on the four cursor members and fills rows through
 * SetListItemInfo. A tap on a row's button finds its mission by the id stored in the row.
 */
#include "lobby/NUiGameMission.h"

#include "app/bridge/NSocialBase.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiHelper.h"

namespace {

// Tab k uses the tags from 28 + 6 * k: the button, then background, label, mark and the mark's
// text. Tab 2 therefore starts at 40 and its label is 42.
constexpr int kTabButton = 28, kTabStep = 6;
constexpr int kRowPane = 14;
// The caption on a row's take button.
constexpr int kTakeText = 916, kTakeLabel = 1741;

const engine::Color3B kSelectedFill{0, 0, 0}, kSelectedStroke{176, 217, 54};
const engine::Color3B kIdleFill{163, 178, 33}, kIdleStroke{13, 38, 0};

template <typename T>
T* Find(const NUiGame* game, int tag) {
    return dynamic_cast<T*>(game->GetFindTagUi(tag));
}

int TagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

void Paint(NUiText* text, const engine::Color3B& fill, const engine::Color3B& stroke, float size) {
    if (!text) return;
    text->SetFontColor(fill);
    text->SetEnableStorke(stroke, size);
}

}  // namespace

void NUiGameMission::stUiMissionMenu::Clear() {
    setUiResizeBg(nullptr);
    setUiPaneNew(nullptr);
    setUiText(nullptr);
}

void NUiGameMission::stUiMissionItem::Clear() {
    setUiPane(nullptr);
    setUiBtn(nullptr);
    setUiTextTitle(nullptr);
    setUiTextCount(nullptr);
    setUiPaneIcon(nullptr);
    setUiPaneRewardIcon(nullptr);
    setUiTextRewardCount(nullptr);
    setUiPaneCompleteEdge(nullptr);
    setUiTextComplete(nullptr);
}

NUiGameMission::NUiGameMission() {
    m_OpenType = eUI_OPEN_RIGHT;
}

NUiGameMission::~NUiGameMission() {
    // Qualified because virtual dispatch in a destructor stops at this class; the call frees the
    // rows and drops the held widgets.
    NUiGameMission::Clear();
}

void NUiGameMission::Clear() {
    for (auto& menu : m_Menu) menu.Clear();
    m_Items.clear();
    setUiTextBack(nullptr);
    setUiBtnAndAck(nullptr);
    setUiScrollList(nullptr);
    setUiPaneListItem(nullptr);
    m_BackAni = nullptr;
}

// Builds a fresh helper for each call. It copies the row count but holds pointers to the four
// cursors, so steps taken through one helper are seen by the next, while a helper kept across
// AddListItem would hold an old row count. The lambdas capture this and must not outlive the
// screen.
NUiRingList NUiGameMission::Ring() {
    NUiRingList ring;
    ring.view = getUiScrollList();
    ring.container = getUiPaneListItem();
    ring.rows = static_cast<int>(m_Items.size());
    ring.pane = [this](int i) { return m_Items[i]->getUiPane(); };
    ring.count = [this] { return GetCurMaxTableCount(); };
    ring.fill = [this](int row, int entry) { SetListItemInfo(m_Items[row].get(), entry); };
    ring.first = &m_FirstIdx;
    ring.last = &m_LastIdx;
    ring.top = &m_TopSlot;
    ring.bottom = &m_BottomSlot;
    return ring;
}

int NUiGameMission::GetCurMaxTableCount() const {
    return g_pNMyInfo->GetMissionInfoCount(m_SubUiType);
}

int NUiGameMission::GetCurTableStartIdX() const {
    return g_pNTblMission->GetStartIdx(m_SubUiType);
}

bool NUiGameMission::Init() {
    if (!NUiGame::Init() || !Load(kLayoutName)) return false;
    const int labels[3] = {1179, 1180, 1181};
    for (int k = 0; k < 3; ++k) {
        const int b = kTabButton + kTabStep * k;
        if (auto* button = Find<NUiButton>(this, b))
            button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameMission::OnMenuUp),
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
    if (auto* button = Find<NUiButton>(this, 2))
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameMission::OnBackUp),
                                                    eUI_EVENT_TOUCH_UP_INSIDE);
    setUiBtnAndAck(Find<NUiButton>(this, 6));
    if (NUiButton* button = getUiBtnAndAck())
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameMission::OnAndAchUp),
                                                    eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* t = Find<NUiText>(this, 45)) t->SetTextTable(1182);

    setUiScrollList(Find<NUiScrollView>(this, 12));
    setUiPaneListItem(GetFindTagUi(13));
    if (NUiScrollView* view = getUiScrollList())
        view->setScrollCallback(this, kocallfunc_selector(NUiGameMission::OnListScrollMove));
    // Rows must exist before the first fill, because Ring() takes their number from m_Items.
    CreateListItem();
    UpdateItemList();
    setVisible(false);
    SetUiVisible(false);
    return true;
}

void NUiGameMission::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (!visible) return;
    // Every opening shows the daily list drawn afresh.
    NUiGame::SetSubUiType(-1);
    // The base call above has put -1 in place of the old kind; without it a reopening on tab 0
    // would meet the equality test in SetSubUiType and redraw nothing.
    SetSubUiType(0);
    UpdateMenuNew();
}

void NUiGameMission::OnCompleteOpen(engine::Node*) {
    g_pNMyInfo->StartTutorial(26);
}

// Kinds 0 to 2 are tabs and -100 is let through as well; other values return to the lobby screen,
// which is how the back button's -1 leaves. The range test uses the unsigned value, so -1 becomes
// 255 and fails the same comparison as 3 does.
void NUiGameMission::SetSubUiType(char kind) {
    const auto id = static_cast<signed char>(kind);
    if (static_cast<unsigned char>(kind) >= 3 && id != -100) {
        g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
        return;
    }
    if (id == m_SubUiType) return;
    SetTopInfo(kind);
    // The kind has to be stored before the two updates, since both depend on m_SubUiType.
    NUiGame::SetSubUiType(kind);
    UpdateMenu();
    UpdateItemList();
}

void NUiGameMission::SetTopInfo(char) {
    if (NUiText* title = getUiTextBack()) title->SetTextTable(1178);
    // The achievement button shows only when the bridge object exists and holds a token; the order
    // of the tests keeps a null bridge from being used.
    if (NUiButton* ach = getUiBtnAndAck()) ach->setVisible(g_pNGooglePlus && g_pNGooglePlus->GetHasToken());
}

void NUiGameMission::UpdateMenu() {
    // The columns are the three pieces of a tab's background. Each idle frame is the selected one
    // plus 10, so 5 becomes 15.
    const int selected[3][3] = {{5, 6, 9}, {8, 6, 9}, {8, 6, 7}};
    const int idle[3][3] = {{15, 16, 19}, {18, 16, 19}, {18, 16, 17}};
    for (int k = 0; k < 3; ++k) {
        const bool on = k == m_SubUiType;
        const int* frames = on ? selected[k] : idle[k];
        if (NUiResizePane* bg = m_Menu[k].getUiResizeBg())
            for (int p = 0; p < 3; ++p) bg->SetResizeSprIdx(p, frames[p]);
        if (NUiText* label = m_Menu[k].getUiText())
            Paint(label, on ? kSelectedFill : kIdleFill, on ? kSelectedStroke : kIdleStroke,
                  label->GetStrokeSize());
    }
}

void NUiGameMission::UpdateMenuNew() {
    for (int k = 0; k < 3; ++k)
        if (NUiPane* mark = m_Menu[k].getUiPaneNew()) mark->setVisible(g_pNMyInfo->GetIsMissionReward(k));
}

void NUiGameMission::CreateListItem() {
    Ring().Build(GetFindTagUi(kRowPane), kRingSize, 0);
    while (static_cast<int>(m_Items.size()) < kRingSize) {
        const size_t before = m_Items.size();
        AddListItem();
        // AddListItem gives up without adding a row when a copy cannot be made; stopping here
        // keeps the loop from running for ever and leaves a shorter ring.
        if (m_Items.size() == before) break;
    }
    InitListItem();
}

// Row 0 is the layout's own pane and the others are copies of it with tags shifted by kTagStep *
// k. Lookups in a copy therefore search below its root for tag + off, while row 0 searches the
// whole layout. Row 0 is stored even when its pane is missing, and that then stops row 1.
void NUiGameMission::AddListItem() {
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
    auto find = [&](int tag) { return k == 0 ? GetFindTagUi(tag) : GetFindTagUi(root, tag + off); };
    auto row = std::make_unique<stUiMissionItem>();
    row->setUiPane(root);
    row->setUiBtn(dynamic_cast<NUiButton*>(find(15)));
    row->setUiPaneIcon(find(17));
    row->setUiTextTitle(dynamic_cast<NUiText*>(find(18)));
    row->setUiTextCount(dynamic_cast<NUiText*>(find(19)));
    row->setUiPaneCompleteEdge(find(20));
    row->setUiTextComplete(dynamic_cast<NUiText*>(find(21)));
    row->setUiPaneRewardIcon(find(23));
    row->setUiTextRewardCount(dynamic_cast<NUiText*>(find(24)));
    if (NUiText* done = row->getUiTextComplete()) done->SetTextTable(1183);
    if (auto* take = dynamic_cast<NUiText*>(find(kTakeText))) take->SetTextTable(kTakeLabel);
    if (NUiButton* get = row->getUiBtn())
        get->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameMission::OnGetBtnUp),
                                                 eUI_EVENT_TOUCH_UP_INSIDE);
    m_Items.push_back(std::move(row));
}

void NUiGameMission::InitListItem() {
    Ring().Reset();
}

void NUiGameMission::UpdateItemList() {
    Ring().Refill();
}

void NUiGameMission::ReUpdateItemList() {
    Ring().RefillKeep();
}

void NUiGameMission::UpdateListUpScrollList() {
    Ring().StepForward();
}

void NUiGameMission::UpdateListDownScrollList() {
    Ring().StepBackward();
}

void NUiGameMission::OnListScrollMove(engine::Node*, void* offsetChange) {
    Ring().OnScroll(
        offsetChange, [this] { UpdateListUpScrollList(); }, [this] { UpdateListDownScrollList(); });
}

// A row whose mission or table record cannot be found is left as it was. Otherwise there are three
// looks: a taken mission is greyed with its button off, one waiting for collection shows the edge
// and an enabled button, and one still in progress has normal colours with a disabled button.
void NUiGameMission::SetListItemInfo(stUiMissionItem* row, int position) {
    if (!row) return;
    const stMissionInfo* mission = g_pNMyInfo->GetMissionInfoIdx(position, m_SubUiType);
    const TblMission* tbl = mission ? g_pNTblMission->GetRecord(mission->nID) : nullptr;
    if (!tbl) return;
    const bool taken = mission->nState == eMISSION_STATE_DONE;
    row->m_MissionID = tbl->nID;
    if (NUiPane* icon = row->getUiPaneIcon()) icon->SetSprIdx(tbl->nResID);
    NUiText* title = row->getUiTextTitle();
    // The title's stroke width serves all three texts, and is 0 when the layout has no title.
    const float stroke = title ? title->GetStrokeSize() : 0.0f;
    if (title) {
        title->SetText(tbl->szName.str().c_str());
        Paint(title, taken ? engine::Color3B(0, 0, 0) : engine::Color3B(38, 25, 11),
              taken ? engine::Color3B(117, 107, 90) : engine::Color3B(235, 215, 180), stroke);
    }
    if (NUiText* count = row->getUiTextCount()) {
        count->SetText(NFormat::Str(g_pNTblString->GetString(tbl->nDescStringID).c_str(), mission->nCount,
                                    int(tbl->nGoal))
                           .c_str());
        Paint(count, taken ? engine::Color3B(90, 20, 20) : engine::Color3B(160, 20, 20),
              taken ? engine::Color3B(117, 107, 90) : engine::Color3B(235, 215, 180), stroke);
    }
    if (NUiText* reward = row->getUiTextRewardCount()) {
        reward->SetText(NFormat::Str("%d", int(tbl->nRewardCount)).c_str());
        Paint(reward, taken ? engine::Color3B(126, 126, 126) : engine::Color3B(255, 255, 255),
              taken ? engine::Color3B(6, 44, 64) : engine::Color3B(13, 90, 128), stroke);
    }
    NUiHelper::SetRewardIcon(row->getUiPaneRewardIcon(), tbl->eRewardType, -1, 1.0f);
    const bool waiting = mission->nState == eMISSION_STATE_REWARD;
    if (NUiPane* edge = row->getUiPaneCompleteEdge()) edge->setVisible(waiting);
    if (NUiText* done = row->getUiTextComplete()) done->setVisible(waiting);
    if (NUiButton* get = row->getUiBtn()) {
        get->setEnabled(waiting);
        get->setColor(taken ? engine::Color3B(128, 128, 128) : engine::Color3B(255, 255, 255));
    }
}

void NUiGameMission::OnMenuUp(engine::Ref* sender, unsigned) {
    // Division turns the tag into a tab: 28 gives 0, 34 gives 1 and 40 gives 2. A sender that is
    // no node yields -29 / 6 = -4, which SetSubUiType treats as leaving.
    SetSubUiType(static_cast<char>((TagOf(sender) - kTabButton) / kTabStep));
}

void NUiGameMission::OnBackUp(engine::Ref*, unsigned) {
    SetSubUiType(static_cast<char>(GetOldSubUiType()));
}

void NUiGameMission::OnAndAchUp(engine::Ref*, unsigned) {
    if (g_pNGooglePlus) g_pNGooglePlus->ShowAchievement();
}

// The row keeps an id and not a position, because scrolling gives rows new entries and the list
// may have changed since the fill. The state is read again here, so a mission that is no longer
// waiting for its reward sends no request.
void NUiGameMission::OnGetBtnUp(engine::Ref* sender, unsigned) {
    for (const auto& row : m_Items) {
        if (!sender || row->getUiBtn() != sender) continue;
        const stMissionInfo* mission = g_pNMyInfo->GetMissionInfoID(row->m_MissionID, m_SubUiType);
        // The request itself refuses a mission already being collected, so a second tap sends nothing.
        if (mission && mission->nState == eMISSION_STATE_REWARD) g_Http->SendMissionRewardReq(mission->nID);
        return;
    }
}

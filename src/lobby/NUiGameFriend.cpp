/*
 * Runs the friend screen: game friends on one tab, open requests and recommendations on the other,
 * plus a Facebook list with reward steps. The four lists show data from g_pNMyInfo through a small
 * set of recycled rows, which a Ring built on the spot places, fills and turns. Init binds widgets
 * by tag number, creates the rows and fills them; from then on scroll callbacks turn the rings. A
 * filled row remembers the id of the player it shows, and the row buttons lead from sender to row
 * to that id, ending in a request through g_Http or a popup.
 */
#include "lobby/NUiGameFriend.h"

#include <functional>
#include <string>

#include "anim/NKoAniAction.h"
#include "app/bridge/NNative.h"
#include "app/bridge/NPhotoMgr.h"
#include "app/bridge/NSocialBase.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NKoCallback.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiRingList.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpSortFriend.h"
#include "ui/NUiHelper.h"
#include "ui/NUiNode.h"

namespace {

const engine::Color3B kWhite{255, 255, 255}, kGrey{128, 128, 128}, kRewardDone{120, 120, 120};
// Label fill and outline of the selected tab; the pair below is for the tab that is not selected.
const engine::Color3B kActiveFill{0, 0, 0}, kActiveStroke{176, 217, 54};
const engine::Color3B kInactiveFill{163, 178, 33}, kInactiveStroke{13, 38, 0};
constexpr int kSlotSound = 2;  // plays "FX_monsterslot_01"

// The cast gives null for a widget of another type as well as for a null lookup, so a row can end
// up with an empty slot and code that uses the slot has to test it.
template <typename T>
T* Find(NUiPane* root, int tag) {
    return dynamic_cast<T*>(NUiGame::GetFindTagUi(root, tag));
}

// Gives -1 for a null sender or one that is not a Node. OnMenuUp feeds the result into its tab
// arithmetic, where -1 ends up as -3, an id that is no tab.
int TagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

// A missing pane counts as height 0, which spares the layout arithmetic a test of its own.
float Height(NUiPane* pane) {
    return pane ? pane->getContentSize().height : 0;
}

using NUiNode::WorldY;

// The ring operations shared by the four lists; the rows differ only in how they are filled.
template <typename Row>
struct Ring {
    // A Ring is a temporary that owns no rows: rows and state refer to members of the screen, so
    // the turn of the ring outlives it. The model count is read anew whenever one of the macros
    // below builds a Ring.
    std::vector<std::unique_ptr<Row>>& rows;
    NUiGameFriend::stRing& state;
    NUiScrollView* view;
    NUiPane* container;
    int count;  // length of the model list
    // Extra container height, half of it above the first row and half below the last.
    float margin;
    std::function<void(Row*, int)> fill;

    NUiPane* Pane(int i) const { return rows[i]->getUiPane(); }

    // Sizes the container for the model list, lays the rows out from the top and shows the top.
    void Reset() {
        // Without a first row there is no height to measure. This also ends calls for a list whose
        // rows have not been created yet.
        if (rows.empty() || !Pane(0)) return;
        const float h = Height(Pane(0));
        const float total = count * h + margin;
        if (view && container) {
            container->setContentSize(engine::Size(container->getContentSize().width, total));
            for (int i = 0; i < static_cast<int>(rows.size()); ++i)
                if (NUiPane* pane = Pane(i)) {
                    pane->setVisible(i < count);
                    // Y grows upwards, so row 0 gets the largest value. With 30 entries, a row
                    // height of 100 and a margin of 20 the total is 3020: row 0 sits at 2910, row
                    // 1 at 2810, and entry 29 would belong at 10.
                    pane->setPositionY(total - (i + 1) * h - margin / 2);
                }
            view->initlocateContainer(false);
            // Lines the upper edge of the container up with that of the view. A total of 3020 in a
            // view 600 high gives a Y of -2420.
            container->setPositionY(-(container->getContentSize().height - view->getContentSize().height));
        }
        // -1 marks a ring that has not turned: Forward and Backward then take row 0 as the top and
        // row 11 as the bottom.
        state.Top = state.Bottom = -1;
    }
    // First and Last are the model indices at the two ends of the ring. Last is set to 11 even for
    // a shorter list: with 5 entries Forward sees 11 >= 4 and stops, and Backward stops on First
    // being 0, so the hidden spare rows stay where they are.
    void Refill() {
        Reset();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (i < count) fill(rows[i].get(), i);
        state.First = 0;
        state.Last = NUiGameFriend::kRingSize - 1;
    }
    // Refills and puts the container back where it was; the scroll callback then recycles the rows.
    void RefillKeeping() {
        if (rows.empty() || !view || !container || !Pane(0)) return Refill();
        // Has to be read before Refill, which scrolls to the top.
        const float y = container->getPositionY();
        Refill();
        view->setLocateContainer(engine::Vec2(0, y), false);
    }
    // Moves the top row under the bottom row and gives it the next entry, at most one row per
    // call. From a fresh ring, row 0 goes below row 11 and shows entry 12; Top becomes 1, Bottom
    // 0, First 1 and Last 12.
    void Forward() {
        if (state.Last >= count - 1 || !view) return;
        const int t = state.Top >= 0 && state.Top <= 11 ? state.Top : 0;
        NUiPane* top = Pane(t);
        if (!top) return;
        // The top row is reused once it lies at least three row heights above the upper edge of
        // the view. For a view at 0 that is 600 high, with rows of 100, that means a world Y of
        // 900 or more.
        if (WorldY(top) < WorldY(view) + view->getContentSize().height + 3 * Height(top)) return;
        if (state.Bottom > 11) return;
        const int b = state.Bottom < 0 ? 11 : state.Bottom;
        NUiPane* bottom = Pane(b);
        if (!bottom) return;
        top->setPositionY(bottom->getPositionY() - Height(bottom));
        state.Top = (t + 1) % 12;
        state.Bottom = t;
        // The two indices move before the fill, because the new Last is the entry this row has to
        // show.
        ++state.First;
        ++state.Last;
        fill(rows[t].get(), state.Last);
    }
    // Mirror of Forward: the bottom row goes above the top row and shows the entry before First.
    // With Top 1, Bottom 0 and First 1, row 0 goes back above row 1 and shows entry 0, which
    // leaves Top 0 and Bottom 11.
    void Backward() {
        if (state.First <= 0 || !view) return;
        if (state.Bottom > 11) return;
        const int b = state.Bottom < 0 ? 11 : state.Bottom;
        NUiPane* bottom = Pane(b);
        if (!bottom) return;
        // Waits until the bottom row is at least four row heights below the lower edge of the
        // view: a world Y of -400 or less for a view at 0 and rows of 100.
        if (WorldY(bottom) > WorldY(view) - 4 * Height(bottom)) return;
        if (state.Top > 11) return;
        const int t = state.Top < 0 ? 0 : state.Top;
        NUiPane* top = Pane(t);
        if (!top) return;
        bottom->setPositionY(top->getPositionY() + Height(top));
        state.Top = b;
        // Wrapped by hand, since b - 1 would give -1 for row 0, and -1 already means a ring that
        // has not turned.
        state.Bottom = b == 0 ? 11 : b - 1;
        --state.First;
        --state.Last;
        fill(rows[b].get(), state.First);
    }
};

// Sizes a list's container for twelve rows and lifts the template with it.
void PrepareContainer(NUiScrollView* view, NUiPane* container, NUiPane* row, float extra) {
    if (!view || !container || !row) return;
    const float before = container->getContentSize().height;
    // A provisional height: Ring::Reset sets it again from the length of the model list.
    const float total = NUiGameFriend::kRingSize * Height(row) + extra;
    view->setContainerSize(engine::Size(container->getContentSize().width, total), true);
    // The container goes down by as much as it grew and the template goes up by the same amount,
    // so for a container that started at 0 the template stays put on screen. With 500 before, rows
    // of 120 and 20 extra, the total is 1460 and both shifts are 960.
    container->setPositionY(-(total - before));
    row->setPositionY(row->getPositionY() + (total - before));
}

// Row k of a list: the template for 0, else a copy of it with its tags moved by 1000 * k.
NUiPane* RowPane(NUiPane* first, int k) {
    if (k == 0) return first;
    // Copies become siblings of the template, so a template without a parent has no place to put
    // them.
    if (!first || !first->getParent()) return nullptr;
    // The offset applies to the tags inside the row too: the button with tag 41 has tag 3041 in
    // row 3. The source has to be row 0, because a copy of a copy would carry both offsets.
    NUiPane* copy = NUiPane::createCopyNUi(first, 1000 * k);
    if (copy) first->getParent()->addChild(copy);
    return copy;
}

// Finds the row whose button, read through the given getter, is the sender. The result is a row
// slot and not a model index: after one turn slot 0 shows entry 12. Callers therefore go on with
// the m_nUID of the row. A null sender gives -1 and cannot match a row with an empty button slot.
template <typename Row>
int IndexOf(const std::vector<std::unique_ptr<Row>>& rows, engine::Ref* sender,
            NUiButton* (Row::*get)() const) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (sender && (rows[i].get()->*get)() == sender) return i;
    return -1;
}
// The same search for the portrait button, which sits one level down in m_CharUi, where a getter
// on Row does not reach.
template <typename Row>
int IndexOfChar(const std::vector<std::unique_ptr<Row>>& rows, engine::Ref* sender) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (sender && rows[i]->m_CharUi.getUiBtn() == sender) return i;
    return -1;
}

// The part shared by friend, request and recommendation rows. The portrait is drawn from the table
// id and level of the leader, and the minutes are turned into a text by NHelper. Facebook rows
// have no portrait slot and are filled separately.
template <typename Row>
void FillPlayer(Row* row, const stPlayerInfo& leader, const std::string& nick, int minutes) {
    NUiHelper::SetCharSlot(row->m_CharUi.getUiPaneCharBg(), row->m_CharUi.getUiPaneCharImg(),
                           row->m_CharUi.getUiPaneCharEdge(), nullptr, leader.nTableID, leader.nLevel);
    if (row->getUiTextNick()) row->getUiTextNick()->SetText(nick.c_str());
    if (row->getUiTextLastLogin())
        row->getUiTextLastLogin()->SetText(NHelper::GetConvertMinToPassString(minutes, true).c_str());
}

// A portrait uses four consecutive tags from base on: button, background, image, edge. For base 43
// in row 2 these are 2043 to 2046.
template <typename Row>
void BindPortrait(Row* row, NUiPane* pane, int base, int k) {
    const int off = 1000 * k;
    row->m_CharUi.setUiBtn(Find<NUiButton>(pane, base + off));
    row->m_CharUi.setUiPaneCharBg(Find<NUiPane>(pane, base + 1 + off));
    row->m_CharUi.setUiPaneCharImg(Find<NUiPane>(pane, base + 2 + off));
    row->m_CharUi.setUiPaneCharEdge(Find<NUiPane>(pane, base + 3 + off));
}

}  // namespace

// Lets go of the widgets, including those of the portrait. m_nUID is not reset.
void NUiGameFriend::stUiGameFriend::Clear() {
    setUiPane(nullptr);
    setUiTextNick(nullptr);
    setUiTextLastLogin(nullptr);
    setUiBtnLeft(nullptr);
    setUiBtnRight(nullptr);
    m_CharUi.Clear();
}
void NUiGameFriend::stUiSearchFriend::Clear() {
    setUiPane(nullptr);
    setUiTextNick(nullptr);
    setUiTextLastLogin(nullptr);
    setUiBtn(nullptr);
    m_CharUi.Clear();
}
// There is no m_CharUi to clear here: a Facebook row has a photo pane in its place.
void NUiGameFriend::stUiFBFriend::Clear() {
    setUiPane(nullptr);
    setUiTextNick(nullptr);
    setUiTextLastLogin(nullptr);
    setUiBtn(nullptr);
    setUiPaneFBImg(nullptr);
}
void NUiGameFriend::stUiFBReward::Clear() {
    setUiPane(nullptr);
    setUiTextTitle(nullptr);
    setUiTextRewardCount(nullptr);
}

NUiGameFriend::NUiGameFriend() {
    m_OpenType = eUI_OPEN_RIGHT;
    // -1 stands for no tab chosen. It keeps the first SetSubUiType(0) from being taken for a
    // repeat, and CloseSubUi ignores it.
    m_SubUiType = -1;
}

NUiGameFriend::~NUiGameFriend() {
    // Inside a destructor a virtual call would not go below this class anyway; the qualified name
    // makes that visible.
    NUiGameFriend::Clear();
}

// Leaves the screen without widgets or rows, and can run more than once, as the destructor calls
// it too. The delegate has to come off before setEditID(nullptr), because after that the box can
// no longer be reached from here.
void NUiGameFriend::Clear() {
    // The box must not call back into a screen that is going.
    if (engine::EditBox* box = getEditID()) {
        box->closeKeyboard();
        box->setDelegate(nullptr);
    }
    setUiTextBack(nullptr);
    setUiScrollGameFr(nullptr);
    setUiPaneGameFrItem(nullptr);
    setUiScrollFBFriend(nullptr);
    setUiPaneFBFriendItem(nullptr);
    setUiScrollAgreeFr(nullptr);
    setUiPaneAgreeFrItem(nullptr);
    setUiTextSearchID(nullptr);
    setEditID(nullptr);
    setUiScrollSearchFr(nullptr);
    setUiPaneSearchFrItem(nullptr);
    for (auto& pane : m_SubUiPane) pane = nullptr;
    for (auto& menu : m_Menu) menu.Clear();
    m_GameFrItems.clear();
    m_AgreeFrItems.clear();
    m_SearchFrItems.clear();
    m_FBFriendItems.clear();
    m_FBRewardItems.clear();
    m_GameFrCount.Clear();
    m_AgreeFrCount.Clear();
    m_FBFriendCount.Clear();
    m_FBRewardCount.Clear();
}

// Attaches a touch-up handler to the button with this tag. If the tag does not lead to a button,
// nothing is attached and the result is null.
NUiButton* NUiGameFriend::BindButton(int tag, engine::SEL_ControlHandler handler) {
    auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag));
    if (button) button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
    return button;
}

// A captionId of 0 leaves the caption as it is, which the friend and request badges use; the two
// Facebook badges pass 1091.
void NUiGameFriend::Badge(stUiCount& badge, int pane, int count, int caption, int captionId) {
    badge.setUiPane(GetFindTagUi(pane));
    badge.setUiTextCount(dynamic_cast<NUiText*>(GetFindTagUi(count)));
    badge.setUiText(dynamic_cast<NUiText*>(GetFindTagUi(caption)));
    if (captionId && badge.getUiText()) badge.getUiText()->SetTextTable(captionId);
}

// Fails before looking up a tag if the base class or the layout fails. After that the order
// counts: a scroll view and its container must be held before the Create call that sizes them, and
// rows must exist before the Update call that fills them.
bool NUiGameFriend::Init() {
    if (!NUiGame::Init() || !Load(kLayoutName)) return false;

    m_SubUiPane[0] = GetFindTagUi(29);
    m_SubUiPane[1] = GetFindTagUi(54);
    // Both tab panes start hidden; ShowSubUi reveals one of them once a tab is chosen.
    for (auto& pane : m_SubUiPane)
        if (pane) pane->setVisible(false);
    setUiTextBack(dynamic_cast<NUiText*>(GetFindTagUi(5)));
    if (NUiPane* back = GetFindTagUi(4))
        if (NKoAniAction* ani = NKoAniAction::createForUi("ui_nqb_lobby_back.nani", back))
            ani->PlayMotion(0, back);
    BindButton(2, cccontrol_selector(NUiGameFriend::OnBackUp));
    // The handler is attached although the button is hidden, so making it visible is enough to put
    // it to use.
    if (NUiButton* invite = BindButton(6, cccontrol_selector(NUiGameFriend::OnInviteUp)))
        invite->setVisible(false);
    SetFBText();

    // The tags of the tabs are four apart: button 14, background 15 and label 16 for tab 0, then
    // 18, 19 and 20 for tab 1, with captions 1087 and 1088. OnMenuUp relies on this spacing.
    for (int k = 0; k < 2; ++k) {
        BindButton(14 + 4 * k, cccontrol_selector(NUiGameFriend::OnMenuUp));
        m_Menu[k].setUiResizeBg(dynamic_cast<NUiResizePane*>(GetFindTagUi(15 + 4 * k)));
        m_Menu[k].setUiText(dynamic_cast<NUiText*>(GetFindTagUi(16 + 4 * k)));
        if (m_Menu[k].getUiText()) m_Menu[k].getUiText()->SetTextTable(1087 + k);
    }

    setUiScrollGameFr(dynamic_cast<NUiScrollView*>(GetFindTagUi(35)));
    setUiPaneGameFrItem(GetFindTagUi(36));
    Badge(m_GameFrCount, 31, 33, 34, 0);
    // Pairs of tag and text id. Tag 78 is the search label, where text 187 is the hint shown until
    // something is typed. Tag 53 is the sort caption, which UpdateSort rewrites.
    const int texts[][2] = {{32, 1096}, {53, 1089}, {50, 1704}, {58, 1097}, {78, 187}};
    for (const auto& [tag, id] : texts)
        if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(tag))) text->SetTextTable(id);
    BindButton(51, cccontrol_selector(NUiGameFriend::OnGameFriendSortUp));
    BindButton(47, cccontrol_selector(NUiGameFriend::OnAllFriendSendHeart));

    setUiScrollAgreeFr(dynamic_cast<NUiScrollView*>(GetFindTagUi(61)));
    setUiPaneAgreeFrItem(GetFindTagUi(62));
    Badge(m_AgreeFrCount, 57, 59, 60, 0);

    setUiTextSearchID(dynamic_cast<NUiText*>(GetFindTagUi(78)));
    // The box is not added to the screen here. It takes the input after OnSearchKeyboardUp has
    // opened the keyboard, while label 78 shows the typed text through the delegate calls.
    engine::EditBox* box = engine::EditBox::create(engine::Size(10, 10), engine::Node::create());
    box->setPosition(300, 480);
    box->setInputMode(engine::kEditBoxInputModeSingleLine);
    box->setInputFlag(engine::kEditBoxInputFlagSensitive);
    box->setReturnType(engine::kEditBoxReturnTypeDone);
    box->setDelegate(this);
    setEditID(box);
    BindButton(77, cccontrol_selector(NUiGameFriend::OnSearchKeyboardUp));
    BindButton(79, cccontrol_selector(NUiGameFriend::OnSearchBtnUp));
    BindButton(80, cccontrol_selector(NUiGameFriend::OnSearchRefreshUp));
    setUiScrollSearchFr(dynamic_cast<NUiScrollView*>(GetFindTagUi(81)));
    setUiPaneSearchFrItem(GetFindTagUi(82));

    // These callbacks can be set before the rows exist, because the scroll handlers return while
    // their row vector is empty.
    if (NUiScrollView* v = getUiScrollGameFr())
        v->setScrollCallback(this, kocallfunc_selector(NUiGameFriend::OnGameFriendScrollMove));
    if (NUiScrollView* v = getUiScrollAgreeFr())
        v->setScrollCallback(this, kocallfunc_selector(NUiGameFriend::OnAgreeFriendScrollMove));
    if (NUiScrollView* v = getUiScrollSearchFr())
        v->setScrollCallback(this, kocallfunc_selector(NUiGameFriend::OnSearchScrollMove));

    CreateGameFriendItem();
    // This also redraws the Facebook list, whose rows do not exist yet. Ring::Reset returns early
    // on the empty vector, and UpdateFBFriend further down does the first real fill.
    UpdateGameFriend();
    // Sorts the model list and fills the rows a second time, since the fill above used the order
    // before the sort.
    SetGameFriendSortType(0);
    CreateAgreeFriendItem();
    UpdateAgreeFriend();
    CreateSearchItem();
    UpdateSearch();

    const int fbCount = g_pNMyInfo->GetFbFriendInfoCount();
    Badge(m_FBRewardCount, 105, 107, 106, 1091);
    // The last of these calls writes the reward count and fills the rows created so far, so the
    // reward badge has to be bound before the loop.
    for (int i = 0; i < kRewardRows; ++i) addFBRewardItem(i);
    Badge(m_FBFriendCount, 111, 113, 112, 1091);
    if (m_FBFriendCount.getUiTextCount())
        m_FBFriendCount.getUiTextCount()->SetText(NFormat::Str("%d", fbCount).c_str());
    setUiScrollFBFriend(dynamic_cast<NUiScrollView*>(GetFindTagUi(115)));
    setUiPaneFBFriendItem(GetFindTagUi(116));
    if (NUiScrollView* v = getUiScrollFBFriend())
        v->setScrollCallback(this, kocallfunc_selector(NUiGameFriend::OnFBFriendScrollMove));
    CreateFBFriendItem();
    UpdateFBFriend();

    SetUiVisible(false);
    return true;
}

void NUiGameFriend::SetUiVisible(bool show) {
    NUiGame::SetUiVisible(show);
    if (!show) {
        SendHelperListIfDirty();
        return;
    }
    // The device's Facebook list and the invitation step arrive after the screen was made.
    RefreshFacebook();
    // Opening leads to the first tab. If that tab is still the current one, SetSubUiType returns
    // without a redraw, and what gets refreshed is the Facebook part above.
    SetSubUiType(0);
}

// The list keeps its scroll position, and the reward rows are coloured again for the present step.
void NUiGameFriend::RefreshFacebook() {
    ReUpdateFBFriend();
    UpdateFBRewardItem();
}

void NUiGameFriend::OnCompleteOpen(engine::Node* node) {
    g_pNMyInfo->StartTutorial(17);
}

// Changes the tab. Ids 0 and 1 are tabs; an id such as -1 or 2 hides lobby screen 0 instead, and
// the current tab is left alone.
void NUiGameFriend::SetSubUiType(char id) {
    // Seen as unsigned, a negative id becomes large: -1 turns into 255 and is caught by the same
    // test as 2.
    const auto byte = static_cast<unsigned char>(id);
    if (byte > 1 && id != -100) {
        g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(0, false);
        return;
    }
    // m_SubUiType can be -1, so the id is compared as a signed char, whichever sign plain char has
    // on the platform.
    if (static_cast<signed char>(id) == m_SubUiType) return;
    SetTopInfo(id);
    // The old tab has to be closed while m_SubUiType still names it. ShowSubUi then passes the new
    // id to the base class, and UpdateMenu reads m_SubUiType after that.
    CloseSubUi(static_cast<char>(m_SubUiType));
    ShowSubUi(id);
    UpdateMenu();
}

void NUiGameFriend::SetTopInfo(char id) {
    // Both tabs have the same title, so the id makes no difference.
    if (getUiTextBack()) getUiTextBack()->SetTextTable(20);
}

void NUiGameFriend::CloseSubUi(char id) {
    // This covers the first opening too, when m_SubUiType is still -1 and there is no tab to
    // close.
    if (id != 0 && id != 1) return;
    if (m_SubUiPane[static_cast<int>(id)]) m_SubUiPane[static_cast<int>(id)]->setVisible(false);
    SendHelperListIfDirty();
}

// Requests are accepted on the second tab and the player often leaves from there: the helper choice must
// learn of the new friend whichever way the friend lists are left.
void NUiGameFriend::SendHelperListIfDirty() {
    if (!m_bHelperListDirty) return;
    // Reset before sending, so that closing a tab and then hiding the screen makes one request and
    // not two.
    m_bHelperListDirty = false;
    g_Http->SendHelperListReq();
}

void NUiGameFriend::ShowSubUi(char id) {
    if ((id == 0 || id == 1) && m_SubUiPane[static_cast<int>(id)])
        m_SubUiPane[static_cast<int>(id)]->setVisible(true);
    // The qualified name is needed: a plain SetSubUiType(id) would be the method of this class,
    // which leads straight back here.
    NUiGame::SetSubUiType(id);
    // Showing a tab refills it from the model and scrolls its lists to the top.
    if (id == 0) UpdateGameFriend();
    if (id == 1) UpdateMakeFriend();
}

void NUiGameFriend::UpdateMenu() {
    // Sprite indices for the three parts of each tab background; the unselected look is 10 higher.
    // With tab 0 selected, tab 0 uses 5, 6 and 9, and tab 1 uses 18, 16 and 17.
    const int frames[2][3] = {{5, 6, 9}, {8, 6, 7}};
    for (int k = 0; k < 2; ++k) {
        NUiResizePane* bg = m_Menu[k].getUiResizeBg();
        NUiText* label = m_Menu[k].getUiText();
        if (!bg || !label) continue;
        const bool on = k == m_SubUiType;
        for (int p = 0; p < 3; ++p) bg->SetResizeSprIdx(p, frames[k][p] + (on ? 0 : 10));
        label->SetFontColor(on ? kActiveFill : kInactiveFill);
        // The present stroke size is read back and handed in again, so the colour is what changes
        // here.
        label->SetEnableStorke(on ? kActiveStroke : kInactiveStroke, label->GetStrokeSize());
    }
}

// Text 1094 goes with a Facebook token and 1274 with none. The label does not follow a later login
// until this runs again.
void NUiGameFriend::SetFBText() {
    if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(8)))
        text->SetTextTable(NNative::FB_GetHasToken() ? 1094 : 1274);
}

// Requests and recommendations share the second tab, so they are refilled together.
void NUiGameFriend::UpdateMakeFriend() {
    UpdateAgreeFriend();
    UpdateSearch();
}

// The model is sorted first, because the rows are then filled by index in the new order. The
// scroll position is kept, so the same place can show other friends afterwards.
void NUiGameFriend::SetGameFriendSortType(int type) {
    g_pNMyInfo->SortFriend(type);
    ReUpdateGameFriend();
}

void NUiGameFriend::UpdateSort() {
    // Works with the sort key the model already holds. Key 1 has caption 1090; other keys show
    // 1089.
    const int key = g_pNMyInfo->m_FriendSortType;
    if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(53))) text->SetTextTable(key == 1 ? 1090 : 1089);
    SetGameFriendSortType(key);
}

// --- friend list

#define GAME_RING                                                             \
    Ring<stUiGameFriend> {                                                    \
        m_GameFrItems, m_GameFr, getUiScrollGameFr(), getUiPaneGameFrItem(),  \
            g_pNMyInfo->GetFriendInfoCount(), 20,                             \
            [this](stUiGameFriend* r, int i) { SetGameFriendItemInfo(r, i); } \
    }

void NUiGameFriend::CreateGameFriendItem() {
    PrepareContainer(getUiScrollGameFr(), getUiPaneGameFrItem(), GetFindTagUi(37), 20);
    while (static_cast<int>(m_GameFrItems.size()) < kRingSize) {
        const size_t before = m_GameFrItems.size();
        AddGameFriendItem();
        // A step that added nothing ends the loop. Without this test a missing template would keep
        // it running forever.
        if (m_GameFrItems.size() == before) break;
    }
    InitGameFriendItem();
}

// Adds the row after the last one. Row 0 is pane 37 of the layout itself and later rows are copies
// of it, so the last-login label has tag 40 in row 0 and 2040 in row 2. If no pane can be had, the
// vector stays as it was, which the caller takes as the sign to stop.
void NUiGameFriend::AddGameFriendItem() {
    const int k = static_cast<int>(m_GameFrItems.size());
    NUiPane* pane = RowPane(k == 0 ? GetFindTagUi(37) : m_GameFrItems[0]->getUiPane(), k);
    if (!pane) return;
    const int off = 1000 * k;
    auto row = std::make_unique<stUiGameFriend>();
    row->setUiPane(pane);
    row->setUiTextNick(Find<NUiText>(pane, 39 + off));
    row->setUiTextLastLogin(Find<NUiText>(pane, 40 + off));
    row->setUiBtnLeft(Find<NUiButton>(pane, 41 + off));
    row->setUiBtnRight(Find<NUiButton>(pane, 42 + off));
    BindPortrait(row.get(), pane, 43, k);
    // The same handlers serve all rows; they tell the rows apart by the sender.
    if (NUiButton* b = row->getUiBtnLeft())
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnGameFriendHeartUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    if (NUiButton* b = row->getUiBtnRight())
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnGameFriendDelUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    if (NUiButton* b = row->m_CharUi.getUiBtn()) {
        b->m_SoundType = kSlotSound;
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnGameFriendCharUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    }
    m_GameFrItems.push_back(std::move(row));
}

// Positions the rows and hides the spare ones, but fills none; that is left to the Update methods.
void NUiGameFriend::InitGameFriendItem() {
    GAME_RING.Reset();
}

// A changed friend list also changes which Facebook friends still show a request button.
void NUiGameFriend::UpdateGameFriend() {
    NUiHelper::SetCountUi(m_GameFrCount, NFormat::Str("%d", g_pNMyInfo->GetFriendInfoCount()).c_str());
    GAME_RING.Refill();
    ReUpdateFBFriend();
}

// The same steps as UpdateGameFriend, except that the player keeps their place in the list.
void NUiGameFriend::ReUpdateGameFriend() {
    NUiHelper::SetCountUi(m_GameFrCount, NFormat::Str("%d", g_pNMyInfo->GetFriendInfoCount()).c_str());
    GAME_RING.RefillKeeping();
    ReUpdateFBFriend();
}

// Up is the direction in which the contents move: the row that left at the top comes back at the
// bottom with a later entry.
void NUiGameFriend::UpdateGameFriendUpScrollList() {
    GAME_RING.Forward();
}
void NUiGameFriend::UpdateGameFriendDownScrollList() {
    GAME_RING.Backward();
}
// NUiRingList::Walk receives the scroll delta, the height of row 0 and one single-row step for
// each direction. Without rows there is no height to pass, and the event is dropped.
void NUiGameFriend::OnGameFriendScrollMove(engine::Node*, void* delta) {
    if (!m_GameFrItems.empty() && m_GameFrItems[0]->getUiPane())
        NUiRingList::Walk(
            delta, Height(m_GameFrItems[0]->getUiPane()), [this] { UpdateGameFriendUpScrollList(); },
            [this] { UpdateGameFriendDownScrollList(); });
}

// Puts friend i into a row. The id is stored with it because the buttons look the friend up by id
// later on. If the model has no entry i, the row keeps its former contents and id.
void NUiGameFriend::SetGameFriendItemInfo(stUiGameFriend* row, int i) {
    const stGameFriendInfo* f = g_pNMyInfo->GetFriendInfoIdx(i);
    if (!row || !f) return;
    row->m_nUID = f->nFID;
    FillPlayer(row, f->PlayerInfo, f->NickName, f->nPM);
    if (NUiButton* heart = row->getUiBtnLeft()) {
        // A heart can be sent once nSM is 0 or below. Enabled state and tint are written in both
        // cases, because a recycled row may still carry those of another friend.
        const bool ready = f->nSM <= 0;
        heart->setEnabled(ready);
        heart->setColor(ready ? kWhite : kGrey);
    }
}

int NUiGameFriend::GetGameFriendHeartIdx(engine::Ref* s) const {
    return IndexOf(m_GameFrItems, s, &stUiGameFriend::getUiBtnLeft);
}
int NUiGameFriend::GetGameFriendDelIdx(engine::Ref* s) const {
    return IndexOf(m_GameFrItems, s, &stUiGameFriend::getUiBtnRight);
}
int NUiGameFriend::GetGameFriendCharIdx(engine::Ref* s) const {
    return IndexOfChar(m_GameFrItems, s);
}

void NUiGameFriend::OnGameFriendHeartUp(engine::Ref* sender, unsigned) {
    const int i = GetGameFriendHeartIdx(sender);
    if (i < 0) return;
    // The model is asked again by id, so a friend who has left the list since the row was drawn
    // causes no request.
    const stGameFriendInfo* f = g_pNMyInfo->GetFriendInfoID(m_GameFrItems[i]->m_nUID);
    if (f) g_Http->SendFriendGiveStaminaReq(f->nFID);
}

void NUiGameFriend::OnGameFriendDelUp(engine::Ref* sender, unsigned) {
    const int i = GetGameFriendDelIdx(sender);
    if (i < 0) return;
    const stGameFriendInfo* f = g_pNMyInfo->GetFriendInfoID(m_GameFrItems[i]->m_nUID);
    if (!f) return;
    // Nothing is deleted here. The popup gets the id as text in its custom data.
    if (NUiGamePopUpBase* popup = g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_FRIEND_DELETE, 1012))
        popup->SetCustomData(std::to_string(f->nFID));
}

// Sends the stored id without asking the model again. The second argument differs by list: 7 for
// friends, 9 for requests and 8 for recommendations.
void NUiGameFriend::OnGameFriendCharUp(engine::Ref* sender, unsigned) {
    const int i = GetGameFriendCharIdx(sender);
    if (i >= 0) g_Http->SendGuildMemberPartyReq(m_GameFrItems[i]->m_nUID, 7);
}

// One request without ids, so neither the sender nor a row matters.
void NUiGameFriend::OnAllFriendSendHeart(engine::Ref*, unsigned) {
    g_Http->SendSendManyStaminaReq();
}

void NUiGameFriend::OnGameFriendSortUp(engine::Ref* sender, unsigned) {
    // The picker just opened, not an older one still closing.
    if (auto* sort = dynamic_cast<NUiGamePopUpSortFriend*>(
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_SORT_FRIEND, nullptr, nullptr)))
        sort->SetInfo(dynamic_cast<NUiButton*>(sender), NUiGamePopUpSortFriend::eSORT_FRIEND_UI_TYPE_FRIEND);
}

// --- request list

#define AGREE_RING                                                               \
    Ring<stUiGameFriend> {                                                       \
        m_AgreeFrItems, m_AgreeFr, getUiScrollAgreeFr(), getUiPaneAgreeFrItem(), \
            g_pNMyInfo->GetAskInfoCount(), 20,                                   \
            [this](stUiGameFriend* r, int i) { SetAgreeFriendItemInfo(r, i); }   \
    }

void NUiGameFriend::CreateAgreeFriendItem() {
    PrepareContainer(getUiScrollAgreeFr(), getUiPaneAgreeFrItem(), GetFindTagUi(63), 0);
    while (static_cast<int>(m_AgreeFrItems.size()) < kRingSize) {
        const size_t before = m_AgreeFrItems.size();
        AddAgreeFriendItem();
        if (m_AgreeFrItems.size() == before) break;
    }
    InitAgreeFriendItem();
}

// Built like a friend row, from pane 63 with tags 65 to 72. The left button accepts the request
// and the right one declines it.
void NUiGameFriend::AddAgreeFriendItem() {
    const int k = static_cast<int>(m_AgreeFrItems.size());
    NUiPane* pane = RowPane(k == 0 ? GetFindTagUi(63) : m_AgreeFrItems[0]->getUiPane(), k);
    if (!pane) return;
    const int off = 1000 * k;
    auto row = std::make_unique<stUiGameFriend>();
    row->setUiPane(pane);
    row->setUiTextNick(Find<NUiText>(pane, 65 + off));
    row->setUiTextLastLogin(Find<NUiText>(pane, 66 + off));
    row->setUiBtnLeft(Find<NUiButton>(pane, 67 + off));
    row->setUiBtnRight(Find<NUiButton>(pane, 68 + off));
    BindPortrait(row.get(), pane, 69, k);
    if (NUiButton* b = row->getUiBtnLeft())
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnAgreeFriendOkUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    if (NUiButton* b = row->getUiBtnRight())
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnAgreeFriendNoUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    if (NUiButton* b = row->m_CharUi.getUiBtn()) {
        b->m_SoundType = kSlotSound;
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnAgreeFriendCharUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    }
    m_AgreeFrItems.push_back(std::move(row));
}

void NUiGameFriend::InitAgreeFriendItem() {
    AGREE_RING.Reset();
}
// Badge and rows come from the same model list, so they are written together and cannot show
// different counts.
void NUiGameFriend::UpdateAgreeFriend() {
    NUiHelper::SetCountUi(m_AgreeFrCount, NFormat::Str("%d", g_pNMyInfo->GetAskInfoCount()).c_str());
    AGREE_RING.Refill();
}
void NUiGameFriend::ReUpdateAgreeFriend() {
    NUiHelper::SetCountUi(m_AgreeFrCount, NFormat::Str("%d", g_pNMyInfo->GetAskInfoCount()).c_str());
    AGREE_RING.RefillKeeping();
}
void NUiGameFriend::UpdateAgreeFriendUpScrollList() {
    AGREE_RING.Forward();
}
void NUiGameFriend::UpdateAgreeFriendDownScrollList() {
    AGREE_RING.Backward();
}
void NUiGameFriend::OnAgreeFriendScrollMove(engine::Node*, void* delta) {
    if (!m_AgreeFrItems.empty() && m_AgreeFrItems[0]->getUiPane())
        NUiRingList::Walk(
            delta, Height(m_AgreeFrItems[0]->getUiPane()), [this] { UpdateAgreeFriendUpScrollList(); },
            [this] { UpdateAgreeFriendDownScrollList(); });
}

// The minutes for the last-login text come from nValue here, while friend rows take them from nPM.
void NUiGameFriend::SetAgreeFriendItemInfo(stUiGameFriend* row, int i) {
    const stAskInfo* a = g_pNMyInfo->GetAskInfoIdx(i);
    if (!row || !a) return;
    row->m_nUID = a->nUID;
    FillPlayer(row, a->PlayerInfo, a->NickName, a->nValue);
}

int NUiGameFriend::GetAgreeFriendOkIdx(engine::Ref* s) const {
    return IndexOf(m_AgreeFrItems, s, &stUiGameFriend::getUiBtnLeft);
}
int NUiGameFriend::GetAgreeFriendNoIdx(engine::Ref* s) const {
    return IndexOf(m_AgreeFrItems, s, &stUiGameFriend::getUiBtnRight);
}
int NUiGameFriend::GetAgreeFriendCharIdx(engine::Ref* s) const {
    return IndexOfChar(m_AgreeFrItems, s);
}

// Accepting and declining send the same kind of request and differ in its flag. The row stays as
// it is until one of the update methods redraws the list.
void NUiGameFriend::OnAgreeFriendOkUp(engine::Ref* sender, unsigned) {
    const int i = GetAgreeFriendOkIdx(sender);
    if (i < 0) return;
    if (const stAskInfo* a = g_pNMyInfo->GetAskInfoID(m_AgreeFrItems[i]->m_nUID))
        g_Http->SendFriendAnswerReq(a->nUID, true);
}
void NUiGameFriend::OnAgreeFriendNoUp(engine::Ref* sender, unsigned) {
    const int i = GetAgreeFriendNoIdx(sender);
    if (i < 0) return;
    if (const stAskInfo* a = g_pNMyInfo->GetAskInfoID(m_AgreeFrItems[i]->m_nUID))
        g_Http->SendFriendAnswerReq(a->nUID, false);
}
void NUiGameFriend::OnAgreeFriendCharUp(engine::Ref* sender, unsigned) {
    const int i = GetAgreeFriendCharIdx(sender);
    if (i >= 0) g_Http->SendGuildMemberPartyReq(m_AgreeFrItems[i]->m_nUID, 9);
}

// --- recommendation and search list

#define SEARCH_RING                                                                  \
    Ring<stUiSearchFriend> {                                                         \
        m_SearchFrItems, m_SearchFr, getUiScrollSearchFr(), getUiPaneSearchFrItem(), \
            g_pNMyInfo->GetRecommendInfoCount(), 0,                                  \
            [this](stUiSearchFriend* r, int i) { SetSearchItemInfo(r, i); }          \
    }

void NUiGameFriend::CreateSearchItem() {
    PrepareContainer(getUiScrollSearchFr(), getUiPaneSearchFrItem(), GetFindTagUi(83), 0);
    while (static_cast<int>(m_SearchFrItems.size()) < kRingSize) {
        const size_t before = m_SearchFrItems.size();
        AddSearchItem();
        if (m_SearchFrItems.size() == before) break;
    }
    InitSearchItem();
}

// A recommendation row has one button for asking in place of two. It comes from pane 83 and uses
// tags 85 to 91.
void NUiGameFriend::AddSearchItem() {
    const int k = static_cast<int>(m_SearchFrItems.size());
    NUiPane* pane = RowPane(k == 0 ? GetFindTagUi(83) : m_SearchFrItems[0]->getUiPane(), k);
    if (!pane) return;
    const int off = 1000 * k;
    auto row = std::make_unique<stUiSearchFriend>();
    row->setUiPane(pane);
    row->setUiTextNick(Find<NUiText>(pane, 85 + off));
    row->setUiTextLastLogin(Find<NUiText>(pane, 86 + off));
    row->setUiBtn(Find<NUiButton>(pane, 87 + off));
    BindPortrait(row.get(), pane, 88, k);
    if (NUiButton* b = row->getUiBtn()) {
        b->m_SoundType = kSlotSound;
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnSearchInviteUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    }
    if (NUiButton* b = row->m_CharUi.getUiBtn())
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnSearchCharUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    m_SearchFrItems.push_back(std::move(row));
}

void NUiGameFriend::InitSearchItem() {
    SEARCH_RING.Reset();
}
// This list has no count badge, so filling the rows is the whole update.
void NUiGameFriend::UpdateSearch() {
    SEARCH_RING.Refill();
}
void NUiGameFriend::ReUpdateSearch() {
    SEARCH_RING.RefillKeeping();
}
void NUiGameFriend::UpdateSearchUpScrollList() {
    SEARCH_RING.Forward();
}
void NUiGameFriend::UpdateSearchDownScrollList() {
    SEARCH_RING.Backward();
}
void NUiGameFriend::OnSearchScrollMove(engine::Node*, void* delta) {
    if (!m_SearchFrItems.empty() && m_SearchFrItems[0]->getUiPane())
        NUiRingList::Walk(
            delta, Height(m_SearchFrItems[0]->getUiPane()), [this] { UpdateSearchUpScrollList(); },
            [this] { UpdateSearchDownScrollList(); });
}

void NUiGameFriend::SetSearchItemInfo(stUiSearchFriend* row, int i) {
    const stAskInfo* a = g_pNMyInfo->GetRecommendInfoIdx(i);
    if (!row || !a) return;
    row->m_nUID = a->nUID;
    FillPlayer(row, a->PlayerInfo, a->NickName, a->nValue);
}

void NUiGameFriend::OpenAskPopup(const std::string& nick, int uid, int from) {
    // Records which list the question came from, and does so even if the popup cannot be created.
    m_AskFrom = from;
    // Text 1142 is the format and the nick is just its argument, so a percent sign in a nick is
    // printed as it stands.
    const std::string contents = NFormat::Str(g_pNTblString->GetString(1142).c_str(), nick.c_str());
    if (NUiGamePopUpBase* popup =
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_FRIEND_ASK, nullptr, contents.c_str()))
        popup->SetCustomData(std::to_string(uid));
}

// Opens the question and sends no request itself. If the player is no longer in the recommendation
// list, the touch has no effect.
void NUiGameFriend::OnSearchInviteUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_SearchFrItems)
        if (sender && row->getUiBtn() == sender) {
            if (const stAskInfo* a = g_pNMyInfo->GetRecommendInfoID(row->m_nUID))
                OpenAskPopup(a->NickName, a->nUID, eASK_FROM_SEARCH);
            return;
        }
}

void NUiGameFriend::OnSearchCharUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_SearchFrItems)
        if (sender && row->m_CharUi.getUiBtn() == sender) {
            g_Http->SendGuildMemberPartyReq(row->m_nUID, 8);
            return;
        }
}

// The rows stay as they are until UpdateSearch or ReUpdateSearch runs.
void NUiGameFriend::OnSearchRefreshUp(engine::Ref*, unsigned) {
    g_Http->SendFriendRecommendReq();
}

void NUiGameFriend::OnSearchKeyboardUp(engine::Ref*, unsigned) {
    if (getEditID()) getEditID()->openKeyboard();
}

void NUiGameFriend::OnSearchBtnUp(engine::Ref*, unsigned) {
    SearchFriend();
}

// What was typed is searched, never the hint the label starts with; the request bounds the length.
void NUiGameFriend::SearchFriend() {
    const std::string text = getEditID() ? getEditID()->getText() : std::string();
    // Empty input brings up notice 1036 and sends nothing. Blanks are not empty and do go into the
    // request.
    if (text.empty()) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, 1036);
        return;
    }
    g_Http->SendFriendFindReq(text.c_str());
}

// Copies the box into the label that started with the hint. Deleting all input leaves the label
// blank; the hint is not put back.
void NUiGameFriend::editBoxTextChanged(engine::EditBox* box, const std::string&) {
    if (box && getUiTextSearchID()) getUiTextSearchID()->SetText(box->getText().c_str());
}

// The return key copies the text but starts no search; that is left to the search button.
void NUiGameFriend::editBoxReturn(engine::EditBox* box) {
    if (box && getUiTextSearchID()) getUiTextSearchID()->SetText(box->getText().c_str());
}

// --- Facebook list and rewards

#define FB_RING                                                                      \
    Ring<stUiFBFriend> {                                                             \
        m_FBFriendItems, m_FBFriend, getUiScrollFBFriend(), getUiPaneFBFriendItem(), \
            g_pNMyInfo->GetFbFriendInfoCount(), 20,                                  \
            [this](stUiFBFriend* r, int i) { SetFBFriendItemInfo(r, i); }            \
    }

void NUiGameFriend::CreateFBFriendItem() {
    PrepareContainer(getUiScrollFBFriend(), getUiPaneFBFriendItem(), GetFindTagUi(117), 20);
    while (static_cast<int>(m_FBFriendItems.size()) < kRingSize) {
        const size_t before = m_FBFriendItems.size();
        AddFBFriendItem();
        if (m_FBFriendItems.size() == before) break;
    }
    InitFBFriendItem();
}

// Built from pane 117, with a photo pane at tag 124 and no portrait to bind.
void NUiGameFriend::AddFBFriendItem() {
    const int k = static_cast<int>(m_FBFriendItems.size());
    NUiPane* pane = RowPane(k == 0 ? GetFindTagUi(117) : m_FBFriendItems[0]->getUiPane(), k);
    if (!pane) return;
    const int off = 1000 * k;
    auto row = std::make_unique<stUiFBFriend>();
    row->setUiPane(pane);
    row->setUiTextNick(Find<NUiText>(pane, 119 + off));
    row->setUiTextLastLogin(Find<NUiText>(pane, 120 + off));
    row->setUiBtn(Find<NUiButton>(pane, 121 + off));
    row->setUiPaneFBImg(Find<NUiPane>(pane, 124 + off));
    if (NUiButton* b = row->getUiBtn())
        b->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameFriend::OnFBFriendHeartUp),
                                               eUI_EVENT_TOUCH_UP_INSIDE);
    m_FBFriendItems.push_back(std::move(row));
}

void NUiGameFriend::InitFBFriendItem() {
    FB_RING.Reset();
}
// The badge may still be unbound: during Init the friend list update comes through here first.
void NUiGameFriend::WriteFBFriendCount() {
    if (m_FBFriendCount.getUiTextCount())
        m_FBFriendCount.getUiTextCount()->SetText(
            NFormat::Str("%d", g_pNMyInfo->GetFbFriendInfoCount()).c_str());
}
void NUiGameFriend::UpdateFBFriend() {
    WriteFBFriendCount();
    FB_RING.Refill();
}
void NUiGameFriend::ReUpdateFBFriend() {
    WriteFBFriendCount();
    FB_RING.RefillKeeping();
}
void NUiGameFriend::UpdateFBFriendUpScrollList() {
    FB_RING.Forward();
}
void NUiGameFriend::UpdateFBFriendDownScrollList() {
    FB_RING.Backward();
}
void NUiGameFriend::OnFBFriendScrollMove(engine::Node*, void* delta) {
    if (!m_FBFriendItems.empty() && m_FBFriendItems[0]->getUiPane())
        NUiRingList::Walk(
            delta, Height(m_FBFriendItems[0]->getUiPane()), [this] { UpdateFBFriendUpScrollList(); },
            [this] { UpdateFBFriendDownScrollList(); });
}

void NUiGameFriend::SetFBFriendItemInfo(stUiFBFriend* row, int i) {
    const stFBFriendInfo* f = g_pNMyInfo->GetFbFriendInfoIdx(i);
    if (!row || !f) return;
    row->m_nUID = f->nUID;
    long long id = f->nUID;
    // Without a photo manager the image pane is left alone, while the name and the button are
    // still updated.
    if (row->getUiPaneFBImg() && g_pNPhotoMgr)
        g_pNPhotoMgr->SetPhotoImg(row->getUiPaneFBImg(), id, f->PhotoUrl.c_str());
    if (row->getUiTextNick()) row->getUiTextNick()->SetText(f->Name.c_str());
    // The button asks someone to become a game friend, so it is hidden for those who already are.
    // It is written in both cases, because a recycled row may have it hidden.
    if (row->getUiBtn()) row->getUiBtn()->setVisible(!g_pNMyInfo->GetIsGameFriend(f->nUID));
}

// Despite the name no heart is sent: a touch opens the same popup as the recommendation list,
// marked with eASK_FROM_FACEBOOK.
void NUiGameFriend::OnFBFriendHeartUp(engine::Ref* sender, unsigned) {
    for (auto& row : m_FBFriendItems)
        if (sender && row->getUiBtn() == sender) {
            if (const stFBFriendInfo* f = g_pNMyInfo->GetFbFriendInfoUID(row->m_nUID))
                OpenAskPopup(f->Name, f->nUID, eASK_FROM_FACEBOOK);
            return;
        }
}

// Reward rows form a fixed column without a ring. The calls have to run upwards from 0, because
// row 0 is pane 95 itself and the later ones are copies of it; if row 0 is missing they are
// skipped.
void NUiGameFriend::addFBRewardItem(int i) {
    NUiPane* first =
        i == 0 ? GetFindTagUi(95) : (m_FBRewardItems.empty() ? nullptr : m_FBRewardItems[0]->getUiPane());
    NUiPane* pane = RowPane(first, i);
    if (pane) {
        // RowPane leaves the position to its caller. Row 2 goes two row heights below the first.
        if (i > 0) pane->setPosition(first->getPositionX(), first->getPositionY() - i * Height(first));
        auto row = std::make_unique<stUiFBReward>();
        row->setUiPane(pane);
        row->setUiTextTitle(Find<NUiText>(pane, 104 + 1000 * i));
        row->setUiTextRewardCount(Find<NUiText>(pane, 103 + 1000 * i));
        m_FBRewardItems.push_back(std::move(row));
    }
    // Runs even if the last pane could not be made, so the rows that do exist are still filled.
    if (i == kRewardRows - 1) UpdateFBRewardItem();
}

void NUiGameFriend::UpdateFBRewardItem() {
    if (m_FBRewardCount.getUiTextCount())
        m_FBRewardCount.getUiTextCount()->SetText(
            NFormat::Str("%d", g_pNMyInfo->GetFbFriendInfoCount()).c_str());
    for (int i = 0; i < static_cast<int>(m_FBRewardItems.size()); ++i)
        SetFBRewardItem(m_FBRewardItems[i].get(), i);
}

void NUiGameFriend::SetFBRewardItem(stUiFBReward* row, int i) {
    if (!row) return;
    // Row 0 asks for 1 friend and gives 5. From row 1 on both numbers are 10 times the index: 10
    // for 10, then 20 for 20.
    const int needed = i == 0 ? 1 : 10 * i;
    const int reward = i == 0 ? 5 : 10 * i;
    if (row->getUiTextRewardCount()) row->getUiTextRewardCount()->SetText(NFormat::Str("%d", reward).c_str());
    if (row->getUiTextTitle())
        row->getUiTextTitle()->SetText(NFormat::Str(g_pNTblString->GetString(1735).c_str(), needed).c_str());
    // Redrawn when the step changes, so a row not reached is set back to white.
    if (row->getUiPane()) row->getUiPane()->setColor(i < g_pNMyInfo->m_FBRewardLevel ? kRewardDone : kWhite);
}

// --- screen buttons

void NUiGameFriend::OnMenuUp(engine::Ref* sender, unsigned) {
    // Turns the button tag into a tab id: (14 - 14) / 4 is 0 and (18 - 14) / 4 is 1.
    SetSubUiType(static_cast<char>((TagOf(sender) - 14) / 4));
}

void NUiGameFriend::OnBackUp(engine::Ref*, unsigned) {
    // An earlier id that is no tab makes SetSubUiType hide the screen, so this button leads either
    // back to a tab or out.
    SetSubUiType(GetOldSubUiType());
}

void NUiGameFriend::OnInviteUp(engine::Ref*, unsigned) {
    if (!g_pNFacebook) return;
    if (NNative::FB_GetHasToken()) {
        g_pNFacebook->FriendInvite();
    } else {
        // The call type has to be in place before Login starts. The invitation itself is not begun
        // on this path.
        g_pNFacebook->SetUserInfoCallType(2);
        g_pNFacebook->Login();
    }
}

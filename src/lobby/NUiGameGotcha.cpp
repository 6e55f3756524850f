/*
 * Runs a draw screen in which a button press leads to a confirmation popup and sends no draw
 * itself. Init binds the widgets by layout tag, UpdateGotchaMain copies the player's gems, points
 * and free draws from g_pNMyInfo into them, and the draw buttons go to three Ask methods that
 * check the balance before asking for confirmation. OnGotchaContinue feeds the same Ask methods
 * after a result popup, so a repeated draw passes the same checks. SetSubUiType doubles as the way
 * out: an id other than 0 or -100 goes to the lobby manager instead of the base class.
 */
#include "lobby/NUiGameGotcha.h"

#include <string>

#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiNode.h"

namespace {

template <typename T>
T* Find(const NUiGame* game, int tag) {
    // A missing tag and a widget of another type both end as null, so callers test the result
    // before use.
    return dynamic_cast<T*>(game->GetFindTagUi(tag));
}

std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

using NUiNode::Show;

void SetNumber(NUiText* text, int value) {
    if (text) text->SetText(value, false);
}

// A confirmation whose text is a table format filled with a price grouped by thousands.
void AskWithPrice(int popup, int format, int price) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(popup), nullptr,
                           NFormat::Str(Str(format).c_str(), NHelper::GetCommaString(price)).c_str());
}

// Returns true after telling the player why, so a caller just stops and opens no popup of its own.
bool BoxFull() {
    if (g_pNMyInfo->GetIsEmptySlot()) return false;
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(14), 182);
    return true;
}

}  // namespace

NUiGameGotcha::NUiGameGotcha() {
    m_OpenType = eUI_OPEN_RIGHT;
}

NUiGameGotcha::~NUiGameGotcha() {
    NUiGameGotcha::Clear();
}

void NUiGameGotcha::Clear() {
    setUiTextBack(nullptr);
    setUiPanePointAble(nullptr);
    setUiTextPointAble(nullptr);
    setUiPaneCashAble(nullptr);
    setUiTextCashAble(nullptr);
    setUiPaneSpecialAble(nullptr);
    setUiTextSpecialAble(nullptr);
    setUiScrollView(nullptr);
    setUiMainPane(nullptr);
    setUiTextHavePoint(nullptr);
    setUiBtnOnceCashDraw(nullptr);
    setUiBtnFreeDraw(nullptr);
    setUiTextFreeDrawCount(nullptr);
    m_UiBgMove.Clear();
    m_BackAni = nullptr;
}

bool NUiGameGotcha::Init() {
    if (!NUiGame::Init() || !Load(kLayoutName)) return false;
    setUiScrollView(Find<NUiScrollView>(this, 7));
    setUiMainPane(GetFindTagUi(8));
    setUiTextBack(Find<NUiText>(this, 6));
    if (NUiText* back = getUiTextBack()) back->SetTextTable(19);
    if (NUiPane* deco = GetFindTagUi(5)) {
        m_BackAni = NKoAniAction::createForUi("ui_nqb_lobby_back.nani", deco);
        if (m_BackAni) m_BackAni->PlayMotion(0, deco);
    }
    auto bind = [this](int tag, engine::SEL_ControlHandler handler) {
        auto* button = Find<NUiButton>(this, tag);
        if (button) button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
        return button;
    };
    bind(3, cccontrol_selector(NUiGameGotcha::OnBackUp));
    bind(14, cccontrol_selector(NUiGameGotcha::OnGotchaFriendSingleUp));
    bind(20, cccontrol_selector(NUiGameGotcha::OnGotchaFriendTenUp));
    setUiBtnOnceCashDraw(bind(31, cccontrol_selector(NUiGameGotcha::OnGotchaCashSingleUp)));
    // The free button shares the single gem handler; AskCashDraw decides from m_FreeCard whether
    // the draw costs anything.
    setUiBtnFreeDraw(bind(43, cccontrol_selector(NUiGameGotcha::OnGotchaCashSingleUp)));
    bind(37, cccontrol_selector(NUiGameGotcha::OnGotchaCashTenUp));
    bind(63, cccontrol_selector(NUiGameGotcha::OnSpcialGotItemUp));
    setUiTextHavePoint(Find<NUiText>(this, 52));
    setUiPanePointAble(GetFindTagUi(53));
    setUiTextPointAble(Find<NUiText>(this, 54));
    setUiPaneCashAble(GetFindTagUi(55));
    setUiTextCashAble(Find<NUiText>(this, 56));
    setUiPaneSpecialAble(GetFindTagUi(69));
    setUiTextSpecialAble(Find<NUiText>(this, 70));
    setUiTextFreeDrawCount(Find<NUiText>(this, 47));

    SetNumber(Find<NUiText>(this, 18), kFriendDrawPoints);
    SetNumber(Find<NUiText>(this, 24), kFriendDrawPoints * 10);
    SetNumber(Find<NUiText>(this, 67), kSpecialDrawCash);
    for (int tag : {19, 36, 68})
        if (auto* t = Find<NUiText>(this, tag)) t->SetTextTable(126);
    for (int tag : {25, 42})
        if (auto* t = Find<NUiText>(this, tag)) t->SetTextTable(127);
    const int labels[][2] = {{51, 1040}, {12, 117},  {13, 1107}, {29, 118}, {30, 1108},
                             {60, 1712}, {61, 1713}, {62, 1714}, {48, 1716}};
    for (const auto& [tag, id] : labels)
        if (auto* t = Find<NUiText>(this, tag)) t->SetTextTable(id);

    m_UiBgMove.Set(GetFindTagUi(1));
    Show(m_UiBgMove.getUiPane(), false);
    UpdateGotchaMain();
    // The layout position must be saved before MovePageToTop, which computes from it. Since that
    // method starts from this saved point and not from the current one, calling it again does not
    // shift the page further.
    if (NUiPane* page = getUiMainPane()) m_MainPanePos = page->getPosition();
    MovePageToTop();
    setVisible(false);
    SetUiVisible(false);
    return true;
}

void NUiGameGotcha::MovePageToTop() {
    NUiPane* page = getUiMainPane();
    NUiScrollView* view = getUiScrollView();
    if (!page || !view) return;
    // With a page 900 high, a view 600 high and a saved y of 100, over is 300 and the page goes to
    // y = -200. A page shorter than the view gives a negative over, which raises y instead.
    const float over = page->getContentSize().height - view->getContentSize().height;
    page->setPosition(engine::Vec2(m_MainPanePos.x, m_MainPanePos.y - over));
}

void NUiGameGotcha::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (visible) {
        SetSubUiType(0);
        UpdateGotchaMain();
        PlayUiOpen(eUI_OPEN_FADE, m_UiBgMove.m_StartPos, m_UiBgMove.getUiPane());
    } else {
        PlayUiClose(eUI_OPEN_FADE, m_UiBgMove.m_StartPos, m_UiBgMove.getUiPane());
    }
}

void NUiGameGotcha::OnCompleteOpen(engine::Node*) {
    // Puts the page back at its layout position, undoing the shift from MovePageToTop, when
    // StartTutorial(23) returns true.
    if (g_pNMyInfo->StartTutorial(23))
        if (NUiPane* page = getUiMainPane()) page->setPosition(m_MainPanePos);
}

void NUiGameGotcha::SetSubUiType(char type) {
    // Plain char may be unsigned, where -100 would read 156, fail the test below and leave the
    // screen.
    const auto id = static_cast<signed char>(type);
    if (id != 0 && id != -100) {
        g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
        return;
    }
    NUiGame::SetSubUiType(type);
}

void NUiGameGotcha::RefreshCurSubUi() {
    if (m_SubUiType == 0) UpdateGotchaMain();
}

void NUiGameGotcha::UpdateGotchaMain() {
    const int gems = g_pNMyInfo->m_Cash;
    const int points = g_pNMyInfo->m_FriendPoint;
    const int free = g_pNMyInfo->m_FreeCard;
    const int price = NHelper::GetGotchCashPrice();
    SetNumber(Find<NUiText>(this, 35), price);
    SetNumber(Find<NUiText>(this, 41), price * 10);
    if (NUiText* have = getUiTextHavePoint()) have->SetText(NFormat::Str("%d%s", points, Str(1082)).c_str());
    Show(getUiPanePointAble(), points >= kFriendDrawPoints);
    SetNumber(getUiTextPointAble(), points / kFriendDrawPoints);
    Show(getUiPaneCashAble(), price > 0 && gems >= price);
    // With a price of 30 and 95 gems the label shows 95 / 30 = 3 draws. A price of 0 or less skips
    // the division and leaves the old number, while the line above hides the pane.
    if (price > 0) SetNumber(getUiTextCashAble(), gems / price);
    if (getUiPaneSpecialAble() && getUiTextSpecialAble()) {
        Show(getUiPaneSpecialAble(), gems >= kSpecialDrawCash);
        SetNumber(getUiTextSpecialAble(), gems / kSpecialDrawCash);
    }
    // The two conditions are exact opposites, so one button is shown whenever the other is hidden.
    Show(getUiBtnOnceCashDraw(), free <= 0);
    Show(getUiBtnFreeDraw(), free > 0);
    SetNumber(getUiTextFreeDrawCount(), free);
}

void NUiGameGotcha::OnBackUp(engine::Ref*, unsigned) {
    SetSubUiType(static_cast<char>(GetOldSubUiType()));
}

void NUiGameGotcha::AskFriendDraw(int count) {
    if (BoxFull()) return;
    const int price = kFriendDrawPoints * count;
    // Holding exactly the price is enough, since only a smaller balance is refused. The void cast
    // drops the popup's result within the return.
    if (g_pNMyInfo->m_FriendPoint < price) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), 174));
    AskWithPrice(count == 1 ? 30 : 31, count == 1 ? 1150 : 1151, price);
}

void NUiGameGotcha::AskCashDraw(int count) {
    if (BoxFull()) return;
    const int price = NHelper::GetGotchCashPrice() * count;
    // Tested before the balance, so a player with a free card can draw without gems. A ten-draw
    // does not look at free cards and is priced for all ten.
    if (count == 1 && g_pNMyInfo->m_FreeCard > 0)
        return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(32), 1717));
    if (g_pNMyInfo->m_Cash < price) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(15), 176));
    AskWithPrice(count == 1 ? 32 : 33, count == 1 ? 1152 : 1153, price);
}

void NUiGameGotcha::AskSpecialDraw() {
    if (g_pNMyInfo->m_Cash < kSpecialDrawCash) return void(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(15), 176));
    AskWithPrice(72, 1152, kSpecialDrawCash);
}

void NUiGameGotcha::OnGotchaFriendSingleUp(engine::Ref*, unsigned) {
    AskFriendDraw(1);
}

void NUiGameGotcha::OnGotchaFriendTenUp(engine::Ref*, unsigned) {
    AskFriendDraw(10);
}

void NUiGameGotcha::OnGotchaCashSingleUp(engine::Ref*, unsigned) {
    AskCashDraw(1);
}

void NUiGameGotcha::OnGotchaCashTenUp(engine::Ref*, unsigned) {
    AskCashDraw(10);
}

void NUiGameGotcha::OnSpcialGotItemUp(engine::Ref*, unsigned) {
    AskSpecialDraw();
}

void NUiGameGotcha::OnGotchaContinue(int kind, int count) {
    // Without an open popup of type 8 or 73 the call does nothing. Both are closed before the
    // switch, so the new confirmation does not open beside the old result.
    if (!g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(8)) && !g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(73))) return;
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(8));
    g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(73));
    switch (kind) {
        case 0:
            // Any count other than 1 becomes 10, so 0 or 5 also asks for ten.
            AskFriendDraw(count == 1 ? 1 : 10);
            break;
        case 1:
            AskCashDraw(count == 1 ? 1 : 10);
            break;
        case 2:
            AskSpecialDraw();
            break;
        default:
            break;
    }
}

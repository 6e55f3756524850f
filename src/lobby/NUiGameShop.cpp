/*
 * Runs a three-tab shop screen: Init wires the buttons and builds one article list, and page
 * changes go through SetSubUiType, which repaints the tabs and updates that list. The state they
 * share is m_SubUiType, where -1 means no page is chosen; both Init and hiding leave it so. The
 * same screen serves the lobby and a battle, so the back text and the back button check the scene
 * type.
 */
#include "lobby/NUiGameShop.h"

#include "battle/NStage.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiButton.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

// Layout tags advance by four per page: the button, its background at +1 and its label at +2, so
// page 1 uses 35, 36 and 37. Init and OnMenuUp both depend on this spacing.
constexpr int kTabButton = 31, kTabStep = 4;
constexpr int kQuestScreen = 1;

const engine::Color3B kSelectedFill{0, 0, 0}, kSelectedStroke{176, 217, 54};
const engine::Color3B kIdleFill{163, 178, 33}, kIdleStroke{13, 38, 0};

// Gives null when the element is of another type than T, so a changed layout yields null rather
// than a bad cast.
template <typename T>
T* Find(const NUiGame* game, int tag) {
    return dynamic_cast<T*>(game->GetFindTagUi(tag));
}

bool InBattle() {
    return g_pNStage->GetSceneType() == eSCENE_TYPE_BATTLE;
}

}  // namespace

void NUiGameShop::stUiShopMenu::Clear() {
    setUiResizeBg(nullptr);
    setUiPaneNew(nullptr);
    setUiText(nullptr);
}

NUiGameShop* NUiGameShop::create() {
    auto* screen = new NUiGameShop();
    return screen->Init() ? screen : nullptr;
}

// Page 0 until a layout is read: the account model refreshes the video rows of that page.
NUiGameShop::NUiGameShop() {
    m_OpenType = eUI_OPEN_RIGHT;
    m_SubUiType = 0;
}

NUiGameShop::~NUiGameShop() {
    NUiGameShop::Clear();
}

void NUiGameShop::Clear() {
    for (auto& menu : m_Menu) menu.Clear();
    setUiTextBack(nullptr);
    setScroll(nullptr);
    m_BackAni = nullptr;
}

bool NUiGameShop::Init() {
    if (!NUiGame::Init() || !Load(kLayoutName)) return false;
    const int labels[kPageCount] = {114, 116, 115};
    for (int p = 0; p < kPageCount; ++p) {
        const int b = kTabButton + kTabStep * p;
        if (auto* button = Find<NUiButton>(this, b))
            button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameShop::OnMenuUp),
                                                        eUI_EVENT_TOUCH_UP_INSIDE);
        m_Menu[p].setUiResizeBg(Find<NUiResizePane>(this, b + 1));
        m_Menu[p].setUiText(Find<NUiText>(this, b + 2));
        if (NUiText* label = m_Menu[p].getUiText()) label->SetTextTable(labels[p]);
    }
    setUiTextBack(Find<NUiText>(this, 5));
    if (auto* back = Find<NUiButton>(this, 2))
        back->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameShop::OnBackUp),
                                                  eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* restore = Find<NUiButton>(this, 6)) {
        restore->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameShop::OnRestoreUp),
                                                     eUI_EVENT_TOUCH_UP_INSIDE);
        restore->setVisible(false);
    }
    if (auto* text = Find<NUiText>(this, 8)) {
        text->SetTextTable(1718);
        text->setVisible(false);
    }
    if (NUiPane* deco = GetFindTagUi(4)) {
        m_BackAni = NKoAniAction::createForUi("ui_nqb_lobby_back.nani", deco);
        if (m_BackAni) m_BackAni->PlayMotion(0, deco);
    }
    auto* list = new NUiScrollShop();
    setScroll(list);
    list->Init(this, Find<NUiScrollView>(this, 12), GetFindTagUi(13), GetFindTagUi(14));
    list->CreateItem();
    setVisible(false);
    // Also turns the constructor's page 0 into -1, so the first show runs a full page change
    // instead of returning early as already selected.
    SetUiVisible(false);
    return true;
}

void NUiGameShop::SetUiVisible(bool visible) {
    if (!visible) {
        NUiGame::SetUiVisible(false);
        // Forgets the page, so the next show opens page 0 unless a caller picks one before it.
        m_SubUiType = -1;
        return;
    }
    if (m_SubUiType < 0) SetSubUiType(0);
    NUiGame::SetUiVisible(true);
}

void NUiGameShop::OnCompleteOpen(engine::Node*) {
    g_pNMyInfo->CheckEventCashPopup();
    g_pNMyInfo->StartTutorial(24);
}

void NUiGameShop::SetSubUiType(char page) {
    const auto id = static_cast<signed char>(page);
    // The unsigned compare catches negative pages too: -1 reads as 255 and leaves for the lobby,
    // while -100 is let through to the return below.
    if (static_cast<unsigned char>(page) >= kPageCount && id != -100) {
        g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
        return;
    }
    if (id == m_SubUiType || id == -100) return;
    if (NUiText* back = getUiTextBack()) back->SetTextTable(InBattle() ? 1078 : 18);
    // Has to come before UpdateMenu, which picks the lit tab by m_SubUiType.
    NUiGame::SetSubUiType(page);
    UpdateMenu();
    if (NUiScrollShop* list = getScroll()) list->UpdateList();
}

void NUiGameShop::UpdateMenu() {
    // Sprite frames of the three background pieces per tab; an idle tab adds 10, so page 0 goes
    // from 5, 6, 9 to 15, 16, 19.
    const int frames[kPageCount][3] = {{5, 6, 9}, {8, 6, 9}, {8, 6, 7}};
    for (int p = 0; p < kPageCount; ++p) {
        const bool on = p == m_SubUiType;
        if (NUiResizePane* bg = m_Menu[p].getUiResizeBg())
            for (int piece = 0; piece < 3; ++piece) bg->SetResizeSprIdx(piece, frames[p][piece] + (on ? 0 : 10));
        if (NUiText* label = m_Menu[p].getUiText()) {
            label->SetFontColor(on ? kSelectedFill : kIdleFill);
            label->SetEnableStorke(on ? kSelectedStroke : kIdleStroke, label->GetStrokeSize());
        }
    }
}

void NUiGameShop::OnMenuUp(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // Reverses the tag layout: tags 31, 35 and 39 give pages 0, 1 and 2.
    SetSubUiType(static_cast<char>((node->getTag() - kTabButton) / kTabStep));
}

void NUiGameShop::OnBackUp(engine::Ref*, unsigned) {
    if (InBattle()) {
        g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_SHOP);
        return;
    }
    NUiGameLobbyMgr* screens = g_pNLobby->GetUiGameLobbyMgr();
    // A reference, so the reset below writes to the account model. A negative value means no
    // screen to return to, and the lobby is shown instead.
    int& marker = g_pNMyInfo->m_ShopReturnUiType;
    if (marker < 0) {
        screens->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
    } else if (marker == kQuestScreen && screens->getUiGameQuest()) {
        // The quest screen clears the marker itself when it shows.
        screens->SetLobbyUiVisible(kQuestScreen, false);
    } else {
        // Also reached with the quest marker when there is no quest screen; that screen cannot
        // clear the marker then, so it is reset here.
        screens->SetLobbyUiVisible(static_cast<char>(marker), false);
        marker = -1;
    }
}

void NUiGameShop::OnRestoreUp(engine::Ref*, unsigned) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_RESTORE_PURCHASE, 1719);
}

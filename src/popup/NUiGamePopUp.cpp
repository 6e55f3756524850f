/*
 * Runs a message window with at most two buttons, whose labels and actions are picked by the popup
 * type. CustomizeByType finds the panes by tag and has to run first, because the text setters and
 * the layout skip any pane that is still null. UpdateCustomizeByType then sizes the boxes around
 * the current text and places buttons and title on their edges, so it belongs after the texts are
 * set. Closing plays a fade pane and a slide pane, and OnEndUiClose finishes by closing the layer.
 * In the tap handlers a break reaches the shared close at the bottom, while a return means the
 * case has dealt with the window itself.
 */
#include "popup/NUiGamePopUp.h"

#include <algorithm>
#include <cstdlib>

#include "app/bridge/NInApp.h"
#include "app/bridge/NNative.h"
#include "app/bridge/NSocialBase.h"
#include "app/bridge/NUnityAds.h"
#include "app/shell/NGameApp.h"
#include "app/shell/NTitleScene.h"
#include "app/shell/NUiGameLang.h"
#include "battle/NStage.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NPrice.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "model/NGameConfig.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpShop.h"
#include "ui/NUiButton.h"
#include "ui/NUiPane.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiText.h"

namespace {

// Negative, so that the "cancel > 0" tests in CustomizeByType both hide the left button and skip
// the string lookup.
constexpr int kNoButton = -1;
// This and the next are string table ids, resolved through g_pNTblString when the window is set
// up.
constexpr int kDefaultCancel = 1078;
constexpr int kDefaultConfirm = 22;

}  // namespace

// Gives the string id for the left button, or kNoButton for a window with the right button alone.
// Type 1 yields -1 and loses its left button; type 25 yields 75, because its left button leads to
// the shop instead of cancelling. Types outside 1..eUI_POPUP_TYPE_MAX get the default label.
int NUiGamePopUp::CancelLabelOf(int type) {
    if (type < 1 || type > eUI_POPUP_TYPE_MAX) return kDefaultCancel;
    switch (type) {
        case 1:
        case 16:
        case 60:
        case 77:
        case 78:
            return kNoButton;
        case 2:
        case 20:
        case 27:
        case 28:
        case 30:
        case 31:
        case 32:
        case 33:
        case 42:
        case 47:
            return 89;
        case 25:
            return 75;
        case 61:
            return 1669;
        default:
            return kDefaultCancel;
    }
}

// There is no "no button" result here: the right button is shown for every type, so each type
// needs a valid string id.
int NUiGamePopUp::ConfirmLabelOf(int type) {
    if (type == 60) return 1648;
    if (type == 61) return 1681;
    return kDefaultConfirm;
}

NUiGamePopUp::NUiGamePopUp() = default;

NUiGamePopUp::~NUiGamePopUp() = default;

bool NUiGamePopUp::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

// The tags are a contract with the window's layout: renumbering a pane there breaks the lookup
// here. A missing pane, or one of another class, becomes null through dynamic_cast, which is why
// later uses test the pointers.
void NUiGamePopUp::CustomizeByType() {
    m_UiPaneMainBg = GetFindTagUi(3);
    m_UiPaneSubBg = GetFindTagUi(4);
    m_UiTextContents = dynamic_cast<NUiText*>(GetFindTagUi(5));
    m_UiBtnLeft = dynamic_cast<NUiButton*>(GetFindTagUi(9));
    m_UiBtnRight = dynamic_cast<NUiButton*>(GetFindTagUi(6));
    m_UiTextLeft = dynamic_cast<NUiText*>(GetFindTagUi(11));
    m_UiTextRight = dynamic_cast<NUiText*>(GetFindTagUi(8));
    m_UiResizeLeft = dynamic_cast<NUiResizePane*>(GetFindTagUi(10));
    m_UiResizeRight = dynamic_cast<NUiResizePane*>(GetFindTagUi(7));
    m_UiResizeTitle = dynamic_cast<NUiResizePane*>(GetFindTagUi(12));
    m_UiTextTitle = dynamic_cast<NUiText*>(GetFindTagUi(13));

    // Long texts grow the boxes rather than shrink; a line that would take the boxes past the frame's
    // width wraps, so they grow in height instead.
    if (m_UiTextContents) {
        m_UiTextContents->m_bFitToPane = false;
        // A first limit only; UpdateCustomizeByType replaces it when the measured text is wider
        // than the screen has room for.
        m_UiTextContents->SetMaxLineWidth(kMaxTextWidth);
    }

    m_MoveUiFade.Set(GetFindTagUi(1));
    m_MoveUiSlide.Set(GetFindTagUi(2));

    // The handlers capture a bare this, so the buttons must not fire once the popup is destroyed.
    if (m_UiBtnLeft)
        m_UiBtnLeft->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnLeftBtn(s, e); },
                                                eUI_EVENT_TOUCH_UP_INSIDE);
    if (m_UiBtnRight)
        m_UiBtnRight->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnRightBtn(s, e); },
                                                 eUI_EVENT_TOUCH_UP_INSIDE);

    const int cancel = CancelLabelOf(m_PopUpType);
    const int confirm = ConfirmLabelOf(m_PopUpType);
    // This visibility also steers the layout: UpdateCustomizeByType reads it to decide whether the
    // right button stands alone.
    if (m_UiBtnLeft) m_UiBtnLeft->setVisible(cancel > 0);
    if (m_UiBtnRight) m_UiBtnRight->setVisible(true);
    if (cancel > 0 && m_UiTextLeft) m_UiTextLeft->SetText(g_pNTblString->GetString(cancel).c_str());
    if (m_UiTextRight) m_UiTextRight->SetText(g_pNTblString->GetString(confirm).c_str());
}

// Null and "" both hide the title text and its plate. The previous text stays in the hidden pane
// and is replaced by the next title that is shown.
void NUiGamePopUp::SetTitleText(const char* title) {
    // An empty title is no title: its plate would stand empty over the window.
    const bool shown = title && *title;
    if (m_UiTextTitle) {
        if (shown) m_UiTextTitle->SetText(title);
        m_UiTextTitle->setVisible(shown);
    }
    if (m_UiResizeTitle) m_UiResizeTitle->setVisible(shown);
}

void NUiGamePopUp::SetContentsText(const char* text) {
    if (m_UiTextContents) m_UiTextContents->SetText(text ? text : "");
}

// Works in a fixed order: limit the line width, measure, scale if too tall, size the boxes, then
// hang buttons and title on the new edges. Button visibility has to be settled beforehand. Without
// the text or either box nothing is laid out at all.
void NUiGamePopUp::UpdateCustomizeByType() {
    if (!m_UiTextContents || !m_UiPaneMainBg || !m_UiPaneSubBg) return;
    engine::Rect box = m_UiTextContents->GetTextBoundingBox();
    // A text wider than the frame allows wraps, so that the window grows downwards and stays on the frame
    // (and inside the design width, wherever a wider frame puts the design area).
    const float room =
        std::min(engine::Director::getInstance()->getVisibleSize().width, NGameApp::kDesignWidth);
    // Subtracts the same margins that are added back below, so a text exactly this wide gives an
    // outer box of room - kFrameMargin. The kMinWidth floor keeps the line width from collapsing
    // on a very narrow frame.
    const float widest = std::max(kMinWidth, room - kFrameMargin - kOuterExtraW) - kTextMargin;
    if (box.size.width > widest) {
        m_UiTextContents->SetMaxLineWidth(widest);
        // Measured again because wrapping changes both the width and the height.
        box = m_UiTextContents->GetTextBoundingBox();
    }
    engine::Size text = box.size;
    // Only a text of more lines than the frame holds is scaled down, to the height that still fits.
    if (engine::LabelTTF* label = m_UiTextContents->getTextLabel(); label && text.height > kMaxTextHeight) {
        // A text twice kMaxTextHeight tall gets a scale of 0.5. The width shrinks by the same
        // factor, so the box is sized from the scaled text and not from the one measured above.
        const float scale = kMaxTextHeight / text.height;
        label->setScale(scale);
        text = engine::Size(text.width * scale, text.height * scale);
    }
    // Short texts still get a box of kMinWidth by kMinHeight.
    const float w = std::max(text.width + kTextMargin, kMinWidth);
    const float h = std::max(text.height + kTextMargin, kMinHeight);
    m_UiPaneSubBg->setContentSize(engine::Size(w, h));
    m_UiPaneMainBg->setContentSize(engine::Size(w + kOuterExtraW, h + kOuterExtraH));

    // Taken as the middle of the inner box: at.y - h / 2 is its bottom edge and at.y + h / 2 its
    // top edge.
    const engine::Vec2 at = m_UiPaneSubBg->getPosition();
    if (m_UiBtnLeft && m_UiBtnRight) {
        // For a button 60 high with its anchor at 0.5, the position is 12 + 30 = 42 below the box,
        // which leaves a gap of 12 above the button.
        auto placeY = [&](NUiButton* b) {
            return at.y - h / 2 - 12 - b->getContentSize().height * b->getAnchorPoint().y;
        };
        // Keeps the button's left edge 16 inside the box. With at.x 300, w 400 and a button 160
        // wide anchored at 0.5, x is 300 - 200 + 16 + 80 = 196.
        const float lx =
            m_UiBtnRight->isVisible()
                ? at.x - w / 2 + 16 + m_UiBtnLeft->getContentSize().width * m_UiBtnLeft->getAnchorPoint().x
                : 300;
        // The mirror image: the same numbers give 300 + 200 - 16 - 80 = 404. A button without a
        // visible partner goes to the fixed x of 300, whatever the box width.
        const float rx =
            m_UiBtnLeft->isVisible()
                ? at.x + w / 2 - 16 - m_UiBtnRight->getContentSize().width * m_UiBtnRight->getAnchorPoint().x
                : 300;
        m_UiBtnLeft->setPosition(lx, placeY(m_UiBtnLeft));
        m_UiBtnRight->setPosition(rx, placeY(m_UiBtnRight));
    }
    // The plate's bottom edge overlaps the top of the box by 8, and the title text below uses 5.
    // Multiplying by the anchor makes this hold for any anchor.
    if (m_UiResizeTitle)
        m_UiResizeTitle->setPositionY(at.y + h / 2 - 8 +
                                      m_UiResizeTitle->getContentSize().height *
                                          m_UiResizeTitle->getAnchorPoint().y);
    if (m_UiTextTitle)
        m_UiTextTitle->setPositionY(
            at.y + h / 2 - 5 + m_UiTextTitle->getContentSize().height * m_UiTextTitle->getAnchorPoint().y);
}

// Opening plays both panes and shows the layer at once. Closing runs in two stages: the panes play
// out first, and the layer normally follows from OnEndUiClose.
void NUiGamePopUp::SetUiVisible(bool visible) {
    if (visible) {
        PlayUiOpen(eUI_OPEN_FADE, m_MoveUiFade.m_StartPos, m_MoveUiFade.getUiPane());
        PlayUiOpen(eUI_OPEN_TOP, m_MoveUiSlide.m_StartPos, m_MoveUiSlide.getUiPane());
        NUiGamePopUpBase::SetUiVisible(true);
        return;
    }
    BeginClose();
    // Without either pane there is no pane end to close the layer on.
    if (!m_MoveUiFade.getUiPane() && !m_MoveUiSlide.getUiPane()) {
        NUiGamePopUpBase::SetUiVisible(false);
        return;
    }
    PlayUiClose(eUI_OPEN_FADE, m_MoveUiFade.m_StartPos, m_MoveUiFade.getUiPane());
    PlayUiClose(eUI_OPEN_TOP, m_MoveUiSlide.m_StartPos, m_MoveUiSlide.getUiPane());
    // A layer that scales back does it with its panes: after them it would scale an empty layer, unseen,
    // and hold the closed window twice as long.
    if (m_OpenType != eUI_OPEN_NONE) NUiGamePopUpBase::SetUiVisible(false);
}

// Second stage of closing. It calls the base version of SetUiVisible on purpose: this class's own
// would start both pane animations over again.
void NUiGamePopUp::OnEndUiClose(engine::Node* node) {
    NUiGame::OnEndUiClose(node);
    // A layer close that ended first has closed the window already; a second close would only replay it.
    if (!IsShow()) return;
    NUiGamePopUpBase::SetUiVisible(false);
}

// Does nothing when there is no lobby or no screen manager, so callers need no check of their own.
// The page is narrowed to char; the callers here pass 0 to 2.
void NUiGamePopUp::ShowShopPage(int page) {
    NUiGameLobbyMgr* screens = g_pNLobby ? g_pNLobby->GetUiGameLobbyMgr() : nullptr;
    if (!screens) return;
    screens->ShowShopPage(static_cast<char>(page));
}

// For most types this is a plain cancel that only closes the window.
void NUiGamePopUp::OnLeftBtn(engine::Ref* sender, unsigned event) {
    switch (m_PopUpType) {
        case 12:
            g_pNStage->NotResurrectionProc();
            break;
        // Not a cancel: this button goes to shop page 1 and records a return type for the shop.
        case 25:
            ShowShopPage(1);
            g_pNMyInfo->m_ShopReturnUiType = 1;
            break;
        // Turning this down also ends the resurrection popup. The return avoids running the shared
        // close a second time.
        case 45:
            g_pNStage->NotResurrectionProc();
            SetUiVisible(false);
            g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_RESURRECTION);
            return;
        default:
            break;
    }
    SetUiVisible(false);
}

void NUiGamePopUp::OnRightBtn(engine::Ref* sender, unsigned event) {
    const int type = m_PopUpType;
    // Read before the switch, so the cases test the scene as it was at the tap. The stage must
    // exist for every type, even those that never look at the scene.
    const eSCENE_TYPE scene = g_pNStage->GetSceneType();
    switch (type) {
        case 2:
            g_pNStage->OnGameExit();
            return;
        case 7:
        case 24:
            ShowShopPage(2);
            break;
        // Cash equal to the price is enough. The window is left open on both paths: after the
        // request and under the low-cash popup.
        case 12:
            if (g_pNMyInfo->m_Cash >= NPrice::kResurrectionCash)
                g_Http->SendResurrectionReq();
            else
                g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_RESURRECTION_CASH_LOW, 1268);
            return;
        case 14:
            SetUiVisible(false);
            ShowShopPage(1);
            return;
        // In battle the shop opens as a popup of its own; in the lobby the guild creation popup is
        // closed and the lobby's shop page is shown. In any other scene the tap merely closes the
        // window.
        case 15:
            if (scene == eSCENE_TYPE_BATTLE) {
                auto* shop = dynamic_cast<NUiGamePopUpShop*>(
                    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_SHOP, nullptr, nullptr));
                if (shop && shop->getUiGameShop()) shop->getUiGameShop()->SetSubUiType(0);
            } else if (scene == eSCENE_TYPE_LOBBY) {
                g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_GUILD_CREATE);
                ShowShopPage(0);
            }
            break;
        // Outside battle this is just an acknowledgement; in battle it also leads back to the
        // lobby.
        case 16:
            SetUiVisible(false);
            if (scene == eSCENE_TYPE_BATTLE) g_pNStage->GoLobbyScene();
            return;
        case 17:
            g_Http->SendFriendAnswerReq(-100, false);
            return;
        case 18:
            g_Http->SendMailDeleteReq(CustomNumber(), false);
            break;
        case 19:
            g_Http->SendMailDeleteReq(0, true);
            break;
        case 20:
            g_Http->SendFriendAskReq(CustomNumber());
            break;
        case 25:
            if (NUiGameLobbyMgr* screens = g_pNLobby ? g_pNLobby->GetUiGameLobbyMgr() : nullptr)
                if (NUiGameQuest* quest = screens->getUiGameQuest()) quest->GoGame();
            break;
        case 27:
            // The answer closes this popup and the party window.
            g_Http->SendFriendGiveStaminaReq(CustomNumber());
            return;
        // Types 28 and 29 need a live lobby, as the indexes are read from it at the moment of the
        // tap.
        case 28:
            g_Http->SendEnhanceReq(g_pNLobby->m_EnhanceBaseIdx, g_pNLobby->m_EnhanceSrcIdx);
            break;
        case 29:
            g_Http->SendSellCharReq(g_pNLobby->m_SellIdx);
            break;
        // Paired types share one request and differ in the count: 30 sends 1 and 31 sends 10,
        // likewise 32 and 33 below.
        case 30:
        case 31:
            g_Http->SendFriendGotchaReq(type == 30 ? 1 : 10);
            break;
        case 32:
        case 33:
            g_Http->SendRareGotchaReq(type == 32 ? 1 : 10);
            break;
        case 36:
        case 37:
        case 38:
            // Type 36 gives 7 in guild raid mode and 2 in other modes, type 37 gives 0 and type 38
            // gives 1.
            g_pNLobby->m_ReturnType = type == 36 ? (g_pNStage->GetGameMode() == eGAME_MODE_GUILD_RAID ? 7 : 2)
                                      : type == 37 ? 0
                                                   : 1;
            // Closed at once, so a second tap cannot send the same result again.
            SetUiVisible(false);
            g_pNStage->SetVisilbeResult(2);
            return;
        case 42: {
            // The id is taken before the window closes, since everything after the close still
            // depends on it.
            const int shopId = CustomNumber();
            SetUiVisible(false);
            // When the purchase is not allowed, or the id has no row, nothing is sent, yet the two
            // popups below are closed all the same.
            if (g_pNMyInfo->CanIBuyShop(shopId)) {
                const TblShop* row = g_pNTblShop->GetRecord(shopId);
                // Price types 1 and 2 are paid in gems or gold; every other kind goes to the store.
                if (row && (row->ePriceType == 1 || row->ePriceType == 2))
                    g_Http->SendBuyShopItemReq(shopId);
                else if (row)
                    g_pNInApp->RequestPurchase(shopId, row->GetProductID());
            }
            g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_VIP);
            g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_EVENT_CASH);
            return;
        }
        // Unlike the left button, this leaves the resurrection popup open; the shop is added
        // before this window closes.
        case 45:
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_SHOP, nullptr, nullptr);
            break;
        case 47:
            g_Http->SendFriendDelReq(CustomNumber());
            break;
        case 49:
            OnPellwickXSellPopup(m_CustomData.c_str(), m_CustomData2.c_str());
            break;
        // Types 54 to 58 close first and then send, so they return rather than reach the shared
        // close again.
        case 54:
            SetUiVisible(false);
            g_Http->SendGuildJoinReq(CustomNumber());
            return;
        case 55:
            SetUiVisible(false);
            g_Http->SendGuildOutReq();
            return;
        case 56:
            SetUiVisible(false);
            g_Http->SendGuildDelReq(g_pNGuildInfo->m_MyGuild.nGuildID);
            return;
        case 57:
            SetUiVisible(false);
            g_Http->SendGuildMasterChangeReq(CustomNumber());
            return;
        case 58:
            SetUiVisible(false);
            g_Http->SendGuildMemberOutReq(CustomNumber());
            return;
        // This type has no left button, so sending again is the only choice the window offers.
        case 60:
            g_Http->SendAgain();
            break;
        case 61:
            g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_STAR_POINT, nullptr, nullptr);
            break;
        case 67:
            g_Http->SendSellManyCharReq();
            break;
        case 68:
            g_pNGooglePlus->Login();
            break;
        case 69:
            g_Http->SendUnlinkAccountGoogleReq();
            break;
        case 70:
            g_pNFacebook->Login();
            break;
        case 71:
            g_Http->SendUnlinkAccountFacebookReq();
            break;
        case 72:
            g_Http->SendEventGotChaReq();
            break;
        // CustomNumber carries the chosen language. It is stored before the title scene is
        // entered.
        case 75: {
            SetUiVisible(false);
            g_pNGameConfig->SetLanguage(CustomNumber(), false);
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            // Only when the title scene is already running is its language window hidden and the
            // first-run flag cleared; the title scene is entered again either way.
            if (auto* title = running ? dynamic_cast<NTitleScene*>(running->getChildByTag(NTitleScene::kTag))
                                      : nullptr) {
                if (NUiGameLang* lang = title->getUiGameLang()) lang->SetUiVisible(false);
                g_pNGameConfig->SetFirst(false);
            }
            g_pNStage->GoTitleScene();
            return;
        }
        case 76:
            SetUiVisible(false);
            if (g_pNUnityAds->GetCanShowAds())
                g_pNUnityAds->ShowAds("rewardedVideoZone", CustomNumber());
            else
                g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, nullptr, "Unable Play Video");
            return;
        // A single-button window; in battle it takes the same step as declining in type 12.
        case 78:
            SetUiVisible(false);
            if (scene == eSCENE_TYPE_BATTLE) g_pNStage->NotResurrectionProc();
            return;
        default:
            break;
    }
    // Shared close for the cases that break, and the whole action for types without a case.
    SetUiVisible(false);
}

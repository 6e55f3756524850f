/*
 * Builds and runs a settings screen with two tabs, a banner over a notice list, four on/off
 * switches, a language window and buttons for help and account links. Init loads the layout, finds
 * the widgets by tag and attaches the handlers, and only then fills them from g_pNGameConfig and
 * g_pNMyInfo. Later touches are traced back to a tab, switch or language by the sender's tag or
 * pointer. A switch change is painted and put into the config at once, and SaveConfig is called
 * when the screen is hidden. Widgets the layout lacks are held as null, so the code tests them
 * before use.
 */
#include "lobby/NUiGameOption.h"

#include <cctype>
#include <iterator>
#include <string>

#include "app/bridge/NNative.h"
#include "app/bridge/NSocialBase.h"
#include "app/bridge/NWebView.h"
#include "app/startup/NSettings.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"

namespace {

// The position is the sub-screen number that SetSubUiType takes: 0 is the pane with tag 27, 1 the
// one with tag 74.
constexpr int kSubUiTags[2] = {27, 74};
// Same order as the cases in SetOption: push, BGM, FX, vibration. Changing one order without the
// other would put a title over the wrong setting.
constexpr int kSwitchTitles[NUiGameOption::kOptionCount] = {1118, 1032, 1031, 1033};
constexpr int kNoticeTags[3] = {24, 25, 26};  // row, title, message
constexpr int kCouponBannerFrame = 2;

const engine::Color3B kActiveFill{255, 255, 255}, kActiveStroke{229, 153, 46};
const engine::Color3B kInactiveFill{193, 124, 41}, kInactiveStroke{52, 30, 10};

// Gives null for a missing tag and also for a widget of another type, so test the result before
// using it.
template <typename T>
T* Find(const NUiGame* game, int tag) {
    return dynamic_cast<T*>(game->GetFindTagUi(tag));
}

// Sets the sprites of pieces 0, 1 and 2. A null pane is skipped, which lets callers pass in a
// holder's content untested.
void SetFrames(NUiResizePane* pane, int a, int b, int c) {
    if (!pane) return;
    pane->SetResizeSprIdx(0, a);
    pane->SetResizeSprIdx(1, b);
    pane->SetResizeSprIdx(2, c);
}

void Paint(NUiText* text, const engine::Color3B& fill, const engine::Color3B& stroke, float strokeSize) {
    if (!text) return;
    text->SetFontColor(fill);
    text->SetEnableStorke(stroke, strokeSize);
}

// Returns -1 for a null sender or one that is not a node. The handlers that do arithmetic on the
// tag turn that into an index outside their range.
int TagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

void Popup(int type, int textId) {
    if (g_pNPopUpMgr) g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), textId);
}

}  // namespace

void NUiGameOption::stUiOptionMenu::Clear() {
    setUiResizeBg(nullptr);
    setUiText(nullptr);
}

void NUiGameOption::stOptionUi::Clear() {
    setUiResizeOnImg(nullptr);
    setUiTextOn(nullptr);
    setUiResizeOffImg(nullptr);
    setUiTextOff(nullptr);
    setUiBtnOn(nullptr);
    setUiBtnOff(nullptr);
}

NUiGameOption::NUiGameOption() {
    m_OpenType = eUI_OPEN_TOP;
}

NUiGameOption::~NUiGameOption() {
    // The qualified name shows which Clear runs; from a destructor a call could not reach an
    // override in a derived class anyway.
    NUiGameOption::Clear();
}

// Lets go of the references only. No node is taken out of the tree here, and a second call does no
// harm because it just sets null again.
void NUiGameOption::Clear() {
    for (auto& pane : m_SubUiPane) pane = nullptr;
    for (auto& menu : m_Menu) menu.Clear();
    for (auto& option : m_Option) option.Clear();
    m_NoticeItems.clear();
    setUiScrollNotice(nullptr);
    setUiPaneNoticeItem(nullptr);
    setUiBtnGoogle(nullptr);
    setUiTextGoogle(nullptr);
    setUiBtnFace(nullptr);
    setUiTextFace(nullptr);
    setUiTextLang(nullptr);
    setUiPaneLangSelect(nullptr);
    setUiTextLangSelect(nullptr);
}

// Binds and returns the button in one step so that Init can store it. For a missing tag no handler
// is attached and the result is null.
NUiButton* NUiGameOption::BindButton(int tag, engine::SEL_ControlHandler handler) {
    auto* button = Find<NUiButton>(this, tag);
    if (button) button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
    return button;
}

void NUiGameOption::SetTableText(int tag, int stringId) {
    if (auto* text = Find<NUiText>(this, tag)) text->SetTextTable(stringId);
}

bool NUiGameOption::Init() {
    // Both must succeed before any lookup, since the tags below are searched in the loaded layout.
    // If the base Init fails, Load is not tried.
    if (!NUiGame::Init() || !Load(kLayoutName)) return false;

    for (int i = 0; i < 2; ++i) {
        m_SubUiPane[i] = GetFindTagUi(kSubUiTags[i]);
        // Both panes start hidden because SetSubUiType hides only the pane it leaves; one left
        // visible here could stay on under the other.
        if (m_SubUiPane[i]) m_SubUiPane[i]->setVisible(false);
    }
    SetTableText(100, 21);
    SetTableText(6, 22);
    BindButton(4, cccontrol_selector(NUiGameOption::OnCloseUp));

    const int tabLabels[2] = {196, 1004};
    for (int i = 0; i < 2; ++i) {
        // A tab takes the tags b for its button, b + 1 for the background and b + 2 for the label.
        // Tab 1 has b = 13, and OnMenuUp gets back from 13 to 1.
        const int b = 9 + 4 * i;
        BindButton(b, cccontrol_selector(NUiGameOption::OnMenuUp));
        m_Menu[i].setUiResizeBg(Find<NUiResizePane>(this, b + 1));
        m_Menu[i].setUiText(Find<NUiText>(this, b + 2));
        if (m_Menu[i].getUiText()) m_Menu[i].getUiText()->SetTextTable(tabLabels[i]);
    }

    setUiScrollNotice(Find<NUiScrollView>(this, 22));
    setUiPaneNoticeItem(GetFindTagUi(23));
    // Must follow the two setters above, whose widgets it shortens, and come before InitNotice,
    // which reads the height of the scroll view.
    InitBanner();

    for (int k = 0; k < kOptionCount; ++k) {
        // Tags of a switch lie around b. For k = 1, b is 42: title 39, On button 41 with image 42
        // and text 43, Off button 45 with image 46 and text 47.
        const int b = 32 + 10 * k;
        stOptionUi& o = m_Option[k];
        SetTableText(b - 3, kSwitchTitles[k]);
        // The button is stored as well as bound, because the touch handlers find their switch by
        // comparing the sender with these pointers.
        o.setUiBtnOn(BindButton(b - 1, cccontrol_selector(NUiGameOption::OnOptionOnUp)));
        o.setUiResizeOnImg(Find<NUiResizePane>(this, b));
        o.setUiTextOn(Find<NUiText>(this, b + 1));
        o.setUiBtnOff(BindButton(b + 3, cccontrol_selector(NUiGameOption::OnOptionOffUp)));
        o.setUiResizeOffImg(Find<NUiResizePane>(this, b + 4));
        o.setUiTextOff(Find<NUiText>(this, b + 5));
        if (o.getUiTextOn()) o.getUiTextOn()->SetTextTable(1034);
        if (o.getUiTextOff()) o.getUiTextOff()->SetTextTable(1035);
    }

    setUiPaneLangSelect(GetFindTagUi(101));
    if (getUiPaneLangSelect()) getUiPaneLangSelect()->setVisible(false);
    setUiTextLang(Find<NUiText>(this, 72));
    BindButton(70, cccontrol_selector(NUiGameOption::OnOptionLangUp));
    BindButton(102, cccontrol_selector(NUiGameOption::OnLangSelectCloseUp));
    // Language 2 has its button at tag 116, and OnLangSelectUp reverses this: (116 - 104) / 4 - 1
    // = 2. Both formulas have to change together.
    for (int k = 0; k < kLanguageCount; ++k)
        BindButton(108 + 4 * k, cccontrol_selector(NUiGameOption::OnLangSelectUp));

    if (auto* version = Find<NUiText>(this, 75))
        version->SetText(NFormat::Str("<Test>%s %s", g_pNTblString->GetString(1120), GetGameVer()).c_str());
    // Read in pairs with infoTexts, tag 76 with string 1121 and so on. The loop counts the tags,
    // so infoTexts needs at least as many entries.
    const int infoTags[] = {76, 80, 85, 88, 91, 94, 99};
    const int infoTexts[] = {1121, 1122, 1124, 1125, 1123, 1127, 1276};
    for (size_t i = 0; i < std::size(infoTags); ++i) SetTableText(infoTags[i], infoTexts[i]);
    if (auto* code = Find<NUiText>(this, 77)) code->SetText(g_pNGameConfig->GetGameAccount());
    BindButton(78, cccontrol_selector(NUiGameOption::OnInfoCopyUp));
    BindButton(83, cccontrol_selector(NUiGameOption::OnInfoQAUp));
    BindButton(89, cccontrol_selector(NUiGameOption::OnInfoGuideUp));
    BindButton(92, cccontrol_selector(NUiGameOption::OnInfoMailUp));
    BindButton(86, cccontrol_selector(NUiGameOption::OnInfoCreditUp));

    setUiBtnGoogle(BindButton(95, cccontrol_selector(NUiGameOption::OnInfoGoogleLogIn)));
    setUiTextGoogle(Find<NUiText>(this, 96));
    setUiBtnFace(BindButton(97, cccontrol_selector(NUiGameOption::OnInfoFaceLogIn)));
    setUiTextFace(Find<NUiText>(this, 98));

    // Runs after the lookups because SetOption paints the switches through m_Option and takes its
    // stroke widths from the tab labels.
    InitSystem();
    InitNotice();
    // Made hidden: the close slide runs out of sight.
    setVisible(false);
    // The hiding branch also calls SaveConfig. InitSystem has only painted the switches, so it has
    // put no new switch value into the config by then.
    SetUiVisible(false);
    return true;
}

void NUiGameOption::InitBanner() {
    NUiPane* banner = GetFindTagUi(21);
    if (!banner) return;
    // Has to be read before SetSprIdx, since a new frame can change the size of the banner.
    const float before = banner->getContentSize().height;
    // The coupon flag picks the picture here and the action in OnNoticeBannerUp, so what is shown
    // and what a touch does go together.
    banner->SetSprIdx(g_pNMyInfo->m_bCoupon ? kCouponBannerFrame : g_pNMyInfo->m_BannerIcon);
    // The lookup yields a plain pane; the touch handler is attached only if the widget is in fact
    // a button.
    if (auto* button = dynamic_cast<NUiButton*>(banner))
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGameOption::OnNoticeBannerUp),
                                                    eUI_EVENT_TOUCH_UP_INSIDE);
    const float after = banner->getContentSize().height;
    // Growing from 100 to 140 gives 40 and makes the notice area 40 shorter. A lower banner gives
    // a negative change and makes it taller.
    const float change = after - before;
    // Equal heights subtract to exactly 0, and the layout then stays as it was loaded.
    if (change == 0) return;
    // The banner keeps its anchored edge; the notices give up (or take) the room it needs.
    const float ay = banner->getAnchorPoint().y;
    banner->setPositionY(banner->getPositionY() + before * ay - after * ay);
    auto shorten = [change](NUiPane* pane) {
        if (!pane) return;
        engine::Size s = pane->getContentSize();
        pane->setContentSize(engine::Size(s.width, s.height - change));
    };
    if (NUiScrollView* view = getUiScrollNotice()) {
        engine::Size s = view->getViewSize();
        view->setViewSize(engine::Size(s.width, s.height - change));
    }
    shorten(getUiPaneNoticeItem());
    // This counts when there are no notices: InitNotice then returns before it sets the size and
    // position of the template row itself.
    if (NUiPane* row = GetFindTagUi(kNoticeTags[0])) {
        shorten(row);
        row->setPositionY(row->getPositionY() - change);
    }
}

void NUiGameOption::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (visible) {
        // Opening leads to tab 0 whichever tab was last in use. If m_SubUiType is already 0, the
        // call returns early and repaints nothing.
        SetSubUiType(0);
        return;
    }
    // Writes only when a setting changed, so the switches reach the file when the screen is left.
    g_pNGameConfig->SaveConfig();
}

void NUiGameOption::OnCompleteOpen(engine::Node* node) {
    g_pNMyInfo->StartTutorial(25);
}

// A type without a pane is ignored, so SetSubUiType can pass -100 here when no tab was open.
void NUiGameOption::CloseSubUi(char type) {
    const auto i = static_cast<signed char>(type);
    if (i >= 0 && i < 2 && m_SubUiPane[i]) m_SubUiPane[i]->setVisible(false);
}

void NUiGameOption::ShowSubUi(char type) {
    const auto i = static_cast<signed char>(type);
    if (i >= 0 && i < 2 && m_SubUiPane[i]) m_SubUiPane[i]->setVisible(true);
}

void NUiGameOption::SetSubUiType(char type) {
    // Plain char is unsigned on some platforms, where -100 comes in as 156. The cast restores the
    // negative value for the comparisons below.
    const auto id = static_cast<signed char>(type);
    // One unsigned comparison covers both ends of the range: 0 and 1 pass, while 2 and also -1,
    // read as 255, do not. Such a type closes the screen; only -100, meaning no tab, is let
    // through.
    if (static_cast<unsigned char>(type) >= 2 && id != -100) {
        OnCloseUp(nullptr, 0);
        return;
    }
    if (id == m_SubUiType) return;
    CloseSubUi(static_cast<char>(m_SubUiType));
    ShowSubUi(type);
    m_SubUiType = id;

    struct Look {
        int frames[3];
    };
    const Look selected[2] = {{{5, 6, 9}}, {{8, 6, 7}}};
    const Look unselected[2] = {{{15, 16, 19}}, {{18, 16, 17}}};
    // Both tabs are painted on each change, so the one being left loses its selected look. With
    // -100 neither index matches and both look unselected.
    for (int i = 0; i < 2; ++i) {
        const bool on = i == id;
        const Look& look = on ? selected[i] : unselected[i];
        SetFrames(m_Menu[i].getUiResizeBg(), look.frames[0], look.frames[1], look.frames[2]);
        // The label's own stroke size is handed back to it, so only the colors change.
        if (NUiText* label = m_Menu[i].getUiText())
            Paint(label, on ? engine::Color3B{0, 0, 0} : engine::Color3B{163, 178, 33},
                  on ? engine::Color3B{176, 217, 54} : engine::Color3B{13, 38, 0}, label->GetStrokeSize());
    }
}

// Paints both halves of switch k, one lit and the other dimmed, then stores the value unless this
// is the first fill. An index outside the range does nothing.
void NUiGameOption::SetOption(int k, bool on, bool initial) {
    if (k < 0 || k >= kOptionCount) return;
    stOptionUi& o = m_Option[k];
    // The On text borrows its stroke width from the label of tab 0 and the Off text from that of
    // tab 1; a missing label gives 0.
    const float onStroke = m_Menu[0].getUiText() ? m_Menu[0].getUiText()->GetStrokeSize() : 0;
    const float offStroke = m_Menu[1].getUiText() ? m_Menu[1].getUiText()->GetStrokeSize() : 0;
    if (on) {
        SetFrames(o.getUiResizeOnImg(), 28, 29, 32);
        SetFrames(o.getUiResizeOffImg(), 36, 34, 35);
    } else {
        SetFrames(o.getUiResizeOnImg(), 33, 34, 37);
        SetFrames(o.getUiResizeOffImg(), 31, 29, 30);
    }
    Paint(o.getUiTextOn(), on ? kActiveFill : kInactiveFill, on ? kActiveStroke : kInactiveStroke, onStroke);
    Paint(o.getUiTextOff(), on ? kInactiveFill : kActiveFill, on ? kInactiveStroke : kActiveStroke,
          offStroke);
    // InitSystem passes true because the value has just been read from the config and needs no
    // storing.
    if (initial) return;
    switch (k) {
        case 0:
            g_pNGameConfig->SetPushOnOff(on);
            break;
        case 1:
            g_pNGameConfig->SetBGMOnOff(on);
            break;
        case 2:
            g_pNGameConfig->SetFXOnOff(on);
            break;
        // Index 3, vibration, ends up here. A further switch would need a case of its own, or it
        // would change the vibration setting too.
        default:
            g_pNGameConfig->SetVibrate(on);
            break;
    }
}

// Matches by pointer and not by tag. The null test matters: without it a null sender would equal
// the empty holder of a switch whose button was not found.
int NUiGameOption::GetOptionOnBtnIdx(engine::Ref* button) const {
    for (int k = 0; k < kOptionCount; ++k)
        if (button && m_Option[k].getUiBtnOn() == button) return k;
    return -1;
}

int NUiGameOption::GetOptionOffBtnIdx(engine::Ref* button) const {
    for (int k = 0; k < kOptionCount; ++k)
        if (button && m_Option[k].getUiBtnOff() == button) return k;
    return -1;
}

void NUiGameOption::InitSystem() {
    const NGameConfig* config = g_pNGameConfig;
    SetOption(0, config->GetPushOnOff(), true);
    SetOption(1, config->GetBGMOnOff(), true);
    SetOption(2, config->GetFXOnOff(), true);
    SetOption(3, config->GetVibrate(), true);
    UpdateLinkText();
    SetLanguage(config->GetLanguage());
}

void NUiGameOption::UpdateLinkText() {
    // GetHasToken also picks the popup in OnInfoGoogleLogIn, so label and popup agree as long as
    // this runs after a token comes or goes.
    if (NUiText* text = getUiTextGoogle()) text->SetTextTable(g_pNGooglePlus->GetHasToken() ? 1275 : 1273);
    if (NUiText* text = getUiTextFace()) text->SetTextTable(g_pNFacebook->GetHasToken() ? 1633 : 1274);
}

// Reaches the screen through the lobby and uses no member of its own, so code without a pointer to
// the screen can refresh the labels. The lobby must exist; without an option screen nothing
// happens.
void NUiGameOption::UpdateShownLinkText() {
    if (NUiGameOption* screen = g_pNLobby->GetUiGameLobbyMgr()->getUiGameOption()) screen->UpdateLinkText();
}

// The language number is used directly as the frame index of both flags, so their frames have to
// be in language order. Only the pictures change here.
void NUiGameOption::SetLanguage(int language) {
    for (int tag : {73, 107})
        if (NUiPane* flag = GetFindTagUi(tag)) flag->SetSprIdx(language);
}

// Rebuilds the list from the current notices. The template serves as row 0 and is copied for the
// others, so entry 0 of m_NoticeItems wraps the template itself.
void NUiGameOption::InitNotice() {
    NUiPane* tmpl = GetFindTagUi(kNoticeTags[0]);
    // Rows of an earlier list go; the template row stays for the next one.
    for (size_t i = 1; i < m_NoticeItems.size(); ++i)
        if (NUiPane* row = m_NoticeItems[i]->getUiPane()) row->removeFromParent();
    // Must come after the loop, which still needs the stored row pointers to take the copies out
    // of the tree.
    m_NoticeItems.clear();
    const int n = g_pNMyInfo->GetNoticeInfoCount();
    if (!tmpl) return;
    // With no notices the template's two texts are blanked, so that neither the layout's own
    // wording nor an old notice stays visible.
    if (n <= 0) {
        for (int tag : {kNoticeTags[1], kNoticeTags[2]})
            if (auto* text = dynamic_cast<NUiText*>(NUiGame::GetFindTagUi(tmpl, tag))) text->SetText("");
        return;
    }
    engine::Node* parent = tmpl->getParent();
    // With 3 notices the offset is 3000, and in a copied row the title is looked up as 3025 and
    // the message as 3026. All copies share these tags, which is why each lookup starts from its
    // own row.
    const int offset = n * 1000;
    float total = 0;
    for (int i = 0; i < n; ++i) {
        NUiPane* row = tmpl;
        int base = 0;
        if (i > 0) {
            row = NUiPane::createCopyNUi(tmpl, offset);
            // A failed copy is left out and adds no height, so there is no gap. Positions in
            // m_NoticeItems then no longer match the notice numbers.
            if (!row) continue;
            if (parent) parent->addChild(row);
            base = offset;
        }
        auto item = std::make_unique<stNoticeItem>();
        item->setUiPane(row);
        item->setUiTextTitle(dynamic_cast<NUiText*>(NUiGame::GetFindTagUi(row, base + kNoticeTags[1])));
        item->setUiTextMsg(dynamic_cast<NUiText*>(NUiGame::GetFindTagUi(row, base + kNoticeTags[2])));
        const stNoticeInfo* info = g_pNMyInfo->GetNoticeInfoIdx(i);
        float msgH = 0, titleH = 0;
        if (NUiText* msg = item->getUiTextMsg()) {
            msg->SetText(info ? info->Msg.c_str() : "");
            // Comes after SetText because the size is that of the text just set; the height read
            // below feeds the row height and the place of the title.
            msg->setContentSize(msg->GetTextSize());
            msg->setPositionY(0);
            msgH = msg->getContentSize().height;
        }
        if (NUiText* title = item->getUiTextTitle()) {
            title->SetText(info ? info->Title.c_str() : "");
            title->setContentSize(title->GetTextSize());
            // The message sits at 0 and the title starts where it ends: a message 60 high and a
            // title 20 high put the title at 60 in a row of 80.
            title->setPositionY(msgH);
            titleH = title->getContentSize().height;
        }
        row->setContentSize(engine::Size(row->getContentSize().width, titleH + msgH));
        // Each row starts where the one before it ended. Rows 80 and 50 high go to 0 and 80, and
        // the total becomes 130.
        row->setPositionY(total);
        total += titleH + msgH;
        m_NoticeItems.push_back(std::move(item));
    }
    NUiScrollView* view = getUiScrollNotice();
    NUiPane* container = getUiPaneNoticeItem();
    if (!view || !container) return;
    view->setContainerSize(engine::Size(container->getContentSize().width, total), true);
    // Lines up the end of the list at total with the top of the view. A total of 500 in a view of
    // 300 gives -200; a short list of 200 gives 100 and is lifted instead.
    container->setPositionY(-(total - view->getViewSize().height));
}

// SetSubUiType calls this with a null sender, so the sender must not be used here.
void NUiGameOption::OnCloseUp(engine::Ref* sender, unsigned event) {
    g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(0, false);
}

void NUiGameOption::OnMenuUp(engine::Ref* sender, unsigned event) {
    // Tags 9 and 13 give tabs 0 and 1. A sender without a tag counts as -1 and gives -2, which
    // SetSubUiType answers by closing the screen.
    SetSubUiType(static_cast<char>((TagOf(sender) - 9) / 4));
}

// Touching the side that is already active is harmless: it paints the same look and stores the
// same value again.
void NUiGameOption::OnOptionOnUp(engine::Ref* sender, unsigned event) {
    const int k = GetOptionOnBtnIdx(sender);
    if (k >= 0) SetOption(k, true);
}

void NUiGameOption::OnOptionOffUp(engine::Ref* sender, unsigned event) {
    const int k = GetOptionOffBtnIdx(sender);
    if (k >= 0) SetOption(k, false);
}

void NUiGameOption::OnOptionLangUp(engine::Ref* sender, unsigned event) {
    if (NUiPane* window = getUiPaneLangSelect()) window->setVisible(true);
}

void NUiGameOption::OnLangSelectCloseUp(engine::Ref* sender, unsigned event) {
    if (NUiPane* window = getUiPaneLangSelect()) window->setVisible(false);
}

void NUiGameOption::OnLangSelectUp(engine::Ref* sender, unsigned event) {
    // Tag 108 gives 0. A sender that is not a node gives -27, which fails the range check and just
    // closes the language window.
    const int k = (TagOf(sender) - 104) / 4 - 1;
    if (k < 0 || k >= kLanguageCount) {
        OnLangSelectCloseUp(sender, event);
        return;
    }
    // The popup's confirm stores the language and starts again at the title.
    if (!g_pNPopUpMgr) return;
    // The choice travels as decimal text, language 2 as the string 2, so the popup has to turn it
    // back into a number.
    if (NUiGamePopUpBase* popup = g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(75), 1728))
        popup->SetCustomData(std::to_string(k));
}

bool NUiGameOption::IsWebPage(const std::string& address) {
    auto starts = [&address](const char* scheme) {
        const size_t n = std::char_traits<char>::length(scheme);
        // Using <= also refuses an address that consists of the scheme alone with nothing after
        // it.
        if (address.size() <= n) return false;
        // Only the address is lowered, so the schemes passed in must be in lower case. The cast to
        // unsigned char is needed because tolower is undefined for negative values other than EOF.
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

void NUiGameOption::OnNoticeBannerUp(engine::Ref* sender, unsigned event) {
    // With a coupon the banner opens a popup and the address is not looked at.
    if (g_pNMyInfo->m_bCoupon) {
        if (g_pNPopUpMgr) g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(53), "", "");
        return;
    }
    // The address comes from the server's answer: only a web page is handed to the host.
    if (IsWebPage(g_pNMyInfo->m_BannerURL)) g_pNWebView->OpenURL(g_pNMyInfo->m_BannerURL.c_str());
}

void NUiGameOption::OnInfoCopyUp(engine::Ref* sender, unsigned event) {
    // The account is passed as an argument and not as the format, so a percent sign in it would be
    // copied as it stands.
    CopyString2ClipBoard("%s", g_pNGameConfig->GetGameAccount());
}

void NUiGameOption::OnInfoQAUp(engine::Ref* sender, unsigned event) {
    g_pNWebView->OpenURL(GetQAPage());
}

void NUiGameOption::OnInfoGuideUp(engine::Ref* sender, unsigned event) {
    g_pNWebView->OpenURL(GetGuidePage());
}

void NUiGameOption::OnInfoMailUp(engine::Ref* sender, unsigned event) {
    g_pNWebView->SendEmail(GetSupportMail());
}

void NUiGameOption::OnInfoCreditUp(engine::Ref* sender, unsigned event) {
    if (g_pNPopUpMgr) g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(48), "", "");
}

void NUiGameOption::OnInfoGoogleLogIn(engine::Ref* sender, unsigned event) {
    // Set before either popup opens, so that a request for user information made from there finds
    // the link type in place.
    g_pNGooglePlus->SetUserInfoCallType(eUSERINFO_CALL_LINK);
    if (g_pNGooglePlus->GetHasToken())
        Popup(69, 1711);
    else
        Popup(68, 1710);
}

void NUiGameOption::OnInfoFaceLogIn(engine::Ref* sender, unsigned event) {
    // Works like the Google handler with its own popups. Neither changes the button's label; that
    // takes a later call of UpdateLinkText.
    g_pNFacebook->SetUserInfoCallType(eUSERINFO_CALL_LINK);
    if (g_pNFacebook->GetHasToken())
        Popup(71, 1709);
    else
        Popup(70, 1708);
}

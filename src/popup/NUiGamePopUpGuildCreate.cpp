/*
 * Runs the guild window for both founding and editing. CustomizeByType binds the layout's widgets,
 * builds the edit boxes and the mark grid, and lays the window out last, so that SetCreateMode
 * finds them ready to fill. The arrows and mark buttons change m_CutLevel, m_Status and m_Mark and
 * redraw at once, while typed text passes through the edit boxes to the text widgets. The two send
 * handlers read name and notice back from those widgets, check them and hand the settings to the
 * HTTP connector.
 */
#include "popup/NUiGamePopUpGuildCreate.h"

#include "anim/NSpriteTexture.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiScrollView.h"

namespace {
// Copied row i is searched with its tags raised by 1000 * i: the second slot's button is 66 in the
// first row and 2066 in the third. The template's tags, 63 to 73, stay below the step, so rows
// cannot collide.
constexpr int kRowTagStep = 1000;

// In SetCreateMode paneY and paneHeight go to pane 2, settingsY to pane 4 and nameY to pane 7,
// which is also the name button.
struct ModeLayout {
    float paneY, paneHeight, settingsY, nameY;
};
constexpr ModeLayout kCreateLayout = {378, 650, 652, 592};
constexpr ModeLayout kEditLayout = {357, 550, 583, 561};
}  // namespace

void NUiGamePopUpGuildCreate::stUiGuildMarkSlot::Clear() {
    setUiBtn(nullptr);
    setUiPaneSelect(nullptr);
}

void NUiGamePopUpGuildCreate::stUiGuildMarkItem::Clear() {
    setUiPane(nullptr);
    for (auto& slot : m_Slot) slot.Clear();
}

NUiGamePopUpGuildCreate::NUiGamePopUpGuildCreate() = default;

// The qualified call spells out which Clear runs: during destruction a virtual call would not
// reach a derived class's override either.
NUiGamePopUpGuildCreate::~NUiGamePopUpGuildCreate() {
    NUiGamePopUpGuildCreate::Clear();
}

void NUiGamePopUpGuildCreate::Clear() {
    // The boxes may outlive this window in the keyboard's hands: they must not call back into it.
    for (engine::EditBox* box : {getpEditName(), getpEditNotice()})
        if (box) {
            // Detaching comes before closing, because closing the keyboard could otherwise report
            // the end of editing to a window that is being torn down.
            box->setDelegate(nullptr);
            box->closeKeyboard();
        }
    setpEditName(nullptr);
    setpEditNotice(nullptr);
    setUiPaneIconSelect(nullptr);
    setUiPaneIcon(nullptr);
    setUiTextName(nullptr);
    setUiTextCutLevel(nullptr);
    setUiTextState(nullptr);
    setUiTextStateInfo(nullptr);
    setUiTextNotice(nullptr);
    m_MarkItem.clear();
    NUiGamePopUpBase::Clear();
}

bool NUiGamePopUpGuildCreate::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpGuildCreate::OnCompleteClose(engine::Node* node) {
    NUiGamePopUpBase::OnCompleteClose(node);
}

void NUiGamePopUpGuildCreate::CustomizeByType() {
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    const std::pair<int, int> labels[] = {{6, 1514},  {10, 1515}, {15, 1516}, {17, 1517}, {23, 1518},
                                          {29, 1525}, {33, 1526}, {38, 89},   {41, 1505}, {59, 1516},
                                          {76, 1078}, {79, 22},   {48, 1078}, {51, 1542}, {54, 1576}};
    for (auto [tag, id] : labels)
        if (NUiText* t = text(tag)) t->SetTextTable(id);
    // Shows the same constant that OnCreateUp compares with the player's cash, so the price on
    // screen and the check cannot drift apart.
    if (NUiText* t = text(44)) t->SetText(kCreateCash, false);

    setUiPaneIcon(GetFindTagUi(12));
    if (NUiPane* icon = getUiPaneIcon()) {
        icon->SetSamsFile(kMarkSheet);
        icon->SetSprIdx(m_Mark);
    }
    setUiPaneIconSelect(GetFindTagUi(55));
    if (NUiPane* chooser = getUiPaneIconSelect()) chooser->setVisible(false);
    setUiTextName(text(9));
    setUiTextCutLevel(text(19));
    setUiTextState(text(25));
    setUiTextStateInfo(text(28));
    setUiTextNotice(text(32));
    if (NUiText* notice = getUiTextNotice())
        if (NUiPane* frame = GetFindTagUi(31))
            notice->SetDimensions(engine::Size(frame->getContentSize().width, 0));

    using Handler = void (NUiGamePopUpGuildCreate::*)(engine::Ref*, unsigned);
    // All handlers are bound whatever the mode, since SetCreateMode can be called again later and
    // only changes what is visible. It does not hide button 7, so OnNameUp checks the mode itself.
    const std::pair<int, Handler> buttons[] = {
        {36, &NUiGamePopUpGuildCreate::OnCloseUp},         {46, &NUiGamePopUpGuildCreate::OnCloseUp},
        {13, &NUiGamePopUpGuildCreate::OnIconSelectUp},    {74, &NUiGamePopUpGuildCreate::OnCloseIconUp},
        {77, &NUiGamePopUpGuildCreate::OnIconDoneUp},      {7, &NUiGamePopUpGuildCreate::OnNameUp},
        {30, &NUiGamePopUpGuildCreate::OnNoticeUp},        {20, &NUiGamePopUpGuildCreate::OnCutLevelLeftUp},
        {21, &NUiGamePopUpGuildCreate::OnCutLevelRightUp}, {26, &NUiGamePopUpGuildCreate::OnStateLeftUp},
        {27, &NUiGamePopUpGuildCreate::OnStateRightUp},    {39, &NUiGamePopUpGuildCreate::OnCreateUp},
        {49, &NUiGamePopUpGuildCreate::OnFixDoneUp},       {52, &NUiGamePopUpGuildCreate::OnGuildDelUp},
    };
    for (auto [tag, handler] : buttons)
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
            button->addHandlerForControlEvents(
                [this, h = handler](engine::Ref* s, unsigned e) { (this->*h)(s, e); },
                eUI_EVENT_TOUCH_UP_INSIDE);

    InitEditBox();
    InitMark();
    ShowCutLevel();
    ShowStatus();
    SetCreateMode(m_bCreateMode);
}

// The boxes serve as keyboard input only: neither is added to a pane here, and what is typed
// appears in the text widgets through the delegate calls. A box that cannot be created stays null,
// which its users check for.
void NUiGamePopUpGuildCreate::InitEditBox() {
    auto make = [this](int mode, int maxChars) {
        engine::EditBox* box = engine::EditBox::create(engine::Size(10, 10), nullptr);
        if (!box) return box;
        box->setDelegate(this);
        box->setInputFlag(engine::kEditBoxInputFlagSensitive);
        box->setReturnType(engine::kEditBoxReturnTypeDone);
        box->setInputMode(mode);
        box->setMaxLength(maxChars);
        return box;
    };
    setpEditName(make(engine::kEditBoxInputModeUrl, kMaxNameChars));
    if (engine::EditBox* name = getpEditName()) name->setPosition(300, 480);
    setpEditNotice(make(engine::kEditBoxInputModeAny, kMaxNoticeChars));
}

// Turns the single row of the layout into as many rows as the sheet needs and records them in
// order, so that a slot's place gives its mark. If one of the three panes is missing, no row is
// recorded and the selection code has nothing to loop over.
void NUiGamePopUpGuildCreate::InitMark() {
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(kMarkSheet, false);
    const int count = sheet ? sheet->GetSpriteCount() : 0;
    auto* view = dynamic_cast<NUiScrollView*>(GetFindTagUi(61));
    NUiPane* scrolled = GetFindTagUi(62);
    NUiPane* first = GetFindTagUi(63);
    if (!view || !scrolled || !first) return;
    // Rounds up so that a part-filled row counts: 12 marks give (12 + 4) / 5 = 3 rows, and the
    // last three slots of the third row are hidden below.
    const int rows = (count + kMarksPerRow - 1) / kMarksPerRow;
    if (rows == 0) first->setVisible(false);  // no sheet: nothing to choose from
    const float hr = first->getContentSize().height;
    const float height62 = scrolled->getContentSize().height;
    const float depth = rows * hr + 5;
    scrolled->setPositionY(height62 - depth);
    view->setContainerSize(engine::Size(view->getContainerSize().width, depth), false);
    first->setPositionY(depth - height62 + first->getPositionY());
    for (int i = 0; i < rows; ++i) {
        NUiPane* row = first;
        NUiPane* copy = nullptr;
        const int off = kRowTagStep * i;
        if (i > 0) {
            copy = NUiPane::createCopyNUi(first, off);
            // When a copy fails, the rows built so far stay usable, since each one is already
            // recorded.
            if (!copy) break;
            if (first->getParent()) first->getParent()->addChild(copy);
            row = copy;
        }
        auto item = std::make_unique<stUiGuildMarkItem>();
        item->setUiPane(row);
        for (int j = 0; j < kMarksPerRow; ++j) {
            // A copy is searched within itself for the raised tags, while the template row is
            // found through the whole window.
            auto find = [&](int tag) { return copy ? GetFindTagUi(copy, tag + off) : GetFindTagUi(tag); };
            stUiGuildMarkSlot& slot = item->m_Slot[j];
            slot.setUiBtn(dynamic_cast<NUiButton*>(find(64 + 2 * j)));
            slot.setUiPaneSelect(find(65 + 2 * j));
            NUiButton* button = slot.getUiBtn();
            if (!button) continue;
            const int mark = kMarksPerRow * i + j;
            button->setVisible(mark < count);
            // A surplus slot ends here, hidden and without a handler, so it cannot pick a sprite
            // beyond the sheet.
            if (mark >= count) continue;
            button->SetSamsFile(kMarkSheet);
            button->SetSprIdx(mark);
            button->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnMarkSlootUp(s, e); },
                                               eUI_EVENT_TOUCH_UP_INSIDE);
        }
        // Rows run downwards and the last one lands at 0: with hr 100 and three rows, depth is 305
        // and the rows sit at 200, 100 and 0.
        row->setPositionY(depth - (i + 1) * hr - 5);
        m_MarkItem.push_back(std::move(item));
    }
    scrolled->setPositionY(-(height62 - view->getContentSize().height));
    SetSelectMarkIdx(m_Mark);
}

// Visits every slot, not just the new one, so the old highlight goes off in the same pass. Mark 7
// lights slot 2 of row 1, both counted from 0. m_Mark is not touched; callers set it themselves.
void NUiGamePopUpGuildCreate::SetSelectMarkIdx(int mark) {
    for (size_t i = 0; i < m_MarkItem.size(); ++i)
        for (int j = 0; j < kMarksPerRow; ++j)
            if (NUiPane* select = m_MarkItem[i]->m_Slot[j].getUiPaneSelect())
                select->setVisible(static_cast<int>(i) * kMarksPerRow + j == mark);
}

// Can be called repeatedly, as each call sets both the shown and the hidden panes. For editing,
// g_pNGuildInfo must already hold the player's guild, because the settings are copied from it.
void NUiGamePopUpGuildCreate::SetCreateMode(bool create) {
    m_bCreateMode = create;
    const ModeLayout& l = create ? kCreateLayout : kEditLayout;
    if (NUiPane* pane = GetFindTagUi(2)) {
        pane->setPositionY(l.paneY);
        pane->setContentSize(engine::Size(pane->getContentSize().width, l.paneHeight));
    }
    if (NUiPane* pane = GetFindTagUi(4)) pane->setPositionY(l.settingsY);
    if (NUiPane* pane = GetFindTagUi(7)) pane->setPositionY(l.nameY);
    for (int tag : {6, 10, 33, 35})
        if (NUiPane* w = GetFindTagUi(tag)) w->setVisible(create);
    if (NUiPane* w = GetFindTagUi(45)) w->setVisible(!create);
    if (auto* title = dynamic_cast<NUiText*>(GetFindTagUi(5))) title->SetTextTable(create ? 1505 : 1528);
    // Creating keeps whatever level, status and mark the window holds now; the rest applies to
    // editing only.
    if (create) return;

    const stGuildInfo& mine = g_pNGuildInfo->m_MyGuild;
    // Values from the server are held to the ranges the arrows step through.
    m_Mark = mine.nMark < 0 ? 0 : mine.nMark;
    // The level moves to the nearest limit, 0 becoming 1 and 73 becoming 50, whereas a status
    // outside 0 to 2 falls back to 0.
    m_CutLevel = mine.nLimitLev < 1 ? 1 : mine.nLimitLev > kMaxCutLevel ? kMaxCutLevel : mine.nLimitLev;
    m_Status = mine.nStatus < 0 || mine.nStatus >= kStatusCount ? 0 : mine.nStatus;
    if (NUiText* t = getUiTextName()) t->SetText(mine.Name.c_str());
    if (NUiPane* icon = getUiPaneIcon()) icon->SetSprIdx(m_Mark);
    SetSelectMarkIdx(m_Mark);
    ShowCutLevel();
    ShowStatus();
    if (NUiText* t = getUiTextNotice()) t->SetText(mine.Notice.c_str());
    // Typing then starts from the notice the guild has, not from nothing.
    if (engine::EditBox* box = getpEditNotice()) box->setText(mine.Notice);
}

void NUiGamePopUpGuildCreate::ShowCutLevel() {
    if (NUiText* t = getUiTextCutLevel()) t->SetText(m_CutLevel, false);
}

// Name and description of a status alternate in the text table: status 0 uses 1519 and 1520,
// status 2 uses 1523 and 1524. A fourth status would reach 1525, which already labels text 29.
void NUiGamePopUpGuildCreate::ShowStatus() {
    if (NUiText* t = getUiTextState()) t->SetTextTable(1519 + 2 * m_Status);
    if (NUiText* t = getUiTextStateInfo()) t->SetTextTable(1520 + 2 * m_Status);
}

// Masking runs on the whole text before the cut, so a prohibited word that straddles the limit is
// still recognised. Cutting last makes the limit hold for whatever masking leaves.
std::string NUiGamePopUpGuildCreate::CleanNotice(const std::string& typed) {
    std::string text = engine::EditBox::utf8Sanitize(typed);
    NHelper::ConvertProhibitWord(text);
    return engine::EditBox::utf8Prefix(text, kMaxNoticeChars);
}

void NUiGamePopUpGuildCreate::ShowNotice(const std::string& text) {
    if (NUiText* t = getUiTextNotice()) t->SetText(text.c_str());
}

// Reads the text widget, not the edit box, so a notice loaded from the guild counts even if nobody
// has typed. A missing widget or null text gives an empty string.
std::string NUiGamePopUpGuildCreate::NoticeText() const {
    NUiText* t = getUiTextNotice();
    return t && t->GetText() ? t->GetText() : "";
}

// Echoes the raw text while the player types; the notice is masked only when editing ends, so
// unfinished words are not rewritten under the cursor.
void NUiGamePopUpGuildCreate::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    if (box == getpEditName()) {
        if (NUiText* t = getUiTextName()) t->SetText(text.c_str());
    } else if (box == getpEditNotice()) {
        ShowNotice(text);
    }
}

// For the notice this shares the end-of-editing path. If both events arrive for one edit, the
// second merely cleans text that is already clean.
void NUiGamePopUpGuildCreate::editBoxReturn(engine::EditBox* box) {
    if (box == getpEditName()) {
        if (NUiText* t = getUiTextName()) t->SetText(box->getText().c_str());
    } else if (box == getpEditNotice()) {
        editBoxEditingDidEnd(box);
    }
}

void NUiGamePopUpGuildCreate::editBoxEditingDidEnd(engine::EditBox* box) {
    // However the keyboard goes away, the notice left on screen is the masked one.
    if (box != getpEditNotice()) return;
    const std::string masked = CleanNotice(box->getText());
    box->setText(masked);
    ShowNotice(masked);
}

void NUiGamePopUpGuildCreate::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpGuildCreate::OnIconSelectUp(engine::Ref*, unsigned) {
    if (NUiPane* chooser = getUiPaneIconSelect()) chooser->setVisible(true);
}

void NUiGamePopUpGuildCreate::OnCloseIconUp(engine::Ref*, unsigned) {
    if (NUiPane* chooser = getUiPaneIconSelect()) chooser->setVisible(false);
}

// m_Mark was set by the tap in the grid; here the icon in the main window catches up with it.
void NUiGamePopUpGuildCreate::OnIconDoneUp(engine::Ref*, unsigned) {
    if (NUiPane* chooser = getUiPaneIconSelect()) chooser->setVisible(false);
    if (NUiPane* icon = getUiPaneIcon()) icon->SetSprIdx(m_Mark);
}

// The sender is matched against the recorded buttons and its position becomes the mark: row 2,
// slot 3 gives 2 * 5 + 3 = 13. A sender that matches no slot changes nothing.
void NUiGamePopUpGuildCreate::OnMarkSlootUp(engine::Ref* sender, unsigned) {
    for (size_t i = 0; i < m_MarkItem.size(); ++i)
        for (int j = 0; j < kMarksPerRow; ++j)
            if (sender && m_MarkItem[i]->m_Slot[j].getUiBtn() == sender) {
                m_Mark = static_cast<int>(i) * kMarksPerRow + j;
                SetSelectMarkIdx(m_Mark);
                return;
            }
}

void NUiGamePopUpGuildCreate::OnNameUp(engine::Ref*, unsigned) {
    if (!m_bCreateMode) return;  // a guild keeps its name
    if (engine::EditBox* box = getpEditName()) box->openKeyboard();
}

void NUiGamePopUpGuildCreate::OnNoticeUp(engine::Ref*, unsigned) {
    if (engine::EditBox* box = getpEditNotice()) box->openKeyboard();
}

// The level wraps around: left from 1 goes to 50, and right from 50 goes back to 1.
void NUiGamePopUpGuildCreate::OnCutLevelLeftUp(engine::Ref*, unsigned) {
    m_CutLevel = m_CutLevel <= 1 ? kMaxCutLevel : m_CutLevel - 1;
    ShowCutLevel();
}

void NUiGamePopUpGuildCreate::OnCutLevelRightUp(engine::Ref*, unsigned) {
    m_CutLevel = m_CutLevel >= kMaxCutLevel ? 1 : m_CutLevel + 1;
    ShowCutLevel();
}

// Statuses wrap too, left from 0 giving 2 and right from 2 giving 0, so ShowStatus stays within
// its text ids.
void NUiGamePopUpGuildCreate::OnStateLeftUp(engine::Ref*, unsigned) {
    m_Status = m_Status <= 0 ? kStatusCount - 1 : m_Status - 1;
    ShowStatus();
}

void NUiGamePopUpGuildCreate::OnStateRightUp(engine::Ref*, unsigned) {
    m_Status = m_Status >= kStatusCount - 1 ? 0 : m_Status + 1;
    ShowStatus();
}

// Each check shows its own popup and returns, so the player sees one reason at a time and the
// request goes out only when all have passed. An ID of 1 or more means the player already has a
// guild.
void NUiGamePopUpGuildCreate::OnCreateUp(engine::Ref*, unsigned) {
    if (g_pNGuildInfo->m_MyGuild.nGuildID >= 1) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, 1564);
        return;
    }
    // Having exactly the price is enough.
    if (g_pNMyInfo->m_Cash < kCreateCash) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_CASH_LOW, 176);
        return;
    }
    NUiText* nameText = getUiTextName();
    const std::string name = nameText && nameText->GetText() ? nameText->GetText() : "";
    const int chars = NHelper::GetUtf8Count(name.c_str());
    // The first matching reason wins: empty, then too long, then prohibited. Unlike the notice, a
    // name with a prohibited word is refused and not masked.
    const int refusal = chars == 0                                 ? 1565
                        : chars > kMaxNameChars                    ? 1566
                        : NHelper::GetIsProhibitWord(name.c_str()) ? 1634
                                                                   : 0;
    if (refusal) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, refusal);
        return;
    }
    const std::string notice = NoticeText();
    // Breaks are counted in the text as displayed, before cleaning; two are accepted and a third
    // is refused.
    if (NHelper::GetLineBreakCount(notice.c_str()) > kMaxNoticeLineBreaks) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, 1647);
        return;
    }
    // The notice is cleaned again because the widget may still hold unmasked typing. The temporary
    // string lives until the call returns, so its c_str() stays valid for the call.
    g_Http->SendCreateGuildReq(name.c_str(), m_CutLevel, m_Status, m_Mark, CleanNotice(notice).c_str());
}

// Without the widget NoticeText would return an empty string, and the request would carry that as
// the guild's notice, so nothing is sent.
void NUiGamePopUpGuildCreate::OnFixDoneUp(engine::Ref*, unsigned) {
    if (!getUiTextNotice()) return;
    const std::string notice = NoticeText();
    if (NHelper::GetLineBreakCount(notice.c_str()) > kMaxNoticeLineBreaks) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, 1647);
        return;
    }
    g_Http->SendGuildEditReq(m_CutLevel, m_Status, m_Mark, CleanNotice(notice).c_str());
}

// Nothing is deleted here; the tap only opens the deletion popup.
void NUiGamePopUpGuildCreate::OnGuildDelUp(engine::Ref*, unsigned) {
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_DELETE, 1577);
}

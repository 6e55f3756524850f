/*
 * Shows channel and guild chat on two tabs and sends what the player types. Init binds the widgets
 * of a loaded layout by tag and builds a fixed set of line texts for each tab, which UpdateLines
 * then reuses for whatever NChatInfo holds. Typing goes into edit boxes that serve as keyboard
 * input; their text is copied into the visible widgets by CopyInput. m_ChatTab decides which list
 * is visible and which kind of message is sent, so UpdateMenu and UpdateChat must follow a change
 * of it.
 */
#include "lobby/NUiGameChat.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NChatInfo.h"
#include "net/NChatPacket.h"

namespace {

const engine::Color3B kActiveFill{255, 255, 255}, kActiveStroke{229, 153, 46};
const engine::Color3B kInactiveFill{193, 124, 41}, kInactiveStroke{52, 30, 10};

// Gives null both when the tag is absent and when the widget has another type, so callers check
// the result before use.
template <typename T>
T* Find(const NUiGame* game, int tag) {
    return dynamic_cast<T*>(game->GetFindTagUi(tag));
}

// A sender that is no node gives -1.
int TagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

// What fits a chat line: at most 511 bytes, never ending inside a character.
std::string Bounded(const std::string& text) {
    return text.substr(0, ChatUtf8Cut(text.data(), text.size(), kChatTextSize - 1));
}

// A decimal channel number; anything that is not one reads as 0.
int ReadChannel(const char* text) {
    if (!text) return 0;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Where long has 64 bits, a number too big for int still fits in long, so the int limits are
    // checked as well as ERANGE. Empty text leaves end at text. Digits followed by other
    // characters are read up to the first one that is no digit: "12a" gives 12.
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

// Makes a small box that is not put into the node tree here. It is opened through openKeyboard and
// reports to the delegate, which copies the text into the screen's own widgets.
engine::EditBox* MakeEditBox(engine::EditBoxDelegate* delegate) {
    engine::EditBox* box = engine::EditBox::create(engine::Size(10, 10), engine::Node::create());
    box->setPosition(300, 480);
    box->setInputFlag(engine::kEditBoxInputFlagSensitive);
    box->setReturnType(engine::kEditBoxReturnTypeDone);
    box->setDelegate(delegate);
    return box;
}

}  // namespace

NUiGameChat::NUiGameChat() {
    m_OpenType = eUI_OPEN_TOP;
}

// Cleans up here, while the members of this class still exist; a base class destructor would run
// too late for that.
NUiGameChat::~NUiGameChat() {
    NUiGameChat::Clear();
}

void NUiGameChat::Clear() {
    // The boxes outlive nothing of ours: they must not call back into a screen that is going.
    for (engine::EditBox* box : {getEditChannel(), getEditChat()})
        if (box) {
            // The keyboard is closed while the delegate and the text widgets are still set, so a
            // last callback caused by closing finds them in place. After that the box can no
            // longer reach this screen.
            box->closeKeyboard();
            box->setDelegate(nullptr);
        }
    setUiPaneChannelSelect(nullptr);
    setUiTextChannelSelect(nullptr);
    setUiTextChangeChannel(nullptr);
    setEditChannel(nullptr);
    setUiTextCurChannel(nullptr);
    setUiTextWriteMsg(nullptr);
    setEditChat(nullptr);
    setUiScrollNormal(nullptr);
    setUiPaneItemNormal(nullptr);
    setUiScrollGuild(nullptr);
    setUiPaneItemGuild(nullptr);
    for (auto& menu : m_Menu) menu.Clear();
    // The line texts are held by reference in these lists as well as by their parent pane, so the
    // lists have to be emptied too.
    m_NormalLines.clear();
    m_GuildLines.clear();
}

// Connects a touch-up on the button to a handler of this screen. A missing button is passed over
// and returned as null.
NUiButton* NUiGameChat::BindButton(int tag, engine::SEL_ControlHandler handler) {
    auto* button = Find<NUiButton>(this, tag);
    if (button) button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
    return button;
}

// Fails only if the base screen or the layout cannot be loaded. A single missing widget leaves its
// pointer null, and the methods that use it check for that.
bool NUiGameChat::Init() {
    if (!NUiGame::Init() || !Load(kLayoutName)) return false;

    setUiPaneChannelSelect(GetFindTagUi(30));
    if (getUiPaneChannelSelect()) getUiPaneChannelSelect()->setVisible(false);
    setUiTextChannelSelect(Find<NUiText>(this, 37));
    // Both fields refer to the same widget, tag 37.
    setUiTextChangeChannel(getUiTextChannelSelect());
    const int texts[][2] = {{33, 1548}, {34, 1555}, {41, 89}, {44, 68}};
    for (const auto& [tag, id] : texts)
        if (auto* text = Find<NUiText>(this, tag)) text->SetTextTable(id);
    BindButton(39, cccontrol_selector(NUiGameChat::OnChannelSelectCancel));
    BindButton(42, cccontrol_selector(NUiGameChat::OnChannelSelectDone));
    BindButton(35, cccontrol_selector(NUiGameChat::OnChannelSelectInputUp));
    setEditChannel(MakeEditBox(this));
    getEditChannel()->setInputMode(engine::kEditBoxInputModeNumeric);

    if (NUiPane* shade = GetFindTagUi(17)) shade->setOpacity(127);
    const int tabLabels[2] = {1545, 1546};
    for (int i = 0; i < 2; ++i) {
        // Each tab takes three tags in a row: background, button, label. Tab 0 has 3, 4, 5 and tab
        // 1 has 6, 7, 8. OnMenuUp works the tab out from the button tag, so the two formulas must
        // be changed together.
        const int b = 3 + 3 * i;
        m_Menu[i].setUiResizeBg(Find<NUiResizePane>(this, b));
        BindButton(b + 1, cccontrol_selector(NUiGameChat::OnMenuUp));
        m_Menu[i].setUiText(Find<NUiText>(this, b + 2));
        if (m_Menu[i].getUiText()) m_Menu[i].getUiText()->SetTextTable(tabLabels[i]);
    }
    for (const auto& [tag, id] : {std::pair{14, 1548}, std::pair{29, 1638}})
        if (auto* text = Find<NUiText>(this, tag)) text->SetTextTable(id);
    BindButton(12, cccontrol_selector(NUiGameChat::OnChannelChangeUp));
    BindButton(15, cccontrol_selector(NUiGameChat::OnCloseUp));
    BindButton(18, cccontrol_selector(NUiGameChat::OnMsgInputUp));
    BindButton(27, cccontrol_selector(NUiGameChat::OnMsgSendUp));

    setUiTextCurChannel(Find<NUiText>(this, 11));
    setUiTextWriteMsg(Find<NUiText>(this, 20));
    if (getUiTextWriteMsg()) getUiTextWriteMsg()->SetTextTable(1549);
    setEditChat(MakeEditBox(this));
    getEditChat()->setInputMode(engine::kEditBoxInputModeSingleLine);
    // This limit counts characters, while a sent line is limited in bytes. A UTF-8 character can
    // take up to four bytes, so the text still goes through Bounded.
    getEditChat()->setMaxLength(kMaxInputChars);

    setUiScrollNormal(Find<NUiScrollView>(this, 21));
    setUiPaneItemNormal(GetFindTagUi(22));
    setUiScrollGuild(Find<NUiScrollView>(this, 24));
    setUiPaneItemGuild(GetFindTagUi(25));
    if (getUiScrollGuild()) getUiScrollGuild()->setVisible(false);

    // Needs the scroll views and item panes set just above; without them no lines are built.
    CreateTextMsg();
    // Made hidden: the close slide runs out of sight.
    setVisible(false);
    SetUiVisible(false);
    return true;
}

// Fills lines with the layout's template line and up to kLineCount - 1 copies of it. If the view,
// the container or the template is missing, lines stays empty and UpdateLines has nothing to
// place.
void NUiGameChat::BuildLines(NUiScrollView* view, NUiPane* container, int templateTag, int tagBase,
                             bool spread, std::vector<engine::RefPtr<NUiText>>& lines) {
    auto* line = dynamic_cast<NUiText*>(GetFindTagUi(templateTag));
    if (!view || !container || !line) return;
    const float height = line->getContentSize().height;
    container->setContentSize(engine::Size(container->getContentSize().width, kLineCount * height));
    line->setPositionY(0);
    // The template itself is the first line, which is why the loop starts at 1.
    lines.emplace_back(line);
    NUiPane* root = GetFindTagUi(0);
    for (int i = 1; i < kLineCount; ++i) {
        // Each copy's tags sit above every widget made so far, so no two lines share a tag.
        auto* copy = dynamic_cast<NUiText*>(NUiPane::createCopyNUi(line, tagBase + GetChildCount(root)));
        if (!copy) continue;
        // The copy is added before the next turn, so that GetChildCount grows and the next copy
        // gets higher tags.
        if (line->getParent()) line->getParent()->addChild(copy);
        // Without spread the copies are not moved apart here. UpdateLines gives the lines it shows
        // their final positions in either case.
        if (spread) copy->setPositionY(i * height);
        lines.emplace_back(copy);
    }
    container->setPositionY(0);
}

void NUiGameChat::CreateTextMsg() {
    BuildLines(getUiScrollNormal(), getUiPaneItemNormal(), 23, 1000, true, m_NormalLines);
    BuildLines(getUiScrollGuild(), getUiPaneItemGuild(), 26, 2000, false, m_GuildLines);
}

// Showing the screen redraws the tabs, the channel and the chat, so that what changed while it was
// hidden appears. Hiding skips this work.
void NUiGameChat::SetUiVisible(bool visible) {
    NUiGame::SetUiVisible(visible);
    if (!visible) return;
    UpdateMenu();
    UpdateChat();
}

void NUiGameChat::OnCompleteOpen(engine::Node* node) {
    g_pNMyInfo->StartTutorial(31);
}

void NUiGameChat::UpdateMenu() {
    // Three background pieces for each tab, given as frames of the active look; the inactive look
    // lies five frames further on. With tab 0 active it uses 28, 29, 32 and tab 1 uses 36, 34, 35.
    const int frames[2][3] = {{28, 29, 32}, {31, 29, 30}};
    for (int k = 0; k < 2; ++k) {
        const bool on = k == m_ChatTab;
        const int add = on ? 0 : 5;
        if (NUiResizePane* bg = m_Menu[k].getUiResizeBg())
            for (int p = 0; p < 3; ++p) bg->SetResizeSprIdx(p, frames[k][p] + add);
        if (NUiText* label = m_Menu[k].getUiText()) {
            label->SetFontColor(on ? kActiveFill : kInactiveFill);
            // Only the stroke colour changes; the label's own stroke size is handed back to it.
            label->SetEnableStorke(on ? kActiveStroke : kInactiveStroke, label->GetStrokeSize());
        }
    }
}

void NUiGameChat::UpdateChannel() {
    NUiText* text = getUiTextCurChannel();
    if (!text) return;
    const int channel = g_pNChatInfo->m_CurChannel;
    std::string shown;
    // If the text from the string table cannot be formatted with the number, the bare number is
    // shown rather than nothing.
    if (!NFormat::Format(shown, g_pNTblString->GetString(1547).c_str(), channel))
        shown = std::to_string(channel);
    text->SetText(shown.c_str());
}

// Visibility is set for both lists, but only the chosen tab's chat is refreshed. The other gets
// its turn when OnMenuUp changes the tab and calls this again.
void NUiGameChat::UpdateChat() {
    UpdateChannel();
    if (NUiScrollView* view = getUiScrollNormal()) view->setVisible(m_ChatTab == 0);
    if (NUiScrollView* view = getUiScrollGuild()) view->setVisible(m_ChatTab == 1);
    RefreshChat();
}

void NUiGameChat::RefreshChat() {
    if (m_ChatTab == 1)
        RefreshGuildChat();
    else
        RefreshNormalChat();
}

void NUiGameChat::UpdateNormalChat() {
    UpdateLines(false);
}

void NUiGameChat::UpdateGuildChat() {
    UpdateLines(true);
}

// Puts the chat entries into the fixed line texts, place 0 at y 0 and the rest stacked above it.
// With more entries than lines, the ones with the lowest indexes are left out.
void NUiGameChat::UpdateLines(bool guild) {
    auto& lines = guild ? m_GuildLines : m_NormalLines;
    const NChatInfo* chat = g_pNChatInfo;
    const int n = guild ? chat->GetGuildChatCount() : chat->GetChannelChatCount();
    const size_t shown = std::min(lines.size(), static_cast<size_t>(std::max(n, 0)));
    // Laying out a marked-up text is what costs: a line text that already shows the text its place needs
    // moves there as it is, so a new line lays out only itself and the others only move up.
    std::vector<const char*> wanted(shown);
    for (size_t i = 0; i < shown; ++i) {
        const int idx = static_cast<int>(i);
        // Place 0 takes the entry with the highest index: with n = 3, places 0, 1, 2 show entries
        // 2, 1, 0.
        const stChatInfo* info = guild ? chat->GetGuildChat(n - 1 - idx) : chat->GetChannelChat(n - 1 - idx);
        wanted[i] = info ? info->szText.c_str() : "";
    }
    std::vector<engine::RefPtr<NUiText>> placed(lines.size());
    // Marks lines already given a place. Two equal messages therefore use two different lines
    // instead of both claiming the first match.
    std::vector<bool> taken(lines.size(), false);
    for (size_t i = 0; i < shown; ++i)
        for (size_t j = 0; j < lines.size(); ++j) {
            const char* text = taken[j] ? nullptr : lines[j]->GetText();
            if (text && std::strcmp(text, wanted[i]) == 0) {
                placed[i] = lines[j];
                taken[j] = true;
                break;
            }
        }
    // Second pass: places without a match take the unused lines. With three lines showing C, B, A
    // and a new entry D, the wanted order is D, C, B; C and B move to places 1 and 2, and the line
    // that showed A is set to D at place 0. As many lines are untaken as places are open, so spare
    // stays within the list.
    size_t spare = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (placed[i]) continue;
        while (taken[spare]) ++spare;
        placed[i] = lines[spare];
        taken[spare] = true;
        // The colour mark-up in the text is read by the label, which shows broken mark-up as it stands.
        if (i < shown) placed[i]->SetText(wanted[i]);
    }
    // From here on the list is in place order, which the next call starts from.
    lines.swap(placed);
    float y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        NUiText* line = lines[i].get();
        line->setVisible(i < shown);
        // Hidden lines keep their old text and do not add to the height.
        if (i >= shown) continue;
        line->setPositionY(y);
        // Heights are summed line by line, because a long message can take more room than the
        // template.
        y += line->getContentSize().height;
    }
    NUiScrollView* view = guild ? getUiScrollGuild() : getUiScrollNormal();
    NUiPane* container = guild ? getUiPaneItemGuild() : getUiPaneItemNormal();
    if (!view || !container) return;
    // With few messages the container is still as high as the view.
    const float height = std::max(y, view->getViewSize().height);
    view->setContainerSize(engine::Size(container->getContentSize().width, height), true);
}

void NUiGameChat::OnMenuUp(engine::Ref* sender, unsigned event) {
    // Button tags 4 and 7 give tabs 0 and 1.
    m_ChatTab = (TagOf(sender) - 4) / 3;
    UpdateMenu();
    UpdateChat();
}

void NUiGameChat::OnChannelChangeUp(engine::Ref* sender, unsigned event) {
    if (NUiPane* window = getUiPaneChannelSelect()) window->setVisible(true);
    // The window opens with the current channel filled in, so confirming it unchanged sends no
    // request.
    if (NUiText* number = getUiTextChannelSelect()) number->SetText(g_pNChatInfo->m_CurChannel, false);
}

void NUiGameChat::OnChannelSelectCancel(engine::Ref* sender, unsigned event) {
    if (NUiPane* window = getUiPaneChannelSelect()) window->setVisible(false);
}

void NUiGameChat::OnChannelSelectDone(engine::Ref* sender, unsigned event) {
    if (NUiPane* window = getUiPaneChannelSelect()) window->setVisible(false);
    NUiText* number = getUiTextChannelSelect();
    if (!number) return;
    // The range is the chat server's to check.
    const int channel = ReadChannel(number->GetText());
    // Only the request is sent. m_CurChannel is not touched here, so the channel label keeps the
    // old number until it is updated and UpdateChannel runs.
    if (channel != g_pNChatInfo->m_CurChannel) g_Tcp->SendChangeChannel(channel);
}

void NUiGameChat::OnChannelSelectInputUp(engine::Ref* sender, unsigned event) {
    if (engine::EditBox* box = getEditChannel()) box->openKeyboard();
}

void NUiGameChat::OnMsgInputUp(engine::Ref* sender, unsigned event) {
    if (engine::EditBox* box = getEditChat()) box->openKeyboard();
}

void NUiGameChat::OnMsgSendUp(engine::Ref* sender, unsigned event) {
    NUiText* message = getUiTextWriteMsg();
    engine::EditBox* box = getEditChat();
    if (!message || !box) return;
    // The typed text, not the hint the message line shows before anything was typed.
    const std::string text = Bounded(box->getText());
    g_pNChatInfo->SendChatMsg(text.c_str(), m_ChatTab == 1 ? eCHAT_TYPE_GUILD : eCHAT_TYPE_CHANNEL);
    ShowWriteMsg("");
    // Emptying the box keeps a second press from sending the same text again; the line above only
    // brings back the hint.
    box->setText("");
}

void NUiGameChat::OnCloseUp(engine::Ref* sender, unsigned event) {
    // Closes through the lobby, with the same call that the back key uses for the chat screen.
    g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(0, false);
}

// Both boxes report to this one delegate, so the box pointer tells which text to update. Other
// boxes are ignored.
void NUiGameChat::CopyInput(engine::EditBox* box) {
    if (!box) return;
    if (box == getEditChannel()) {
        if (NUiText* number = getUiTextChannelSelect()) number->SetText(box->getText().c_str());
    } else if (box == getEditChat()) {
        ShowWriteMsg(box->getText());
    }
}

// The message line shows what was typed, and its hint while nothing is.
void NUiGameChat::ShowWriteMsg(const std::string& typed) {
    NUiText* message = getUiTextWriteMsg();
    if (!message) return;
    if (typed.empty())
        message->SetTextTable(1549);
    else
        message->SetText(Bounded(typed).c_str());
}

// Reads the text from the box itself, as editBoxReturn does, so both callbacks leave the visible
// text in the same state.
void NUiGameChat::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    CopyInput(box);
}

void NUiGameChat::editBoxReturn(engine::EditBox* box) {
    CopyInput(box);
}

/*
 * Shows one guild's summary, skill levels and scrolling member list, and lets a player without a
 * guild ask to join. CustomizeByType looks the widgets up by tag and keeps them in fields; the
 * guild data comes in separately through the setters of the class, and UpdateGuild then copies it
 * into the widgets. A lookup may give null, so widgets are tested before they are used.
 * UpdateGuild needs both halves: without the layout pass it has no widgets to fill, and without
 * the setters it shows empty data.
 */
#include "popup/NUiGamePopUpGuildInfo.h"

#include <algorithm>

#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NSort.h"
#include "popup/NUiGamePopUpGuildSkill.h"
#include "ui/NUiHelper.h"
#include "ui/NUiScrollGuildMember.h"
#include "ui/NUiScrollView.h"

namespace {

// Counts the terminating zero too, so OnJoinUp lets through at most 1023 bytes of text.
constexpr size_t kJoinTextBytes = 1024;

// The text within that many bytes, never cut inside a character.
std::string CutBytes(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return text;
    // text[end] is the first byte dropped. A byte of the form 10xxxxxx continues a UTF-8
    // character, so the cut moves back until the dropped part begins with a whole character. With
    // a limit of 1023 and a three-byte character at 1022 to 1024, byte 1023 is a continuation and
    // 1022 a lead, so 1022 bytes are kept.
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The level of a guild's owned row of a kind, or 0 without one.
int OwnedLevel(const stGuildInfo& guild, int kind) {
    // nSkill holds table ids, not levels. The kind is an unchecked index, so callers stay within 0
    // to kSkillKinds - 1; an id that leads to a row of another kind counts as level 0.
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(guild.nSkill[kind]);
    return row && row->eType == kind ? row->nLevel : 0;
}

}  // namespace

NUiGamePopUpGuildInfo::NUiGamePopUpGuildInfo() = default;

NUiGamePopUpGuildInfo::~NUiGamePopUpGuildInfo() {
    NUiGamePopUpGuildInfo::Clear();
}

// Releases the widget references and leaves m_GuildInfo and m_GuildMember alone. A second call
// finds null fields and does no harm to them.
void NUiGamePopUpGuildInfo::Clear() {
    m_UiPaneIcon = nullptr;
    m_UiTextLevel = nullptr;
    m_UiTextName = nullptr;
    m_UiBarExp = nullptr;
    m_UiTextExp = nullptr;
    m_UiTextMasterName = nullptr;
    m_UiTextPoint = nullptr;
    m_UiTextNotice = nullptr;
    m_UiTextRank = nullptr;
    m_ScrollMember = nullptr;
    for (auto& t : m_UiSkillLevel) t = nullptr;
    m_UiMemberCount.Clear();
    m_Tip.Clear();
    NUiGamePopUpBase::Clear();
}

bool NUiGamePopUpGuildInfo::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpGuildInfo::OnCompleteClose(engine::Node* node) {
    NUiGamePopUpBase::OnCompleteClose(node);
}

NUiScrollGuildMember* NUiGamePopUpGuildInfo::getScrollMember() const {
    // The cast needs no check because UpdateGuild is the one place that stores a non-null list,
    // and it stores this type.
    return static_cast<NUiScrollGuildMember*>(m_ScrollMember.get());
}

void NUiGamePopUpGuildInfo::CustomizeByType() {
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    // Pairs of widget tag and string table id for the fixed captions.
    const std::pair<int, int> labels[] = {{19, 1502}, {20, 1508}, {61, 1078},
                                          {64, 1510}, {41, 1509}, {68, 1078}};
    for (auto [tag, id] : labels)
        if (NUiText* t = text(tag)) t->SetTextTable(id);
    using Handler = void (NUiGamePopUpGuildInfo::*)(engine::Ref*, unsigned);
    // The four skill buttons share a handler, which works out the kind from the tag; their tags
    // must stay three apart, starting at 23.
    const std::pair<int, Handler> buttons[] = {
        {59, &NUiGamePopUpGuildInfo::OnCloseUp},    {66, &NUiGamePopUpGuildInfo::OnCloseUp},
        {62, &NUiGamePopUpGuildInfo::OnJoinUp},     {23, &NUiGamePopUpGuildInfo::OnSkillBtnUp},
        {26, &NUiGamePopUpGuildInfo::OnSkillBtnUp}, {29, &NUiGamePopUpGuildInfo::OnSkillBtnUp},
        {32, &NUiGamePopUpGuildInfo::OnSkillBtnUp}};
    // The handler is copied into h because a structured binding cannot be captured directly before
    // C++20.
    for (auto [tag, handler] : buttons)
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
            button->addHandlerForControlEvents(
                [this, h = handler](engine::Ref* s, unsigned e) { (this->*h)(s, e); },
                eUI_EVENT_TOUCH_UP_INSIDE);
    // Panes 58 and 65 exclude each other: the first shows for a player without a guild, the second
    // for a member of one.
    const bool inGuild = g_pNGuildInfo->m_MyGuild.nGuildID > 0;
    if (NUiPane* join = GetFindTagUi(58)) join->setVisible(!inGuild);
    if (NUiPane* close = GetFindTagUi(65)) close->setVisible(inGuild);

    m_UiPaneIcon = GetFindTagUi(12);
    if (m_UiPaneIcon) m_UiPaneIcon->SetSamsFile("ui_nqb_guild_icon.nspr");
    m_UiTextLevel = text(6);
    m_UiTextName = text(7);
    m_UiBarExp = dynamic_cast<NUiProgressBar*>(GetFindTagUi(9));
    m_UiTextExp = text(10);
    m_UiTextMasterName = text(13);
    m_UiTextPoint = text(21);
    m_UiTextNotice = text(22);
    m_UiTextRank = text(18);
    // The notice takes its width from pane 17, so a change of the layout carries over without a
    // change here.
    if (m_UiTextNotice)
        if (NUiPane* frame = GetFindTagUi(17))
            m_UiTextNotice->SetDimensions(engine::Size(frame->getContentSize().width, 0));
    // Tags 25, 28, 31 and 34, each two above the skill button of the same kind.
    for (int k = 0; k < kSkillKinds; ++k) m_UiSkillLevel[k] = text(25 + 3 * k);
    m_UiMemberCount.setUiPane(GetFindTagUi(40));
    m_UiMemberCount.setUiTextCount(text(42));
    m_UiMemberCount.setUiText(text(43));
    m_Tip.setUiPane(GetFindTagUi(35));
    m_Tip.setUiBg(dynamic_cast<NUiResizePane*>(GetFindTagUi(36)));
    m_Tip.setUiText(text(37));
    if (NUiPane* tip = m_Tip.getUiPane()) tip->setVisible(false);
}

// The pointer leads into the vector, so it must not be kept across AddGuildMember, which may move
// the storage, or SortGuildMember, which puts another member in its place.
stGuildMemberInfo* NUiGamePopUpGuildInfo::GetGuildMemberIdx(int index) {
    return index >= 0 && index < GetGuildMemberCount() ? &m_GuildMember[index] : nullptr;
}

stGuildMemberInfo* NUiGamePopUpGuildInfo::GetGuildMemberUID(int userID) {
    // A linear search in the present order; with duplicate ids the first one wins.
    for (auto& member : m_GuildMember)
        if (member.nUID == userID) return &member;
    return nullptr;
}

void NUiGamePopUpGuildInfo::SortGuildMember() {
    // Members that compare equal keep the order in which they were added.
    std::stable_sort(m_GuildMember.begin(), m_GuildMember.end(), NSort::CompGuildMemberSort);
}

void NUiGamePopUpGuildInfo::UpdateGuild() {
    auto* view = dynamic_cast<NUiScrollView*>(GetFindTagUi(45));
    NUiPane* container = GetFindTagUi(46);
    NUiPane* row = GetFindTagUi(47);
    // The rows are made once; a second fill only refreshes them.
    if (!m_ScrollMember && view && container && row) {
        auto* list = new NUiScrollGuildMember();  // autoreleased; this popup keeps it
        m_ScrollMember = list;
        // Set before Init and CreateItem, so the list already knows which kind of guild it serves
        // when the rows are made.
        list->m_bMyGuild = false;
        list->Init(this, view, container, row);
        list->CreateItem();
    }
    if (NUiScrollGuildMember* list = getScrollMember()) list->UpdateList();

    const stGuildInfo& g = m_GuildInfo;
    // Gives text such as 12/30. The cast matches %lu on platforms where size_t and unsigned long
    // differ in width.
    NUiHelper::SetCountUi(
        m_UiMemberCount,
        NFormat::Str("%lu/%d", static_cast<unsigned long>(m_GuildMember.size()), g.nMaxUser).c_str());
    if (m_UiPaneIcon) m_UiPaneIcon->SetSprIdx(g.nMark);
    // The prefix put before a level number, used for the guild and for its skills alike.
    const std::string lv = g_pNTblString->GetString(66);
    if (m_UiTextLevel) m_UiTextLevel->SetText(NFormat::Str("%s%d", lv.c_str(), g.nLevel).c_str());
    if (m_UiTextName) m_UiTextName->SetText(g.Name.c_str());
    if (m_UiTextRank) m_UiTextRank->SetText(g.nRank, false);
    if (m_UiTextPoint) m_UiTextPoint->SetText(NHelper::GetCommaString(g.nPoint).c_str());
    for (int k = 0; k < kSkillKinds; ++k)
        if (m_UiSkillLevel[k])
            m_UiSkillLevel[k]->SetText(NFormat::Str("%s%d", lv.c_str(), OwnedLevel(g, k)).c_str());
    if (m_UiTextNotice) m_UiTextNotice->SetText(g.Notice.c_str());
    // If no stored member has the master's id, the text keeps what it showed before.
    if (m_UiTextMasterName)
        if (const stGuildMemberInfo* master = GetGuildMemberUID(g.nMasterUID))
            m_UiTextMasterName->SetText(master->NickName.c_str());
    // With nExp 250 and a need of 1000 the rate is 0.25 and the text reads 250 / 1000. The
    // division is done in floats, since integers would give 0 until the bar is full. Without a row
    // for the level, bar and text both stay untouched.
    if (const TblGuild* level = g_pNTblGuild->GetRecord(g.nLevel)) {
        const long need = level->nExp;
        // A level row without experience would divide by zero; the bar then stays as it was.
        if (m_UiBarExp && need > 0)
            m_UiBarExp->SetRate(static_cast<float>(g.nExp) / static_cast<float>(need));
        if (m_UiTextExp) m_UiTextExp->SetText(NFormat::Str("%d / %ld", g.nExp, need).c_str());
    }
}

void NUiGamePopUpGuildInfo::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpGuildInfo::OnJoinUp(engine::Ref*, unsigned) {
    // String 1531 is itself the format and takes the guild's name.
    const std::string text = NFormat::Str(g_pNTblString->GetString(1531).c_str(), m_GuildInfo.Name.c_str());
    // The confirm window holds at most what its fixed buffer held.
    const std::string bounded = CutBytes(text, kJoinTextBytes - 1);
    // No join request is sent here. The confirm window carries the guild id as decimal text, set
    // only if the window could be made.
    if (NUiGamePopUpBase* ask = g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_JOIN, nullptr, bounded.c_str()))
        ask->SetCustomData(NFormat::Str("%d", m_GuildInfo.nGuildID));
}

void NUiGamePopUpGuildInfo::OnSkillBtnUp(engine::Ref* sender, unsigned) {
    auto* button = dynamic_cast<NUiButton*>(sender);
    // Tags below 23 must go before the division: for tag 22, -1 / 3 truncates to 0 and would pass
    // as kind 0. Tag 29 gives (29 - 23) / 3 = 2.
    if (!button || button->getTag() < 23) return;
    const int kind = (button->getTag() - 23) / 3;
    if (kind >= kSkillKinds) return;
    // An owned level is described from its row; a kind the guild has no level of falls back to the
    // text for the kind alone.
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(m_GuildInfo.nSkill[kind]);
    const std::string text = row && row->eType == kind ? NHelper::GetGuildSkillString(row, false)
                                                       : NHelper::GetGuildSkillString(kind, false);
    SetIconTip(button, text.c_str());
}

void NUiGamePopUpGuildInfo::SetIconTip(NUiButton* button, const char* text) {
    NUiGamePopUpGuildSkill::ShowGuildTip(m_Tip, button, text);
}

/*
 * Holds one guild's data beside references to the widgets that show it. SetGuildInfo and
 * AddGuildMember only store, so the screen stays as it is until UpdateGuild runs. The getters hand
 * out raw pointers that are null while a widget is missing or after Clear, and the popup keeps its
 * own reference to each.
 */
#pragma once

#include <string>
#include <vector>

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

// A forward declaration is enough for the pointers here, but it is why getScrollMember, which
// casts to this type, has its body in the source file.
class NUiScrollGuildMember;

// Another guild's summary and members, with a join button for a player without a guild.
class NUiGamePopUpGuildInfo : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_guild_info.ngui";
    // Sizes m_UiSkillLevel and bounds each kind index, so it must not exceed the number of entries
    // in stGuildInfo's nSkill.
    static constexpr int kSkillKinds = 4;

    NUiGamePopUpGuildInfo();
    ~NUiGamePopUpGuildInfo() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void OnCompleteClose(engine::Node* node) override;
    void Clear() override;

    // Written by the other-guild answer, then sorted and shown.
    virtual void SetGuildInfo(const stGuildInfo& info) { m_GuildInfo = info; }
    // Appends without looking for duplicates, and may move the storage, which ends the life of
    // pointers got from GetGuildMemberIdx or GetGuildMemberUID.
    virtual void AddGuildMember(const stGuildMemberInfo& member) { m_GuildMember.push_back(member); }
    virtual void SortGuildMember();
    virtual void UpdateGuild();
    int GetGuildMemberCount() const { return static_cast<int>(m_GuildMember.size()); }
    stGuildMemberInfo* GetGuildMemberIdx(int index);
    stGuildMemberInfo* GetGuildMemberUID(int userID);
    const std::string& GetGuildName() const { return m_GuildInfo.Name; }
    // Refers to the stored copy, so a later SetGuildInfo changes what the caller sees through it.
    const stGuildInfo& GetGuildInfo() const { return m_GuildInfo; }

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnJoinUp(engine::Ref* sender, unsigned event);
    void OnSkillBtnUp(engine::Ref* sender, unsigned event);
    void SetIconTip(NUiButton* button, const char* text);

    NUiPane* getUiPaneIcon() const { return m_UiPaneIcon.get(); }
    NUiText* getUiTextLevel() const { return m_UiTextLevel.get(); }
    NUiText* getUiTextName() const { return m_UiTextName.get(); }
    NUiProgressBar* getUiBarExp() const { return m_UiBarExp.get(); }
    NUiText* getUiTextExp() const { return m_UiTextExp.get(); }
    NUiText* getUiTextMasterName() const { return m_UiTextMasterName.get(); }
    NUiText* getUiTextPoint() const { return m_UiTextPoint.get(); }
    NUiText* getUiTextNotice() const { return m_UiTextNotice.get(); }
    NUiText* getUiTextRank() const { return m_UiTextRank.get(); }
    NUiScrollGuildMember* getScrollMember() const;
    NUiText* getUiSkillLevel(int kind) const {
        // A kind out of range and a widget missing from the layout both give null.
        return kind >= 0 && kind < kSkillKinds ? m_UiSkillLevel[kind].get() : nullptr;
    }
    stUiCount& GetMemberCount() { return m_UiMemberCount; }
    stUiTip& GetTip() { return m_Tip; }

private:
    stGuildInfo m_GuildInfo;
    // In order of arrival until SortGuildMember is called; a member added later goes to the end,
    // unsorted.
    std::vector<stGuildMemberInfo> m_GuildMember;
    engine::RefPtr<NUiPane> m_UiPaneIcon;
    engine::RefPtr<NUiText> m_UiTextLevel;
    engine::RefPtr<NUiText> m_UiTextName;
    engine::RefPtr<NUiProgressBar> m_UiBarExp;
    engine::RefPtr<NUiText> m_UiTextExp;
    engine::RefPtr<NUiText> m_UiTextMasterName;
    engine::RefPtr<NUiText> m_UiTextPoint;
    engine::RefPtr<NUiText> m_UiTextNotice;
    engine::RefPtr<NUiText> m_UiTextRank;
    // Held as a plain node because the list's class is incomplete here; getScrollMember gives it
    // back its type.
    engine::RefPtr<engine::Node> m_ScrollMember;
    engine::RefPtr<NUiText> m_UiSkillLevel[kSkillKinds];
    stUiCount m_UiMemberCount;
    stUiTip m_Tip;
};

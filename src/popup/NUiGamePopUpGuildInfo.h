#pragma once

#include <string>
#include <vector>

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"

// Placeholder of another guild's window: the summary and members it shows.
class NUiGamePopUpGuildInfo : public NUiGamePopUpBase {
public:
    // Its layout comes with the window itself; until then it opens bare.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    virtual void SetGuildInfo(const stGuildInfo& info) { m_GuildInfo = info; }
    virtual void AddGuildMember(const stGuildMemberInfo& member) { m_MemberList.push_back(member); }
    int GetGuildMemberCount() const { return static_cast<int>(m_MemberList.size()); }
    stGuildMemberInfo* GetGuildMemberIdx(int pos) {
        return pos >= 0 && pos < GetGuildMemberCount() ? &m_MemberList[pos] : nullptr;
    }
    virtual void SortGuildMember() {}
    virtual void UpdateGuild() {}
    const std::string& GetGuildName() const { return m_GuildInfo.Name; }

protected:
    stGuildInfo m_GuildInfo;
    std::vector<stGuildMemberInfo> m_MemberList;
};

#pragma once

#include <string>

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"

// Placeholder of another guild's window: the summary and members it shows.
class NUiGamePopUpGuildInfo : public NUiGamePopUpBase {
public:
    virtual void SetGuildInfo(const stGuildInfo& info) { m_GuildInfo = info; }
    virtual void AddGuildMember(const stGuildMemberInfo& member) {}
    virtual void SortGuildMember() {}
    virtual void UpdateGuild() {}
    const std::string& GetGuildName() const { return m_GuildInfo.Name; }

protected:
    stGuildInfo m_GuildInfo;
};

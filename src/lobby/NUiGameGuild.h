#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/NUiScrollGuildMember.h"

// The guild screen: its member list.
class NUiGameGuild : public engine::Node {
public:
    virtual void UpdateMyGuild() {}
    virtual void UpdateRank() {}
    virtual void UpdateRecommand() {}
    virtual void UpdateMenu() {}
    virtual void UpdateApproval() {}
    virtual void SetSubUiType(int type) {}
    NUiScrollGuildMember* getScrollMember() const { return m_ScrollMember.get(); }
    void setScrollMember(NUiScrollGuildMember* scroll) { m_ScrollMember = scroll; }

private:
    engine::RefPtr<NUiScrollGuildMember> m_ScrollMember;
};

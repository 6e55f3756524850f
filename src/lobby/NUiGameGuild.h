#pragma once

#include "engine/scene/Node.h"
#include "engine/base/Ref.h"
#include "ui/NUiScrollGuildMember.h"

// The guild screen: its member list.
class NUiGameGuild : public engine::Node {
public:
    NUiScrollGuildMember* getScrollMember() const { return m_ScrollMember.get(); }
    void setScrollMember(NUiScrollGuildMember* scroll) { m_ScrollMember = scroll; }

private:
    engine::RefPtr<NUiScrollGuildMember> m_ScrollMember;
};

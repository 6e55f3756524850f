#pragma once

#include "engine/scene/Node.h"

// Placeholder of the guild member list: only its rebuild.
class NUiScrollGuildMember : public engine::Node {
public:
    void UpdateList() { ++m_UpdateListCount; }

    int m_UpdateListCount = 0;
};

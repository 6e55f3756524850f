#pragma once

#include "engine/scene/Node.h"

// The guild member list: only its rebuild, counted.
class NUiScrollGuildMember : public engine::Node {
public:
    void UpdateList() { ++m_UpdateListCount; }

    int m_UpdateListCount = 0;
};

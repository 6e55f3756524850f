#pragma once

#include "engine/scene/Node.h"

// Placeholder of the mail screen: only the rebuild of its list.
class NUiGameMail : public engine::Node {
public:
    void ReUpdateItemList() { ++m_ReUpdateItemListCount; }

    int m_ReUpdateItemListCount = 0;
};

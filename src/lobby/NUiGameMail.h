#pragma once

#include "engine/scene/Node.h"

// The mail screen: the rebuild of its list, which has nothing to rebuild yet.
class NUiGameMail : public engine::Node {
public:
    virtual void ReUpdateItemList() {}
    virtual void UpdateMenuNew() {}

    signed char m_SubUiType = 0;  // the mail kind of the tab shown
};

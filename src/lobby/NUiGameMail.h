#pragma once

#include "engine/scene/Node.h"

// The mail screen: the rebuild of its list, which has nothing to rebuild yet.
class NUiGameMail : public engine::Node {
public:
    virtual void ReUpdateItemList() {}
};

#pragma once

#include "engine/scene/Node.h"

// Placeholder of the mail screen: the rebuild of its list, which does nothing until the screen is built.
class NUiGameMail : public engine::Node {
public:
    virtual void ReUpdateItemList() {}
};

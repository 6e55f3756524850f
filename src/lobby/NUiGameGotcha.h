#pragma once

#include "engine/scene/Node.h"

// The capsule-draw screen: the refresh of its gem and free-draw texts.
class NUiGameGotcha : public engine::Node {
public:
    virtual void UpdateGotchaMain() {}
};

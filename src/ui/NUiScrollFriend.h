#pragma once

#include "engine/scene/Node.h"

// The quest screen's ranking list: its reload.
class NUiScrollFriend : public engine::Node {
public:
    virtual void UpdateList() {}
};

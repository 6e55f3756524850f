#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a node tree that the director runs: the design size, anchored at its origin.
class Scene : public Node {
public:
    static Scene* create();  // autoreleased
    bool init() override;
};

}  // namespace engine

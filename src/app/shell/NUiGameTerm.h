#pragma once

#include "engine/scene/Node.h"

// Placeholder of the terms window. It is made hidden and shown or hidden by the title; its layout and buttons
// come with the screen toolkit.
class NUiGameTerm : public engine::Node {
public:
    static NUiGameTerm* create();  // autoreleased, hidden
    virtual bool Init();
    virtual void SetUiVisible(bool visible) { setVisible(visible); }
};

#pragma once

#include "engine/scene/Node.h"

// Placeholder of the log-in window; its guest button sends the guest-account request. It is made hidden and
// shown or hidden by the title; its layout and buttons come with the screen toolkit.
class NUiGameLogin : public engine::Node {
public:
    static NUiGameLogin* create();  // autoreleased, hidden
    virtual bool Init();
    virtual void SetUiVisible(bool visible) { setVisible(visible); }
    void OnGuest();
};

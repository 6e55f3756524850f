#pragma once

#include "engine/scene/Node.h"

// The chat screen as the chat socket and the chat model see it: the two calls they make on it. It draws
// nothing yet.
class NUiGameChat : public engine::Node {
public:
    // Shows the current channel.
    virtual void UpdateChannel() {}
    // Redraws the lines of the shown tab.
    virtual void RefreshChat() {}
};

#pragma once

#include "engine/scene/Node.h"

// Placeholder of the chat screen: the two calls the chat socket and the chat model make on it. The screen
// itself comes with the lobby's option and chat screens.
class NUiGameChat : public engine::Node {
public:
    // Shows the current channel.
    virtual void UpdateChannel() {}
    // Redraws the lines of the shown tab.
    virtual void RefreshChat() {}
};

#pragma once

namespace engine {
class Node;
}

// The in-battle stage bar: told the round to show; it draws nothing yet.
class NUiGameBasic {
public:
    virtual ~NUiGameBasic() = default;
    virtual void SetRound(int round, int max) {}
    // The counters dropped items fly to; none until the display is built.
    virtual engine::Node* getpPaneMoney() const { return nullptr; }
    virtual engine::Node* getpPaneCap() const { return nullptr; }
    virtual engine::Node* getpPaneEvo() const { return nullptr; }
};

#pragma once

// Placeholder of the in-battle stage bar: the round it shows. It draws nothing until the battle display is
// built.
class NUiGameBasic {
public:
    virtual ~NUiGameBasic() = default;
    virtual void SetRound(int round, int max) {}
};

#pragma once

// The in-battle stage bar: told the round to show; it draws nothing yet.
class NUiGameBasic {
public:
    virtual ~NUiGameBasic() = default;
    virtual void SetRound(int round, int max) {}
};

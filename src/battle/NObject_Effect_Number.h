#pragma once

#include "battle/NObject_Effect.h"

class NUiNumberPane;

// The damage number that pops up over a struck unit.
class NObject_Effect_Number : public NObject_Effect {
public:
    bool InitObject() override;
    void Clear() override;
    virtual NUiNumberPane* getNumberUI() const { return NumberUI; }
    virtual void setNumberUI(NUiNumberPane* pane);
    // big: the hit had the attribute advantage; style 1: damage to a monster (the second digit sheet).
    void SetNumber(int number, bool big, int style);

    NUiNumberPane* NumberUI = nullptr;  // retained
};

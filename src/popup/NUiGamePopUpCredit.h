#pragma once

#include "popup/NUiGamePopUpBase.h"

// Placeholder of the credits window: the gift button it hides once the gift is taken.
class NUiGamePopUpCredit : public NUiGamePopUpBase {
public:
    virtual void OnRecvGift() {}
};

#pragma once

#include "ui/NUiGame.h"

class NSocialBase;

// The log-in window ("gui_qb_login.ngui"): a guest account or the games-service account.
class NUiGameLogin : public NUiGame {
public:
    static NUiGameLogin* create();  // autoreleased, hidden; empty when its layout does not load

    bool Init() override;
    void OnGuest(engine::Ref* sender = nullptr, unsigned event = 0);
    void OnGooglePlus(engine::Ref* sender = nullptr, unsigned event = 0);
    void OnFacebook(engine::Ref* sender = nullptr, unsigned event = 0);
};

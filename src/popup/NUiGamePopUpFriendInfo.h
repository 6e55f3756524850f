#pragma once

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"

// Placeholder of another player's party window: it takes the party it shows.
class NUiGamePopUpFriendInfo : public NUiGamePopUpBase {
public:
    // The three monsters, the player and the window kind (2 to 9).
    virtual void SetPartyInfo(const stPlayerInfo* party, int destUid, int type, int userLevel, int rank,
                              int score) {}
};

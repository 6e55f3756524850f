#pragma once

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"

enum eFRIEND_INFO_TYPE {
    eFRIEND_INFO_TYPE_FRIEND = 0,
};

// Placeholder of another player's party window: it keeps the party it shows and whose it is.
class NUiGamePopUpFriendInfo : public NUiGamePopUpBase {
public:
    // Its layout comes with the window itself; until then it opens bare.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    // The three monsters, the player and the window kind (a friend's, or the guild kinds 2 to 9).
    virtual void SetPartyInfo(const stPlayerInfo* party, int destUid, int type, int userLevel, int rank,
                              int score) {
        for (int i = 0; i < 3; ++i) m_Party[i] = party[i];
        m_UID = destUid;
        m_Type = type;
    }
    const stPlayerInfo& GetPartyInfo(int slot) const { return m_Party[slot < 0 || slot > 2 ? 0 : slot]; }
    int GetUID() const { return m_UID; }
    int GetType() const { return m_Type; }

private:
    stPlayerInfo m_Party[3];
    int m_UID = 0;
    int m_Type = eFRIEND_INFO_TYPE_FRIEND;
};

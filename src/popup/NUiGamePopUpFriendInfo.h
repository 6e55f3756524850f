#pragma once

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"

enum eFRIEND_INFO_TYPE {
    eFRIEND_INFO_TYPE_FRIEND = 0,
};

// The other player's party window: the three monsters and whose they are.
class NUiGamePopUpFriendInfo : public NUiGamePopUpBase {
public:
    virtual void SetPartyInfo(const stPlayerInfo party[3], int uid, eFRIEND_INFO_TYPE type, int a, int b,
                              int c) {
        for (int i = 0; i < 3; ++i) m_Party[i] = party[i];
        m_UID = uid;
        m_Type = type;
    }
    const stPlayerInfo& GetPartyInfo(int slot) const { return m_Party[slot < 0 || slot > 2 ? 0 : slot]; }
    int GetUID() const { return m_UID; }

private:
    stPlayerInfo m_Party[3];
    int m_UID = 0;
    eFRIEND_INFO_TYPE m_Type = eFRIEND_INFO_TYPE_FRIEND;
};

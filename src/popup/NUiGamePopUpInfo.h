#pragma once

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"

// The monster card: the lock state and the monster it shows.
class NUiGamePopUpInfo : public NUiGamePopUpBase {
public:
    // Its layout comes with the window itself; until then it opens bare.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    virtual void SetLock(bool locked) { m_bLock = locked; }
    bool IsLock() const { return m_bLock; }
    virtual void SetInfo(const stPlayerInfo& monster, bool mine, bool readOnly, bool fromBox) {
        m_Info = monster;
    }
    const stPlayerInfo& GetInfo() const { return m_Info; }

private:
    bool m_bLock = false;
    stPlayerInfo m_Info;
};

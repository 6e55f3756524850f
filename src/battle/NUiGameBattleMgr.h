#pragma once

// Placeholders of the in-battle display: the round shown on the stage bar.
class NUiGameBasic {
public:
    void SetRound(int round, int max) {
        m_nRound = round;
        m_nMaxRound = max;
        ++m_nSetRoundCount;
    }

    int m_nRound = 0;
    int m_nMaxRound = 0;
    int m_nSetRoundCount = 0;
};

class NUiGameBattleMgr {
public:
    NUiGameBasic* GetUiBasic() { return &m_Basic; }
    void Clear() { m_Basic = NUiGameBasic(); }

private:
    NUiGameBasic m_Basic;
};

#pragma once

#include <memory>

#include "battle/NUiGameBasic.h"

// The in-battle display's manager: it holds the stage bar. A display given to
// SetUiBasic replaces the plain one (null brings the plain one back).
class NUiGameBattleMgr {
public:
    NUiGameBattleMgr() : m_Basic(std::make_unique<NUiGameBasic>()) {}

    NUiGameBasic* GetUiBasic() { return m_Basic.get(); }
    void SetUiBasic(std::unique_ptr<NUiGameBasic> basic) {
        m_Basic = basic ? std::move(basic) : std::make_unique<NUiGameBasic>();
    }
    void Clear() {}
    // The result windows; nothing is shown until the battle display is built.
    virtual void SetVisibleNormalResult() {}
    virtual void SetVisibleBattleResult(bool won, int gold, int score, int winScore, int totalScore) {}
    virtual void SetVisibleRaidResult(int gold) {}
    virtual void SetVisibleGuildPvPResult(bool won, int gold, int score, int winScore, int guildScore) {}
    virtual ~NUiGameBattleMgr() = default;

private:
    std::unique_ptr<NUiGameBasic> m_Basic;
};

#pragma once

#include <map>

#include "engine/scene/Node.h"

// Placeholder of a unit's buff display: remembers the icons and effects it is told to show. Its widget
// with tag 0 is the one the unit scales.
class NUiGameBuff : public engine::Node {
public:
    static NUiGameBuff* create() {
        auto* ui = new NUiGameBuff();
        ui->autorelease();
        ui->addChild(engine::Node::create(), 0, 0);
        return ui;
    }

    void SetVisibleBuff(int kind, int turns) { m_Turns[kind] = turns > 0 ? turns : 0; }
    int GetVisibleBuffTurns(int kind) const {
        auto it = m_Turns.find(kind);
        return it == m_Turns.end() ? 0 : it->second;
    }
    void SetVisibleBuffEff(int kind, float seconds) { m_Effects[kind] = true; }
    void SetHideBuffEff(int kind) { m_Effects[kind] = false; }
    bool IsBuffEff(int kind) const {
        auto it = m_Effects.find(kind);
        return it != m_Effects.end() && it->second;
    }
    void TickBuffEff(float dt) { m_fTicked += dt; }
    void SetVisibleFriendSkillIcon(bool visible, int spriteIndex) {
        m_bFriendSkillIcon = visible;
        if (visible) m_nFriendSkillSprIdx = spriteIndex;
    }
    bool IsVisibleFriendSkillIcon() const { return m_bFriendSkillIcon; }
    int GetFriendSkillSprIdx() const { return m_nFriendSkillSprIdx; }

    float m_fTicked = 0;

private:
    std::map<int, int> m_Turns;
    std::map<int, bool> m_Effects;
    bool m_bFriendSkillIcon = false;
    int m_nFriendSkillSprIdx = -1;
};

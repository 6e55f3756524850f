#pragma once

#include "engine/scene/Node.h"

// A unit's buff display: it shows no icons or effects yet, only keeps whether the friend skill icon is up,
// which the unit reads back. Its widget with tag 0 is the one the unit scales.
class NUiGameBuff : public engine::Node {
public:
    static NUiGameBuff* create() {
        auto* ui = new NUiGameBuff();
        ui->autorelease();
        ui->Init();
        return ui;
    }

    virtual void SetVisibleBuff(int kind, int turns) {}
    virtual void SetVisibleBuffEff(int kind, float seconds) {}
    virtual void SetHideBuffEff(int kind) {}
    virtual void TickBuffEff(float dt) {}
    virtual void SetVisibleFriendSkillIcon(bool visible, int spriteIndex) { m_bFriendSkillIcon = visible; }
    bool IsVisibleFriendSkillIcon() const { return m_bFriendSkillIcon; }

protected:
    void Init() { addChild(engine::Node::create(), 0, 0); }

private:
    bool m_bFriendSkillIcon = false;
};

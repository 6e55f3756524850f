#pragma once

#include <algorithm>

class NObject;
namespace engine {
class Node;
}

// Placeholder of the monster manager: the opposing side's shared hit points (player versus player) and a
// random monster of the monster layer.
class NMonsterMgr {
public:
    void SetMaxHP(int hp) { m_nMaxHP = hp; }
    int GetMaxHP() const { return m_nMaxHP; }
    void SetCurHP(int hp) { m_nCurHP = std::clamp(hp, 0, std::max(m_nMaxHP, 0)); }
    int GetCurHP() const { return m_nCurHP; }
    // Layer 5 of the map, which holds the monsters (and the opposing party); null without a map.
    engine::Node* GetMonsterLayer() const;
    // A random child of the monster layer; null when it is empty.
    NObject* GetRandomMonster() const;
    void Clear() { m_nMaxHP = m_nCurHP = 0; }

private:
    int m_nMaxHP = 0;
    int m_nCurHP = 0;
};

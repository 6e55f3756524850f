#pragma once

#include <algorithm>

class NObject;
namespace engine {
class Node;
}

// Placeholder of the party manager: the party's shared hit points and a random unit of the party layer.
class NPlayerMgr {
public:
    void SetMaxHP(int hp) { m_nMaxHP = hp; }
    int GetMaxHP() const { return m_nMaxHP; }
    void SetCurHP(int hp) { m_nCurHP = std::clamp(hp, 0, std::max(m_nMaxHP, 0)); }
    int GetCurHP() const { return m_nCurHP; }
    // Layer 7 of the map, which holds the party units; null without a map.
    engine::Node* GetPlayerLayer() const;
    // A random child of the party layer; null when it is empty.
    NObject* GetRandomPlayer() const;
    void Clear() { m_nMaxHP = m_nCurHP = 0; }

private:
    int m_nMaxHP = 0;
    int m_nCurHP = 0;
};

#pragma once

namespace engine {
class Node;
}

// Placeholder of the item manager: counts the calls that tell lying buff items to vanish.
class NItemMgr {
public:
    void DestoryBuffItem() { ++m_nDestroyBuffItemCount; }
    // Layer 2 of the map: items and reward coins; null without a map.
    engine::Node* GetItemLayer() const;
    void Clear() { m_nDestroyBuffItemCount = 0; }

    int m_nDestroyBuffItemCount = 0;
};

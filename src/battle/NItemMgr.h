#pragma once

// Placeholder of the item manager: counts the calls that tell lying buff items to vanish.
class NItemMgr {
public:
    void DestoryBuffItem() { ++m_nDestroyBuffItemCount; }
    void Clear() { m_nDestroyBuffItemCount = 0; }

    int m_nDestroyBuffItemCount = 0;
};

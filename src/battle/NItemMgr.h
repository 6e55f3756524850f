#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class NObject_Item;

// A coin still to be made in the reward phase.
struct stItemInfo {
    int32_t nKind = 0;
    int32_t nValue = 0;
    engine::Vec2 Pos;
};

// The items of the arena: buff items at the player's turns, drops, and the coins of the reward phase.
class NItemMgr : public engine::Node {
public:
    bool Init();
    void Clear();
    void Update(float dt);
    int GetNewItemTag();
    // Layer 2 of the map: items and reward coins; null without a map.
    engine::Node* GetItemLayer() const;
    static std::string GetNaniFileName(int kind);
    NObject_Item* CreateItem(int kind, const engine::Vec2& from, const engine::Vec2& to);
    void RegenBuffItem();
    void DestoryBuffItem();
    void CreateStageClearReward();
    void CreateStep(float dt);
    static bool SortStageClearReward(const stItemInfo& a, const stItemInfo& b) { return a.Pos.y > b.Pos.y; }
    // The coins of a reward: whole numbers that add up to the reward.
    static std::vector<stItemInfo> SplitReward(int gold);
    const std::vector<stItemInfo>& GetRewardList() const { return m_RewardList; }
    int GetEdgeCounter() const { return m_nEdgeCounter; }
    void SetEdgeCounter(int edge) { m_nEdgeCounter = edge; }

private:
    int m_nTagCounter = -1;
    int m_nEdgeCounter = 0;
    std::vector<stItemInfo> m_RewardList;
};

#pragma once

#include "engine/scene/Node.h"

class NSpriteTexture;
namespace engine {
class Sprite;
}

// The battle map: the layers every battle object is drawn in, the scrolling background of the world and
// the frame whose fly-out and fly-in mark the passage from one round to the next.
class NMap : public engine::Node {
public:
    enum eLAYER {
        eLAYER_SHADOW = 0,  // background and shadows
        eLAYER_ITEM_EFF = 1,
        eLAYER_ITEM = 2,
        eLAYER_MONSTER_BACK_EFF = 3,
        eLAYER_ACTIVE_SKILL_EFF = 4,
        eLAYER_MONSTER = 5,
        eLAYER_PLAYER_BACK_EFF = 6,
        eLAYER_PLAYER = 7,
        eLAYER_MOB_DAMAGE_EFF = 8,
        eLAYER_PLAYER_EFF = 9,
        eLAYER_MONSTER_EFF = 10,
        eLAYER_COUNT = 11,
    };
    static constexpr int kTileTagBase = 100;
    static constexpr float kTileScale = 1.05f;
    static constexpr float kTileOverlap = 8.0f;
    static constexpr float kMapMoveSeconds = 0.8f;
    static constexpr float kEdgeInSeconds = 0.8f;

    static NMap* create();  // autoreleased, with its eleven layers
    NMap();
    ~NMap() override;

    virtual engine::Sprite* getEdgeSprNode() const { return m_pEdgeSprNode; }
    virtual void setEdgeSprNode(engine::Sprite* node);

    engine::Node* GetLayer(int index) const;
    NSpriteTexture* GetMapSheet() const { return m_pMapSheet; }
    // The background tile of index 0..2, or null.
    engine::Sprite* GetTile(int index) const;

    bool Init();
    void Clear();
    void Update(float dt) {}
    void StartEdgeOut(bool firstRound);
    void OnEdgeOutEnd(engine::Node* node);
    void StartMapMove();
    void EndMapMove(float dt);
    void StartEdgeIn();
    void OnEdgeInEnd(engine::Node* node);
    bool BossRound();
    void SetRoundMoveEffect();

private:
    engine::Node* m_Layers[eLAYER_COUNT] = {};  // children of the map
    NSpriteTexture* m_pMapSheet = nullptr;      // retained
    engine::Sprite* m_pEdgeSprNode = nullptr;   // retained
};

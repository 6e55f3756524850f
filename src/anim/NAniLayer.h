#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class NKoAniAction;

// The kind of a grid test: the animation's attack grids against the other side's damage grid (0) or attack
// grid (1), or its damage grids against the other side's damage grid (2).
enum enCollisionCheckType {
    eCOLLISION_CHECK_ATT_VS_DAMAGE = 0,
    eCOLLISION_CHECK_ATT_VS_ATT = 1,
    eCOLLISION_CHECK_DAMAGE_VS_DAMAGE = 2,
};

// One key of a layer. Keys are chained in file order through previous and next.
struct NAniKeyData {
    int32_t nFrame = 0;
    int32_t nDuration = 0;
    int32_t nSprTexIdx = -1;  // set only when the file's index names a sheet
    int32_t nSprIdx = -1;
    float fX = 0, fY = 0;
    float fScaleX = 1.0f, fScaleY = 1.0f;
    float fRotate = 0;
    float fAnchorX = 0, fAnchorY = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    int16_t nBlend = 0;
    NAniKeyData* pPrev = nullptr;  // not owning
    NAniKeyData* pNext = nullptr;  // not owning
};

// One event of a motion.
struct stEventKey {
    static constexpr int kNameSize = 256;
    int32_t nFrame = 0;
    int32_t nTarget = 0;
    int32_t nValue = 0;
    int8_t nType = 0;
    char szName[kNameSize] = {};
};

enum eANI_EVENT_TYPE {
    eANI_EVENT_CONTROL = 0,
    eANI_EVENT_SOUND = 1,
    eANI_EVENT_COLLISION = 2,
    eANI_EVENT_TRIGGER = 4
};
enum eANI_CONTROL {
    eANI_CONTROL_LOOP = 0,
    eANI_CONTROL_JUMP = 1,
    eANI_CONTROL_CHANGE = 2,
    eANI_CONTROL_HOLD = 3,
    eANI_CONTROL_END = 4
};

// The key values applied to a sprite at one frame.
struct stAniPose {
    float fX = 0, fY = 0, fScaleX = 1, fScaleY = 1, fRotate = 0, fAnchorX = 0, fAnchorY = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    int16_t nBlend = 0;
};

// One layer of a motion: a sprite keyed over frames, with child layers drawn under its sprite.
// Destroying a layer releases its sprite and destroys its keys and child layers.
class NAniLayer {
public:
    NAniLayer() = default;
    NAniLayer(const NAniLayer&) = delete;
    NAniLayer& operator=(const NAniLayer&) = delete;
    virtual ~NAniLayer();

    virtual engine::Sprite* getSprite() const { return m_pSprite.get(); }
    virtual void setSprite(engine::Sprite* sprite);

    NAniKeyData* GetKeyData(int frame) const;
    NAniKeyData* GetKeyDataOrder(int n) const;
    // The key that applies at a frame: the one at it, else the one before the next greater key; null after
    // the last key.
    NAniKeyData* GetKeyNearData(int frame) const;
    // False (and the key dropped) for a null key, a negative frame or a frame the layer has already.
    bool AddKeyData(int frame, std::unique_ptr<NAniKeyData> key);
    size_t GetKeyCount() const { return m_Keys.size(); }
    const std::map<int, std::unique_ptr<NAniKeyData>>& GetKeys() const { return m_Keys; }

    bool AddChildLayer(std::unique_ptr<NAniLayer> child);
    bool IsExistChild(const NAniLayer* child) const;
    NAniLayer* GetChildLayer(int i) const;
    size_t GetChildCount() const { return m_Children.size(); }
    NAniLayer* GetAniLayer(const char* name);
    void SetLayerName(const std::string& name) { m_Name = name; }
    const std::string& GetLayerName() const { return m_Name; }
    NAniLayer* GetParent() const { return m_pParent; }
    void SetParent(NAniLayer* parent) { m_pParent = parent; }
    int GetID() const { return m_nID; }
    void SetID(int id) { m_nID = id; }
    int GetSprIdx() const { return m_nSprIdx; }

    void SetLayerVisible(bool visible);
    void SetFlipX(bool flip);
    void RemoveSprite();

    // Builds this layer's sprite (and its children's) under `node`.
    void CreateSprite(NKoAniAction* action, engine::Node* node);
    void Update(int frame, NKoAniAction* action);
    void UpdateKeyData(int frame, NKoAniAction* action);
    // Applies values with the pose rule; `keepAnchor` leaves the sprite's anchor alone.
    void ApplyPose(const stAniPose& pose, engine::Node* reference, NKoAniAction* action, bool keepAnchor);
    void UpdateKeyDataCenterAndPos(NKoAniAction* action, const engine::Size& size,
                                   const engine::Vec2& anchor);

    bool IsCollision(const engine::Rect& rect, int checkType) const;
    engine::Rect GetContentSize() const;

    bool m_bCustomSprite = false;
    bool m_bCustomAnchor = false;
    engine::Vec2 m_CustomPos;

private:
    std::map<int, std::unique_ptr<NAniKeyData>> m_Keys;
    std::vector<std::unique_ptr<NAniLayer>> m_Children;
    std::string m_Name;
    NAniLayer* m_pParent = nullptr;
    int m_nID = 0;
    int m_nSprIdx = -1;
    engine::RefPtr<engine::Sprite> m_pSprite;
};

// One motion: a tree of layers and the events of its frames.
class NAniMotion {
public:
    NAniLayer* GetAniLayer(int i) const;
    NAniLayer* GetAniLayer(const char* name) const;
    size_t GetRootCount() const { return m_Layers.size(); }
    void AddRootLayer(std::unique_ptr<NAniLayer> layer) { m_Layers.push_back(std::move(layer)); }
    void SetMotionName(const std::string& name) { m_Name = name; }
    const std::string& GetMotionName() const { return m_Name; }
    int GetMotionValue() const { return m_nValue; }
    void SetMotionValue(int value) { m_nValue = value; }

    void AddEvent(int frame, const stEventKey& event) { m_Events[frame].push_back(event); }
    const std::vector<stEventKey>* GetEvent(int frame) const;
    size_t GetEventFrameCount() const { return m_Events.size(); }
    // The last frame that carries an event (a loop or end closes a motion); 0 without events.
    int GetLastEventFrame() const { return m_Events.empty() ? 0 : m_Events.rbegin()->first; }

    void SetLayerVisible(bool visible);
    void SetFlipX(bool flip);
    void RemoveSprite();

    void CreateSprite(NKoAniAction* action, engine::Node* node);
    void Update(int frame, NKoAniAction* action);
    bool IsCollision(const engine::Rect& rect, int checkType) const;
    engine::Rect GetContentSize() const;

private:
    std::string m_Name;
    std::vector<std::unique_ptr<NAniLayer>> m_Layers;  // the root layers, in file order
    std::map<int, std::vector<stEventKey>> m_Events;
    int m_nValue = 0;
};

#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}
class NKoAniAction;
class NObject_Effect_BlackHole;

// What a battle object is; each subclass's InitObject sets it.
enum enObjectType {
    eOBJECT_TYPE_NONE = 0,
    eOBJECT_TYPE_PLAYER = 1,
    eOBJECT_TYPE_MONSTER = 2,
    eOBJECT_TYPE_EFFECT = 3,
    eOBJECT_TYPE_EFFECT_ATK = 4,
    eOBJECT_TYPE_EFFECT_NUMBER = 5,
    eOBJECT_TYPE_BLACKHOLE = 6,
    eOBJECT_TYPE_ITEM = 7,
};

enum enObjSizeType {
    eOBJ_SIZE_NONE = -1,
    eOBJ_SIZE_SMALL = 0,
    eOBJ_SIZE_MEDIUM = 1,
    eOBJ_SIZE_LARGE = 2,
    eOBJ_SIZE_CONTENT = 3,  // sized by its content: width / 80
};

// Everything that lives on the battle map: units, monsters, effects, items and damage numbers.
class NObject : public engine::Node {
public:
    // Autoreleased, as the engine's create functions are.
    template <typename T>
    static T* createObject() {
        T* o = new T();
        o->autorelease();
        return o;
    }
    NObject();
    ~NObject() override;

    virtual engine::Sprite* getpShadow() const { return pShadow; }
    virtual void setpShadow(engine::Sprite* shadow);
    virtual NObject* getInnerHole() const { return InnerHole; }
    virtual void setInnerHole(NObject* hole);
    virtual bool InitObject();
    virtual void Update(float dt);
    virtual void Clear();
    virtual void OnAniActionEnd(engine::Node* node);
    virtual void OnKoAniEnd(engine::Node* node, void* data) {}
    virtual void OnKoAniLast(engine::Node* node, void* data) {}
    virtual void OnKoAniLoop(engine::Node* node, void* data) {}
    virtual void OnKoAniTrigger(engine::Node* node, void* data) {}
    virtual void OnKoAniCollision(engine::Node* node, void* data) {}
    virtual void CreateShadow(float scale, float offsetY);

    // The two-pass stencil drawing while translucent.
    void visit() override;

    void SetbLive(bool live);
    bool GetbLive() const { return bLive; }
    void OnAniActionEndCallback(engine::Node* node) { OnAniActionEnd(node); }
    void SetAniKoAction(NKoAniAction* action);
    NKoAniAction* GetAniKoAction() const { return pKoAction; }
    void PlayKoMotion(int motion);
    int GetKoMotionID() const;
    void SetOpacity(int16_t opacity);

    void SyncChildColorProc();
    void ShadowScaleProc();
    void SyncShadowPosition();
    void SetVisibleShadow(bool visible);
    void RemoveShadow();

    float GetSpeed() const { return fSpeed * 1.7f; }
    float GetScaleBySize() const;
    float GetScaleForChildBySize() const;
    float GetScaleForSyncBySize() const;
    // The centre of the object's round body: its position raised by half its scaled width.
    engine::Vec2 GetCircleCentre() const;

    void EnterBlackHole(NObject_Effect_BlackHole* hole);
    void OnEnterHoleActEnd();
    void OnExitHoleActEnd();

    bool bLive = false;
    bool bAbleCrash = false;
    int32_t nObjID = -1;
    int32_t eObjType = eOBJECT_TYPE_NONE;
    float fSpeed = 0;
    int32_t eSizeType = eOBJ_SIZE_NONE;
    float fShadowScale = 1.0f;
    float fShadowOffsetY = 0;
    int16_t nCurOpacity = 255;
    int16_t nTargetOpacity = 255;
    int16_t nOpacityStep = 255;
    engine::Color3B LastColor{255, 255, 255};
    uint8_t nLastOpacity = 255;
    // Retained: the engine drops its own reference when the animation ends, and the pointer must stay good.
    NKoAniAction* pKoAction = nullptr;
    engine::Sprite* pShadow = nullptr;  // retained (setpShadow)
    NObject* InnerHole = nullptr;       // retained (setInnerHole)

protected:
    void RegisterKoHandlers();
};

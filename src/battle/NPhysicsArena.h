#pragma once

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class b2Body;
class b2Fixture;
class b2World;
class NBattleAttribute;
namespace engine {
class Node;
}

// One contact as the step reported it; a fixture is null for a side that is gone (or, for an ended contact,
// a wall or a dead object).
struct stb2ContactInfo {
    b2Fixture* pFixtureA = nullptr;
    b2Fixture* pFixtureB = nullptr;
    engine::Vec2 Point;  // stage points
    // False once a body of the record was removed before the hand-over.
    bool bValid = true;
};

// The walled arena: a physics world without gravity, the bodies of the battle objects, the contacts handed to
// them after each step, and the freeze timer and slow motion of the stepping.
class NPhysicsArena {
public:
    static constexpr float kPTM = 32.0f;  // points per metre
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kShakeTag = 100;
    // Box2D's body types, so that callers need not include it.
    enum { eBODY_STATIC = 0, eBODY_KINEMATIC = 1, eBODY_DYNAMIC = 2 };

    NPhysicsArena();
    ~NPhysicsArena();
    NPhysicsArena(const NPhysicsArena&) = delete;
    NPhysicsArena& operator=(const NPhysicsArena&) = delete;

    bool InitializeWorld(int a, int b);
    // Destroys the world with its bodies and walls, ends slow motion and empties the queues.
    void DestroyWorld();
    b2World* GetWorld() const { return m_pWorld.get(); }
    void MakeWall(const engine::Rect& rect);
    bool AddBodyFromObject(NBattleAttribute* attribute, int bodyType);
    void RemoveBodyFromObject(NBattleAttribute* attribute);
    bool CheckMovingBody() const;

    void UpdateWorld(float dt);
    void BeginContactProc();
    void EndContactProc();
    void ClearContactProc();
    const std::vector<stb2ContactInfo>& GetBeginContacts() const { return m_BeginContacts; }
    const std::vector<stb2ContactInfo>& GetEndContacts() const { return m_EndContacts; }

    // -1 runs; 0 holds until set back to -1; above 0 counts down by the frame time.
    float GetFreezeTime() const { return m_fFreezeTime; }
    void SetFreezeTime(float seconds) { m_fFreezeTime = seconds; }
    void SetSlowWorld(float seconds);
    void EndSlowWorld(float dt);
    bool IsSlowWorld() const;
    // Shakes the map node; a running shake is restarted around the same resting place.
    static void SetShakeWorld(engine::Node* map, float duration, float strength);
    // The time step the next frame would use.
    static float GetStepTime();

    // Contact listener callbacks (inside the step; they only queue).
    void OnBeginContact(b2Fixture* a, b2Fixture* b, const engine::Vec2& point);
    void OnEndContact(b2Fixture* a, b2Fixture* b, const engine::Vec2& point);

private:
    class Listener;
    static NBattleAttribute* AttributeOf(const b2Fixture* fixture);
    void ScrubBody(b2Body* body);

    std::unique_ptr<Listener> m_pListener;
    std::unique_ptr<b2World> m_pWorld;
    float m_fFreezeTime = -1.0f;
    std::vector<stb2ContactInfo> m_BeginContacts;
    std::vector<stb2ContactInfo> m_EndContacts;
    b2Body* m_pDestroyingBody = nullptr;
    engine::RefPtr<engine::Ref> m_pTimerTarget;  // target of the slow-motion timer
};

/*
 * Runs the battle's Box2D world: walls around the field, one circle for each unit, and contact
 * reports passed on to the units' attributes. UpdateWorld steps the world, during which the
 * listener merely queues contacts, and then hands out the begins before the ends. A body's user
 * data points to its attribute and the attribute points back to body and arena, so both sides have
 * to be undone together when a body goes. Slow motion and shaking act on the director and the map
 * node, outside the world.
 */
#include "battle/NPhysicsArena.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "battle/NBattleAttribute.h"
#include "battle/NObject.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/actions/Shake.h"

namespace {
// Scheduling, cancelling and querying the timer all go by this key together with m_pTimerTarget.
const char* const kSlowTimerKey = "NPhysicsArena::EndSlowWorld";

engine::Vec2 ToPoints(const b2Vec2& v) {
    return engine::Vec2(v.x * NPhysicsArena::kPTM, v.y * NPhysicsArena::kPTM);
}

// Sensor contacts and ends carry no manifold point: the point between the two shapes' nearest points then
// stands for it (the midpoint of the centres' line for two overlapping circles).
engine::Vec2 ContactPoint(b2Contact* contact) {
    if (contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        return ToPoints(wm.points[0]);
    }
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    b2DistanceInput in;
    in.proxyA.Set(fa->GetShape(), contact->GetChildIndexA());
    in.proxyB.Set(fb->GetShape(), contact->GetChildIndexB());
    in.transformA = fa->GetBody()->GetTransform();
    in.transformB = fb->GetBody()->GetTransform();
    // Counts the circles' radii in, so the points lie on the outlines and not at the centres.
    in.useRadii = true;
    b2SimplexCache cache;
    // b2Distance reads the cache as its starting guess, so it has to be marked empty.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return ToPoints(0.5f * (out.pointA + out.pointB));
}
}  // namespace

// Box2D locks its world during a step, and bodies can be neither created nor destroyed from a
// callback. So contacts are only recorded here, with their points worked out while the shapes are
// still in place.
class NPhysicsArena::Listener : public b2ContactListener {
public:
    explicit Listener(NPhysicsArena* arena) : m_pArena(arena) {}
    void BeginContact(b2Contact* contact) override {
        m_pArena->OnBeginContact(contact->GetFixtureA(), contact->GetFixtureB(), ContactPoint(contact));
    }
    void EndContact(b2Contact* contact) override {
        m_pArena->OnEndContact(contact->GetFixtureA(), contact->GetFixtureB(), ContactPoint(contact));
    }
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

private:
    NPhysicsArena* m_pArena;
};

NPhysicsArena::NPhysicsArena() : m_pListener(std::make_unique<Listener>(this)) {
    // Room to start with, not a limit.
    m_BeginContacts.reserve(32);
    m_EndContacts.reserve(32);
}

NPhysicsArena::~NPhysicsArena() {
    DestroyWorld();
    // The timer's callback holds this arena, so it must not outlive it. The hasInstance test keeps
    // a late shutdown from creating a new director.
    if (m_pTimerTarget && engine::Director::hasInstance())
        engine::Director::getInstance()->getScheduler()->unschedule(kSlowTimerKey, m_pTimerTarget.get());
}

// Null for a wall, whose body carries no user data, and for a fixture already struck from a
// record.
NBattleAttribute* NPhysicsArena::AttributeOf(const b2Fixture* fixture) {
    if (!fixture) return nullptr;
    return reinterpret_cast<NBattleAttribute*>(
        const_cast<b2Fixture*>(fixture)->GetBody()->GetUserData().pointer);
}

bool NPhysicsArena::InitializeWorld(int a, int b) {
    DestroyWorld();
    m_pWorld = std::make_unique<b2World>(b2Vec2(0, 0));
    m_pWorld->SetAllowSleeping(false);
    // Impact times only between units and the static walls (units are no bullets): at 54 points a step a
    // unit would otherwise sink into a wall before it bounces.
    m_pWorld->SetContinuousPhysics(true);
    m_pWorld->SetContactListener(m_pListener.get());
    // a is the thickness outside the field and b the inset of the edges. With a = 100 and b = 10
    // the left wall ends at x = 10 and the right one starts at 590; the lower one ends at y = 242
    // and the upper one starts at 940. The walls overlap at the corners, so there is no gap to
    // slip through.
    const float fa = static_cast<float>(a), fb = static_cast<float>(b);
    MakeWall(engine::Rect(-fa, 960 - 2 * fb, 600 + 2 * fa, fa));
    MakeWall(engine::Rect(-fa, -fa, 600 + 2 * fa, fa + fb + 232));
    MakeWall(engine::Rect(-fa, -fa, fa + fb, 960 + 2 * fa));
    MakeWall(engine::Rect(600 - fb, -fa, fa, 960 + 2 * fa));
    return true;
}

void NPhysicsArena::DestroyWorld() {
    // The queued records point to fixtures that are about to be freed with the world.
    ClearContactProc();
    // Slow motion ends with the battle even when its world is already gone, or the next scene runs at 10 fps.
    if (IsSlowWorld()) EndSlowWorld(0);
    if (!m_pWorld) return;
    // The attributes forget their bodies before the world frees them.
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        if (NBattleAttribute* attr = reinterpret_cast<NBattleAttribute*>(body->GetUserData().pointer)) {
            attr->pBody = nullptr;
            attr->pArena = nullptr;
        }
    }
    m_pWorld.reset();
}

void NPhysicsArena::MakeWall(const engine::Rect& rect) {
    if (!m_pWorld) return;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(rect.getMidX() / kPTM, rect.getMidY() / kPTM);
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    def.gravityScale = 1.0f;
    b2Body* body = m_pWorld->CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half sizes around the body's centre, hence the halves here and the
    // rectangle's middle above.
    box.SetAsBox(rect.size.width * 0.5f / kPTM, rect.size.height * 0.5f / kPTM);
    b2FixtureDef fix;
    fix.shape = &box;
    fix.friction = 0.01f;
    // Box2D uses the larger restitution of a touching pair, so a less bouncy unit still leaves a
    // wall with 0.5.
    fix.restitution = 0.5f;
    fix.density = 2.0f;
    fix.isSensor = false;
    fix.filter.categoryBits = 1;
    fix.filter.maskBits = 0xFFFF;
    fix.filter.groupIndex = 0;
    body->CreateFixture(&fix);
}

bool NPhysicsArena::AddBodyFromObject(NBattleAttribute* attribute, int bodyType) {
    if (!attribute || !m_pWorld || !attribute->pObject) return false;
    NObject* owner = attribute->pObject;
    // The owner's position is the foot of the circle. A width of 120 at scale 0.5 gives a radius
    // of 30, and a position of y = 200 puts the centre at 230.
    const float radius = owner->getContentSize().width * 0.5f * owner->getScale();
    const float x = owner->getPositionX(), y = owner->getPositionY() + radius;
    // A body without size or place would break the solver.
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(x) || !std::isfinite(y)) return false;
    // An attribute has one body at most, so adding it again replaces the old one.
    if (attribute->pBody) RemoveBodyFromObject(attribute);

    b2BodyDef def;
    // Box2D's types run from 0, static, through 1, kinematic, to 2, dynamic; other numbers go to
    // the nearest.
    def.type = static_cast<b2BodyType>(std::clamp(bodyType, 0, 2));
    def.position.Set(x / kPTM, y / kPTM);
    def.angle = 0;
    def.linearDamping = 1.0f;
    def.angularDamping = 1.0f;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    // It must be the NBattleAttribute pointer itself, since it is cast back without adjustment. A
    // unit inherits from NObject as well, and that half lies at another address.
    def.userData.pointer = reinterpret_cast<uintptr_t>(attribute);
    def.gravityScale = 1.0f;
    b2Body* body = m_pWorld->CreateBody(&def);

    b2CircleShape circle;
    circle.m_radius = radius / kPTM;
    b2FixtureDef fix;
    // CreateFixture copies the shape, so a local one will do.
    fix.shape = &circle;
    fix.friction = attribute->fFixFriction;
    fix.restitution = attribute->fRestitution;
    fix.density = attribute->fDensity;
    fix.isSensor = false;
    fix.filter.categoryBits = 1;
    fix.filter.maskBits = 0xFFFF;
    fix.filter.groupIndex = 0;
    body->CreateFixture(&fix);
    attribute->pBody = body;
    attribute->pArena = this;
    return true;
}

void NPhysicsArena::RemoveBodyFromObject(NBattleAttribute* attribute) {
    if (!attribute || !m_pWorld) return;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        if (reinterpret_cast<NBattleAttribute*>(body->GetUserData().pointer) != attribute) continue;
        // Records still waiting in the queues must lose their fixtures before these are freed.
        ScrubBody(body);
        // Destroying reports the ends of its contacts at once, outside any step; they name this body as null.
        m_pDestroyingBody = body;
        m_pWorld->DestroyBody(body);
        m_pDestroyingBody = nullptr;
        // The loop has to stop here: the freed body can no longer be asked for the next one.
        break;
    }
    attribute->pBody = nullptr;
    attribute->pArena = nullptr;
}

void NPhysicsArena::ScrubBody(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // A begin is dropped for both sides. An end keeps its other fixture, so the partner still
        // hears that the contact is over, with null in place of the removed unit.
        for (stb2ContactInfo& c : m_BeginContacts)
            if (c.pFixtureA == f || c.pFixtureB == f) {
                c.bValid = false;
                c.pFixtureA = c.pFixtureB = nullptr;
            }
        for (stb2ContactInfo& c : m_EndContacts) {
            if (c.pFixtureA == f) c.pFixtureA = nullptr;
            if (c.pFixtureB == f) c.pFixtureB = nullptr;
        }
    }
}

bool NPhysicsArena::CheckMovingBody() const {
    if (!m_pWorld) return false;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        auto* attr = reinterpret_cast<NBattleAttribute*>(body->GetUserData().pointer);
        if (attr && attr->fMovedDist > 0) return true;
    }
    return false;
}

float NPhysicsArena::GetStepTime() {
    const float interval = static_cast<float>(engine::Director::getInstance()->getAnimationInterval());
    // Longer frames get shorter steps: an interval of six times kStep gives a step of kStep / 6.
    return interval == kStep ? kStep : kStep / interval * kStep;
}

void NPhysicsArena::UpdateWorld(float dt) {
    if (!m_pWorld) return;
    // At -1 or below the world runs. A positive value is counted down in frame time and set to -1
    // once used up, so stepping resumes with the next call; a value of exactly 0 holds the world
    // without a countdown.
    if (!(m_fFreezeTime > -1.0f)) {
        m_pWorld->Step(GetStepTime(), 8, 3);
        BeginContactProc();
        EndContactProc();
    } else if (m_fFreezeTime > 0) {
        m_fFreezeTime -= dt;
        if (m_fFreezeTime <= 0) m_fFreezeTime = -1.0f;
    }
}

void NPhysicsArena::OnBeginContact(b2Fixture* a, b2Fixture* b, const engine::Vec2& point) {
    m_BeginContacts.push_back(stb2ContactInfo{a, b, point, true});
}

void NPhysicsArena::OnEndContact(b2Fixture* a, b2Fixture* b, const engine::Vec2& point) {
    auto keep = [this](b2Fixture* f) -> b2Fixture* {
        // The body being destroyed is ruled out before its attribute is looked up. Walls and units
        // no longer alive become null too, so they get no call and their partner sees null.
        if (!f || f->GetBody() == m_pDestroyingBody) return nullptr;
        NBattleAttribute* attr = AttributeOf(f);
        return attr && attr->pObject && attr->pObject->bLive ? f : nullptr;
    };
    m_EndContacts.push_back(stb2ContactInfo{keep(a), keep(b), point, true});
}

void NPhysicsArena::BeginContactProc() {
    // By index: a handler may remove bodies (which marks records) or cause new ends to be queued.
    for (size_t i = 0; i < m_BeginContacts.size(); ++i) {
        if (!m_BeginContacts[i].bValid) continue;
        const engine::Vec2 point = m_BeginContacts[i].Point;
        // Each side is told of the other, with null standing for a wall.
        NBattleAttribute* a = AttributeOf(m_BeginContacts[i].pFixtureA);
        NBattleAttribute* b = AttributeOf(m_BeginContacts[i].pFixtureB);
        if (a) a->BeginContact(b, point);
        // A's handler may have removed B's body; the record then says so.
        if (!m_BeginContacts[i].bValid) continue;
        b = AttributeOf(m_BeginContacts[i].pFixtureB);
        a = AttributeOf(m_BeginContacts[i].pFixtureA);
        if (b) b->BeginContact(a, point);
    }
    m_BeginContacts.clear();
}

void NPhysicsArena::EndContactProc() {
    // The size is read anew on each pass: a handler that removes a body queues more ends, and
    // these are handled in the same loop. The point is copied because such growth can move the
    // records.
    for (size_t i = 0; i < m_EndContacts.size(); ++i) {
        const engine::Vec2 point = m_EndContacts[i].Point;
        NBattleAttribute* a = AttributeOf(m_EndContacts[i].pFixtureA);
        NBattleAttribute* b = AttributeOf(m_EndContacts[i].pFixtureB);
        if (a) a->EndContact(b, point);
        // The first handler may have removed either body, which sets its fixture to null, so both
        // are looked up again.
        a = AttributeOf(m_EndContacts[i].pFixtureA);
        b = AttributeOf(m_EndContacts[i].pFixtureB);
        if (b) b->EndContact(a, point);
    }
    m_EndContacts.clear();
}

void NPhysicsArena::ClearContactProc() {
    m_BeginContacts.clear();
    m_EndContacts.clear();
}

void NPhysicsArena::SetSlowWorld(float seconds) {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(0.1);
    if (!m_pTimerTarget) {
        auto* target = new engine::Ref();
        // The member takes its own reference, and the release gives up the one from new.
        m_pTimerTarget = target;
        target->release();
    }
    engine::Scheduler* scheduler = director->getScheduler();
    // A second call during slow motion restarts the wait, so the times do not add up.
    scheduler->unschedule(kSlowTimerKey, m_pTimerTarget.get());
    // With interval 0, no repeats and a delay of seconds, the callback fires once.
    scheduler->schedule([this](float dt) { EndSlowWorld(dt); }, m_pTimerTarget.get(), 0.0f, 0, seconds, false,
                        kSlowTimerKey);
}

// Also called directly from DestroyWorld, hence the unschedule; dt is not used.
void NPhysicsArena::EndSlowWorld(float dt) {
    engine::Director* director = engine::Director::getInstance();
    if (m_pTimerTarget) director->getScheduler()->unschedule(kSlowTimerKey, m_pTimerTarget.get());
    director->setAnimationInterval(1.0 / 60.0);
}

bool NPhysicsArena::IsSlowWorld() const {
    // A pending timer is the only mark of slow motion, so no separate flag has to be kept in step.
    return m_pTimerTarget && engine::Director::hasInstance() &&
           engine::Director::getInstance()->getScheduler()->isScheduled(kSlowTimerKey, m_pTimerTarget.get());
}

void NPhysicsArena::SetShakeWorld(engine::Node* map, float duration, float strength) {
    if (!map) return;
    // Stopping puts the map back where it rests, so the new shake starts from there.
    if (engine::Action* running = map->getActionByTag(kShakeTag)) map->stopAction(running);
    engine::Shake* shake = engine::Shake::create(duration, strength);
    shake->setTag(kShakeTag);
    map->runAction(shake);
}

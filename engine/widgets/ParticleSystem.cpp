/*
 * Simulates particle emitters frame by frame: update() registers the system's demand, emits new
 * particles through addParticle(), then ages, moves and places the living ones. Drawing is not
 * done here; placeParticle() leaves each particle with a position and rotation ready for building
 * quads. The systems are linked by one shared budget record, which holds the count of living
 * particles and the summed demand, and from which each emitting system reads its share. For those
 * totals to stay right, a change in the number of particles has to be followed by
 * particlesChanged(), and a system that leaves the scene or is destroyed has to withdraw its
 * demand.
 */
#include "engine/widgets/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/ParticleBatchNode.h"

namespace engine {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Each channel gets its own random offset, so a variance shifts hue as well as brightness.
// Clamping comes after the offset: base 0.9 with variance 0.3 can reach 1.2 and is stored as 1.
Color4F varied(const Color4F& base, const Color4F& var) {
    return Color4F(
        clamp01(base.r + var.r * Random::nextMinus1To1()), clamp01(base.g + var.g * Random::nextMinus1To1()),
        clamp01(base.b + var.b * Random::nextMinus1To1()), clamp01(base.a + var.a * Random::nextMinus1To1()));
}

// Start and end of a value that changes linearly over the particle's life.
void linear(float start, float startVar, float end, float endVar, float ttl, bool floorAtZero, float* value,
            float* delta) {
    float s = start + startVar * Random::nextMinus1To1();
    if (floorAtZero) s = std::max(0.0f, s);
    float e = s;
    // The sentinel is tested on the unvaried end value. When it matches, the end is the start
    // already varied, so delta is 0 and no random number is drawn for the end.
    if (end != kParticleStartSizeEqualToEndSize) {
        e = end + endVar * Random::nextMinus1To1();
        if (floorAtZero) e = std::max(0.0f, e);
    }
    *value = s;
    *delta = ttl > 0 ? (e - s) / ttl : 0.0f;
}

// Totals over all systems: live counts particles that exist, while demand sums what emitting
// systems would keep alive if nothing held them back.
struct Budget {
    unsigned budget = ParticleSystem::kDefaultParticleBudget;
    size_t live = 0;
    double demand = 0;
};

Budget& budget() {
    static Budget b;
    return b;
}

}  // namespace

void ParticleSystem::setParticleBudget(unsigned particles) {
    budget().budget = particles;
}
unsigned ParticleSystem::getParticleBudget() {
    return budget().budget;
}
unsigned ParticleSystem::getLiveParticleTotal() {
    return static_cast<unsigned>(budget().live);
}
// With a budget of 300 and a demand of 600 this returns 0.5, so each emitter runs at half its
// rate. At or below the budget it returns 1, which also keeps a demand of 0 out of the division.
float ParticleSystem::getEmissionShare() {
    const Budget& b = budget();
    return b.demand > b.budget ? static_cast<float>(b.budget / b.demand) : 1.0f;
}

// Replaces this system's old contribution with its present size. m_counted remembers what was
// added last time, so calling this again without a change has no effect.
void ParticleSystem::particlesChanged() {
    budget().live += m_particles.size();
    budget().live -= m_counted;
    m_counted = m_particles.size();
}

// Adds only the difference from this system's previous demand, so it can be called every frame:
// going from 100 to 40 lowers the total by 60.
void ParticleSystem::setDemand(float demand) {
    Budget& b = budget();
    b.demand += static_cast<double>(demand) - m_demand;
    m_demand = demand;
    if (b.demand < 0.5) b.demand = 0;  // rounding left over once every system is quiet
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned total) {
    auto* system = new ParticleSystem();
    system->initWithTotalParticles(total);
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithTotalParticles(unsigned total) {
    m_totalParticles = total;
    m_particles.clear();
    particlesChanged();
    // Caps only the memory set aside up front. A larger total still works, and the vector then
    // grows as particles are added.
    m_particles.reserve(std::min(total, 4096u));
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_duration = kParticleDurationInfinity;
    m_blendFunc = gl::kBlendPremultiplied;
    m_positionType = kParticlePositionTypeFree;
    m_emitterMode = kParticleModeGravity;
    m_autoRemoveOnFinish = false;
    return true;
}

ParticleSystem::~ParticleSystem() {
    // Emptying the vector first lets particlesChanged() take this system's particles out of the
    // shared count; the demand is withdrawn separately.
    m_particles.clear();
    particlesChanged();
    setDemand(0);
    if (m_texture) m_texture->release();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // After the game's own updates, so that an emitter moved this frame emits from its new place.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    // Without an update nothing else would withdraw the demand, and the systems still running
    // would go on emitting less on its account. The next update() after re-entering registers it
    // again.
    setDemand(0);
    Node::onExit();
}

bool ParticleSystem::isFinished() const {
    return m_duration != kParticleDurationInfinity && m_elapsed >= m_duration && m_particles.empty();
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
    particlesChanged();
}

void ParticleSystem::stopSystem() {
    m_active = false;
    // Moving elapsed to the end lets isFinished() become true after an early stop, once the last
    // particle dies. An endless system has no end to move to, so isFinished() stays false for it.
    if (m_duration != kParticleDurationInfinity) m_elapsed = m_duration;
    m_emitCounter = 0;
}

void ParticleSystem::setTotalParticles(unsigned total) {
    m_totalParticles = total;
    if (m_particles.size() > total) m_particles.resize(total);
    particlesChanged();
}

void ParticleSystem::setPositionType(int type) {
    m_positionType = (type == kParticlePositionTypeRelative || type == kParticlePositionTypeGrouped)
                         ? type
                         : kParticlePositionTypeFree;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    Rect rect;
    if (texture) rect = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    setTextureWithRect(texture, rect);
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    if (texture != m_texture) {
        // The new texture is retained before the old one is released, so the swap does not depend
        // on who else holds either of them. With the same texture only the rectangle changes and
        // the reference count stays as it was.
        if (texture) texture->retain();
        if (m_texture) m_texture->release();
        m_texture = texture;
    }
    m_textureRect = rect;
    // A system keeps its blend unless it still has the normal one, which depends on the texture.
    if (m_blendFunc == gl::kBlendPremultiplied || m_blendFunc == gl::kBlendStraight) setBlendAdditive(false);
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        m_blendFunc = gl::kBlendAdditive;
        m_opacityModifyRGB = false;
        return;
    }
    bool premultiplied = m_texture && m_texture->hasPremultipliedAlpha();
    m_blendFunc = premultiplied ? gl::kBlendPremultiplied : gl::kBlendStraight;
    m_opacityModifyRGB = premultiplied;
}

// Only free particles need the world transforms, so the other position types skip the matrix work
// and get a default Space that they do not read.
ParticleSystem::Space ParticleSystem::frameSpace() const {
    Space space;
    if (m_positionType != kParticlePositionTypeFree) return space;
    space.toWorld = nodeToWorldTransform();
    space.toNode = space.toWorld.invert();
    return space;
}

Vec2 ParticleSystem::emitterOrigin(const Space& space) const {
    if (m_positionType == kParticlePositionTypeFree) return space.toWorld.apply(Vec2());
    if (m_positionType == kParticlePositionTypeRelative) return m_position;
    return Vec2();
}

void ParticleSystem::addParticle(const Space& space) {
    Particle p;
    p.timeToLive = std::max(0.0f, m_life + m_lifeVar * Random::nextMinus1To1());
    p.pos.x = m_sourcePosition.x + m_posVar.x * Random::nextMinus1To1();
    p.pos.y = m_sourcePosition.y + m_posVar.y * Random::nextMinus1To1();

    Color4F start = varied(m_startColor, m_startColorVar);
    Color4F end = varied(m_endColor, m_endColorVar);
    p.color = start;
    // A particle born with no life gets zero rates instead of a division by zero; the ageing loop
    // in update() then removes it.
    float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.deltaColor = Color4F((end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                           (end.a - start.a) * inv);

    linear(m_startWidth, m_startWidthVar, m_endWidth, m_endWidthVar, p.timeToLive, true, &p.width,
           &p.deltaWidth);
    linear(m_startHeight, m_startHeightVar, m_endHeight, m_endHeightVar, p.timeToLive, true, &p.height,
           &p.deltaHeight);
    {
        // Unlike the sizes, spin has no floor and no "same as start" value: an end spin of 0
        // really turns the particle back towards 0.
        float s = m_startSpin + m_startSpinVar * Random::nextMinus1To1();
        float e = m_endSpin + m_endSpinVar * Random::nextMinus1To1();
        p.spin = s;
        p.deltaSpin = (e - s) * inv;
    }

    p.startPos = emitterOrigin(space);
    float a = degreesToRadians(m_angle + m_angleVar * Random::nextMinus1To1());

    if (m_emitterMode == kParticleModeGravity) {
        float speed = m_speed + m_speedVar * Random::nextMinus1To1();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.initialDir = p.dir;
        p.radialAccel = m_radialAccel + m_radialAccelVar * Random::nextMinus1To1();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * Random::nextMinus1To1();
    } else {
        float s = m_startRadius + m_startRadiusVar * Random::nextMinus1To1();
        float e = s;
        if (m_endRadius != kParticleStartRadiusEqualToEndRadius)
            e = m_endRadius + m_endRadiusVar * Random::nextMinus1To1();
        // In radius mode the varied source position becomes the centre of the orbit, and the
        // particle itself starts on the circle around it.
        p.centre = p.pos;
        p.radius = s;
        p.deltaRadius = (e - s) * inv;
        p.angle = a;
        p.degreesPerSecond =
            degreesToRadians(m_rotatePerSecond + m_rotatePerSecondVar * Random::nextMinus1To1());
        p.pos = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    m_particles.push_back(p);
    // Placed at once so that the draw fields are filled in from birth. This works on the stored
    // copy, since p has already been copied into the vector.
    placeParticle(m_particles.back(), space);
    particlesChanged();
}

// The particle's drawn rotation and position, from its state and the position type.
void ParticleSystem::placeParticle(Particle& p, const Space& space) const {
    if (m_emitterMode == kParticleModeGravity && m_rotationIsDir) {
        // atan2 measures counter-clockwise and the drawn rotation is clockwise, hence the minus: a
        // velocity of (0, 1) gives -90. A particle at rest has no direction and keeps its last
        // rotation.
        p.rotation =
            (p.dir.x == 0 && p.dir.y == 0) ? p.rotation : -radiansToDegrees(std::atan2(p.dir.y, p.dir.x));
    } else if (m_emitterMode != kParticleModeGravity && m_rotationType != 0) {
        p.rotation = p.spin - radiansToDegrees(p.angle);
    } else {
        p.rotation = p.spin;
    }
    // The defaults (cos 1, sin 0 for rotation 0) already match, so a particle that does not turn
    // costs no trigonometry.
    if (p.rotation != p.turnFor) {
        // Rotation is clockwise, as for nodes.
        const float rad = -degreesToRadians(p.rotation);
        p.turnCos = std::cos(rad);
        p.turnSin = std::sin(rad);
        p.turnFor = p.rotation;
    }
    if (m_positionType == kParticlePositionTypeFree) {
        // If the emitter moves from world x 100 to 130 without turning or scaling, a birth origin
        // of 100 maps to -30 in node space. That cancels the move, and the particle stays put in
        // the world.
        p.drawPos = space.toNode.apply(p.startPos) + p.pos;
    } else if (m_positionType == kParticlePositionTypeRelative) {
        p.drawPos = p.pos + (p.startPos - m_position);
    } else {
        p.drawPos = p.pos;
    }
}

void ParticleSystem::updateParticle(Particle& p, float dt) {
    if (m_emitterMode == kParticleModeGravity) {
        // Measured from the current source position, not the one at birth, so moving the source
        // redirects the radial and tangential pull on living particles.
        Vec2 radial = (p.pos - m_sourcePosition).getNormalized();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
        p.dir += accel * dt;
        if (m_noReverseAccel) {
            Vec2 forward = p.initialDir.getNormalized();
            float along = p.dir.dot(forward);
            // Takes out only the backward part and keeps sideways motion: born along (1, 0) and
            // now at (-3, 4), along is -3 and the velocity becomes (0, 4).
            if (along < 0) p.dir -= forward * along;
        }
        // Uses the velocity just updated, after the no-reverse correction, so the backward part
        // does not reach the position.
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.width = std::max(0.0f, p.width + p.deltaWidth * dt);
    p.height = std::max(0.0f, p.height + p.deltaHeight * dt);
    p.spin += p.deltaSpin * dt;
}

void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    // Auto-removal below may drop the last reference held by our parent.
    RefPtr<ParticleSystem> keep(this);
    const Space space = frameSpace();

    const bool emitting = m_active && m_emissionRate > 0;
    // Only systems of a running scene share the budget; one updated by hand stands alone.
    setDemand(emitting && isRunning()
                  ? std::min(static_cast<float>(m_totalParticles), m_emissionRate * m_life)
                  : 0);
    if (emitting) {
        if (m_particles.size() < m_totalParticles) {
            m_emitCounter += dt * m_emissionRate * getEmissionShare();
            // The small allowance keeps whole counts (rate x time) from being lost to rounding.
            while (m_emitCounter >= 1.0f - 1e-4f && m_particles.size() < m_totalParticles) {
                addParticle(space);
                m_emitCounter -= 1.0f;
            }
            // The allowance can let a count of 0.99995 emit one particle, which leaves -0.00005;
            // this drops that small debt. Positive fractions carry over, so 0.5 per frame emits on
            // every second frame.
            if (m_emitCounter < 0) m_emitCounter = 0;
        } else {
            // A full system does not save up a burst for when particles die.
            m_emitCounter = 0;
        }
    }
    if (m_active) {
        // Time advances after emission, so the frame in which the duration runs out still emits
        // its particles.
        m_elapsed += dt;
        if (m_duration != kParticleDurationInfinity && m_elapsed >= m_duration) stopSystem();
    }

    // Particles born above go through this loop too, so they age and move by the full dt in their
    // first frame, and one whose life is no longer than dt is gone before it is drawn.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            updateParticle(p, dt);
            placeParticle(p, space);
            ++i;
        } else {
            // Order does not matter for drawing; swap-and-pop keeps the update linear.
            if (i + 1 != m_particles.size()) p = m_particles.back();
            m_particles.pop_back();
        }
    }
    particlesChanged();

    // Tests m_active rather than isFinished(), so an endless system stopped by hand is removed as
    // well.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish && m_parent) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/gl/GLState.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;
class ParticleBatchNode;

constexpr float kParticleDurationInfinity = -1.0f;
// An end size or end radius of this value keeps the start value for the particle's whole life.
constexpr float kParticleStartSizeEqualToEndSize = -1.0f;
constexpr float kParticleStartRadiusEqualToEndRadius = -1.0f;

enum ParticleEmitterMode : int {
    kParticleModeGravity = 0,
    kParticleModeRadius = 1,
};

// Where living particles go when the emitter moves: Free leaves them where they were born in the world,
// Relative lets them follow the emitter's parent but not the emitter, Grouped moves them with the emitter.
enum ParticlePositionType : int {
    kParticlePositionTypeFree = 0,
    kParticlePositionTypeRelative = 1,
    kParticlePositionTypeGrouped = 2,
};

struct Particle {
    Vec2 pos;       // in the emitter's space at birth
    Vec2 startPos;  // the emitter's origin at birth: world space (free) or parent space (relative)
    Vec2 drawPos;   // where the particle shows, in the emitter's space, after the position type
    Color4F color;
    Color4F deltaColor;
    float width = 0, deltaWidth = 0;
    float height = 0, deltaHeight = 0;
    float spin = 0, deltaSpin = 0;  // degrees
    float rotation = 0;             // degrees clockwise, as drawn
    float timeToLive = 0;
    // cos and sin of -rotation (radians), worked out again only when the rotation changes
    float turnCos = 1, turnSin = 0, turnFor = 0;

    // gravity mode
    Vec2 dir;         // velocity, points per second
    Vec2 initialDir;  // the velocity at birth (for the no-reverse switch)
    float radialAccel = 0;
    float tangentialAccel = 0;

    // radius mode
    Vec2 centre;
    float angle = 0;             // radians
    float degreesPerSecond = 0;  // radians per second, despite the name
    float radius = 0;
    float deltaRadius = 0;
};

// A particle emitter with its own simulation; it runs on its per-frame update while the node runs (or when
// update is called by hand). Every random choice goes through engine::Random. Drawing is the subclass's
// (ParticleSystemQuad), or the batch node's when the system is a child of one.
class ParticleSystem : public Node {
public:
    static ParticleSystem* createWithTotalParticles(unsigned total);  // autoreleased

    // Particles alive over every system together are held near this budget: when the systems that emit
    // would keep more alive (each its rate times its life, at most its total), each emits less in the same
    // proportion. One effect alone stays below it and looks as it always did. Systems of a running scene
    // take part; a system updated by hand outside one is not held.
    static constexpr unsigned kDefaultParticleBudget = 300;
    static void setParticleBudget(unsigned particles);
    static unsigned getParticleBudget();
    // Particles alive in all systems, and the share of their emission that systems emit now (1: all).
    static unsigned getLiveParticleTotal();
    static float getEmissionShare();
    virtual bool initWithTotalParticles(unsigned total);
    ~ParticleSystem() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Starts emitting again from elapsed 0 and drops every living particle.
    virtual void resetSystem();
    // Stops emitting; living particles live out their life.
    virtual void stopSystem();
    bool isActive() const { return m_active; }
    bool isFull() const { return m_particles.size() >= m_totalParticles; }
    // The duration is not endless, it has run out, and no particle is left.
    bool isFinished() const;
    unsigned getParticleCount() const { return static_cast<unsigned>(m_particles.size()); }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    float getElapsed() const { return m_elapsed; }
    // Removes the node from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { m_autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    // --- emitter
    unsigned getTotalParticles() const { return m_totalParticles; }
    // Living particles beyond a smaller capacity are dropped.
    virtual void setTotalParticles(unsigned total);
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    int getEmitterMode() const { return m_emitterMode; }
    void setEmitterMode(int mode) {
        m_emitterMode = mode == kParticleModeGravity ? kParticleModeGravity : kParticleModeRadius;
    }
    int getPositionType() const { return m_positionType; }
    void setPositionType(int type);
    const Vec2& getSourcePosition() const { return m_sourcePosition; }
    void setSourcePosition(const Vec2& p) { m_sourcePosition = p; }
    const Vec2& getPosVar() const { return m_posVar; }
    void setPosVar(const Vec2& v) { m_posVar = v; }

    // --- life, angle, size, spin, colour
    float getLife() const { return m_life; }
    void setLife(float s) { m_life = s; }
    float getLifeVar() const { return m_lifeVar; }
    void setLifeVar(float s) { m_lifeVar = s; }
    float getAngle() const { return m_angle; }
    void setAngle(float degrees) { m_angle = degrees; }
    float getAngleVar() const { return m_angleVar; }
    void setAngleVar(float degrees) { m_angleVar = degrees; }

    float getStartWidth() const { return m_startWidth; }
    void setStartWidth(float w) { m_startWidth = w; }
    float getStartWidthVar() const { return m_startWidthVar; }
    void setStartWidthVar(float w) { m_startWidthVar = w; }
    float getEndWidth() const { return m_endWidth; }
    void setEndWidth(float w) { m_endWidth = w; }
    float getEndWidthVar() const { return m_endWidthVar; }
    void setEndWidthVar(float w) { m_endWidthVar = w; }
    float getStartHeight() const { return m_startHeight; }
    void setStartHeight(float h) { m_startHeight = h; }
    float getStartHeightVar() const { return m_startHeightVar; }
    void setStartHeightVar(float h) { m_startHeightVar = h; }
    float getEndHeight() const { return m_endHeight; }
    void setEndHeight(float h) { m_endHeight = h; }
    float getEndHeightVar() const { return m_endHeightVar; }
    void setEndHeightVar(float h) { m_endHeightVar = h; }
    // Square particles: width and height together.
    void setStartSize(float s) { m_startWidth = m_startHeight = s; }
    void setStartSizeVar(float s) { m_startWidthVar = m_startHeightVar = s; }
    void setEndSize(float s) { m_endWidth = m_endHeight = s; }
    void setEndSizeVar(float s) { m_endWidthVar = m_endHeightVar = s; }

    float getStartSpin() const { return m_startSpin; }
    void setStartSpin(float degrees) { m_startSpin = degrees; }
    float getStartSpinVar() const { return m_startSpinVar; }
    void setStartSpinVar(float degrees) { m_startSpinVar = degrees; }
    float getEndSpin() const { return m_endSpin; }
    void setEndSpin(float degrees) { m_endSpin = degrees; }
    float getEndSpinVar() const { return m_endSpinVar; }
    void setEndSpinVar(float degrees) { m_endSpinVar = degrees; }

    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& getStartColorVar() const { return m_startColorVar; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    const Color4F& getEndColorVar() const { return m_endColorVar; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }

    // 0: a particle's rotation is its spin. Any other value: in radius mode the particle also turns with its
    // orbit, so that it keeps facing away from the centre.
    int getRotationType() const { return m_rotationType; }
    void setRotationType(int type) { m_rotationType = type; }

    // --- gravity mode
    const Vec2& getGravity() const { return m_gravity; }
    void setGravity(const Vec2& g) { m_gravity = g; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float s) { m_speed = s; }
    float getSpeedVar() const { return m_speedVar; }
    void setSpeedVar(float s) { m_speedVar = s; }
    float getRadialAccel() const { return m_radialAccel; }
    void setRadialAccel(float a) { m_radialAccel = a; }
    float getRadialAccelVar() const { return m_radialAccelVar; }
    void setRadialAccelVar(float a) { m_radialAccelVar = a; }
    float getTangentialAccel() const { return m_tangentialAccel; }
    void setTangentialAccel(float a) { m_tangentialAccel = a; }
    float getTangentialAccelVar() const { return m_tangentialAccelVar; }
    void setTangentialAccelVar(float a) { m_tangentialAccelVar = a; }
    // The particle's rotation follows its velocity (its spin is then not used).
    bool getRotationIsDir() const { return m_rotationIsDir; }
    void setRotationIsDir(bool on) { m_rotationIsDir = on; }
    // The accelerations may slow a particle down but never turn it back against the direction it was born
    // with: the backward part of its velocity is dropped.
    bool isNoReverseAccel() const { return m_noReverseAccel; }
    void setNoReverseAccel(bool on) { m_noReverseAccel = on; }

    // --- radius mode
    float getStartRadius() const { return m_startRadius; }
    void setStartRadius(float r) { m_startRadius = r; }
    float getStartRadiusVar() const { return m_startRadiusVar; }
    void setStartRadiusVar(float r) { m_startRadiusVar = r; }
    float getEndRadius() const { return m_endRadius; }
    void setEndRadius(float r) { m_endRadius = r; }
    float getEndRadiusVar() const { return m_endRadiusVar; }
    void setEndRadiusVar(float r) { m_endRadiusVar = r; }
    float getRotatePerSecond() const { return m_rotatePerSecond; }
    void setRotatePerSecond(float degrees) { m_rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return m_rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { m_rotatePerSecondVar = degrees; }

    // --- texture and blending
    Texture2D* getTexture() const { return m_texture; }
    // The whole texture.
    virtual void setTexture(Texture2D* texture);
    // A part of the texture, in pixels (origin at the image's top left).
    virtual void setTextureWithRect(Texture2D* texture, const Rect& rect);
    const Rect& getTextureRect() const { return m_textureRect; }
    const gl::BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const gl::BlendFunc& f) { m_blendFunc = f; }
    // On: (GL_SRC_ALPHA, GL_ONE). Off: the normal blend for the texture, (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) for
    // a texture with premultiplied alpha, else (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA).
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return m_blendFunc == gl::kBlendAdditive; }
    // The texture's colours are premultiplied by alpha, so the particle colours must be too.
    bool isOpacityModifyRGB() const { return m_opacityModifyRGB; }
    void setOpacityModifyRGB(bool on) { m_opacityModifyRGB = on; }

    ParticleBatchNode* getBatchNode() const { return m_batchNode; }
    // Called by the batch node when the system joins or leaves it.
    virtual void setBatchNode(ParticleBatchNode* batch) { m_batchNode = batch; }

protected:
    ParticleSystem() = default;
    // The system's world transform and its inverse, for free particles; one frame's update works out both
    // once, as the parent chain does not move during it.
    struct Space {
        AffineTransform toWorld, toNode;
    };
    Space frameSpace() const;
    void addParticle(const Space& space);
    void updateParticle(Particle& p, float dt);
    void placeParticle(Particle& p, const Space& space) const;
    Vec2 emitterOrigin(const Space& space) const;
    // Keeps the count over all systems in step with m_particles.
    void particlesChanged();
    // What this system asks of the budget: rate x life (at most its total) while it emits, 0 otherwise.
    void setDemand(float demand);

    std::vector<Particle> m_particles;
    size_t m_counted = 0;  // of m_particles, in the count over all systems
    float m_demand = 0;    // in the demand over all systems
    unsigned m_totalParticles = 0;
    float m_emissionRate = 0;
    float m_emitCounter = 0;  // particles owed
    float m_elapsed = 0;
    float m_duration = kParticleDurationInfinity;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    bool m_updating = false;
    int m_emitterMode = kParticleModeGravity;
    int m_positionType = kParticlePositionTypeFree;
    Vec2 m_sourcePosition;
    Vec2 m_posVar;

    float m_life = 0, m_lifeVar = 0;
    float m_angle = 0, m_angleVar = 0;
    float m_startWidth = 0, m_startWidthVar = 0, m_endWidth = 0, m_endWidthVar = 0;
    float m_startHeight = 0, m_startHeightVar = 0, m_endHeight = 0, m_endHeightVar = 0;
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    Color4F m_startColor, m_startColorVar{0, 0, 0, 0}, m_endColor, m_endColorVar{0, 0, 0, 0};
    int m_rotationType = 0;

    Vec2 m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    bool m_rotationIsDir = false;
    bool m_noReverseAccel = false;

    float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;

    Texture2D* m_texture = nullptr;  // retained
    Rect m_textureRect;
    gl::BlendFunc m_blendFunc = gl::kBlendPremultiplied;
    bool m_opacityModifyRGB = false;
    ParticleBatchNode* m_batchNode = nullptr;  // our parent when set; not retained
};

}  // namespace engine

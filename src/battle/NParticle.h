#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class ParticleBatchNode;
class ParticleSystem;
class Texture2D;
}  // namespace engine

// A node holding the particle systems of one particle file; a group draws them through one batch node.
class NParticle : public engine::Node {
public:
    static NParticle* createParticle();                            // autoreleased
    static NParticle* createParticle(engine::Texture2D* texture);  // with a batch node over the texture
    ~NParticle() override;

    virtual engine::ParticleBatchNode* getParticleBatchNode() const { return m_pBatchNode; }
    virtual void setParticleBatchNode(engine::ParticleBatchNode* batch);

    void CreateBatchNode(engine::Texture2D* texture);
    void AddParticle(engine::ParticleSystem* system);
    engine::ParticleBatchNode* GetBatchNode() const { return m_pBatchNode; }
    const std::vector<engine::ParticleSystem*>& GetParticles() const { return m_Particles; }

    void Play();
    void Stop();
    bool IsFinish() const;
    void SetParticleScale(float s);
    void SetParticleRadiusScale(float s);
    void Clear();

    engine::Vec2 OffsetPoint;

private:
    std::vector<engine::ParticleSystem*> m_Particles;   // one reference held on each
    engine::ParticleBatchNode* m_pBatchNode = nullptr;  // retained
};

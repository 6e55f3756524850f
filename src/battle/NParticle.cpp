/*
 * Keeps a set of particle systems under one node and plays, stops, scales and polls them together.
 * AddParticle parents a system to the batch node if there is one and to this node otherwise, so
 * the batch node has to be created before the first system is added.
 */
#include "battle/NParticle.h"

#include "engine/widgets/ParticleBatchNode.h"
#include "engine/widgets/ParticleSystem.h"

NParticle* NParticle::createParticle() {
    auto* p = new NParticle();
    p->init();
    p->autorelease();
    return p;
}

NParticle* NParticle::createParticle(engine::Texture2D* texture) {
    NParticle* p = createParticle();
    if (texture) p->CreateBatchNode(texture);
    return p;
}

NParticle::~NParticle() {
    Clear();
}

void NParticle::setParticleBatchNode(engine::ParticleBatchNode* batch) {
    if (batch == m_pBatchNode) return;
    // The new node is retained before the old one is released; passing null just gives up the old
    // one.
    if (batch) batch->retain();
    if (m_pBatchNode) m_pBatchNode->release();
    m_pBatchNode = batch;
}

void NParticle::CreateBatchNode(engine::Texture2D* texture) {
    engine::ParticleBatchNode* batch =
        engine::ParticleBatchNode::createWithTexture(texture, engine::ParticleBatchNode::kDefaultCapacity);
    if (!batch) return;
    setParticleBatchNode(batch);
    addChild(batch);
}

void NParticle::AddParticle(engine::ParticleSystem* system) {
    if (!system) return;
    system->retain();
    m_Particles.push_back(system);
    if (m_pBatchNode)
        m_pBatchNode->addChild(system);
    else
        addChild(system);
}

void NParticle::Play() {
    for (engine::ParticleSystem* s : m_Particles) s->resetSystem();
}

void NParticle::Stop() {
    for (engine::ParticleSystem* s : m_Particles) s->stopSystem();
}

bool NParticle::IsFinish() const {
    // With a batch node its own answer decides; without one, an empty list counts as finished.
    if (m_pBatchNode) return m_pBatchNode->isFinished();
    for (const engine::ParticleSystem* s : m_Particles)
        if (!s->isFinished()) return false;
    return true;
}

void NParticle::SetParticleScale(float s) {
    // Works on the current values, so calls multiply: 2 and then 0.5 restores the size.
    for (engine::ParticleSystem* p : m_Particles) {
        p->setStartWidth(p->getStartWidth() * s);
        p->setStartHeight(p->getStartHeight() * s);
        p->setStartWidthVar(p->getStartWidthVar() * s);
        p->setStartHeightVar(p->getStartHeightVar() * s);
    }
}

void NParticle::SetParticleRadiusScale(float s) {
    for (engine::ParticleSystem* p : m_Particles) {
        // Radii apply to radius mode only.
        if (p->getEmitterMode() == engine::kParticleModeGravity) continue;
        p->setStartRadius(p->getStartRadius() * s);
        p->setStartRadiusVar(p->getStartRadiusVar() * s);
        p->setEndRadius(p->getEndRadius() * s);
        p->setEndRadiusVar(p->getEndRadiusVar() * s);
    }
}

void NParticle::Clear() {
    // Drops only the references held here; the nodes stay attached as children.
    for (engine::ParticleSystem* s : m_Particles) s->release();
    m_Particles.clear();
    setParticleBatchNode(nullptr);
}

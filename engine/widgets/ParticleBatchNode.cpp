/*
 * Draws several particle systems that share one texture with a single draw call. Children are
 * accepted only if they are quad systems with the batch's texture; each is told of its batch on
 * joining and has that pointer cleared on leaving. At draw time their quads are gathered in z
 * order into one reused buffer and drawn with the batch's own blend function.
 */
#include "engine/widgets/ParticleBatchNode.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* batch = new ParticleBatchNode();
    batch->initWithTexture(texture, capacity);
    batch->autorelease();
    return batch;
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
    m_capacity = capacity;
    m_quads.reserve(capacity);
    if (texture != m_texture) {
        // The new texture is retained before the old one is released, in case the old one holds
        // the last reference to it.
        if (texture) texture->retain();
        if (m_texture) m_texture->release();
        m_texture = texture;
    }
    m_blendFunc =
        (m_texture && !m_texture->hasPremultipliedAlpha()) ? gl::kBlendStraight : gl::kBlendPremultiplied;
    return true;
}

ParticleBatchNode::~ParticleBatchNode() {
    // A system retained elsewhere can outlive the batch and must not keep a pointer to it.
    for (Node* child : m_children)
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    if (m_texture) m_texture->release();
}

bool ParticleBatchNode::setTexture(Texture2D* texture) {
    if (texture == m_texture) return true;
    // Children were accepted for the current texture, so it cannot change while there are any.
    if (!m_children.empty()) return false;
    initWithTexture(texture, m_capacity);
    return true;
}

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* system = dynamic_cast<ParticleSystemQuad*>(child);
    // Unsuitable children are ignored without a report; the caller can tell by the child's parent.
    if (!system || system->getTexture() != m_texture || child->getParent()) return;
    // The first child sets the blend function for the whole batch; later ones are drawn with it
    // whatever their own.
    if (m_children.empty()) m_blendFunc = system->getBlendFunc();
    Node::addChild(child, zOrder, tag);
    system->setBatchNode(this);
    updateCapacity();
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    auto* system = dynamic_cast<ParticleSystem*>(child);
    // The child may go away with the removal.
    RefPtr<Node> keep(child);
    Node::removeChild(child, cleanup);
    if (system) system->setBatchNode(nullptr);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Done before the removal, which may destroy the children and empties the list.
    for (Node* child : m_children)
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParticleBatchNode::updateCapacity() {
    unsigned total = 0;
    for (Node* child : m_children)
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) total += system->getTotalParticles();
    // Only ever grows. With a capacity of 100, systems of 80 and 70 particles raise it to 150, and
    // removing one leaves it there.
    if (total > m_capacity) {
        m_capacity = total;
        m_quads.reserve(total);
    }
}

bool ParticleBatchNode::isFinished() const {
    // A batch without children counts as finished.
    return std::all_of(m_children.begin(), m_children.end(), [](Node* child) {
        auto* system = dynamic_cast<ParticleSystem*>(child);
        return !system || system->isFinished();
    });
}

void ParticleBatchNode::collectQuads(std::vector<V2F_C4B_T2F_Quad>& out,
                                     const AffineTransform& transform) const {
    for (Node* child : m_children) {
        auto* system = dynamic_cast<ParticleSystemQuad*>(child);
        if (!system || !system->isVisible()) continue;
        system->appendQuads(out, transform.concat(system->nodeToParentTransform()));
    }
}

void ParticleBatchNode::draw() {
    if (!m_texture) return;
    // Children are visited after our draw; sort them now so that the batch keeps their z order.
    sortAllChildren();
    // Clearing keeps the reserved memory, so drawing within the capacity allocates nothing.
    m_quads.clear();
    collectQuads(m_quads, getDrawTransform());
    if (!m_quads.empty())
        Renderer::drawQuads(m_quads.data(), m_quads.size(), m_texture, nullptr, m_blendFunc);
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/widgets/ParticleSystemQuad.h"
#include "engine/gl/GLState.h"

namespace engine {

class Texture2D;

// Draws all its particle systems, which share its texture, in one batch. Only particle systems on the batch
// node's texture can be its children; the first one added gives it its blend function.
class ParticleBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 500;
    // Autoreleased.
    static ParticleBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
    virtual bool initWithTexture(Texture2D* texture, unsigned capacity);
    ~ParticleBatchNode() override;

    // Refuses (and leaves alone) anything but a ParticleSystemQuad on this texture.
    void addChild(Node* child) override { addChild(child, child ? child->getZOrder() : 0); }
    void addChild(Node* child, int zOrder) override {
        addChild(child, zOrder, child ? child->getTag() : kNodeTagInvalid);
    }
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    Texture2D* getTexture() const { return m_texture; }
    // Changing the texture is refused while systems on the old one are children.
    bool setTexture(Texture2D* texture);
    const gl::BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const gl::BlendFunc& f) { m_blendFunc = f; }
    // Quads it holds room for: at least the capacity given, growing with the systems added.
    unsigned getCapacity() const { return m_capacity; }

    // Every particle system child has finished (an empty batch node has).
    bool isFinished() const;

    // All children's quads, mapped by `transform` from this node's space.
    void collectQuads(std::vector<V2F_C4B_T2F_Quad>& out, const AffineTransform& transform) const;
    void draw() override;

protected:
    ParticleBatchNode() = default;
    void updateCapacity();

    Texture2D* m_texture = nullptr;  // retained
    gl::BlendFunc m_blendFunc = gl::kBlendPremultiplied;
    unsigned m_capacity = kDefaultCapacity;
    std::vector<V2F_C4B_T2F_Quad> m_quads;  // reused between frames
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/gl/GLState.h"

namespace engine {

class Texture2D;

// A parent for many sprites of one texture; its children are drawn in order.
class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
    ~SpriteBatchNode() override;
    bool initWithTexture(Texture2D* texture, unsigned capacity);

    Texture2D* getTexture() const { return m_texture; }
    // Switches the batch to another texture (its sprites follow).
    void setTexture(Texture2D* texture);
    unsigned getCapacity() const { return m_capacity; }
    void setBlendFunc(const gl::BlendFunc& f) { m_blend = f; }
    const gl::BlendFunc& getBlendFunc() const { return m_blend; }

private:
    Texture2D* m_texture = nullptr;  // retained
    unsigned m_capacity = kDefaultCapacity;
    gl::BlendFunc m_blend = gl::kBlendPremultiplied;
};

}  // namespace engine

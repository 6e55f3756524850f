/*
 * Keeps a parent node and its sprites on one shared texture: setTexture() retains the new one,
 * passes it to the matching child sprites and then releases the old one.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* b = new SpriteBatchNode();
    b->initWithTexture(texture, capacity);
    b->autorelease();
    return b;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture, capacity);
}

SpriteBatchNode::~SpriteBatchNode() {
    if (m_texture) m_texture->release();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
    setTexture(texture);
    // A capacity of 0 becomes the default. It only reserves room and does not limit the number of
    // children.
    m_capacity = capacity ? capacity : kDefaultCapacity;
    m_children.reserve(m_capacity);
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    Texture2D* old = m_texture;
    if (texture) texture->retain();
    m_texture = texture;
    // Direct children only; a sprite showing some other texture keeps it, while one without a
    // texture takes the new one.
    for (Node* child : m_children)
        if (auto* s = dynamic_cast<Sprite*>(child); s && (s->getTexture() == old || !s->getTexture()))
            s->setTexture(texture);
    if (old) old->release();
}

}  // namespace engine

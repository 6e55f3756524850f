#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/render/Renderer.h"
#include "engine/gl/GLState.h"

namespace engine {

class Texture2D;

// A nine-slice picture: the corners keep their size, the edges stretch along one axis and the centre along
// both. Cap insets give the centre slice inside the rectangle (x, y from its top-left); an empty one takes
// the middle third each way.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    Scale9Sprite();
    ~Scale9Sprite() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

    Texture2D* getTexture() const { return m_texture; }
    const Rect& getTextureRect() const { return m_rect; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return m_capInsets; }
    // The size the pane is drawn at (its content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return m_contentSize; }
    const Size& getOriginalSize() const { return m_rect.size; }

    void setBlendFunc(const gl::BlendFunc& f) { m_blend = f; }
    const gl::BlendFunc& getBlendFunc() const { return m_blend; }

    // The nine quads as drawn with the given transform (empty slices are left out).
    std::vector<V2F_C4B_T2F_Quad> makeQuads(const AffineTransform& toWorld) const;
    void draw() override;

private:
    Texture2D* m_texture = nullptr;  // retained
    Rect m_rect;
    Rect m_capInsets;
    gl::BlendFunc m_blend = gl::kBlendPremultiplied;
};

}  // namespace engine

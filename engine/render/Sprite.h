#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/render/Renderer.h"
#include "engine/gl/GLState.h"

namespace engine {

class Texture2D;

// A rectangle of a texture. Rectangles are in points with the origin at the top-left of the image (as sheets
// give them); the sprite's node space has its origin at the bottom-left, y up.
class Sprite : public Node {
public:
    static Sprite* create();  // no texture: draws nothing until it gets one
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    Sprite();
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);

    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }

    // Loads an image file (a friend's photo) in the background through the texture cache and shows the whole
    // of it when the load ends. The sprite is held until then; a later request wins over one still loading,
    // and a failed load leaves the sprite as it was.
    void setTextureAsync(const std::string& path);
    // The end of such a load: takes the texture and shows all of it (its size becomes the content size).
    // Nothing for a null texture or the texture already shown.
    virtual void onPhotoLoadEnd(Texture2D* texture);
    // A background load started by setTextureAsync has not ended yet.
    bool isTextureLoading() const { return m_loadingRequest != 0; }

    // Shows a rectangle of the texture and takes its size. An unchanged rectangle (with the same rotation and
    // untrimmed size) is skipped unless `force` is set, e.g. after the texture itself was replaced.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize,
                                bool force = false);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    virtual void setFlipX(bool flip) { m_flipX = flip; }
    virtual void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void setBlendFunc(const gl::BlendFunc& f) { m_blend = f; }
    void setBlendFunc(GLenum src, GLenum dst) { m_blend = {src, dst}; }
    const gl::BlendFunc& getBlendFunc() const { return m_blend; }

    // Draws the texture rectangle inset by half a texel when the sprite is stretched, so that neighbouring
    // frames of a sheet do not bleed in. Off by default.
    void setEdgeCorrection(bool on) { m_edgeCorrection = on; }
    bool isEdgeCorrection() const { return m_edgeCorrection; }

    // The quad as drawn with the given node-to-world transform.
    V2F_C4B_T2F_Quad makeQuad(const AffineTransform& toWorld) const;
    void draw() override;

protected:
    Texture2D* m_texture = nullptr;  // retained
    Rect m_rect;
    bool m_rectRotated = false;
    Size m_untrimmedSize;
    bool m_flipX = false, m_flipY = false;
    bool m_edgeCorrection = false;
    unsigned m_loadRequests = 0;    // requests made by setTextureAsync
    unsigned m_loadingRequest = 0;  // the one whose end is awaited, 0 for none
    gl::BlendFunc m_blend = gl::kBlendPremultiplied;
};

}  // namespace engine

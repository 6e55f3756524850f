#include "engine/render/Renderer.h"

#include "engine/render/GLContext.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

const char* const kEventComeToForeground = "event_come_to_foreground";

namespace {

struct RenderState {
    Rect area{0, 0, 600, 960};
    Rect viewport{0, 0, 600, 960};
    float matrix[16] = {};
    std::function<void()> present;
    unsigned drawCalls = 0;
    GLuint vbo = 0;
    std::vector<V2F_C4B_T2F> scratch;
};

RenderState& rs() {
    static RenderState s;
    return s;
}

void updateMatrix() {
    auto& s = rs();
    float l = s.area.getMinX(), r = s.area.getMaxX(), b = s.area.getMinY(), t = s.area.getMaxY();
    float w = r - l, h = t - b;
    for (float& m : s.matrix) m = 0;
    if (w == 0 || h == 0) return;
    s.matrix[0] = 2 / w;
    s.matrix[5] = 2 / h;
    s.matrix[10] = -1.0f / 1024;
    s.matrix[12] = -(r + l) / w;
    s.matrix[13] = -(t + b) / h;
    s.matrix[15] = 1;
}

bool s_matrixInit = (updateMatrix(), true);

// One streaming buffer for every draw; made on first use in each context.
void bindStreamBuffer(const void* data, size_t bytes) {
    auto& s = rs();
    if (!s.vbo) glGenBuffers(1, &s.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

}  // namespace

void Renderer::setProjection(const Rect& designArea) {
    rs().area = designArea;
    updateMatrix();
}
const Rect& Renderer::getProjectionArea() {
    return rs().area;
}
void Renderer::setViewport(const Rect& pixels) {
    rs().viewport = pixels;
    if (GLContext::isAvailable())
        glViewport(static_cast<GLint>(pixels.origin.x), static_cast<GLint>(pixels.origin.y),
                   static_cast<GLsizei>(pixels.size.width), static_cast<GLsizei>(pixels.size.height));
}
const Rect& Renderer::getViewport() {
    return rs().viewport;
}
const float* Renderer::getProjectionMatrix() {
    return rs().matrix;
}

Rect Renderer::pointsToPixels(const Rect& points) {
    const auto& s = rs();
    if (s.area.size.width == 0 || s.area.size.height == 0) return Rect();
    float sx = s.viewport.size.width / s.area.size.width, sy = s.viewport.size.height / s.area.size.height;
    return Rect(s.viewport.origin.x + (points.origin.x - s.area.origin.x) * sx,
                s.viewport.origin.y + (points.origin.y - s.area.origin.y) * sy, points.size.width * sx,
                points.size.height * sy);
}

Rect Renderer::pixelsToPoints(const Rect& pixels) {
    const auto& s = rs();
    if (s.viewport.size.width == 0 || s.viewport.size.height == 0) return Rect();
    float sx = s.area.size.width / s.viewport.size.width, sy = s.area.size.height / s.viewport.size.height;
    return Rect(s.area.origin.x + (pixels.origin.x - s.viewport.origin.x) * sx,
                s.area.origin.y + (pixels.origin.y - s.viewport.origin.y) * sy, pixels.size.width * sx,
                pixels.size.height * sy);
}

void Renderer::beginFrame(const Color4F& clearColor) {
    rs().drawCalls = 0;
    if (!GLContext::isAvailable()) return;
    setViewport(rs().viewport);
    gl::enableScissorTest(false);
    gl::enableStencilTest(false);
    gl::colorMask(true, true, true, true);
    gl::depthMask(true);
    gl::stencilMask(~0u);
    gl::clearStencil(0);
    gl::clearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    gl::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl::enableBlend(true);
}

void Renderer::endFrame() {
    if (rs().present) rs().present();
}

void Renderer::setPresentCallback(std::function<void()> present) {
    rs().present = std::move(present);
}

void Renderer::drawQuads(const V2F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                         const gl::BlendFunc& blend) {
    if (!GLContext::isAvailable() || !quads || count == 0 || !texture || !texture->getName()) return;
    if (!program) program = ShaderCache::getInstance().getProgram(kShader_PositionTextureColor);
    if (!program) return;
    program->use(getProjectionMatrix());
    if (!program->isLinked()) return;
    gl::bindTexture2D(texture->getName());
    gl::blendFunc(blend);
    auto& v = rs().scratch;
    v.clear();
    v.reserve(count * 6);
    for (size_t i = 0; i < count; ++i) {
        const auto& q = quads[i];
        v.push_back(q.bl), v.push_back(q.br), v.push_back(q.tl);
        v.push_back(q.tl), v.push_back(q.br), v.push_back(q.tr);
    }
    bindStreamBuffer(v.data(), v.size() * sizeof(V2F_C4B_T2F));
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glEnableVertexAttribArray(kVertexAttribPosition);
    glEnableVertexAttribArray(kVertexAttribTexCoord);
    glEnableVertexAttribArray(kVertexAttribColor);
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, x)));
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, color)));
    glVertexAttribPointer(kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, u)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++rs().drawCalls;
}

void Renderer::drawColored(GLenum mode, const V2F_C4B* vertices, size_t count, GLProgram* program) {
    if (!GLContext::isAvailable() || !vertices || count == 0) return;
    if (!program) program = ShaderCache::getInstance().getProgram(kShader_PositionColor);
    if (!program) return;
    program->use(getProjectionMatrix());
    if (!program->isLinked()) return;
    bindStreamBuffer(vertices, count * sizeof(V2F_C4B));
    const GLsizei stride = sizeof(V2F_C4B);
    glEnableVertexAttribArray(kVertexAttribPosition);
    glDisableVertexAttribArray(kVertexAttribTexCoord);
    glEnableVertexAttribArray(kVertexAttribColor);
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B, x)));
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B, color)));
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    ++rs().drawCalls;
}

std::vector<uint8_t> Renderer::readPixels(int x, int y, int width, int height) {
    if (!GLContext::isAvailable() || width <= 0 || height <= 0) return {};
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> out(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r)
        std::copy_n(bottomUp.data() + (height - 1 - r) * row, row, out.data() + r * row);
    return out;
}

void Renderer::onSurfaceCreated() {
    // Names of the old context are gone with it.
    rs().vbo = 0;
    gl::resetState();
    setViewport(rs().viewport);
    ShaderCache::getInstance().reloadDefaultShaders();
    TextureCache::getInstance().reloadAllTextures();
    NotificationCenter::getInstance()->postNotification(kEventComeToForeground);
}

unsigned Renderer::getDrawCalls() {
    return rs().drawCalls;
}

}  // namespace engine

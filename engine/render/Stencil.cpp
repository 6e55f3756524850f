#include "engine/render/Stencil.h"

#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {

StencilState Stencil::save() {
    StencilState s;
    s.stencil = gl::getStencilValues();
    s.depthMask = gl::getDepthMask();
    return s;
}

void Stencil::restore(const StencilState& s) {
    gl::enableStencilTest(s.stencil.testEnabled);
    gl::stencilMask(s.stencil.writeMask);
    gl::stencilFunc(s.stencil.func, s.stencil.ref, s.stencil.valueMask);
    gl::stencilOp(s.stencil.fail, s.stencil.depthFail, s.stencil.pass);
    gl::clearStencil(s.stencil.clearValue);
    gl::depthMask(s.depthMask);
}

int Stencil::getBits() {
    return gl::getStencilBits();
}

void Stencil::drawFullScreenQuad() {
    if (!GLContext::isAvailable()) return;
    // In world space, whatever node is being visited.
    const Rect& area = Renderer::getProjectionArea();
    V2F_C4B v[4] = {{area.getMinX(), area.getMinY(), Color4B(255, 255, 255, 255)},
                    {area.getMaxX(), area.getMinY(), Color4B(255, 255, 255, 255)},
                    {area.getMinX(), area.getMaxY(), Color4B(255, 255, 255, 255)},
                    {area.getMaxX(), area.getMaxY(), Color4B(255, 255, 255, 255)}};
    Renderer::drawColored(GL_TRIANGLE_STRIP, v, 4);
}

void Stencil::setProgramRecursive(Node* node, GLProgram* program) {
    if (!node) return;
    node->setShaderProgram(program);
    for (Node* child : node->getChildren()) setProgramRecursive(child, program);
}

}  // namespace engine

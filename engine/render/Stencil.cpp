/*
 * Uses the stencil buffer for two kinds of drawing. visitOverlapOnce() visits a subtree twice
 * under the alpha-test program, first with the colour channels masked off and then with them on.
 * Layer masks give each nesting level one stencil bit, and the calls go in order: save(),
 * beginLayerMask(), drawing the mask, drawThroughLayerMask(), drawing the content, restore().
 */
#include "engine/render/Stencil.h"

#include <utility>
#include <vector>

#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Gives a subtree one program and puts the old programs back afterwards.
class ProgramSwap {
public:
    ProgramSwap(Node* root, GLProgram* program) { Swap(root, program); }
    ~ProgramSwap() {
        for (auto& [node, old] : m_Saved) {
            node->setShaderProgram(old);
            if (old) old->release();
        }
    }

private:
    void Swap(Node* node, GLProgram* program) {
        GLProgram* old = node->getShaderProgram();
        // Retained so that the program still exists when it is put back. The nodes are plain
        // pointers, so they must outlive this object.
        if (old) old->retain();
        m_Saved.emplace_back(node, old);
        node->setShaderProgram(program);
        for (Node* child : node->getChildren()) Swap(child, program);
    }
    std::vector<std::pair<Node*, GLProgram*>> m_Saved;
};
}  // namespace

void Stencil::visitOverlapOnce(Node* node, float alphaThreshold, const std::function<void()>& visit) {
    GLProgram* alphaTest = ShaderCache::getInstance().getProgram(kShader_PositionTextureColorAlphaTest);
    StencilState saved = save();
    gl::clearStencil(0);
    gl::clear(GL_STENCIL_BUFFER_BIT);
    gl::enableStencilTest(true);
    if (alphaTest) alphaTest->setAlphaValue(alphaThreshold);
    {
        ProgramSwap swap(node, alphaTest);
        gl::colorMask(false, false, false, true);
        gl::stencilOp(GL_REPLACE, GL_ZERO, GL_ZERO);
        node->updateStencilRef(true, GL_GREATER, 0, 0);
        visit();
        gl::colorMask(true, true, true, true);
        // Where the write mask allows it, a pixel that passes has its stencil value zeroed, so a
        // later fragment on the same spot compares against 0.
        gl::stencilOp(GL_KEEP, GL_ZERO, GL_ZERO);
        node->updateStencilRef(true, GL_EQUAL, 0, ~0u);
        visit();
    }
    gl::enableStencilTest(false);
    // The saved state includes whether the test was on, so the test of an enclosing mask resumes
    // here.
    restore(saved);
    if (alphaTest) alphaTest->setAlphaValue(0);
}

namespace {
// The layer counts from 0 and must stay below the number of stencil bits, or its bit falls outside
// the buffer.
GLuint LayerBit(int layer) {
    return 1u << layer;
}
// The layer's bit and every outer layer's.
GLuint LayerMask(int layer) {
    // For layer 2 the bit is 4 and the mask is 4 | 3 = 7.
    const GLuint bit = LayerBit(layer);
    return bit | (bit - 1);
}
}  // namespace

void Stencil::beginLayerMask(int layer) {
    const GLuint bit = LayerBit(layer);
    const GLuint mask = LayerMask(layer);
    gl::enableStencilTest(true);
    // Clearing obeys the write mask, so only this layer's bit is wiped and the outer layers keep
    // theirs.
    gl::stencilMask(bit);
    gl::clearStencil(0);
    gl::clear(GL_STENCIL_BUFFER_BIT);
    gl::depthMask(false);

    // The reference holds the outer bits too, but when GL_REPLACE stores it the write mask lets
    // only this layer's bit through.
    gl::stencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
    gl::stencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
    drawFullScreenQuad();
    // The test never passes, so the mask's pixels only write the bit and never reach the colour buffer.
    gl::stencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
}

void Stencil::drawThroughLayerMask(int layer, const StencilState& saved) {
    const GLuint mask = LayerMask(layer);
    gl::depthMask(saved.depthMask);
    // With no bit writable, the content cannot alter the mask it is drawn through.
    gl::stencilMask(0);
    // A pixel passes only inside this mask and every outer one: at layer 1 the mask is 3, so a
    // stored 3 passes and a stored 2 fails.
    gl::stencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
    gl::stencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Stencil::clearNodeRef(Node* node) {
    node->updateStencilRef(false, GL_NEVER, 0, 0);
}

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

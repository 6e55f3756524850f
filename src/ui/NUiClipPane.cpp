/*
 * Draws its content through a mask made from its own pane sprite. SetSamsFile makes that sprite
 * the stencil, the enter and exit methods pass scene changes on to a stencil that is not a direct
 * child, and visit draws the mask first and the content after it. The layer counter is shared by
 * all clip panes and must go up and down in pairs, because a clip pane nested in the content takes
 * the next bit.
 */
#include "ui/NUiClipPane.h"

#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Stencil.h"
#include "ui/NUiRead.h"

int NUiClipPane::s_nStencilBits = -1;
int NUiClipPane::s_nLayer = -1;

NUiClipPane* NUiClipPane::createNUi() {
    auto* pane = new NUiClipPane();
    if (!pane->Init()) {
        delete pane;
        return nullptr;
    }
    pane->autorelease();
    return pane;
}

NUiClipPane::NUiClipPane() {
    m_nType = eUI_PANE_TYPE_CLIP_PANE;
}

NUiClipPane::~NUiClipPane() {
    if (m_pStencil) m_pStencil->release();
}

bool NUiClipPane::Init() {
    if (!NUiPane::Init()) return false;
    m_fAlphaThreshold = 1.0f;
    m_bInverted = false;
    // Read while a surface exists; a later surface may have bits where an early one (or none) had not.
    if (s_nStencilBits <= 0) s_nStencilBits = engine::Stencil::getBits();
    return true;
}

void NUiClipPane::setStencil(engine::Node* stencil) {
    if (stencil == m_pStencil) return;
    if (stencil) stencil->retain();
    if (m_pStencil) m_pStencil->release();
    m_pStencil = stencil;
}

bool NUiClipPane::Load(File* file, short version) {
    if (!NUiPane::Load(file, version)) return false;
    m_fAlphaThreshold = uiread::Value<float>(file, 1.0f);
    return true;
}

int NUiClipPane::CopyUi(NUiPane* source, int tagOffset) {
    if (!NUiPane::CopyUi(source, tagOffset)) return 0;
    if (auto* clip = dynamic_cast<NUiClipPane*>(source)) m_fAlphaThreshold = clip->m_fAlphaThreshold;
    CopyUiChild(source, tagOffset);
    return 1;
}

int NUiClipPane::SetSamsFile(const char* name) {
    engine::Sprite* before = m_pPaneSprite;
    int result = NUiPane::SetSamsFile(name);
    // A new sprite, or none, makes the old mask stale. If the call left the sprite in place, its
    // mask stays too.
    if (m_pPaneSprite != before) setStencil(nullptr);
    if (m_pPaneSprite) setStencil(m_pPaneSprite);
    return result;
}

void NUiClipPane::onEnter() {
    NUiPane::onEnter();
    // A direct child is already entered by the walk over the children and must not be entered
    // twice.
    if (m_pStencil && m_pStencil->getParent() != this) m_pStencil->onEnter();
}

void NUiClipPane::onEnterTransitionDidFinish() {
    NUiPane::onEnterTransitionDidFinish();
    if (m_pStencil && m_pStencil->getParent() != this) m_pStencil->onEnterTransitionDidFinish();
}

void NUiClipPane::onExitTransitionDidStart() {
    if (m_pStencil && m_pStencil->getParent() != this) m_pStencil->onExitTransitionDidStart();
    NUiPane::onExitTransitionDidStart();
}

void NUiClipPane::onExit() {
    if (m_pStencil && m_pStencil->getParent() != this) m_pStencil->onExit();
    NUiPane::onExit();
}

void NUiClipPane::visit() {
    if (!isVisible()) return;
    if (s_nStencilBits <= 0) s_nStencilBits = engine::Stencil::getBits();
    // Without stencil bits the content is drawn unmasked.
    if (s_nStencilBits <= 0) {
        engine::Node::visit();
        return;
    }
    // A missing or hidden mask lets nothing through, so the content is not drawn.
    if (!m_pStencil || !m_pStencil->isVisible()) return;
    // Layers count from 0: with 8 bits, layers 0 to 7 get a mask, and a ninth nested pane (7 + 1
    // >= 8) is drawn without one of its own.
    if (s_nLayer + 1 >= s_nStencilBits) {
        engine::Node::visit();
        return;
    }
    ++s_nLayer;
    engine::StencilState saved = engine::Stencil::save();
    engine::Stencil::beginLayerMask(s_nLayer);
    engine::GLProgram* alphaTest = nullptr;
    if (m_fAlphaThreshold < 1) {
        alphaTest =
            engine::ShaderCache::getInstance().getProgram(engine::kShader_PositionTextureColorAlphaTest);
        if (alphaTest) {
            alphaTest->setAlphaValue(m_fAlphaThreshold);
            engine::Stencil::setProgramRecursive(m_pStencil, alphaTest);
        }
    }
    // The mask is drawn where the pane stands.
    engine::Node::pushVisitTransform(engine::Node::getVisitTransform().concat(nodeToParentTransform()));
    m_pStencil->visit();
    // Node::visit below applies the pane's transform itself, so the pushed one has to be gone by
    // then.
    engine::Node::popVisitTransform();
    if (alphaTest) engine::Stencil::setProgramRecursive(m_pStencil, nullptr);

    engine::Stencil::drawThroughLayerMask(s_nLayer, saved);
    engine::Node::visit();

    // The outer state comes back before the counter drops, so what is drawn next is clipped as it
    // was before this pane.
    engine::Stencil::restore(saved);
    --s_nLayer;
}

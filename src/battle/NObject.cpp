#include "battle/NObject.h"

#include <box2d/box2d.h>

#include <vector>

#include "battle/NBattleAttribute.h"
#include "battle/NObject_Effect.h"
#include "battle/NStage.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Stencil.h"
#include "engine/gl/GLState.h"
#include "foundation/NMath.h"

NObject::NObject() = default;

NObject::~NObject() {
    Clear();
}

void NObject::setpShadow(engine::Sprite* shadow) {
    if (shadow == pShadow) return;
    if (shadow) shadow->retain();
    if (pShadow) pShadow->release();
    pShadow = shadow;
}

void NObject::setInnerHole(NObject* hole) {
    if (hole == InnerHole) return;
    if (hole) hole->retain();
    if (InnerHole) InnerHole->release();
    InnerHole = hole;
}

bool NObject::InitObject() {
    setAnchorPoint(engine::Vec2(0.5f, 0));
    SetbLive(true);
    bAbleCrash = true;
    eObjType = eOBJECT_TYPE_NONE;
    nObjID = -1;
    fSpeed = 0;
    eSizeType = eOBJ_SIZE_NONE;
    SetOpacity(255);
    nTargetOpacity = 255;
    nOpacityStep = 255;
    SetAniKoAction(nullptr);
    fShadowScale = 1.0f;
    fShadowOffsetY = 0;
    setInnerHole(nullptr);
    return true;
}

void NObject::Update(float dt) {
    SyncChildColorProc();
    ShadowScaleProc();
}

void NObject::Clear() {
    SetAniKoAction(nullptr);
    RemoveShadow();
    setInnerHole(nullptr);
    if (getParent()) removeFromParentAndCleanup(true);
}

void NObject::OnAniActionEnd(engine::Node* node) {
    SetbLive(false);
}

void NObject::SetbLive(bool live) {
    bLive = live;
    if (!live) SetAniKoAction(nullptr);
}

void NObject::SetOpacity(int16_t opacity) {
    if (opacity == nCurOpacity) return;
    nCurOpacity = opacity;
    setOpacity(static_cast<uint8_t>(opacity & 0xFF));
}

void NObject::SyncChildColorProc() {
    if (nCurOpacity < nTargetOpacity)
        SetOpacity(static_cast<int16_t>(std::min<int>(nCurOpacity + nOpacityStep, nTargetOpacity)));
    else if (nCurOpacity > nTargetOpacity)
        SetOpacity(static_cast<int16_t>(std::max<int>(nCurOpacity - nOpacityStep, nTargetOpacity)));

    const engine::Color3B& color = getColor();
    const uint8_t opacity = getOpacity();
    if (color == LastColor && opacity == nLastOpacity) return;
    for (engine::Node* child : getChildren()) {
        if (child->getTag() != 1 && child->getTag() != 2) continue;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            sprite->setColor(color);
            sprite->setOpacity(opacity);
        }
    }
    LastColor = color;
    nLastOpacity = opacity;
}

// --- shadow

void NObject::SyncShadowPosition() {
    if (!pShadow) return;
    pShadow->setPosition(getPosition() + engine::Vec2(0, fShadowOffsetY));
}

void NObject::ShadowScaleProc() {
    if (!pShadow) return;
    float scale = fShadowScale - (getPositionY() - (pShadow->getPositionY() - fShadowOffsetY)) / 500.0f;
    if (!(scale > 0.01f)) scale = 0.01f;
    pShadow->setScale(scale);
}

void NObject::SetVisibleShadow(bool visible) {
    if (pShadow) pShadow->setVisible(visible);
}

void NObject::RemoveShadow() {
    if (!pShadow) return;
    if (pShadow->getParent()) pShadow->removeFromParentAndCleanup(true);
    setpShadow(nullptr);
}

// --- size classes

float NObject::GetScaleBySize() const {
    int mode = g_pNStage->GetGameMode();
    bool small =
        mode == eGAME_MODE_GUILD_PVP || (mode == eGAME_MODE_GUILD_RAID && eObjType != eOBJECT_TYPE_MONSTER);
    switch (eSizeType) {
        case eOBJ_SIZE_SMALL:
            return small ? 0.5625f : 0.9375f;
        case eOBJ_SIZE_MEDIUM:
            return small ? 0.8125f : 1.1875f;
        case eOBJ_SIZE_LARGE:
            return small ? 1.0625f : 1.4375f;
        default:
            return 1.0f;
    }
}

float NObject::GetScaleForChildBySize() const {
    return eSizeType == eOBJ_SIZE_CONTENT ? getContentSize().width / 80.0f : 1.0f;
}

float NObject::GetScaleForSyncBySize() const {
    if (eSizeType < 0) return 1.0f;
    if (eSizeType <= eOBJ_SIZE_LARGE) return getScale();
    if (eSizeType == eOBJ_SIZE_CONTENT) return getContentSize().width / 80.0f;
    return 1.0f;
}

// --- drawing

namespace {
// Gives a subtree the alpha-test program for the two passes and puts the old programs back afterwards.
class ProgramSwap {
public:
    ProgramSwap(engine::Node* root, engine::GLProgram* program) { Swap(root, program); }
    ~ProgramSwap() {
        for (auto& [node, old] : m_Saved) {
            node->setShaderProgram(old);
            if (old) old->release();
        }
    }

private:
    void Swap(engine::Node* node, engine::GLProgram* program) {
        engine::GLProgram* old = node->getShaderProgram();
        if (old) old->retain();
        m_Saved.emplace_back(node, old);
        node->setShaderProgram(program);
        for (engine::Node* child : node->getChildren()) Swap(child, program);
    }
    std::vector<std::pair<engine::Node*, engine::GLProgram*>> m_Saved;
};
}  // namespace

void NObject::visit() {
    if (getOpacity() == 255) {
        if (isStencilInUse() || isStencilRefEnabled()) updateStencilRef(false, GL_NEVER, 0, 0);
        Node::visit();
        return;
    }
    if (isStencilInUse()) {
        Node::visit();
        return;
    }
    engine::GLProgram* alphaTest =
        engine::ShaderCache::getInstance().getProgram(engine::kShader_PositionTextureColorAlphaTest);
    engine::StencilState saved = engine::Stencil::save();
    engine::gl::clearStencil(0);
    engine::gl::clear(GL_STENCIL_BUFFER_BIT);
    engine::gl::enableStencilTest(true);
    if (alphaTest) alphaTest->setAlphaValue(0.4f);
    {
        ProgramSwap swap(this, alphaTest);
        // Pass 1 marks what the silhouette covers without drawing colour.
        engine::gl::colorMask(false, false, false, true);
        engine::gl::stencilOp(GL_REPLACE, GL_ZERO, GL_ZERO);
        updateStencilRef(true, GL_GREATER, 0, 0);
        Node::visit();
        // Pass 2 draws each marked pixel once and clears its mark.
        engine::gl::colorMask(true, true, true, true);
        engine::gl::stencilOp(GL_KEEP, GL_ZERO, GL_ZERO);
        updateStencilRef(true, GL_EQUAL, 0, ~0u);
        Node::visit();
    }
    engine::gl::enableStencilTest(false);
    engine::Stencil::restore(saved);
    setStencilInUse(false);
    if (alphaTest) alphaTest->setAlphaValue(0);
}

// --- black hole

engine::Vec2 NObject::GetCircleCentre() const {
    return getPosition() + engine::Vec2(0, getContentSize().width * getScale() * 0.5f);
}

void NObject::EnterBlackHole(NObject_Effect_BlackHole* hole) {
    if (!bLive || InnerHole || !hole) return;
    auto* attr = dynamic_cast<NBattleAttribute*>(this);
    if (!attr) return;
    setInnerHole(hole);
    attr->SetbPosSyncBody(false);
    SetVisibleShadow(false);
    auto* act =
        engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(0.8f, hole->GetCircleCentre()),
                                                       engine::ScaleTo::create(0.8f, 0)),
                                 engine::CallFunc::create([this] { OnEnterHoleActEnd(); }));
    act->setTag(eObjType == eOBJECT_TYPE_MONSTER ? 1 : 0);
    runAction(act);
}

void NObject::OnEnterHoleActEnd() {
    auto* hole = dynamic_cast<NObject_Effect_BlackHole*>(InnerHole);
    if (!hole) return;
    NObject* partner = hole->GetpSameGroupHole();
    if (!partner) partner = hole;
    setInnerHole(partner);
    setPosition(partner->GetCircleCentre());
    auto* act = engine::Sequence::create(engine::ScaleTo::create(0.8f, GetScaleBySize()),
                                         engine::CallFunc::create([this] { OnExitHoleActEnd(); }));
    act->setTag(1);
    runAction(act);
}

void NObject::OnExitHoleActEnd() {
    auto* attr = dynamic_cast<NBattleAttribute*>(this);
    if (!attr || !attr->pBody) return;
    attr->SetbPosSyncBody(true);
    SetVisibleShadow(true);
    SyncShadowPosition();
    engine::Vec2 target(static_cast<float>(engine::Random::nextInt(0, 600)),
                        static_cast<float>(engine::Random::nextInt(0, 960)));
    engine::Vec2 dir = NMath::DirVector(getPosition(), target) * GetSpeed();
    attr->pBody->SetLinearVelocity(b2Vec2(dir.x, dir.y));
}

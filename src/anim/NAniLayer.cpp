/*
 * Plays keyed sprite animation: a layer turns the key that applies at a frame into a pose on its
 * sprite, and a motion passes calls down its tree of layers. CreateSprite has to come first,
 * because a layer without a sprite is skipped by the update. Update then picks the key, sets the
 * picture, blends towards the next key and hands the result to ApplyPose, which mirrors, offsets
 * and tints it. Sprites are tagged with their layer's id, so motions built under the same node can
 * share them. The picture index stored along the way later selects the grid for IsCollision.
 */
#include "anim/NAniLayer.h"

#include <cstring>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace {

stAniPose PoseOfKey(const NAniKeyData& k) {
    stAniPose p;
    p.fX = k.fX, p.fY = k.fY, p.fScaleX = k.fScaleX, p.fScaleY = k.fScaleY, p.fRotate = k.fRotate;
    p.fAnchorX = k.fAnchorX, p.fAnchorY = k.fAnchorY;
    p.r = k.r, p.g = k.g, p.b = k.b, p.a = k.a;
    p.nBlend = k.nBlend;
    return p;
}

uint8_t LerpByte(uint8_t from, uint8_t to, float t) {
    float v = from + (static_cast<float>(to) - from) * t;
    // The clamp is needed because t may lie outside 0..1, and converting an out-of-range float to
    // a byte is undefined.
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

// tint x (value / 255), single precision, truncated.
uint8_t Tint(uint8_t tint, uint8_t value) {
    // 128 x (128 / 255) is 64.25 and gives 64; a value of 255 leaves the tint as it is.
    return static_cast<uint8_t>(tint * (value / 255.0f));
}

// The first sprite tagged `tag` below `node`, depth-first (a child, then its subtree, then the next child).
// A node of that tag that is no sprite does not end the search.
engine::Sprite* FindTaggedSprite(const engine::Node* node, int tag) {
    for (engine::Node* child : node->getChildren()) {
        if (child->getTag() == tag)
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) return sprite;
        if (engine::Sprite* found = FindTaggedSprite(child, tag)) return found;
    }
    return nullptr;
}

// A default-built rect stands for "no bounds": as `r` it is skipped, as `into` it is replaced
// rather than united, so it cannot stretch the result.
bool MergeRect(engine::Rect& into, const engine::Rect& r) {
    if (r == engine::Rect()) return false;
    into = into == engine::Rect() ? r : into.unionWithRect(r);
    return true;
}

}  // namespace

// --- NAniLayer

NAniLayer::~NAniLayer() = default;

void NAniLayer::setSprite(engine::Sprite* sprite) {
    m_pSprite = sprite;
}

// Exact match only; CreateSprite uses it to ask for a key at frame 0. The key stays owned by the
// layer.
NAniKeyData* NAniLayer::GetKeyData(int frame) const {
    auto it = m_Keys.find(frame);
    return it == m_Keys.end() ? nullptr : it->second.get();
}

// Counts in frame order, which can differ from the file order of the pPrev/pNext chain. The walk
// is linear in n.
NAniKeyData* NAniLayer::GetKeyDataOrder(int n) const {
    if (n < 0 || n >= static_cast<int>(m_Keys.size())) return nullptr;
    auto it = m_Keys.begin();
    std::advance(it, n);
    return it->second.get();
}

NAniKeyData* NAniLayer::GetKeyNearData(int frame) const {
    // The first key (in frame order) that is at the frame or is followed by a key past it.
    auto next = m_Keys.upper_bound(frame);
    // Before the first key, that key applies, but only if a second one follows it. With keys 5 and
    // 10, frame 2 gives key 5; with key 5 alone, or no keys, it gives null.
    if (next == m_Keys.begin()) return m_Keys.size() >= 2 ? next->second.get() : nullptr;
    auto it = std::prev(next);
    // With keys 0, 10 and 20, frame 20 still gives the last key and frame 21 gives null; frame 15
    // takes the return below and gives key 10.
    if (next == m_Keys.end()) return it->first == frame ? it->second.get() : nullptr;
    return it->second.get();
}

bool NAniLayer::AddKeyData(int frame, std::unique_ptr<NAniKeyData> key) {
    if (!key || frame < 0) return false;
    // On a repeated frame the first key stays. The file reader relies on the false result to keep
    // the refused key out of the pPrev/pNext chain.
    return m_Keys.emplace(frame, std::move(key)).second;
}

bool NAniLayer::AddChildLayer(std::unique_ptr<NAniLayer> child) {
    if (!child || IsExistChild(child.get())) return false;
    // Has to precede the move, which leaves `child` empty.
    child->m_pParent = this;
    m_Children.push_back(std::move(child));
    return true;
}

// Compares pointers among the direct children only; deeper descendants are not searched.
bool NAniLayer::IsExistChild(const NAniLayer* child) const {
    for (const auto& c : m_Children)
        if (c.get() == child) return true;
    return false;
}

NAniLayer* NAniLayer::GetChildLayer(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Children.size())) return nullptr;
    return m_Children[static_cast<size_t>(i)].get();
}

// Searches this layer, then each child's subtree in order, so the first of several equal names
// wins.
NAniLayer* NAniLayer::GetAniLayer(const char* name) {
    if (!name) return nullptr;
    if (m_Name == name) return this;
    for (const auto& c : m_Children)
        if (NAniLayer* found = c->GetAniLayer(name)) return found;
    return nullptr;
}

// Holds only until the next update that finds a key, since UpdateKeyData sets the visibility
// again.
void NAniLayer::SetLayerVisible(bool visible) {
    if (m_pSprite) m_pSprite->setVisible(visible);
    for (const auto& c : m_Children) c->SetLayerVisible(visible);
}

// Sets just the sprite's flag; the mirrored anchor, position and rotation follow when ApplyPose
// next runs.
void NAniLayer::SetFlipX(bool flip) {
    if (m_pSprite) m_pSprite->setFlipX(flip);
    for (const auto& c : m_Children) c->SetFlipX(flip);
}

// Detaches the sprites from the scene, but m_pSprite is not cleared, so the layer still refers to
// its sprite.
void NAniLayer::RemoveSprite() {
    if (m_pSprite) m_pSprite->removeFromParent();
    for (const auto& c : m_Children) c->RemoveSprite();
}

// Only a layer with a key at frame 0 gets a sprite; its children are visited either way. A new
// sprite is posed but hidden until an update shows it.
void NAniLayer::CreateSprite(NKoAniAction* action, engine::Node* node) {
    if (NAniKeyData* k0 = GetKeyData(0)) {
        // Any sprite under the node tagged with this layer's id is taken over (layers of other motions
        // with the same id share it).
        if (engine::Sprite* existing = FindTaggedSprite(node, m_nID)) {
            // A sprite taken over is neither posed nor hidden here, so it keeps the state its
            // first layer gave it.
            setSprite(existing);
        } else {
            NSpriteTexture* sheet = action->GetSprTex(k0->nSprTexIdx);
            engine::Rect rect = sheet ? sheet->GetSpriteRect(k0->nSprIdx) : engine::Rect();
            engine::Sprite* sprite = nullptr;
            if (sheet && sheet->GetLoadState() == NSpriteTexture::eLOAD_DONE) {
                sprite = engine::Sprite::createWithTexture(sheet, rect);
            } else {
                // The sheet is still loading: the sprite starts blank and is registered with the
                // sheet. Its size is set now because ApplyPose needs the width to mirror.
                sprite = engine::Sprite::create();
                if (sheet) {
                    sprite->setContentSize(rect.size);
                    sheet->AddReservedSprite(sprite, rect);
                }
            }
            // Positions then mean the sprite's lower left corner, which the mirroring in ApplyPose
            // counts on; the anchor remains the pivot for rotation and scale.
            sprite->ignoreAnchorPointForPosition(true);
            if (m_pParent) {
                // The draw order is relative to the parent: under parent 5, child 3 gets -2 and
                // lies behind it, child 7 gets 2 and lies in front.
                if (engine::Sprite* parentSprite = m_pParent->getSprite())
                    parentSprite->addChild(sprite, m_nID - m_pParent->GetID(), m_nID);
            } else {
                node->addChild(sprite, static_cast<int>(node->getChildrenCount()), m_nID);
            }
            // Must come before ApplyPose, which works on m_pSprite.
            setSprite(sprite);
            m_nSprIdx = k0->nSprIdx;
            ApplyPose(PoseOfKey(*k0), node, action, false);
            sprite->setVisible(false);
        }
    }
    for (const auto& c : m_Children) c->CreateSprite(action, node);
}

// The parent goes first because a mirrored child is placed by its parent sprite's width, which the
// parent's own key may just have changed.
void NAniLayer::Update(int frame, NKoAniAction* action) {
    UpdateKeyData(frame, action);
    for (const auto& c : m_Children) c->Update(frame, action);
}

void NAniLayer::UpdateKeyData(int frame, NKoAniAction* action) {
    engine::Sprite* sprite = m_pSprite.get();
    engine::Node* target = action ? action->getTarget() : nullptr;
    if (!sprite || !target) return;
    NAniKeyData* key = GetKeyNearData(frame);
    if (!key) return;  // past the last key: the last pose stays

    NSpriteTexture* sheet = action->GetSprTex(key->nSprTexIdx);
    if (!sheet) {
        if (!m_bCustomSprite) sprite->setVisible(false);
        return;
    }
    // A custom sprite keeps its own picture and size but still follows the keys' pose.
    if (!m_bCustomSprite) {
        engine::Rect rect = sheet->GetSpriteRect(key->nSprIdx);
        if (sheet->GetLoadState() == NSpriteTexture::eLOAD_DONE) {
            bool newTexture = sprite->getTexture() != sheet;
            if (newTexture) sprite->setTexture(sheet);
            sprite->setTextureRect(rect, false, rect.size, newTexture);
        } else {
            sheet->AddReservedSprite(sprite, rect);
            sprite->setContentSize(rect.size);
        }
    }
    // IsCollision reads this index to find the grid of the picture shown.
    m_nSprIdx = key->nSprIdx;
    // A negative index is a blank key: the layer hides and its pose is left as it was.
    if (key->nSprIdx < 0) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);

    stAniPose pose = PoseOfKey(*key);
    // The last key in the chain has nothing to blend towards and is applied as it stands. Anchor
    // and blend mode are not blended; they come from the current key.
    if (const NAniKeyData* next = key->pNext) {
        // A key without a usable duration is posed at its own start.
        float t = key->nDuration > 0
                      ? static_cast<float>(frame - key->nFrame) / static_cast<float>(key->nDuration)
                      : 0.0f;
        // A key at frame 10 with duration 10 has t = 0.5 at frame 15, so x going from 0 to 20
        // gives 10. A frame before the first key makes t negative, and a duration shorter than the
        // gap takes it past 1.
        pose.fX = key->fX + (next->fX - key->fX) * t;
        pose.fY = key->fY + (next->fY - key->fY) * t;
        pose.fScaleX = key->fScaleX + (next->fScaleX - key->fScaleX) * t;
        pose.fScaleY = key->fScaleY + (next->fScaleY - key->fScaleY) * t;
        pose.fRotate = key->fRotate + (next->fRotate - key->fRotate) * t;
        pose.r = LerpByte(key->r, next->r, t);
        pose.g = LerpByte(key->g, next->g, t);
        pose.b = LerpByte(key->b, next->b, t);
        pose.a = LerpByte(key->a, next->a, t);
    }
    ApplyPose(pose, target, action, m_bCustomAnchor);
}

// `reference` is the node a root layer is placed against: the build node in CreateSprite, the
// action's target in UpdateKeyData. The sprite's size must be current before the call.
void NAniLayer::ApplyPose(const stAniPose& pose, engine::Node* reference, NKoAniAction* action,
                          bool keepAnchor) {
    engine::Sprite* sprite = m_pSprite.get();
    if (!sprite) return;
    bool flip = sprite->isFlipX();
    if (!keepAnchor)
        sprite->setAnchorPoint(engine::Vec2(flip ? 1.0f - pose.fAnchorX : pose.fAnchorX, pose.fAnchorY));

    engine::Vec2 p(pose.fX, pose.fY);
    // Mirrors the sprite's box within its parent: with parent width 100, sprite width 20 and x 10,
    // the new x is 100 - (10 + 20) = 70.
    if (flip) {
        float parentWidth = sprite->getParent() ? sprite->getParent()->getContentSize().width : 0.0f;
        p.x = parentWidth - (p.x + sprite->getContentSize().width);
    }
    // Root poses count from the reference's anchor point; child poses are already relative to the
    // parent sprite. With width 100 and anchor 0.5, x 10 becomes 60, while the mirrored 70 becomes
    // 20: both boxes lie 10 away from the anchor at 50.
    if (!m_pParent && reference) {
        const engine::Size& size = reference->getContentSize();
        const engine::Vec2& anchor = reference->getAnchorPoint();
        p.x += flip ? -size.width * anchor.x : size.width * anchor.x;
        p.y += size.height * anchor.y;
    }
    // Added after the mirroring, so a custom offset keeps its direction when the sprite is
    // flipped.
    p += m_CustomPos;
    sprite->setPosition(p);
    sprite->setRotation(flip ? -pose.fRotate : pose.fRotate);
    sprite->setScaleX(pose.fScaleX);
    sprite->setScaleY(pose.fScaleY);

    engine::Color3B tint(255, 255, 255);
    uint8_t opacity = 255;
    if (engine::Node* target = action ? action->getTarget() : nullptr) {
        // An animation made for a widget follows the widget's layer colour and opacity (a pressed button
        // darkens it, a fading screen fades it); other targets lend their node colour.
        engine::Node* source = target;
        // A target that is no Layer gives null here, which leaves plain white and full opacity.
        if (action->IsUiTint()) source = dynamic_cast<engine::Layer*>(target);
        if (source) {
            tint = source->getColor();
            opacity = source->getOpacity();
        }
    }
    sprite->setColor(engine::Color3B(Tint(tint.r, pose.r), Tint(tint.g, pose.g), Tint(tint.b, pose.b)));
    sprite->setOpacity(Tint(opacity, pose.a));

    // Any value other than 1 or 2 draws with normal blending.
    if (pose.nBlend == 1)
        sprite->setBlendFunc(engine::kBlendAdd);
    else if (pose.nBlend == 2)
        sprite->setBlendFunc(engine::kBlendMultiply);
    else
        sprite->setBlendFunc(engine::kBlendNormal);
}

// Rewrites the keys in place to one shared anchor and size while each pivot stays put. A picture
// 40 wide with anchor 0.5 at x 10 has its pivot at 30; for size 100 and anchor 0.5, x becomes 30 -
// 50 = -20. Child layers are not touched, and a second call starts from the shifted values.
void NAniLayer::UpdateKeyDataCenterAndPos(NKoAniAction* action, const engine::Size& size,
                                          const engine::Vec2& anchor) {
    if (!action) return;
    for (auto& [frame, key] : m_Keys) {
        engine::Size keySize;
        if (NSpriteTexture* sheet = action->GetSprTex(key->nSprTexIdx))
            keySize = sheet->GetSpriteRect(key->nSprIdx).size;
        float pivotX = keySize.width * key->fAnchorX + key->fX;
        float pivotY = keySize.height * key->fAnchorY + key->fY;
        key->fX = pivotX - anchor.x * size.width;
        key->fY = pivotY - anchor.y * size.height;
        key->fAnchorX = anchor.x;
        key->fAnchorY = anchor.y;
    }
}

// Types 0 and 1 test this side's attack grid, type 2 its damage grid; any other type is no hit.
bool NAniLayer::IsCollision(const engine::Rect& rect, int checkType) const {
    if (checkType < eCOLLISION_CHECK_ATT_VS_DAMAGE || checkType > eCOLLISION_CHECK_DAMAGE_VS_DAMAGE)
        return false;
    if (engine::Sprite* sprite = m_pSprite.get()) {
        // A sprite whose texture is not a sheet has no grid, but the child layers are still
        // tested.
        auto* sheet = dynamic_cast<NSpriteTexture*>(sprite->getTexture());
        if (const CSpriteData* d = sheet ? sheet->GetSpriteData(m_nSprIdx) : nullptr) {
            bool attack = checkType != eCOLLISION_CHECK_DAMAGE_VS_DAMAGE;
            if (d->AnySolidCell(attack, false, *sprite,
                                [&](const engine::Rect& cell) { return cell.intersectsRect(rect); }))
                return true;
        }
    }
    for (const auto& c : m_Children)
        if (c->IsCollision(rect, checkType)) return true;
    return false;
}

// Gives a rect in world space, position included. A layer with "[W]" or "[H]" in its name adds no
// bounds of its own, though its children still count.
engine::Rect NAniLayer::GetContentSize() const {
    engine::Rect r;
    bool bounded = m_Name.find("[W]") == std::string::npos && m_Name.find("[H]") == std::string::npos;
    if (bounded && m_pSprite) r = m_pSprite->worldBoundingBox();
    for (const auto& c : m_Children) MergeRect(r, c->GetContentSize());
    return r;
}

// --- NAniMotion

NAniLayer* NAniMotion::GetAniLayer(int i) const {
    // The index covers root layers only; child layers are reached through the name search.
    if (i < 0 || i >= static_cast<int>(m_Layers.size())) return nullptr;
    return m_Layers[static_cast<size_t>(i)].get();
}

NAniLayer* NAniMotion::GetAniLayer(const char* name) const {
    if (!name) return nullptr;
    for (const auto& l : m_Layers)
        if (NAniLayer* found = l->GetAniLayer(name)) return found;
    return nullptr;
}

// Null when the frame has no events; otherwise the list keeps the order in which they were added.
const std::vector<stEventKey>* NAniMotion::GetEvent(int frame) const {
    auto it = m_Events.find(frame);
    return it == m_Events.end() ? nullptr : &it->second;
}

void NAniMotion::SetLayerVisible(bool visible) {
    for (const auto& l : m_Layers) l->SetLayerVisible(visible);
}

void NAniMotion::SetFlipX(bool flip) {
    for (const auto& l : m_Layers) l->SetFlipX(flip);
}

// Layer ids restart at 0 in each motion read from a file, so this can also detach sprites that
// another motion shares.
void NAniMotion::RemoveSprite() {
    for (const auto& l : m_Layers) l->RemoveSprite();
}

// Roots are built in file order, and each new root sprite takes the node's current child count as
// its draw order, which puts later roots above earlier ones.
void NAniMotion::CreateSprite(NKoAniAction* action, engine::Node* node) {
    for (const auto& l : m_Layers) l->CreateSprite(action, node);
}

void NAniMotion::Update(int frame, NKoAniAction* action) {
    for (const auto& l : m_Layers) l->Update(frame, action);
}

bool NAniMotion::IsCollision(const engine::Rect& rect, int checkType) const {
    for (const auto& l : m_Layers)
        if (l->IsCollision(rect, checkType)) return true;
    return false;
}

engine::Rect NAniMotion::GetContentSize() const {
    engine::Rect r;
    for (const auto& l : m_Layers) MergeRect(r, l->GetContentSize());
    return r;
}

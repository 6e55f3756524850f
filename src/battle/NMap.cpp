/*
 * Builds the arena's background and plays the passage from one round to the next. Init() loads the
 * sheet for the game mode and puts three stacked tiles and the edge frame into one batch in the
 * shadow layer. The passage is a chain in which each step starts the next through an action
 * callback or a timer: the frame opens, the tiles scroll, the tiles snap back, the frame closes,
 * and the stage is set to ROUND_START. The layers live as long as the map, while sheet and frame
 * last from Init() to Clear().
 */
#include "battle/NMap.h"

#include <cstdio>
#include <string>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NEffectMgr.h"
#include "battle/NItemMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "battle/NUiGameBattleMgr.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"

namespace {

constexpr int kEdgeCount = 4;

// The world's background sheet for the game mode; empty when the stage or raid row is missing.
std::string MapSheetName() {
    char buf[32] = {};
    switch (g_pNStage->GetGameMode()) {
        case eGAME_MODE_QUEST: {
            const TblStage* row = g_pNStage->GetCurStageTable();
            if (!row) return {};
            // Quests cycle through five sheets numbered from 1: map 7 uses "map_02.nspr", and map
            // 10 leaves 0, which stands for sheet 5.
            int n = row->nMapID % 5;
            std::snprintf(buf, sizeof(buf), "map_%02d.nspr", n == 0 ? 5 : n);
            return buf;
        }
        case eGAME_MODE_GUILD_RAID: {
            const TblGuildRaid* row = g_pNTblGuildRaid->GetRecord(g_pNStage->GetStageID());
            if (!row) return {};
            // Raid maps count from 0 and do not wrap, so map 0 uses "map_01.nspr".
            std::snprintf(buf, sizeof(buf), "map_%02d.nspr", row->nMapID + 1);
            return buf;
        }
        default:
            return "map_pvp.nspr";
    }
}

}  // namespace

// Loads nothing, so it has no failure to report; Init() does the loading. The caller must add or
// retain the map.
NMap* NMap::create() {
    auto* map = new NMap();
    map->autorelease();
    return map;
}

NMap::NMap() {
    for (int i = 0; i < eLAYER_COUNT; ++i) {
        engine::Node* layer = engine::Node::create();
        // The index serves as both draw order and tag, so the order of the layer enum decides what
        // covers what. m_Layers holds plain pointers that stay valid because the layers remain
        // children of the map.
        addChild(layer, i, i);
        m_Layers[i] = layer;
    }
}

NMap::~NMap() {
    setEdgeSprNode(nullptr);
    if (m_pMapSheet) m_pMapSheet->release();
}

// Retains the new node before releasing the old one. Passing null just gives up the held node.
void NMap::setEdgeSprNode(engine::Sprite* node) {
    if (node == m_pEdgeSprNode) return;
    if (node) node->retain();
    if (m_pEdgeSprNode) m_pEdgeSprNode->release();
    m_pEdgeSprNode = node;
}

engine::Node* NMap::GetLayer(int index) const {
    return index >= 0 && index < eLAYER_COUNT ? m_Layers[index] : nullptr;
}

// Null before Init() and after Clear(), when the shadow layer has no batch; callers check each
// tile for that reason.
engine::Sprite* NMap::GetTile(int index) const {
    engine::Node* batch = m_Layers[eLAYER_SHADOW]->getChildByTag(0);
    return batch ? dynamic_cast<engine::Sprite*>(batch->getChildByTag(kTileTagBase + index)) : nullptr;
}

bool NMap::Init() {
    if (!isRunning()) onEnter();
    std::string name = MapSheetName();
    if (name.empty()) return false;
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(name.c_str(), false);
    if (!sheet) return false;
    // Retained before the old sheet is released, in case both are the same object. A failed load
    // has returned by now and leaves the old sheet alone.
    sheet->retain();
    if (m_pMapSheet) m_pMapSheet->release();
    m_pMapSheet = sheet;

    engine::SpriteBatchNode* batch = sheet->GetBatchNode(m_Layers[eLAYER_SHADOW], 0, 0);
    if (!batch) return false;
    // Turns off texture smoothing, so the enlarged tiles keep hard pixels.
    sheet->setAliasTexParameters();

    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tile = sheet->CreateFrameSprite(0);
        if (!tile) return false;
        tile->setAnchorPoint(engine::Vec2(0, 0));
        tile->setScale(kTileScale);
        // Each tile starts one scaled height minus the overlap above the one before, which hides
        // the seam. With a scaled height of 500 and an overlap of 2 they stand at 0, 498 and 996.
        tile->setPosition(0, i * tile->getContentSize().height * kTileScale - kTileOverlap * i);
        batch->addChild(tile, 0, kTileTagBase + i);
    }

    // The empty rect makes the frame a container that draws nothing itself. It still needs the
    // sheet as its texture, because children of a batch must share the batch's texture.
    engine::Sprite* edge = engine::Sprite::createWithTexture(sheet, engine::Rect());
    engine::Sprite* top = sheet->CreateFrameSprite(2);
    engine::Sprite* bottom = sheet->CreateFrameSprite(2);
    engine::Sprite* left = sheet->CreateFrameSprite(1);
    engine::Sprite* right = sheet->CreateFrameSprite(1);
    if (!edge || !top || !bottom || !left || !right) return false;
    // Placed by its centre, the 600x749 frame covers y from 211 to 960. The four sides are
    // positioned from its lower left corner.
    edge->setPosition(300, 585.5f);
    edge->setContentSize(engine::Size(600, 749));
    top->setAnchorPoint(engine::Vec2(0, 1));
    top->setPosition(0, 749);
    bottom->setAnchorPoint(engine::Vec2(0, 0));
    left->setAnchorPoint(engine::Vec2(0, 0));
    // One picture serves both sides, mirrored for the right.
    right->setFlipX(true);
    right->setAnchorPoint(engine::Vec2(0, 0));
    right->setPosition(600 - right->getContentSize().width, 0);
    edge->addChild(top);
    edge->addChild(bottom);
    edge->addChild(left);
    edge->addChild(right);
    setEdgeSprNode(edge);
    batch->addChild(edge);
    return true;
}

void NMap::Clear() {
    // Cancelled first, so that the passage cannot carry on over an emptied map.
    unschedule(schedule_selector(NMap::EndMapMove));
    setEdgeSprNode(nullptr);
    if (m_pMapSheet) {
        m_pMapSheet->release();
        m_pMapSheet = nullptr;
    }
    // Init() only adds to this layer, so emptying it here keeps a later Init() from stacking a
    // second batch on the first.
    m_Layers[eLAYER_SHADOW]->removeAllChildrenWithCleanup(true);
}

// --- round passage. Without the edge frame (no map sheet) each step goes straight on to the next, so that
// the round still starts.

void NMap::StartEdgeOut(bool firstRound) {
    // Buff items still lying about are sent off before the ground starts to move beneath them.
    g_pNStage->GetItemMgr()->DestoryBuffItem();
    if (!m_pEdgeSprNode) {
        OnEdgeOutEnd(nullptr);
        return;
    }
    const float d = firstRound ? 1.5f : 0.7f;
    // Growing to three times its size about the centre pushes the frame out of view: the left side
    // moves from 300 to 900 units left of the centre.
    m_pEdgeSprNode->runAction(
        engine::Sequence::create(engine::ScaleTo::create(d, 3.0f),
                                 engine::CallFuncN::create([this](engine::Node* n) { OnEdgeOutEnd(n); })));
    // The sides are faded one by one because the frame has no picture of its own. The fades last
    // as long as the scaling, so both finish together.
    for (engine::Node* side : m_pEdgeSprNode->getChildren()) side->runAction(engine::FadeOut::create(d));
}

void NMap::OnEdgeOutEnd(engine::Node* node) {
    // The node is not used, which lets StartEdgeOut() call this with null when there is no frame.
    StartMapMove();
    SetRoundMoveEffect();
}

void NMap::StartMapMove() {
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tile = GetTile(i);
        if (!tile) continue;
        // Moves each tile down by exactly the spacing Init() used. All three show the same
        // picture, so when EndMapMove() puts them back the jump cannot be seen.
        float h = tile->getContentSize().height * tile->getScaleY() - kTileOverlap;
        tile->runAction(engine::MoveBy::create(kMapMoveSeconds, engine::Vec2(0, -h)));
    }
    // Runs on the map's own timer and not on a tile's action, so the passage continues even
    // without tiles.
    scheduleOnce(schedule_selector(NMap::EndMapMove), kMapMoveSeconds);
    g_pNStage->PlayEffectSound("FX_run_01", false);
    if (NUiGameBasic* basic = g_pNStage->GetUiBattleMgr()->getUiGameBasic())
        basic->SetRound(g_pNStage->GetRound(), g_pNStageInfo->GetMaxRound());
}

void NMap::EndMapMove(float dt) {
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tile = GetTile(i);
        if (!tile) continue;
        // Stopped before the position is set, since a move not quite finished would shift the tile
        // again.
        tile->stopAllActions();
        tile->setPosition(0, i * tile->getContentSize().height * tile->getScaleY() - kTileOverlap * i);
    }
    unschedule(schedule_selector(NMap::EndMapMove));
    StartEdgeIn();
}

void NMap::StartEdgeIn() {
    if (!m_pEdgeSprNode) {
        OnEdgeInEnd(nullptr);
        return;
    }
    m_pEdgeSprNode->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kEdgeInSeconds, 1.0f),
                                 engine::CallFuncN::create([this](engine::Node* n) { OnEdgeInEnd(n); })));
    for (engine::Node* side : m_pEdgeSprNode->getChildren())
        side->runAction(engine::FadeIn::create(kEdgeInSeconds));
}

// The end of the passage, reached with or without a frame.
void NMap::OnEdgeInEnd(engine::Node* node) {
    g_pNStage->SetStageState(eSTAGE_STATE_ROUND_START);
}

void NMap::SetRoundMoveEffect() {
    // BossRound() also plays the warning, so it must be called only once per passage. When it
    // returns true, the hint below is left out.
    if (BossRound()) return;
    if (g_pNStage->GetRound() <= 1) return;
    // The hint is for players below rank 10, and only from the second round on.
    if (g_pNMyInfo->m_Rank >= 10) return;
    NObject_Effect* eff =
        g_pNStage->GetEffectMgr()->CreateEffect(65, nullptr, engine::Vec2(300, 480), engine::Vec2());
    NKoAniAction* ani = eff ? eff->GetAniKoAction() : nullptr;
    engine::Sprite* layer = ani ? ani->GetLayerSprite("text") : nullptr;
    if (!layer) return;
    engine::LabelTTF* label =
        engine::LabelTTF::create(g_pNTblString->GetString(1591), NHelper::GetFontName(), 20);
    if (!label) return;
    label->setFontFillColor(engine::Color3B(255, 217, 140));
    label->enableStroke(engine::Color3B(100, 15, 15), 3);
    // A child's position counts from its parent's lower left corner, so this puts the label on the
    // layer's anchor point.
    label->setPosition(layer->getAnchorPointInPoints());
    layer->addChild(label);
}

bool NMap::BossRound() {
    if (g_pNStage->GetGameMode() != eGAME_MODE_QUEST) return false;
    const NStageInfo::stRoundInfo* round = g_pNStageInfo->GetRoundInfo(g_pNStage->GetRound());
    if (!round) return false;
    const TblMob* boss = nullptr;
    for (const NStageInfo::stMobInfo& mob : round->MobList) {
        const TblMob* row = g_pNTblMob->GetRecord(mob.nMobID);
        // The first mob of type 2 is taken as the boss; any others in the round are ignored.
        if (row && row->eMobType == 2) {
            boss = row;
            break;
        }
    }
    if (!boss || boss->nResID == 0) return false;

    g_pNStage->PlayEffectSound("FX_bosswarning_01", false);
    NObject_Effect* eff =
        g_pNStage->GetEffectMgr()->CreateEffect(34, nullptr, engine::Vec2(300, 480), engine::Vec2());
    NKoAniAction* ani = eff ? eff->GetAniKoAction() : nullptr;
    // True even when the effect or portrait is missing: the round still has a boss, and the hint
    // must stay away.
    if (!ani) return true;
    char name[32] = {};
    // Resource 12 gives "ch_0012_I.nspr".
    std::snprintf(name, sizeof(name), "ch_%04d_I.nspr", boss->nResID);
    NSpriteTexture* portrait = NSpriteTexture::createWithSamsFile(name, false);
    engine::Sprite* sprite = ani->GetLayerSprite("img");
    if (!portrait || !sprite || portrait->GetSpriteCount() < 1) return true;
    ani->SetUseCustomSprite("img", true);
    sprite->setTexture(portrait);
    // Set after the texture, because the rect belongs to the new sheet. The centring below then
    // works with the portrait's size.
    sprite->setTextureRect(portrait->GetSpriteRect(0));
    sprite->setVisible(true);
    if (engine::Node* parent = sprite->getParent()) {
        const engine::Size& p = parent->getContentSize();
        const engine::Size& s = sprite->getContentSize();
        // Leaves half the spare room on each side: a 120x80 portrait in a 200x100 parent goes to
        // (40, 10).
        sprite->setPosition((p.width - s.width) * 0.5f, (p.height - s.height) * 0.5f);
    }
    return true;
}

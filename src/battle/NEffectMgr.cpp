/*
 * Turns numeric effect ids into effect objects on the stage's layers and looks after them until
 * they are removed. The id decides the layer, the resource file, the class and the first motion,
 * and an id without a layer or file is refused. The layers themselves are the only full list of
 * effects, so searches and updates walk a snapshot of their children. Marking an effect not live
 * is how it ends; the next Update then clears it. The stage must exist before effects are made,
 * and Init must run before the arrow can be shown. Guild battle walls are also remembered by tag,
 * with a countdown for their return.
 */
#include "battle/NEffectMgr.h"

#include <algorithm>
#include <cstdio>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NMap.h"
#include "battle/NObject_Effect.h"
#include "battle/NObject_Effect_Number.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "battle/NStage.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "foundation/NTbl.h"

namespace {

// Read at the moment Create is called, so a replacement has to be set before that; while it is
// null, a plain NEffectMgr is built.
NEffectMgr::Factory s_Factory = nullptr;

// The values are what GetLayer switches on, and loops count through them from 0, so a new layer
// needs a case there and a matching kLayerCount. They also fix the order in which GetEffectArray
// lists the effects.
enum eLAYER_ORDER {
    eORDER_ITEM = 0,
    eORDER_MONSTER_BACK,
    eORDER_ACTIVE_SKILL,
    eORDER_PLAYER_BACK,
    eORDER_MOB_DAMAGE,
    eORDER_PLAYER,
    eORDER_MONSTER,
    eORDER_TOP,
    eORDER_NONE,
};

// An id left out of these ranges, such as 67 or 80, gets eORDER_NONE, for which GetLayer returns
// null and creation fails. A new effect id therefore has to be entered here first.
int LayerOrderOf(int id) {
    if (id == 0 || id == 33 || (id >= 74 && id <= 78)) return eORDER_MONSTER_BACK;
    if (id == 1 || (id >= 12 && id <= 21) || id == 103) return eORDER_MONSTER;
    if ((id >= 2 && id <= 11) || (id >= 90 && id <= 94)) return eORDER_MOB_DAMAGE;
    if (id == 22 || (id >= 24 && id <= 32) || id == 34 || id == 64 || id == 65 || id == 79) return eORDER_TOP;
    if (id == 40) return eORDER_ITEM;
    if ((id >= 61 && id <= 63) || id == 66 || id == 68) return eORDER_ACTIVE_SKILL;
    if (id >= 98 && id <= 102) return eORDER_PLAYER_BACK;
    if (id == 23 || (id >= 35 && id <= 39) || (id >= 41 && id <= 60) || (id >= 69 && id <= 73) ||
        (id >= 85 && id <= 89))
        return eORDER_PLAYER;
    return eORDER_NONE;
}

// Ids 2 to 21 pick one of two motions at random. The banners share one animation file and differ
// only by motion, so id 29 plays kBanner[5] = 7.
int StartMotion(int id) {
    if (id >= 2 && id <= 21) return engine::Random::nextInt(0, 1);
    static const int kBanner[9] = {0, 1, 2, 3, 5, 7, 8, 9, 11};  // ids 24 to 32
    if (id >= 24 && id <= 32) return kBanner[id - 24];
    return 0;
}

std::string Numbered(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

// These ids need the attack class because callers cast the result to it for setup and
// SetAllEffectSensor reaches them through it. Black holes (68) are missing because they are made
// on the particle path.
bool IsAtkId(int id) {
    return (id >= 41 && id <= 63) || id == 66;
}

}  // namespace

void NEffectMgr::SetFactory(Factory factory) {
    s_Factory = factory;
}

std::unique_ptr<NEffectMgr> NEffectMgr::Create() {
    return s_Factory ? s_Factory() : std::make_unique<NEffectMgr>();
}

NEffectMgr::NEffectMgr() = default;

NEffectMgr::~NEffectMgr() {
    setArrowEffect(nullptr);
}

// The manager holds one reference of its own, so the arrow stays valid even if its layer lets go
// of it. Passing null gives that reference up, as the destructor and Clear do.
void NEffectMgr::setArrowEffect(NObject_Effect* effect) {
    if (effect == m_pArrowEffect) return;
    if (effect) effect->retain();
    if (m_pArrowEffect) m_pArrowEffect->release();
    m_pArrowEffect = effect;
}

// The subtracted number makes each block count from 1: id 9 becomes 9 - 6 = 3 and gives
// EF_Damage03.nani. An empty result means the id has no animation file, and CreateEffect then
// refuses it.
std::string NEffectMgr::GetNaniFileName(int id) {
    if (id >= 2 && id <= 6) return Numbered("EF_Damage_Ally%02d.nani", id - 1);
    if (id >= 7 && id <= 11) return Numbered("EF_Damage%02d.nani", id - 6);
    if (id >= 12 && id <= 16) return Numbered("EF_mobdead%02d.nani", id - 11);
    if (id >= 17 && id <= 21) return Numbered("EF_bossdead%02d.nani", id - 16);
    if (id >= 24 && id <= 32) return "textani.nani";
    if (id >= 35 && id <= 39) return Numbered("EF_mshot_%02d.nani", id - 34);
    if (id >= 41 && id <= 45) return Numbered("EF_Skill_Explosion%02d.nani", id - 40);
    if (id >= 46 && id <= 50) return Numbered("EF_Skill_Induction%02d.nani", id - 45);
    if (id >= 51 && id <= 55) return Numbered("EF_Skill_Radiation%02d.nani", id - 50);
    if (id >= 56 && id <= 60) return Numbered("EF_Skill_Laser%02d.nani", id - 55);
    switch (id) {
        case 1:
            return "EF_PinContact.nani";
        case 22:
            return "breakshot.nani";
        case 33:
            return "monstart.nani";
        case 34:
            return "bosswarning.nani";
        case 40:
            return "treasurebox.nani";
        case 61:
            return "mine.nani";
        case 62:
            return "trap.nani";
        case 63:
        case 66:
            return "obstacle.nani";
        case 64:
            return "ef_item_sandglass.nani";
        case 65:
            return "UI_tutorial_resistance.nani";
        default:
            return std::string();
    }
}

std::string NEffectMgr::GetParticleFileName(int id) {
    if (id >= 69 && id <= 73) return Numbered("PA_mshot%02d.spar", id - 68);
    if (id >= 74 && id <= 78) return Numbered("PA_%02d.spar", id - 73);
    // The firework is drawn anew on each call, so two calls with the same id may name different
    // files.
    if (id == 79) return Numbered("PA_firework%02d.spar", engine::Random::nextInt(0, 4) + 1);
    if (id >= 80 && id <= 84) return Numbered("PA_Skill_Induction%02d.spar", id - 79);
    if (id >= 85 && id <= 89) return Numbered("PA_Skill_Laser%02d.spar", id - 84);
    if (id >= 90 && id <= 94) return Numbered("PA_Damage%02d.spar", id - 89);
    if (id >= 98 && id <= 102) return Numbered("PA_buffitem_%02d.sgpar", id - 97);
    switch (id) {
        case 68:
            return "ef_blackhole2.spar";
        case 95:
            return "PA_item_sandglass.spar";
        case 103:
            return "PA_monstart.sgpar";
        default:
            return std::string();
    }
}

NParticle* NEffectMgr::LoadParticleResource(int id) {
    const std::string name = GetParticleFileName(id);
    if (name.empty()) return nullptr;
    NParticleMgr* particles = g_pNStage->GetParticleMgr();
    // The grouped particles, whose files end in .sgpar, have their own loader. A new name must
    // fall on the right side of this range to match its file type.
    if (id >= 97 && id <= 104) return particles->CreateGroupPartilce(name.c_str());
    return particles->CreateParticle(name.c_str());
}

int NEffectMgr::GetNewEffectTag() {
    // Tags run from 0 to 2147483646 and then start again at 0. They are never negative, which
    // keeps -1 free to mean no effect.
    m_nTagCounter = m_nTagCounter >= 2147483646 ? 0 : m_nTagCounter + 1;
    return m_nTagCounter;
}

engine::Node* NEffectMgr::GetLayer(int order) const {
    switch (order) {
        case eORDER_ITEM:
            return GetItemEffLayer();
        case eORDER_MONSTER_BACK:
            return GetMonsterBackEffLayer();
        case eORDER_ACTIVE_SKILL:
            return GetActiveSkillEffLayer();
        case eORDER_PLAYER_BACK:
            return GetPlayerBackEffLayer();
        case eORDER_MOB_DAMAGE:
            return GetMobDamageEffLayer();
        case eORDER_PLAYER:
            return GetPlayerEffLayer();
        case eORDER_MONSTER:
            return GetMonsterEffLayer();
        case eORDER_TOP:
            return GetTopEffLayer();
        default:
            return nullptr;
    }
}

engine::Node* NEffectMgr::LayerOf(int id) const {
    return GetLayer(LayerOrderOf(id));
}

NObject_Effect* NEffectMgr::CreateEffect(int id, NObject* owner, const engine::Vec2& position,
                                         const engine::Vec2& direction) {
    // Particle ids leave here before the range test below, so the rest of the method deals only
    // with ids 0 to 66.
    if (id >= 67 && id <= 104) return CreateParticleEffect(id, owner, position, direction);
    if (id < 0 || id > 104) return nullptr;
    // The skill picture is chosen by the owner's nObjID further down, so this id cannot do without
    // an owner.
    if (id == 22 && !owner) return nullptr;
    engine::Node* layer = LayerOf(id);
    if (!layer) return nullptr;
    // Ids 0, 22 and 23 have no animation file: the arrow is a sprite, 22 gets its picture from its
    // owner, and 23 is returned for the caller to fill. The others must have a file name, checked
    // before an object is created so that a refusal leaves nothing in the layer.
    const bool animated = id != 0 && id != 22 && id != 23;
    const std::string name = animated ? GetNaniFileName(id) : std::string();
    if (animated && name.empty()) return nullptr;

    NObject_Effect* eff;
    if (id == 23)
        eff = NObject::createObject<NObject_Effect_Number>();
    else if (IsAtkId(id))
        eff = NObject::createObject<NObject_Effect_Atk>();
    else
        eff = NObject::createObject<NObject_Effect>();
    eff->InitObject();
    eff->nObjID = id;
    eff->setTag(GetNewEffectTag());
    eff->setPosition(position);
    eff->Direction = direction;
    eff->setOwnerObj(owner);
    eff->bFollowOwner = false;
    // Mines, traps and monster walls are tied to the unit that laid them. The guild wall (66) is
    // made without an owner and stays out of this range.
    eff->bDieWithOwner = id >= 61 && id <= 63;
    // The effect joins its layer before the animation is loaded. Update finds effects only through
    // the layers, so one whose animation fails can still have its end delivered.
    layer->addChild(eff);

    if (id == 0) {
        NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("arrow.nspr", false);
        // SetVisibleArrowEffect fetches this sprite by tag 0 to change its frame.
        if (engine::Sprite* arrow = sheet ? sheet->CreateFrameSprite(0) : nullptr) eff->addChild(arrow, 0, 0);
        return eff;
    }
    if (id == 22) {
        eff->SetPlayerActiveSkill(owner->nObjID);
        return eff;
    }
    if (!animated) return eff;

    // The effect counts as not live until its motion is ready. If loading fails it stays that way,
    // so the next Update delivers the owed end and then clears it.
    eff->SetbLive(false);
    eff->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const bool background = id != 34 && id != 65;
    NKoAniAction* ani = NKoAniAction::create(name.c_str(), eff, background);
    if (!ani) {
        // Whoever waits on this effect's end (a banner, a result) must not wait for ever: the next update
        // delivers it, outside the caller's own step.
        eff->SetEndOwed();
        return eff;
    }
    eff->SetAniKoAction(ani);
    eff->PlayKoMotion(StartMotion(id));
    eff->setContentSize(ani->GetContentSize().size);
    ani->RefreshCurMotion();
    eff->SetbLive(true);
    return eff;
}

NObject_Effect* NEffectMgr::CreateParticleEffect(int id, NObject* owner, const engine::Vec2& position,
                                                 const engine::Vec2& direction) {
    // 80 to 84 and 95 name files that other effects use, but are no effects of their own.
    const bool row = id == 68 || (id >= 69 && id <= 79) || (id >= 85 && id <= 94) || (id >= 98 && id <= 103);
    if (!row) return nullptr;
    engine::Node* layer = LayerOf(id);
    if (!layer) return nullptr;
    // Loaded before the effect object is made, so a missing particle returns null without leaving
    // an empty effect in the layer.
    NParticle* particle = LoadParticleResource(id);
    if (!particle) return nullptr;
    NObject_Effect* eff =
        id == 68 ? static_cast<NObject_Effect*>(NObject::createObject<NObject_Effect_BlackHole>())
                 : NObject::createObject<NObject_Effect>();
    eff->InitObject();
    eff->nObjID = id;
    eff->setTag(GetNewEffectTag());
    eff->setPosition(position);
    const bool follows = id >= 74 && id <= 78;
    // Only the ready glows (74 to 78) follow their owner, set off by half its scaled width: a
    // width of 80 at scale 1.5 gives 60. Other ids get no offset.
    eff->OwnerOffset = follows && owner
                           ? engine::Vec2(0, owner->getContentSize().width * owner->getScale() * 0.5f)
                           : engine::Vec2();
    eff->setOwnerObj(owner);
    eff->bFollowOwner = follows;
    eff->bDieWithOwner = id == 68;
    eff->Direction = direction;
    // The particle always sits under tag 1, where code that scales it to a unit looks for it.
    eff->addChild(particle, 0, 1);
    layer->addChild(eff);
    return eff;
}

// Returns a copy that holds a reference to each effect. Callers can therefore remove effects from
// their layers while looping, without upsetting the loop or freeing the object in hand.
std::vector<engine::RefPtr<NObject_Effect>> NEffectMgr::GetEffectArray() const {
    std::vector<engine::RefPtr<NObject_Effect>> out;
    for (int order = 0; order < kLayerCount; ++order)
        if (engine::Node* layer = GetLayer(order))
            for (engine::Node* child : layer->getChildren())
                if (auto* e = dynamic_cast<NObject_Effect*>(child)) out.emplace_back(e);
    return out;
}

void NEffectMgr::Init() {
    // Starting from -1 gives the arrow, the first effect made, the tag 0.
    m_nTagCounter = -1;
    NObject_Effect* arrow = CreateEffect(0, nullptr, engine::Vec2(), engine::Vec2());
    setArrowEffect(arrow);
    if (arrow) arrow->setVisible(false);
}

void NEffectMgr::Update(float dt) {
    for (const auto& e : GetEffectArray()) {
        // Must come before the live test: an effect whose animation failed is not live and is
        // cleared further down in this same pass.
        e->DeliverOwedEnd();
        if (e->bLive) {
            e->Update(dt);
            continue;
        }
        // The physics body is taken out while the effect still exists, before Clear runs on it.
        if (auto* atk = dynamic_cast<NObject_Effect_Atk*>(e.get()); atk && atk->pBody)
            g_pNStage->RemoveBodyFromObject(atk);
        // Drops the manager's own reference as well, so that later arrow calls do nothing instead
        // of working on a cleared effect.
        if (e.get() == m_pArrowEffect) setArrowEffect(nullptr);
        e->Clear();
    }
}

// Leaves the manager without an arrow, so Init has to run again before the next use. The effects
// clear themselves first; then the layers are emptied of every child, including nodes that are not
// effects.
void NEffectMgr::Clear() {
    setArrowEffect(nullptr);
    m_GuildBattleWalls.clear();
    for (const auto& e : GetEffectArray()) e->Clear();
    for (int order = 0; order < kLayerCount; ++order)
        if (engine::Node* layer = GetLayer(order)) layer->removeAllChildrenWithCleanup(true);
    m_nTagCounter = -1;
}

void NEffectMgr::SetVisibleArrowEffect(bool visible, int grade) {
    if (!m_pArrowEffect) return;
    m_pArrowEffect->setVisible(visible);
    if (!visible) return;
    auto* arrow = dynamic_cast<engine::Sprite*>(m_pArrowEffect->getChildByTag(0));
    NSpriteTexture* sheet = arrow ? NSpriteTexture::createWithSamsFile("arrow.nspr", false) : nullptr;
    if (!sheet) return;
    // Grades 2 and 3 use frame 1, grades 4 and 5 frame 2, and any other grade frame 0. The frame
    // is changed only when the arrow is shown, since hiding returns earlier.
    const int index = (grade == 2 || grade == 3) ? 1 : (grade == 4 || grade == 5) ? 2 : 0;
    arrow->setTextureRect(sheet->GetSpriteRect(index));
}

void NEffectMgr::RemoveEffectAtID(int id) {
    // Only marks the matches, so they remain in their layers, and can still be found by tag, until
    // the next Update.
    for (const auto& e : GetEffectArray())
        if (e->nObjID == id) e->SetbLive(false);
}

NObject_Effect* NEffectMgr::GetEffectAtTag(int tag) const {
    // -1 is the value holders such as nBreakReadyTag use for no effect. The pointer returned
    // carries no reference, so it is good only as long as the layer keeps the effect.
    if (tag == -1) return nullptr;
    for (const auto& e : GetEffectArray())
        if (e->getTag() == tag) return e.get();
    return nullptr;
}

// Tells whether an effect still belongs to the turn in progress. Hits, deaths, numbers and skill
// shots count for as long as they live; mines, traps, walls and black holes lie on the field
// across turns, so they count only while an action with tag 1 runs on them. Banners and glows do
// not count.
bool NEffectMgr::IsThisTurnEffect(NObject_Effect* effect) {
    if (!effect) return false;
    const int id = effect->nObjID;
    if ((id >= 1 && id <= 23) || (id >= 41 && id <= 60)) return true;
    if ((id >= 61 && id <= 63) || id == 66 || id == 68) return effect->getActionByTag(1) != nullptr;
    return false;
}

bool NEffectMgr::IsExistThisTurnEffect() const {
    for (const auto& e : GetEffectArray())
        if (e->bLive && IsThisTurnEffect(e.get())) return true;
    return false;
}

void NEffectMgr::SetMinusTurn() {
    for (const auto& e : GetEffectArray())
        if (e->bLive) e->EndTurn();
    // Only counts above 0 go down. A standing wall stays at -1, and a wall that has reached 0
    // waits there for RegenGuildBattleWall.
    for (stGuildBattleWall& w : m_GuildBattleWalls)
        if (w.nRegenCount > 0) --w.nRegenCount;
}

void NEffectMgr::SetAllEffectSensor(bool sensor) {
    for (const auto& e : GetEffectArray())
        if (e->bLive && e->eObjType == eOBJECT_TYPE_EFFECT_ATK)
            if (auto* atk = dynamic_cast<NObject_Effect_Atk*>(e.get())) atk->SetSensor(sensor);
}

void NEffectMgr::SortActiveSkillEffect() {
    engine::Node* layer = GetActiveSkillEffLayer();
    if (!layer) return;
    std::vector<NObject*> live;
    for (engine::Node* child : layer->getChildren())
        if (auto* o = dynamic_cast<NObject*>(child); o && o->bLive) live.push_back(o);
    if (live.size() < 2) return;
    // From the top of the screen down, so that lower effects are drawn in front.
    std::stable_sort(live.begin(), live.end(), [](const NObject* a, const NObject* b) {
        // The sort is stable, so effects at equal height keep their relative order and do not swap
        // in front of each other from one call to the next.
        return a->getPositionY() > b->getPositionY();
    });
    for (size_t k = 0; k < live.size(); ++k) {
        live[k]->setZOrder(static_cast<int>(k));
        // The shadow gets the same rank as its owner, so it moves in the drawing order along with
        // it.
        if (live[k]->getpShadow()) live[k]->getpShadow()->setZOrder(static_cast<int>(k));
    }
}

// The first call builds the whole row; later calls rebuild only walls whose countdown has ended.
// The result tells the caller whether there was building to do, and outside the guild mode it is
// always false.
bool NEffectMgr::RegenGuildBattleWall() {
    if (g_pNStage->GetGameMode() != eGAME_MODE_GUILD_PVP) return false;
    const TblActiveSkill* skill = g_pNTblActiveSkill->GetRecord(48);
    // The wall skill's values are laid out as a monster's wall skill: count, hit points, loss per hit.
    if (!skill || skill->nValue1 <= 0) return false;
    auto make = [&](const engine::Vec2& pos) -> NObject_Effect_Atk* {
        auto* wall = dynamic_cast<NObject_Effect_Atk*>(CreateEffect(66, nullptr, pos, engine::Vec2()));
        if (wall) wall->SetupCircleWall(skill->nValue2, skill->nValue3);
        return wall;
    };
    if (m_GuildBattleWalls.empty()) {
        const int count = skill->nValue1;
        for (int i = 1; i <= count; ++i) {
            // Spaces the walls evenly across a width of 600 with equal gaps at both ends: a count
            // of 3 puts them at x = 150, 300 and 450.
            const engine::Vec2 pos(600.0f / static_cast<float>(count + 1) * static_cast<float>(i), 570);
            NObject_Effect_Atk* wall = make(pos);
            if (!wall) break;
            // A count of -1 means the wall is standing, a positive one is the number of turns
            // left, and 0 means it is due. The position is kept so that a rebuilt wall returns to
            // its old place.
            m_GuildBattleWalls.push_back({wall->getTag(), -1, pos});
        }
        return true;
    }
    bool rebuilt = false;
    for (stGuildBattleWall& w : m_GuildBattleWalls) {
        if (w.nRegenCount != 0) continue;
        NObject_Effect_Atk* wall = make(w.Pos);
        // After a failure the count stays at 0, so the next call tries this wall again.
        if (!wall) continue;
        // The rebuilt wall is a new effect with a new tag; without this update a lookup by tag
        // would miss it.
        w.nTag = wall->getTag();
        w.nRegenCount = -1;
        rebuilt = true;
    }
    return rebuilt;
}

// The pointer leads into the vector, so it must not be kept past Clear, which empties the list.
stGuildBattleWall* NEffectMgr::GetGuildBattleWallAtTag(int tag) {
    for (stGuildBattleWall& w : m_GuildBattleWalls)
        if (w.nTag == tag) return &w;
    return nullptr;
}

engine::Node* NEffectMgr::GetItemEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_ITEM_EFF);
}
engine::Node* NEffectMgr::GetMonsterBackEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_MONSTER_BACK_EFF);
}
engine::Node* NEffectMgr::GetActiveSkillEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_ACTIVE_SKILL_EFF);
}
engine::Node* NEffectMgr::GetPlayerBackEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_PLAYER_BACK_EFF);
}
engine::Node* NEffectMgr::GetMobDamageEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_MOB_DAMAGE_EFF);
}
engine::Node* NEffectMgr::GetPlayerEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_PLAYER_EFF);
}
engine::Node* NEffectMgr::GetMonsterEffLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_MONSTER_EFF);
}
engine::Node* NEffectMgr::GetTopEffLayer() const {
    // Unlike the layers above, this one comes from the stage itself and not from its map. Clear
    // empties it all the same.
    return g_pNStage->GetTopEffLayer();
}

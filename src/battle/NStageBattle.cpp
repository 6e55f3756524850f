// The battle half of the stage: its arena, map, layer managers and the stage layout of a quest.
#include "battle/NStageBattle.h"

#include <cstdio>
#include <cstring>

#include "battle/NEffectMgr.h"
#include "battle/NItemMgr.h"
#include "battle/NMap.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "battle/NUiGameBattleMgr.h"
#include "foundation/NTbl.h"

// The managers made with make_unique live from here until the struct is destroyed, so the stage's
// getters for them need no null check. The map is different: it stays null until GetMap first
// makes it.
NStageBattle::NStageBattle()
    : PlayerMgr(std::make_unique<NPlayerMgr>()),
      MonsterMgr(std::make_unique<NMonsterMgr>()),
      EffectMgr(NEffectMgr::Create()),
      ItemMgr(std::make_unique<NItemMgr>()),
      UiBattleMgr(std::make_unique<NUiGameBattleMgr>()) {}

// Runs before the unique_ptr members free the managers, so each node manager can still be stopped,
// unscheduled and taken out of the running state here.
NStageBattle::~NStageBattle() {
    // The managers are nodes: nothing of the engine may still point at them when they go.
    for (engine::Node* mgr :
         {static_cast<engine::Node*>(PlayerMgr.get()), static_cast<engine::Node*>(MonsterMgr.get()),
          static_cast<engine::Node*>(ItemMgr.get())}) {
        mgr->stopAllActions();
        mgr->unscheduleAllSelectors();
        if (mgr->isRunning()) mgr->onExit();
    }
    // If the battle ends while paused, these lists still hold one retain per entry, which is given
    // back here.
    for (engine::Ref* t : PausedTargets) t->release();
    for (engine::Node* n : PausedActions) n->release();
    Arena.DestroyWorld();
    if (pMap) pMap->release();
}

namespace {
// A table text used as a file name must stay a plain name inside the resource folders.
bool IsPlainFileName(const char* name) {
    if (!name || !*name) return false;
    if (std::strchr(name, '/') || std::strchr(name, '\\')) return false;
    if (std::strstr(name, "..")) return false;
    return true;
}
}  // namespace

// The retain gives the battle its own reference beside the one the stage takes as parent, so the
// pointer stays valid even if the map is removed from the stage. The destructor releases it.
NMap* NStage::GetMap() {
    if (!m_Battle.pMap) {
        m_Battle.pMap = NMap::create();
        m_Battle.pMap->retain();
        addChild(m_Battle.pMap, 0, 0);
    }
    return m_Battle.pMap;
}

engine::Node* NStage::GetMapLayer(int index) {
    return GetMap()->GetLayer(index);
}

namespace {
// The tag doubles as the z order, so layers 2, 3 and 4 stack in that order above the map at 0.
engine::Node* OwnLayer(engine::Node* stage, int tag) {
    if (engine::Node* n = stage->getChildByTag(tag)) return n;
    engine::Node* n = engine::Node::create();
    stage->addChild(n, tag, tag);
    return n;
}
}  // namespace

engine::Node* NStage::GetDisplayLayer() {
    return OwnLayer(this, 2);
}

engine::Node* NStage::GetTopItemLayer() {
    return OwnLayer(this, 3);
}

engine::Node* NStage::GetTopEffLayer() {
    return OwnLayer(this, 4);
}

bool NStage::SetStageID(int id, bool normal) {
    // The type must be stored before the lookup, because GetStageTable picks the table by it. When
    // no row is found, the new type and id stay set and the round keeps its old value.
    m_Battle.nStageType = normal ? 0 : 1;
    m_Battle.nStageID = id;
    if (!GetCurStageTable()) return false;
    m_Battle.nRound = 1;
    return true;
}

TblStage* NStage::GetStageTable(int id) const {
    if (m_Battle.nStageType == 0) return g_pNTblNormalStage->GetRecord(id);
    return g_pNTblSpecialStage->GetRecord(id);
}

TblStage* NStage::GetCurStageTable() const {
    if (GetGameMode() != eGAME_MODE_QUEST) return nullptr;
    return GetStageTable(m_Battle.nStageID);
}

bool NStage::LoadStage() {
    const TblStage* row = GetCurStageTable();
    if (!row) return false;
    // 121 characters, 6 for ".stage" and the closing zero make exactly 128. A missing row returned
    // earlier and left the previous layout in place, while a refused name empties it.
    const char* stem = row->szStageFile.c_str();
    // The name fits the 128-byte buffer with its extension: at most 121 characters.
    if (std::strlen(stem) > 121 || !IsPlainFileName(stem)) {
        g_pNStageInfo->Clear();
        return false;
    }
    char name[128] = {};
    std::snprintf(name, sizeof(name), "%s.stage", stem);
    return g_pNStageInfo->LoadStage(name);
}

void NStage::SetShakeWorld(float duration, float strength) {
    NPhysicsArena::SetShakeWorld(GetMap(), duration, strength);
}

void NStage::ClearBattle() {
    m_Battle.Arena.DestroyWorld();
    m_Battle.Arena.SetFreezeTime(-1.0f);
    m_Battle.EffectMgr->Clear();
    m_Battle.PlayerMgr->Clear();
    m_Battle.MonsterMgr->Clear();
    m_Battle.ItemMgr->Clear();
    m_Battle.UiBattleMgr->Clear();
    if (m_Battle.pMap) {
        m_Battle.pMap->Clear();
        for (int i = 0; i < NMap::eLAYER_COUNT; ++i)
            m_Battle.pMap->GetLayer(i)->removeAllChildrenWithCleanup(true);
    }
    // Looked up by tag rather than through the getters, so that clearing does not create layers
    // that were never used.
    for (int tag : {3, 4})
        if (engine::Node* n = getChildByTag(tag)) n->removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    SetPause(false, false);
    g_pNStageInfo->Clear();
    // Written directly, since SetStageState would run the entry work of the state.
    m_Battle.nStageState = eSTAGE_STATE_CLEAR;
    m_Battle.nStageID = m_Battle.nStageType = m_Battle.nRound = 0;
}

/*
 * Sets up, drives and takes down one battle around the shared stage node. init() hangs the stage
 * under this layer and puts it in the INIT state; onEnter() loads the sounds, starts the per-frame
 * update and takes over the popup manager. The first update() that still finds INIT shows the
 * opening effect and sends the stage on to its first round. The exit callbacks give back what was
 * taken, but only where this layer is still the parent, because scenes overlap during a
 * transition. m_bIndicatorOn pairs the indicator's start with a single stop.
 */
#include "battle/NGameScene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/bridge/NIndicator.h"
#include "app/bridge/NSocialBase.h"
#include "app/bridge/NWebView.h"
#include "battle/NEffectMgr.h"
#include "battle/NStage.h"
#include "battle/NStageInfo.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"

// Until autorelease() the layer belongs to this function alone, which is why a failed one is
// deleted directly. A caller must add the result to a parent or retain it, or the pool frees it.
NGameScene* NGameScene::create() {
    auto* layer = new NGameScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The layer is made before the scene, so a failed setup leaves no empty scene behind.
engine::Scene* NGameScene::scene() {
    NGameScene* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer, 0, kTag);
    return scene;
}

bool NGameScene::init() {
    g_pNIndicator->StartIndicator(true);
    // From here one of three places owes the stop: the failure branch below,
    // onEnterTransitionDidFinish() or onExit(). Each clears the flag along with the stop.
    m_bIndicatorOn = true;
    g_pNStage->SetSceneType(eSCENE_TYPE_BATTLE);
    engine::Random::seedFresh(static_cast<uint32_t>(engine::Clock::wallTime()));
    if (!engine::Layer::init()) {
        // The transition that would stop the indicator never comes for a layer that failed.
        g_pNIndicator->StopIndicator();
        m_bIndicatorOn = false;
        return false;
    }
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A missing picture only costs the backdrop; the battle is set up all the same.
    if (engine::Sprite* box = engine::Sprite::create("letterbox.png")) {
        box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        box->setPosition(visible.width * 0.5f, visible.height * 0.5f);
        engine::Size s = box->getContentSize();
        // The larger ratio makes the picture cover the whole screen, with the excess cut off. A
        // 600x900 picture on a 1200x1350 view has ratios 2 and 1.5, so it is scaled by 2 to
        // 1200x1800. The size check keeps an empty picture from dividing by zero.
        if (s.width > 0 && s.height > 0)
            box->setScale(std::max(visible.width / s.width, visible.height / s.height));
        addChild(box);
    }
    // A node can have one parent only, and the stage may still hang in the scene being left. It is
    // detached without cleanup because it goes on being used here.
    if (g_pNStage->getParent()) g_pNStage->removeFromParentAndCleanup(false);
    NHelper::SetNodePosByResloution(g_pNStage);
    addChild(g_pNStage);
    // update() waits for this state, so it is set once the stage is in place.
    g_pNStage->SetStageState(eSTAGE_STATE_INIT);
    return true;
}

void NGameScene::onEnter() {
    PreloadSound();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    engine::Layer::onEnter();
    schedule([this](float dt) { update(dt); }, "battle");
    // The popups sit above the scene's own layers; the manager moves here from the scene it was in.
    if (g_pNPopUpMgr->getParent()) g_pNPopUpMgr->removeFromParentAndCleanup(true);
    NHelper::SetNodePosByResloution(g_pNPopUpMgr);
    addChild(g_pNPopUpMgr, 2);
    g_pNPopUpMgr->Init();
    if (g_pNStage->GetGameMode() != eGAME_MODE_QUEST) {
        g_pNStage->PlayBackGroundMusic("BGM_05.mp3", true);
    } else {
        // The draw from 0 to 2 matches the three tracks; a longer list needs a wider range.
        static const char* const kMusic[] = {"BGM_02.mp3", "BGM_03.mp3", "BGM_04.mp3"};
        g_pNStage->PlayBackGroundMusic(kMusic[engine::Random::nextInt(0, 2)], true);
    }
}

void NGameScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (m_bIndicatorOn) {
        // Clearing the flag here keeps onExit() from stopping the indicator a second time.
        m_bIndicatorOn = false;
        g_pNIndicator->StopIndicator();
    }
}

void NGameScene::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    engine::AudioEngine::getInstance()->end();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    // The next scene may have taken the manager already.
    if (g_pNPopUpMgr->getParent() == this) {
        // Cleared while still attached, then removed, so no popup of this battle goes along to the
        // next scene.
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
    }
}

void NGameScene::onExit() {
    // A scene left before its transition ended still owes the indicator its stop.
    if (m_bIndicatorOn) {
        m_bIndicatorOn = false;
        g_pNIndicator->StopIndicator();
    }
    engine::Layer::onExit();
    g_pNStage->SetStageState(eSTAGE_STATE_CLEAR);
    // If another battle layer's init() has already taken the stage, the parent differs and the
    // stage stays where it is.
    if (g_pNStage->getParent() == this) g_pNStage->removeFromParentAndCleanup(false);
    g_pNStage->ClearBackSpriteList();
    // Comes last, since only textures that nothing holds any more can be dropped, and the steps
    // above let go of theirs.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void NGameScene::update(float dt) {
    g_Http->Update(dt);
    g_pNWebView->Update();
    g_pNStage->Update(dt);
    g_pNFacebook->Update(dt);
    g_pNGooglePlus->Update(dt);
    g_pNMyInfo->Update(dt);
    // Checked after the stage's own Update(), so the stage gets one step in INIT first. Changing
    // the state right after the effect makes this run once per INIT.
    if (g_pNStage->GetStageState() == eSTAGE_STATE_INIT) {
        g_pNStage->ShowEffect(g_pNStage->IsPVPMode() ? 30 : 24, engine::Vec2(300, 480));
        g_pNStage->SetStageState(eSTAGE_STATE_MOVE_NEXT_ROUND);
    }
}

namespace {
// Copies the pointers only; the touches themselves still belong to the set.
std::vector<engine::Touch*> ToList(engine::TouchSet& touches) {
    return std::vector<engine::Touch*>(touches.begin(), touches.end());
}

// Sound number 7 becomes "breakshot007". A missing row or number 0 means there is nothing to load.
void PreloadBreakShot(int tableId) {
    const TblChar* row = g_pNTblChar->GetRecord(tableId);
    if (!row || row->nBreakShotSound == 0) return;
    char name[32];
    std::snprintf(name, sizeof(name), "breakshot%03d", static_cast<int>(row->nBreakShotSound));
    g_pNStage->PreLoadEffectSound(name);
}

// Sound number 12 becomes "death012". Callers do not filter repeats, so a mob that appears in
// several rounds is requested again each time.
void PreloadDeath(int mobId) {
    const TblMob* row = g_pNTblMob->GetRecord(mobId);
    if (!row || row->nDeathSound == 0) return;
    char name[32];
    std::snprintf(name, sizeof(name), "death%03d", static_cast<int>(row->nDeathSound));
    g_pNStage->PreLoadEffectSound(name);
}
}  // namespace

void NGameScene::touchesBegan(engine::TouchSet& touches) {
    g_pNStage->TouchesBegan(ToList(touches));
}
void NGameScene::touchesMoved(engine::TouchSet& touches) {
    g_pNStage->TouchesMoved(ToList(touches));
}
void NGameScene::touchesEnded(engine::TouchSet& touches) {
    g_pNStage->TouchesEnded(ToList(touches));
}
void NGameScene::touchesCancelled(engine::TouchSet& touches) {
    g_pNStage->TouchesCancelled(ToList(touches));
}
void NGameScene::keyBackClicked() {
    g_pNStage->OnBackKey();
}
void NGameScene::keyMenuClicked() {
    g_pNStage->OnMenuKey();
}

// Reads the game mode, party, raid and round data, so all of these must be filled in before the
// scene is entered.
void NGameScene::PreloadSound() {
    for (const char* music :
         {"BGM_02.mp3", "BGM_03.mp3", "BGM_04.mp3", "BGM_05.mp3", "BGM_06.mp3", "BGM_01.mp3"})
        g_pNStage->PreLoadBackGroundMusic(music);
    static const char* const kEffects[] = {
        "FX_hit_01",           "FX_hit_02",         "FX_wallimpact_01", "FX_dead_01",
        "FX_hpitem_01",        "FX_powerupitem_01", "FX_shilditem_01",  "FX_shoesitem_01",
        "FX_turnitem_01",      "FX_quirboshot_01",  "FX_Button_01",     "FX_monsterslot_01",
        "FX_run_01",           "FX_fail_01",        "FX_mobdown_01",    "FX_bosswarning_01",
        "FX_win_01",           "FX_shildguard_01",  "FX_itemdrop_01",   "FX_gold_01",
        "FX_getitem_01",       "FX_firework_01",    "FX_breakshot_01",  "FX_radiate_01",
        "FX_guidedmissile_01", "FX_boom_01",        "FX_snare_01",      "FX_beam_01",
        "FX_capsuleopen_02",   "FX_levelup_01"};
    for (const char* fx : kEffects) g_pNStage->PreLoadEffectSound(fx);
    int mode = g_pNStage->GetGameMode();
    if (mode == eGAME_MODE_QUEST || mode == eGAME_MODE_PVP) {
        // The player's own side: four party slots in a quest, three in PVP. Empty slots give null
        // and are skipped. The other modes take the leader of each raid member instead.
        int slots = mode == eGAME_MODE_QUEST ? 4 : 3;
        for (int i = 0; i < slots; ++i)
            if (stPlayerInfo* p = g_pNMyInfo->GetpPartyPlayerInfo(g_pNMyInfo->GetSelectPartyIdx(), i))
                PreloadBreakShot(p->nTableID);
    } else {
        for (int i = 0; i < g_pNGuildInfo->GetRaidMemberCount(); ++i)
            if (stGuildMemberInfo* m = g_pNGuildInfo->GetMyGuildMemberUID(g_pNGuildInfo->GetRaidMemberUid(i)))
                PreloadBreakShot(m->nLeaderID);
    }
    // The opposing side: both PVP modes face characters, which need break shot sounds, while the
    // remaining modes face mobs, which need death sounds.
    if (mode == eGAME_MODE_PVP) {
        for (int i = 0; i < g_pNMyInfo->GetBattlePlayerInfoCount(); ++i)
            if (stPlayerInfo* p = g_pNMyInfo->GetBattlePlayerInfoIdx(i)) PreloadBreakShot(p->nTableID);
    } else if (mode == eGAME_MODE_GUILD_PVP) {
        for (int i = 0; i < g_pNGuildInfo->GetGuildPvPEnemyCount(); ++i)
            if (stGuildPvPEnemyInfo* e = g_pNGuildInfo->GetGuildPvPEnemyInfoAtIndex(i))
                PreloadBreakShot(e->PlayerInfo.nTableID);
    } else if (mode == eGAME_MODE_QUEST) {
        // Rounds count from 1, so the last one is included.
        for (int r = 1; r <= g_pNStageInfo->GetMaxRound(); ++r)
            for (const NStageInfo::stMobInfo& m : g_pNStageInfo->GetRoundInfo(r)->MobList)
                PreloadDeath(m.nMobID);
    } else {
        for (int i = 0; i < g_pNGuildInfo->GetRaidMobCount(); ++i)
            if (stGuildRaidMobInfo* b = g_pNGuildInfo->GetRaidMobInfoIdx(i)) PreloadDeath(b->nMobID);
    }
}

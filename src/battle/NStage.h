#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/NStageBattle.h"  // battle half (NStageBattle.cpp)
#include "engine/scene/Node.h"
#include "foundation/NSingleton.h"

class NSpriteTexture;
class NObject;
class NObject_Item;
class NObject_Player;
class NBattleAttribute;
namespace engine {
class Scene;
class Texture2D;
class Touch;
}  // namespace engine

// The stage's scene kind; 1 is also its value before any scene starts.
enum eSCENE_TYPE {
    eSCENE_TYPE_TITLE = 1,
    eSCENE_TYPE_LOBBY = 2,
    eSCENE_TYPE_BATTLE = 3,
};

enum eGAME_MODE {
    eGAME_MODE_QUEST = 0,
    eGAME_MODE_PVP = 1,
    eGAME_MODE_GUILD_RAID = 2,
    eGAME_MODE_GUILD_PVP = 3,
};

// What the stage asks of the engine's audio service; tests install a recording one.
class NStageAudio {
public:
    virtual ~NStageAudio() = default;
    virtual void PreloadEffect(const std::string& file);
    virtual unsigned int PlayEffect(const std::string& file, bool loop);
    virtual void StopEffect(unsigned int id);
    virtual void PauseAllEffects();
    virtual void ResumeAllEffects();
    virtual void PreloadMusic(const std::string& file);
    virtual void PlayMusic(const std::string& file, bool loop);
    virtual void StopMusic();
    virtual void SetMusicVolume(float volume);
};

// The stage singleton. This half holds its services to every scene: sound and vibration under the stored
// switches, window focus, phone calls and trips to the background, scene switches and the exit, and the
// sprite sheets whose images load in the background. The battle itself builds on the same object.
class NStage : public engine::Node, public NSingleton<NStage> {
public:
    static constexpr unsigned int kEffectThrottled = 0xFFFFFFFFu;
    static constexpr uint32_t kEffectRepeatMs = 50;
    static constexpr float kSceneFadeSeconds = 1.0f;
    static constexpr const char* kBossMusic = "BGM_06.mp3";

    NStage();
    ~NStage() override;

    eSCENE_TYPE GetSceneType() const { return m_SceneType; }
    void SetSceneType(eSCENE_TYPE type) { m_SceneType = type; }
    eGAME_MODE GetGameMode() const { return m_GameMode; }
    void SetGameMode(eGAME_MODE mode) { m_GameMode = mode; }
    // The battle is paused (the battle half sets it); effects are not resumed meanwhile.
    bool IsPause() const { return m_bPause; }

    // --- sound
    void PreLoadEffectSound(const char* name);
    // 0: not played (a call, or effects off); kEffectThrottled: the same name started under 50 ms ago.
    unsigned int PlayEffectSound(const char* name, bool loop = false);
    void StopEfectSound(unsigned int id);
    void PauseEffectSound();
    void ResumeEffectSound();
    void PreLoadBackGroundMusic(const char* name);
    void PlayBackGroundMusic(const char* name, bool loop = true);
    void StopBackGroundMusic(bool releaseData = false);
    void SetBackGroundVolume(float volume);
    const char* GetBackGroundMusicName() const { return m_BackGroundMusicName.c_str(); }
    void StartBgmEff();
    void BgmEffProc(float dt);
    bool IsBgmEffRunning() const;
    float GetBgmEffVolume() const { return m_fBgmEffVolume; }
    void PlayVibrate(long long milliseconds);
    // Forgets when each effect last started (the battle does it at its start and when cleared).
    void ClearEffectTimes() { m_EffectStartTimes.clear(); }
    size_t GetEffectTimeCount() const { return m_EffectStartTimes.size(); }

    // --- focus, calls and the application's lifecycle
    void OnWindowFocusChanged(bool focus);
    bool GetWindowFocus() const { return m_bWindowFocus; }
    void SetCallState(int state);
    int GetCallState() const { return m_CallState; }
    void OnDidEnterBackGround();
    void OnWillEnterForeGround();

    // --- scene switches (a one-second fade; while one is pending the others are ignored) and the exit
    void GoTitleScene();
    void GoLobbyScene();
    void GoGameScene();
    void OnGameExit();

    // --- sheets whose images load in the background
    NSpriteTexture* GetBackLoadSprite(const char* path) const;
    void LoadBackSprite(const char* path, const char* image, NSpriteTexture* sheet);
    void OnBackLoadEnd(engine::Texture2D* sheet, bool loaded = true);
    void ClearBackSpriteList();
    size_t GetBackSpriteCount() const { return m_BackSprites.size(); }
    // A sheet going away drops its entries, so that the list never points at a freed sheet.
    static void OnSheetDestroyed(NSpriteTexture* sheet);

    // Null restores the engine's audio service; the object is not owned.
    static void SetAudio(NStageAudio* audio);

    // ---- Battle half: arena, layout, map, state machine (NStageBattle.cpp, NStageStates.cpp) ----
    int GetStageState() const { return m_Battle.nStageState; }
    // Nothing for the current state; otherwise stores it and runs the new state's entry.
    void SetStageState(int state);
    int GetStageID() const { return m_Battle.nStageID; }
    int GetStageType() const { return m_Battle.nStageType; }
    // Stage type 0 for a normal stage, else 1; round 1 when the stage row exists.
    bool SetStageID(int id, bool normal);
    void SetRaidStageID(int id) { m_Battle.nStageID = id; }
    int GetRound() const { return m_Battle.nRound; }
    void SetRound(int round) { m_Battle.nRound = round; }
    TblStage* GetStageTable(int id) const;
    // The stage row in game mode 0; null in the other modes.
    TblStage* GetCurStageTable() const;
    // Reads the layout of the current stage row (game mode 0 only).
    bool LoadStage();
    bool IsPVPMode() const { return m_GameMode == eGAME_MODE_PVP || m_GameMode == eGAME_MODE_GUILD_PVP; }
    bool IsGuildMode() const {
        return m_GameMode == eGAME_MODE_GUILD_RAID || m_GameMode == eGAME_MODE_GUILD_PVP;
    }
    void SetBattleTurnPlayer(bool player) { m_Battle.bBattleTurnPlayer = player; }
    bool GetBattleTurnPlayer() const { return m_Battle.bBattleTurnPlayer; }
    bool GetbFirstRound() const { return m_Battle.bFirstRound; }
    bool GetbRewardDone() const { return m_Battle.bRewardDone; }

    // The frame: physics, the state's work, the managers.
    void Update(float dt);
    void StageStateProc(float dt);
    void TurnCheckProc(float dt);
    void BattleTurnCheckProc(float dt);
    bool CheckEndNowTurn();
    void RoundClearProc();
    void StageClearProc();
    void StageFailProc();
    void BoomStep(float dt);
    void ResurrectionProc();
    void ResurrectionStep(float dt);
    void NotResurrectionProc();
    void SetVisilbeResult(int result);
    void SetPause(bool pause, bool window);
    void OnBackKey();
    void OnMenuKey() {}
    static bool SortYPos(NObject* a, NObject* b);

    // The aiming gesture, from the battle scene's touch handlers.
    void TouchesBegan(const std::vector<engine::Touch*>& touches);
    void TouchesMoved(const std::vector<engine::Touch*>& touches);
    void TouchesEnded(const std::vector<engine::Touch*>& touches);
    void TouchesCancelled(const std::vector<engine::Touch*>& touches);
    engine::Vec2 GetAimStart() const { return m_Battle.AimStart; }
    void SetAimStart(const engine::Vec2& p) { m_Battle.AimStart = p; }

    // A banner (or other effect) whose end the battle waits on; the effect delivers its end here (its manager
    // does when the animation cannot play), and an end the battle has moved past is ignored.
    NObject_Effect* ShowEffect(int id, const engine::Vec2& pos);
    void DeliverEffectEnd(int id);

    // --- items got (NStageItems.cpp)
    void OnItemGet(NObject_Item* item, NObject_Player* unit);
    void AddEvoItem(int kind);
    void AddCapItem(int kind, int id);
    stItemGetInfo* GetEvoItemAtID(int kind);
    stItemGetInfo* GetEvoItemAtIndex(int i);
    stItemGetInfo* GetCapItemAtIndex(int i);
    int GetEvoItemCount() const { return static_cast<int>(m_Battle.EvoItems.size()); }
    int GetCapItemCount() const { return static_cast<int>(m_Battle.CapItems.size()); }
    int GetEvoItemTotalGetCount() const;
    int GetCapItemTotalGetCount(int kind) const;
    bool CheckDropEvoItem(int kind) const;
    bool GetbAbleCapDrop() const;
    void SetbAbleCapDrop(bool able) { m_Battle.bAbleCapDrop = able; }
    static bool SortGetItem(const stItemGetInfo& a, const stItemGetInfo& b) { return a.nKind < b.nKind; }
    void ClearGetItem();
    int GetGold() const { return m_Battle.nGetGold; }
    void SetGold(int gold) { m_Battle.nGetGold = gold; }
    int GetExp() const { return m_Battle.nExp; }
    void SetExp(int exp) { m_Battle.nExp = exp; }
    void AddKillMonster() { ++m_Battle.nKillMonster; }
    void AddKillBoss() { ++m_Battle.nKillBoss; }
    int GetKillMonster() const { return m_Battle.nKillMonster; }
    int GetKillBoss() const { return m_Battle.nKillBoss; }

    // --- leader skills (NStageLeaderSkill.cpp); side true: the party's skill
    void ApplyLeaderSkill_ComboChange(bool side);
    void ApplyLeaderSkill_Create(bool side, NBattleAttribute* unit);
    void ApplyLeaderSkill_HPChange(bool side);
    void ApplyLeaderSkill_EndTurn(bool side);
    void ApplyLeaderSkill_CrashAttack(bool side);
    void ApplyLeaderSkill_EnemyCreate(bool side, NBattleAttribute* unit);
    void ApplyLeaderSkill_StageClear(bool side);
    void ApplyLeaderSkill_Damage(bool side, NBattleAttribute* hit, NBattleAttribute* attacker, int damage);

    NMap* GetMap();
    // A layer of the map (made on first use); null for an index out of range.
    engine::Node* GetMapLayer(int index);
    // The stage's own nodes above the map: items (tag 3) and top effects (tag 4).
    engine::Node* GetDisplayLayer();  // tag 2: the in-battle display
    engine::Node* GetTopItemLayer();
    engine::Node* GetTopEffLayer();
    NPlayerMgr* GetPlayerMgr() { return m_Battle.PlayerMgr.get(); }
    NMonsterMgr* GetMonsterMgr() { return m_Battle.MonsterMgr.get(); }
    NEffectMgr* GetEffectMgr() { return m_Battle.EffectMgr.get(); }
    NItemMgr* GetItemMgr() { return m_Battle.ItemMgr.get(); }
    NParticleMgr* GetParticleMgr() { return &m_Battle.ParticleMgr; }
    NUiGameBattleMgr* GetUiBattleMgr() { return m_Battle.UiBattleMgr.get(); }

    NPhysicsArena& GetArena() { return m_Battle.Arena; }
    bool InitializeWorld(int a, int b) { return m_Battle.Arena.InitializeWorld(a, b); }
    bool AddBodyFromObject(NBattleAttribute* attribute, int bodyType = NPhysicsArena::eBODY_DYNAMIC) {
        return m_Battle.Arena.AddBodyFromObject(attribute, bodyType);
    }
    void RemoveBodyFromObject(NBattleAttribute* attribute) { m_Battle.Arena.RemoveBodyFromObject(attribute); }
    bool CheckMovingBody() const { return m_Battle.Arena.CheckMovingBody(); }
    void UpdateWorld(float dt) { m_Battle.Arena.UpdateWorld(dt); }
    void BeginContactProc() { m_Battle.Arena.BeginContactProc(); }
    void EndContactProc() { m_Battle.Arena.EndContactProc(); }
    void ClearContactProc() { m_Battle.Arena.ClearContactProc(); }
    void SetSlowWorld(float seconds) { m_Battle.Arena.SetSlowWorld(seconds); }
    void EndSlowWorld(float dt) { m_Battle.Arena.EndSlowWorld(dt); }
    void SetShakeWorld(float duration, float strength);
    float GetFreezeTime() const { return m_Battle.Arena.GetFreezeTime(); }
    void SetFreezeTime(float seconds) { m_Battle.Arena.SetFreezeTime(seconds); }
    // State 0's clear and state 1's set-up.
    void Clear();
    bool Init();
    // Drops the battle half's state (tests of single pieces; state 0 does the same through Clear).
    void ClearBattle();

private:
    // The display's loot counters follow what has been got.
    void RefreshGetItemInfo();
    NStageBattle m_Battle;

public:
    // ---- end of the battle half ----

protected:
    bool m_bPause = false;

private:
    bool GoScene(engine::Scene* (*makeScene)());

    eSCENE_TYPE m_SceneType = eSCENE_TYPE_TITLE;
    eGAME_MODE m_GameMode = eGAME_MODE_QUEST;

    std::string m_BackGroundMusicName;
    bool m_bWindowFocus = true;
    int m_CallState = 0;
    std::map<std::string, uint32_t> m_EffectStartTimes;
    std::map<std::string, NSpriteTexture*> m_BackSprites;  // not owning
    float m_fBgmEffVolume = 0.0f;
    bool m_bBgmEffFadeIn = false;
    std::string m_BgmEffStartName;
};

extern NStage* g_pNStage;

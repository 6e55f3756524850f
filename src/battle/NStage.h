#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "battle/NStageBattle.h"  // battle half (NStageBattle.cpp)
#include "engine/scene/Node.h"
#include "foundation/NSingleton.h"

class NSpriteTexture;
namespace engine {
class Scene;
class Texture2D;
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

    // ---- Battle half: physics arena, stage layout and map (NStageBattle.cpp) ----
    // Placeholders of the stage core's battle fields until the state machine is built.
    int GetStageState() const { return m_Battle.nStageState; }
    void SetStageState(int state) { m_Battle.nStageState = state; }
    int GetStageID() const { return m_Battle.nStageID; }
    int GetStageType() const { return m_Battle.nStageType; }
    // Stage type 0 for a normal stage, else 1; round 1 when the stage row exists.
    bool SetStageID(int id, bool normal);
    int GetRound() const { return m_Battle.nRound; }
    void SetRound(int round) { m_Battle.nRound = round; }
    // The stage row in game mode 0; null in the other modes.
    TblStage* GetCurStageTable() const;
    // Reads the layout of the current stage row (game mode 0 only).
    bool LoadStage();

    NMap* GetMap();
    // A layer of the map (made on first use); null for an index out of range.
    engine::Node* GetMapLayer(int index);
    NPlayerMgr* GetPlayerMgr() { return m_Battle.PlayerMgr.get(); }
    NMonsterMgr* GetMonsterMgr() { return m_Battle.MonsterMgr.get(); }
    NEffectMgr* GetEffectMgr() { return m_Battle.EffectMgr.get(); }
    NItemMgr* GetItemMgr() { return m_Battle.ItemMgr.get(); }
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
    // Drops the battle half's state (tests; the stage core's clear does the same at state 0).
    void ClearBattle();

private:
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

/*
 * Carries the stage's sound, its reactions to focus, calls and background switches, the scene
 * changes and the table of background sheets. Sound requests pass from the NStage methods through
 * Audio(), which picks either the service installed with SetAudio or a default that forwards to
 * the engine. Starting a sound is gated by the call state and the config switches, and music by
 * the window focus too, while stopping is not gated. The name of the requested track is kept even
 * when playback is refused, and the focus, call and foreground handlers start the music again from
 * that name.
 */
#include <algorithm>

#include "anim/NSpriteTexture.h"
#include "app/bridge/NNative.h"
#include "app/shell/NLobbyScene.h"
#include "app/shell/NTitleScene.h"
#include "battle/NGameScene.h"
#include "battle/NStage.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"
#include "foundation/CMyTime.h"
#include "lobby/NLobby.h"
#include "model/NGameConfig.h"
#include "net/CMyTCP.h"
#include "net/NHttpConnector.h"

// --- the engine's audio service

void NStageAudio::PreloadEffect(const std::string& file) {
    engine::AudioEngine::getInstance()->preloadEffect(file);
}
unsigned int NStageAudio::PlayEffect(const std::string& file, bool loop) {
    return engine::AudioEngine::getInstance()->playEffect(file, loop);
}
void NStageAudio::StopEffect(unsigned int id) {
    engine::AudioEngine::getInstance()->stopEffect(id);
}
void NStageAudio::PauseAllEffects() {
    engine::AudioEngine::getInstance()->pauseAllEffects();
}
void NStageAudio::ResumeAllEffects() {
    engine::AudioEngine::getInstance()->resumeAllEffects();
}
void NStageAudio::PreloadMusic(const std::string& file) {
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(file);
}
void NStageAudio::PlayMusic(const std::string& file, bool loop) {
    engine::AudioEngine::getInstance()->playBackgroundMusic(file, loop);
}
void NStageAudio::StopMusic() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
}
void NStageAudio::SetMusicVolume(float volume) {
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

namespace {

// Null selects the engine-backed default in Audio(). The pointer is only borrowed: nothing here
// deletes it, so the object must stay alive until SetAudio is given another one or null.
NStageAudio* s_pAudio = nullptr;

// The pointer is read on each call, so a service installed with SetAudio takes effect from the
// next sound on. The default object is built on first use.
NStageAudio& Audio() {
    static NStageAudio engineAudio;
    return s_pAudio ? *s_pAudio : engineAudio;
}

}  // namespace

void NStage::SetAudio(NStageAudio* audio) {
    s_pAudio = audio;
}

// --- sound

void NStage::PreLoadEffectSound(const char* name) {
    if (!name) return;
    Audio().PreloadEffect(std::string(name) + ".ogg");
}

// Returns 0 when a call, the config or a null name refuses the effect, kEffectThrottled when the
// same name comes again too soon, and otherwise the id from the audio service, which
// StopEfectSound takes.
unsigned int NStage::PlayEffectSound(const char* name, bool loop) {
    if (m_CallState != 0 || !g_pNGameConfig->GetFXOnOff()) return 0;
    if (!name) return 0;
    uint32_t now = GetTickCount();
    auto it = m_EffectStartTimes.find(name);
    if (it == m_EffectStartTimes.end()) {
        m_EffectStartTimes.emplace(name, now);
    } else {
        // Unsigned subtraction stays right when the tick counter wraps: a start at 0xFFFFFFFB and
        // a now of 5 give 10. A throttled call leaves the stored time alone, so the wait runs from
        // the last accepted start and a steady stream of requests cannot silence the effect for
        // good.
        if (static_cast<uint32_t>(now - it->second) < kEffectRepeatMs) return kEffectThrottled;
        it->second = now;
    }
    return Audio().PlayEffect(std::string(name) + ".ogg", loop);
}

void NStage::StopEfectSound(unsigned int id) {
    Audio().StopEffect(id);
}

void NStage::PauseEffectSound() {
    Audio().PauseAllEffects();
}

void NStage::ResumeEffectSound() {
    // Effects come back only when no reason for silence is left. SetPause clears m_bPause before
    // it calls this, otherwise the resume would be refused here.
    if (m_bPause || m_CallState != 0 || !g_pNGameConfig->GetFXOnOff() || !m_bWindowFocus) return;
    Audio().ResumeAllEffects();
}

void NStage::PreLoadBackGroundMusic(const char* name) {
    if (!name) return;
    Audio().PreloadMusic(name);
}

void NStage::PlayBackGroundMusic(const char* name, bool loop) {
    // Callers pass GetBackGroundMusicName() itself: copy before storing.
    std::string music = name ? name : "";
    // Stored before the checks, so a request refused during a call or without focus is remembered
    // and can be started later. A null name clears the memory but does not stop the track that is
    // playing.
    m_BackGroundMusicName = music;
    if (music.empty() || m_CallState != 0 || !g_pNGameConfig->GetBGMOnOff() || !m_bWindowFocus) return;
    Audio().PlayMusic(music, loop);
}

// The stored name is left alone, which is what lets the focus, call and foreground handlers start
// the same track again.
void NStage::StopBackGroundMusic(bool) {
    Audio().StopMusic();
}

void NStage::SetBackGroundVolume(float volume) {
    Audio().SetMusicVolume(volume);
}

// Begins the change to the boss music: BgmEffProc fades the current track out, swaps it and fades
// back in. The name at the start is kept so that a track change during the fade can be noticed.
// Calling it again while it runs starts over from full volume.
void NStage::StartBgmEff() {
    m_fBgmEffVolume = 1.0f;
    m_bBgmEffFadeIn = false;
    m_BgmEffStartName = m_BackGroundMusicName;
    engine::Scheduler* s = engine::Director::getInstance()->getScheduler();
    if (IsBgmEffRunning()) s->unschedule(schedule_selector(NStage::BgmEffProc), this);
    s->schedule(schedule_selector(NStage::BgmEffProc), this, 0.0f, false);
}

bool NStage::IsBgmEffRunning() const {
    return engine::Director::getInstance()->getScheduler()->isScheduled(schedule_selector(NStage::BgmEffProc),
                                                                        this);
}

// The volume moves by dt, one full step per second: fading out from 1.0 takes about a second and
// fading in from 0.1 about 0.9. The counter may pass the limits, which ends each phase, while the
// volume handed on is clamped to 0..1. For example 0.01 less a dt of 0.02 sets volume 0 and
// triggers the swap.
void NStage::BgmEffProc(float dt) {
    if (!m_bBgmEffFadeIn) {
        m_fBgmEffVolume -= dt;
        SetBackGroundVolume(std::max(m_fBgmEffVolume, 0.0f));
        if (m_fBgmEffVolume < 0.0f) {
            m_fBgmEffVolume = 0.1f;
            m_bBgmEffFadeIn = true;
            // Music started meanwhile (the stage ended, say) plays on; only the volume comes back.
            if (m_BackGroundMusicName == m_BgmEffStartName) {
                PlayBackGroundMusic(kBossMusic, true);
                SetBackGroundVolume(0.1f);
            }
        }
        return;
    }
    m_fBgmEffVolume += dt;
    SetBackGroundVolume(std::min(m_fBgmEffVolume, 1.0f));
    if (m_fBgmEffVolume > 1.0f)
        engine::Director::getInstance()->getScheduler()->unschedule(schedule_selector(NStage::BgmEffProc),
                                                                    this);
}

void NStage::PlayVibrate(long long milliseconds) {
    if (!g_pNGameConfig->GetVibrate()) return;
    if (NNativeHost* host = NNative::GetHost()) host->Vibrate(milliseconds);
}

// --- focus, calls and the lifecycle

void NStage::OnWindowFocusChanged(bool focus) {
    // Set before the music call, because PlayBackGroundMusic refuses to play while this flag is
    // false.
    m_bWindowFocus = focus;
    if (focus)
        PlayBackGroundMusic(m_BackGroundMusicName.c_str(), true);
    else
        StopBackGroundMusic();
}

// Only 0 and 1 act at once. Other values still block new music and effects, since those paths test
// for a state other than 0. The state is stored first because PlayBackGroundMusic reads it.
void NStage::SetCallState(int state) {
    if (state == m_CallState) return;
    m_CallState = state;
    if (state == 0) {
        PlayBackGroundMusic(m_BackGroundMusicName.c_str(), true);
    } else if (state == 1) {
        StopBackGroundMusic();
        PauseEffectSound();
    }
}

void NStage::OnDidEnterBackGround() {
    StopBackGroundMusic();
    PauseEffectSound();
    g_Tcp->DisConnect();
}

// The sound calls apply their own checks, so coming back into a paused battle leaves the effects
// silent until SetPause lifts the pause. SetReConnect follows the disconnect made on entering the
// background.
void NStage::OnWillEnterForeGround() {
    PlayBackGroundMusic(m_BackGroundMusicName.c_str(), true);
    ResumeEffectSound();
    if (m_SceneType == eSCENE_TYPE_LOBBY) {
        g_Http->SendGetStaminaReq();
        g_Http->SendPvPRankRewardTiemReq();
        g_pNLobby->CreateUpdateSpecialStageTick();
    }
    if (m_SceneType == eSCENE_TYPE_LOBBY || m_SceneType == eSCENE_TYPE_BATTLE) g_Http->SendVerReq();
    g_Tcp->SetReConnect();
}

// --- scene switches

bool NStage::GoScene(engine::Scene* (*makeScene)()) {
    // The scene is built only after both checks pass, so a refused switch creates nothing. False
    // means that no switch was started.
    if (!engine::Director::hasInstance()) return false;
    engine::Director* director = engine::Director::getInstance();
    // A switch asked for while the frame loop is paused waits for the resume; the first one asked for wins.
    if (director->isNextScenePending()) return false;
    engine::Scene* next = makeScene();
    if (!next) return false;
    director->replaceScene(engine::TransitionFade::create(kSceneFadeSeconds, next));
    return true;
}

// The result of GoScene is ignored here and in the two switches below, so a request refused
// because another scene is pending is dropped, not queued.
void NStage::GoTitleScene() {
    GoScene(&NTitleScene::scene);
}

void NStage::GoLobbyScene() {
    GoScene(&NLobbyScene::scene);
}

void NStage::GoGameScene() {
    GoScene(&NGameScene::scene);
}

void NStage::OnGameExit() {
    engine::Director::getInstance()->end();
}

// --- background sheets

NSpriteTexture* NStage::GetBackLoadSprite(const char* path) const {
    if (!path) return nullptr;
    auto it = m_BackSprites.find(path);
    return it == m_BackSprites.end() ? nullptr : it->second;
}

// The path is the key for GetBackLoadSprite and the image is the file to read; the two may differ.
// With a null path the sheet is loaded but cannot be looked up. A null image is no early exit: the
// request still goes to the cache, so the end of the load is reported to the sheet.
void NStage::LoadBackSprite(const char* path, const char* image, NSpriteTexture* sheet) {
    if (!sheet) return;
    if (path) m_BackSprites.emplace(path, sheet);  // an entry for the path stays as it is
    std::string file = image ? image : "";
    // The cache takes the sheet's reference now and reports on the rendering thread, also when the image
    // cannot be read, so that the sprites reserved on it are let go.
    engine::TextureCache::getInstance().addImageIntoAsync(
        sheet, file, NSpriteTexture::GetSheetKey(file.c_str()),
        [](engine::Texture2D* texture, bool loaded) { g_pNStage->OnBackLoadEnd(texture, loaded); });
}

void NStage::OnBackLoadEnd(engine::Texture2D* texture, bool loaded) {
    if (auto* sheet = dynamic_cast<NSpriteTexture*>(texture)) sheet->OnTextureLoadEnd(texture, loaded);
}

// A sheet with a count of 2 or more stays listed and can still be found by its path; a count of 1
// or less drops the entry. erase_if removes entries while walking the map without leaving a stale
// iterator.
void NStage::ClearBackSpriteList() {
    std::erase_if(m_BackSprites, [](const auto& entry) { return entry.second->getReferenceCount() <= 1; });
}

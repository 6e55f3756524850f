/*
 * Checks the services the stage offers to the rest of the game: sound effects, music, vibration,
 * reactions to focus, calls and background, and scene changes. The fixture puts recorders in place
 * of the audio and native layers and supplies the clock, so tests compare lists of calls and move
 * time by hand. Music requests are remembered by name even while they cannot play, and several
 * tests rely on that name being replayed later. Scene and music fades advance only when a test
 * steps the director or its scheduler.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/NLobbyScene.h"
#include "app/shell/NTitleScene.h"
#include "app/startup/NSettings.h"
#include "battle/NGameScene.h"
#include "battle/NStage.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"
#include "lobby/NLobby.h"
#include "model/NGameConfig.h"
#include "net/CMyTCP.h"
#include "net/NJsonText.h"
#include "net/NPacketCodec.h"
#include "support/NetTestFixture.h"
#include "support/RecordingNative.h"
#include "support/RecordingScreens.h"
#include "support/TestDirs.h"
#include "tools/lib/StandInChatServer.h"

namespace {

// The audio service as the stage sees it, recorded.
class RecordingAudio : public NStageAudio {
public:
    // Calls are kept as text in order, so one comparison covers content, order and absence of
    // extra calls. Volume is held apart, because a fade sets it again and again and would flood
    // the list.
    std::vector<std::string> calls;
    // IDs start at 100, so a played effect cannot be mistaken for the 0 returned when nothing
    // plays.
    unsigned nextId = 100;
    float volume = 1.0f;

    void PreloadEffect(const std::string& f) override { calls.push_back("preloadFx " + f); }
    unsigned int PlayEffect(const std::string& f, bool loop) override {
        calls.push_back("fx " + f + (loop ? " loop" : ""));
        return nextId++;
    }
    void StopEffect(unsigned int id) override { calls.push_back("stopFx " + std::to_string(id)); }
    void PauseAllEffects() override { calls.push_back("pauseFx"); }
    void ResumeAllEffects() override { calls.push_back("resumeFx"); }
    void PreloadMusic(const std::string& f) override { calls.push_back("preloadBgm " + f); }
    void PlayMusic(const std::string& f, bool loop) override {
        calls.push_back("bgm " + f + (loop ? " loop" : ""));
    }
    void StopMusic() override { calls.push_back("stopBgm"); }
    void SetMusicVolume(float v) override { volume = v; }
    // Matches only at the start of an entry: "bgm" counts music that was started, not "stopBgm" or
    // "preloadBgm".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

class VibratingHost : public testsupport::RecordingNative {
public:
    std::vector<long long> vibrations;
    void Vibrate(long long ms) override { vibrations.push_back(ms); }
};

class StageServices : public testsupport::NetTestFixture {
protected:
    // The data root moves to a fresh directory before the singletons are reset, so instances made
    // afterwards do not meet files of an earlier test.
    void SetUp() override {
        testsupport::NetTestFixture::SetUp();
        m_Root = testsupport::FreshTestDir("qb_stage_");
        engine::FileUtils::getInstance().setDataRoot(m_Root);
        NGameConfig::ResetInstance();
        NSingleton<CMyTCP>::ResetInstance();
        NSingleton<NLobby>::ResetInstance();
        NStage::SetAudio(&audio);
        NNative::Install(&vibrating);
        engine::Clock::setTickSource([this] { return tick; });
    }
    // The tick source, host and audio hooks all point into this fixture and must be taken out
    // before it is destroyed. The directory goes last, after its users.
    void TearDown() override {
        engine::Clock::setTickSource(nullptr);
        NNative::Install(nullptr);
        NStage::SetAudio(nullptr);
        NGameConfig::ResetInstance();
        testsupport::NetTestFixture::TearDown();
        std::filesystem::remove_all(m_Root);
    }
    // Decodes the body of each request in sent with the packet key and returns the protocol fields
    // in sending order.
    std::vector<std::string> Protocols() {
        std::vector<std::string> out;
        for (auto& r : sent) {
            const std::vector<char>& data = r->getRequestData();
            std::string text;
            NPacketCodec::DecodeRequestBody(std::string(data.begin(), data.end()), GetPacketKey(), text);
            NJson::Value v;
            NJsonParse(text, v);
            out.push_back(v["protocol"].asString());
        }
        return out;
    }

    RecordingAudio audio;
    VibratingHost vibrating;
    uint32_t tick = 0;
    std::string m_Root;
};

TEST_F(StageServices, EffectRepeatsNoSoonerThanFiftyMilliseconds) {
    // 16 ticks reach zero and 33 more follow, so the counter reads 33 after the 49 are added. Only
    // an unsigned difference still gives 49; comparing the raw values would go wrong here.
    tick = 0xFFFFFFF0u;  // the 49 ms wrap past zero
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_Button_01"), 100u);
    tick += 49;
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_Button_01"), NStage::kEffectThrottled);
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_hit_01", true), 101u);  // per name
    tick += 1;
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_Button_01"), 102u);
    // 80 ms after the first play but 30 after the last one that sounded, so it is still refused.
    tick += 30;
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_Button_01"),
              NStage::kEffectThrottled);  // measured from the last play
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"fx FX_Button_01.ogg", "fx FX_hit_01.ogg loop",
                                                     "fx FX_Button_01.ogg"}));
    // With the times cleared, the same name plays at once although the clock has not moved.
    g_pNStage->ClearEffectTimes();
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_Button_01"), 103u);
    EXPECT_EQ(g_pNStage->PlayEffectSound(nullptr), 0u);
    g_pNStage->StopEfectSound(103);
    g_pNStage->PreLoadEffectSound("FX_win_01");
    EXPECT_EQ(audio.calls.back(), "preloadFx FX_win_01.ogg");
}

TEST_F(StageServices, SwitchesOffAndCallsDropSounds) {
    g_pNGameConfig->SetFXOnOff(false);
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_a"), 0u);
    // Had the muted call been recorded, the next one at the same tick would be throttled and not
    // play.
    EXPECT_EQ(g_pNStage->GetEffectTimeCount(), 0u);  // not recorded
    g_pNGameConfig->SetFXOnOff(true);
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_a"), 100u);

    g_pNGameConfig->SetBGMOnOff(false);
    audio.calls.clear();
    g_pNStage->PlayBackGroundMusic("BGM_02.mp3", true);
    EXPECT_EQ(audio.Count("bgm"), 0);
    // The name is stored although nothing sounds; switching music back on depends on it.
    EXPECT_STREQ(g_pNStage->GetBackGroundMusicName(), "BGM_02.mp3");
    g_pNGameConfig->SetBGMOnOff(true);  // replays the stored name
    EXPECT_EQ(audio.calls.back(), "bgm BGM_02.mp3 loop");

    g_pNStage->PlayVibrate(300);
    g_pNGameConfig->SetVibrate(false);
    g_pNStage->PlayVibrate(400);
    EXPECT_EQ(vibrating.vibrations, (std::vector<long long>{300}));
}

TEST_F(StageServices, MusicWaitsForFocus) {
    g_pNStage->OnWindowFocusChanged(false);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stopBgm"}));
    // Without focus the request is only remembered, and regaining focus starts it. An empty name
    // later on starts nothing, so the count stays at 1.
    g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
    EXPECT_EQ(audio.Count("bgm"), 0);
    g_pNStage->OnWindowFocusChanged(true);
    EXPECT_EQ(audio.calls.back(), "bgm BGM_01.mp3 loop");
    g_pNStage->PlayBackGroundMusic("", true);
    EXPECT_EQ(audio.Count("bgm"), 1);
}

TEST_F(StageServices, PhoneCallsBlockSound) {
    g_pNStage->PlayBackGroundMusic("BGM_03.mp3", true);
    audio.calls.clear();
    // State 2 leaves running sound alone but refuses new sound, while state 1 also stops the music
    // and pauses effects. Back at 0 the stage starts the last music asked for, here BGM_04, which
    // was requested during the call.
    g_pNStage->SetCallState(2);  // stored only: what plays goes on
    EXPECT_TRUE(audio.calls.empty());
    EXPECT_EQ(g_pNStage->PlayEffectSound("FX_a"), 0u);
    g_pNStage->PlayBackGroundMusic("BGM_04.mp3", true);
    EXPECT_TRUE(audio.calls.empty());
    g_pNStage->SetCallState(0);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"bgm BGM_04.mp3 loop"}));

    audio.calls.clear();
    g_pNStage->SetCallState(1);
    g_pNStage->SetCallState(1);  // the same state acts once
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stopBgm", "pauseFx"}));
    // Effects resume only with no call active and the window in focus; each condition is tried
    // alone.
    g_pNStage->ResumeEffectSound();
    EXPECT_EQ(audio.Count("resumeFx"), 0);
    g_pNStage->SetCallState(0);
    g_pNStage->ResumeEffectSound();
    EXPECT_EQ(audio.Count("resumeFx"), 1);
    g_pNStage->OnWindowFocusChanged(false);
    g_pNStage->ResumeEffectSound();
    EXPECT_EQ(audio.Count("resumeFx"), 1);
}

TEST_F(StageServices, BossMusicCrossFade) {
    g_pNStage->PlayBackGroundMusic("BGM_02.mp3", true);
    engine::Scheduler* s = engine::Director::getInstance()->getScheduler();
    g_pNStage->StartBgmEff();
    ASSERT_TRUE(g_pNStage->IsBgmEffRunning());
    int frames = 0;
    // Steps until the new track starts, at most 200 times, so a fade that stalls fails the test
    // and does not loop forever.
    while (audio.Count("bgm BGM_06") == 0 && frames < 200) {
        s->update(0.1f);
        ++frames;
    }
    EXPECT_NEAR(frames, 10, 1);  // about one second of fading out
    EXPECT_FLOAT_EQ(audio.volume, 0.1f);
    frames = 0;
    while (g_pNStage->IsBgmEffRunning() && frames < 200) {
        s->update(0.1f);
        ++frames;
    }
    // From 0.1 back to 1.0 at about 0.1 per step makes nine steps; the tolerance of one allows for
    // rounding in the summed times.
    EXPECT_NEAR(frames, 9, 1);  // and about 0.9 s of fading in
    EXPECT_FLOAT_EQ(audio.volume, 1.0f);

    // Other music started during the fade-out plays on.
    audio.calls.clear();
    g_pNStage->PlayBackGroundMusic("BGM_02.mp3", true);
    g_pNStage->StartBgmEff();
    // Half a second is in the middle of the fade-out. The three seconds that follow outlast the
    // whole cross-fade, so BGM_06 would have started by then if the new music had not cancelled
    // it.
    s->update(0.5f);
    g_pNStage->PlayBackGroundMusic("BGM_05.mp3", true);
    for (int i = 0; i < 30; ++i) s->update(0.1f);
    EXPECT_EQ(audio.Count("bgm BGM_06"), 0);
    EXPECT_FALSE(g_pNStage->IsBgmEffRunning());
}

TEST_F(StageServices, BackgroundAndForegroundBySceneKind) {
    // Gives the stage a track to replay on each return to the foreground below.
    g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
    audio.calls.clear();
    testsupport::StandInChatServer chat;
    ASSERT_TRUE(chat.start());
    g_Tcp->AddServerInfo("127.0.0.1", chat.port());
    ASSERT_TRUE(g_Tcp->Init());
    g_pNStage->OnDidEnterBackGround();
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stopBgm", "pauseFx"}));
    // Going to the background drops the connection and must not leave a reconnect pending.
    EXPECT_FALSE(g_Tcp->IsConnected() || g_Tcp->IsConnecting());
    EXPECT_FALSE(g_Tcp->IsReConnect());

    struct Case {
        eSCENE_TYPE scene;
        std::vector<std::string> protocols;
        int ticks;
    };
    // Each return restarts music and effects and asks for a reconnect; the scene decides which
    // requests go out, in this order, and whether the lobby gets its tick.
    std::vector<Case> cases = {{eSCENE_TYPE_TITLE, {}, 0},
                               {eSCENE_TYPE_LOBBY, {"37", "133", "129"}, 1},
                               {eSCENE_TYPE_BATTLE, {"129"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        sent.clear();
        audio.calls.clear();
        // A new lobby recorder and a new connection object per case, so counts and the reconnect
        // flag cannot carry over from the case before.
        testsupport::RecordingLobby lobby;
        NSingleton<CMyTCP>::ResetInstance();
        g_pNStage->SetSceneType(c.scene);
        g_pNStage->OnWillEnterForeGround();
        EXPECT_EQ(Protocols(), c.protocols);
        EXPECT_EQ(lobby.createSpecialStageTickCount, c.ticks);
        EXPECT_TRUE(g_Tcp->IsReConnect());
        EXPECT_FLOAT_EQ(g_Tcp->GetReConnectTime(), CMyTCP::kReConnectSeconds);
        EXPECT_EQ(audio.calls, (std::vector<std::string>{"bgm BGM_01.mp3 loop", "resumeFx"}));
    }
}

TEST_F(StageServices, FirstSceneSwitchWins) {
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    // A step of zero time makes the pending scene current without advancing a fade.
    director->mainLoop(0);
    g_pNStage->GoLobbyScene();
    g_pNStage->GoLobbyScene();
    // Were a later request to win, the title would appear after the fade instead of the lobby.
    g_pNStage->GoTitleScene();
    ASSERT_TRUE(director->isNextScenePending());
    director->mainLoop(0);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    g_pNStage->GoGameScene();  // during the fade: ignored
    // 15 steps of 0.1 make 1.5 seconds, enough to finish the fade of one second; the running scene
    // is then the target itself.
    for (int i = 0; i < 15; ++i) director->mainLoop(0.1f);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->getChildByTag(NLobbyScene::kTag), nullptr);
    EXPECT_EQ(g_pNStage->GetSceneType(), eSCENE_TYPE_LOBBY);
    EXPECT_EQ(audio.calls.back(), "bgm BGM_01.mp3 loop");  // the lobby's music

    g_pNStage->GoGameScene();
    for (int i = 0; i < 15; ++i) director->mainLoop(0.1f);
    EXPECT_NE(director->getRunningScene()->getChildByTag(NGameScene::kTag), nullptr);
    EXPECT_EQ(g_pNStage->GetSceneType(), eSCENE_TYPE_BATTLE);
    g_pNStage->GoTitleScene();
    for (int i = 0; i < 15; ++i) director->mainLoop(0.1f);
    EXPECT_NE(director->getRunningScene()->getChildByTag(NTitleScene::kTag), nullptr);

    // Comes last, because it ends the director that the steps above depend on.
    g_pNStage->OnGameExit();
    EXPECT_TRUE(director->isEnded());
}

}  // namespace

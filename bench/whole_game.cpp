// The whole game against the stand-ins on loopback, drawn off screen (Mesa), each frame flushed as the
// host's frames are: the start from the title scene's opening (logo, information file, version check,
// patches, tables, a guest log-in and its whole request chain) to a settled lobby; frames of the lobby with
// the start's windows closed; frames of a battle with its display played by auto play (no frame after its
// result), alone and with 100 particle and 20 skill effects alive; and the process's memory over 20
// lobby-battle round trips.
//
// The CPU column is the main thread's: the engine and the game, plus the share of Mesa that runs on the
// calling thread; the rasteriser's own threads are not in it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SilentAudio.h"
#include "app/bridge/NNative.h"
#include "battle/NEffectMgr.h"
#include "battle/NGameScene.h"
#include "battle/NMonsterMgr.h"
#include "battle/NObject_Effect.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NStageBattle.h"
#include "engine/base/Ref.h"
#include "engine/gl/GL.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/widgets/ParticleSystem.h"
#include "foundation/NTbl.h"
#include "model/NAccountRecord.h"
#include "model/NGameConfig.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "tools/lib/LiveSession.h"
#include "tools/lib/StandInWorld.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 600, kHeight = 960;

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// User and system time of all the process's threads, the rasteriser's included.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// CPU seconds so far of the process's threads whose name starts with `prefix` (Mesa names its rasteriser
// threads llvmpipe-N).
double ThreadsCpuSeconds(const std::string& prefix) {
    double ticks = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind(prefix, 0) != 0) continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The fields after the name in parentheses: utime and stime are the 12th and 13th.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 1; i <= 13 && rest >> field; ++i) {
            if (i == 12) utime = std::stod(field);
            if (i == 13) stime = std::stod(field);
        }
        ticks += utime + stime;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string Scratch(const char* name, int64_t n) {
    auto dir = std::filesystem::temp_directory_path() /
               ("qb_bench_" + std::string(name) + "_" + std::to_string(getpid()) + "_" + std::to_string(n));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// Answers every message box of the start (the mobile-data warning) with its first button, as a player.
class BoxAnsweringHost : public NNativeHost {
public:
    void CreateMessageBox(int type, int, const char*, const char*, const char*, const char*) override {
        m_Asked.push_back(type);
    }
    void Answer() {
        std::vector<int> asked;
        asked.swap(m_Asked);
        for (int type : asked)
            Java_com_Torvelin_vx_NNative_nativeMessageBoxCallback(nullptr, nullptr, type, 0);
    }

private:
    std::vector<int> m_Asked;
};

// One session in the lobby, drawn off screen, with the start's windows closed; false (with the reason in
// the state) when it cannot start.
bool OpenLobby(benchmark::State& state, engine::OffscreenContext& context, testsupport::LiveSession& session,
               const std::string& scratch) {
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    std::string error;
    // Under valgrind the start is too slow for the stand-in's answers when drawn: QB_BENCH_LATE_CONTEXT
    // enters the lobby without drawing and makes the surface afterwards, as after a lost context.
    const bool late = std::getenv("QB_BENCH_LATE_CONTEXT") != nullptr;
    auto surface = [&] {
        if (context.create(kWidth, kHeight, &error)) {
            engine::Director::getInstance()->onSurfaceCreated();
            return true;
        }
        state.SkipWithError(("no off-screen context: " + error).c_str());
        return false;
    };
    if (!late && !surface()) return false;
    if (!session.Open(QB_RES_DIR, scratch, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    // A player past the tutorials, whose windows would stand over the lobby.
    session.server()->withWorld([](testsupport::StandInWorld& world) {
        for (int step = 0; step < eTUTORIAL_TYPE_MAX; ++step) world.state()["tutorials"].append(step);
    });
    if (!session.EnterLobby(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) session.Step(0.5f);
    if (!session.Settle()) {
        state.SkipWithError(("the lobby did not settle" + session.LastWords()).c_str());
        return false;
    }
    for (engine::Node* child : g_pNPopUpMgr->getChildren())
        if (auto* popup = dynamic_cast<NUiGamePopUpBase*>(child); popup && popup->IsShow()) {
            state.SkipWithError(
                ("window " + std::to_string(int(popup->GetPopUpType())) + " of the start stayed open")
                    .c_str());
            return false;
        }
    return !late || surface();
}

void CloseLobby(testsupport::LiveSession& session, const std::string& scratch) {
    session.Close();
    std::filesystem::remove_all(scratch);
    NStage::SetAudio(nullptr);
}

// One frame through the game loop; out of line, so that an instruction count can be limited to it
// (valgrind --tool=callgrind --toggle-collect='*DrawnFrame*').
[[gnu::noinline]] void DrawnFrame() {
    engine::Director::getInstance()->mainLoop(kDt);
}

// What the frames measured showed, as a picture beside the figures: bench_<name>.png in $QB_BENCH_PICTURES
// (the working folder when unset), so that a figure is never taken of an empty screen again.
void WritePicture(benchmark::State& state, const char* name) {
    const char* dir = std::getenv("QB_BENCH_PICTURES");
    const std::string path = std::string(dir && *dir ? dir : ".") + "/bench_" + name + ".png";
    const std::vector<uint8_t> rgba = engine::Renderer::readPixels(0, 0, kWidth, kHeight);
    if (rgba.empty() || !engine::Image::writePNG(path, rgba.data(), kWidth, kHeight))
        state.SkipWithError(("could not write " + path).c_str());
}

// Draw calls and texture changes of each frame, for their median and largest.
class FrameCounts {
public:
    void Add() {
        m_Draws.push_back(engine::Renderer::getDrawCalls());
        m_Changes.push_back(engine::Renderer::getTextureChanges());
    }
    void Report(benchmark::State& state) {
        auto median = [](std::vector<unsigned>& v) {
            if (v.empty()) return 0.0;
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return static_cast<double>(v[v.size() / 2]);
        };
        auto most = [](const std::vector<unsigned>& v) {
            return v.empty() ? 0.0 : static_cast<double>(*std::max_element(v.begin(), v.end()));
        };
        state.counters["draws_max"] = most(m_Draws);
        state.counters["texture_changes_max"] = most(m_Changes);
        state.counters["draws"] = median(m_Draws);
        state.counters["texture_changes"] = median(m_Changes);
    }

private:
    std::vector<unsigned> m_Draws, m_Changes;
};

bool BattleOver() {
    const int s = g_pNStage->GetStageState();
    return s == eSTAGE_STATE_RESULT || s == eSTAGE_STATE_STAGE_FAIL;
}

// The first stage a player fights: the first record that is a stage of its own with a stage file (a world's
// header row has neither, and its battle has no enemies).
const TblStage* FirstStage() {
    for (int pos = 0; const TblStage* r = g_pNTblNormalStage->GetRecordOrder(pos); ++pos)
        if (r->nStage != 0 && *r->szStageFile.c_str()) return r;
    return nullptr;
}

// The battle of the first stage with its display and its enemies, entered from the lobby as the stage
// start's answer enters it, played by auto play, past the scene change and the round's opening.
bool StartBattle() {
    const TblStage* first = FirstStage();
    if (!first) return false;
    g_pNGameConfig->SetAutoPlay(true);
    g_pNStage->SetGameMode(eGAME_MODE_QUEST);
    g_pNStage->SetStageID(first->nID, true);
    g_pNStage->GoGameScene();
    auto* d = engine::Director::getInstance();
    // Past the opening, until the round's enemies are on the field.
    for (int i = 0; i < 600 && !BattleOver(); ++i) {
        d->mainLoop(kDt);
        if (i >= 120 && g_pNStage->GetMonsterMgr()->GetLiveMonsterCount() > 0) return true;
    }
    std::fprintf(stderr, "stage %d: state %d, %d enemies\n", first->nID, g_pNStage->GetStageState(),
                 g_pNStage->GetMonsterMgr()->GetLiveMonsterCount());
    return false;
}

// Back from a battle's end into a settled lobby.
bool BackToLobby(testsupport::LiveSession& session) {
    g_pNStage->GoLobbyScene();
    if (!session.Step(30, &testsupport::LiveSession::InLobby)) return false;
    for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) session.Step(0.5f);
    return session.Settle();
}

void BM_StartUpToLobby(benchmark::State& state) {
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    BoxAnsweringHost host;
    NNative::Install(&host);
    engine::OffscreenContext context;
    std::string error;
    if (!context.create(kWidth, kHeight, &error)) {
        state.SkipWithError(("no off-screen context: " + error).c_str());
        return;
    }
    engine::Director::getInstance()->onSurfaceCreated();
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string scratch = Scratch("start", n++);
        testsupport::LiveSession session;
        const bool open = session.OpenWhole(QB_RES_DIR, QB_CDN_DIR, scratch, error);
        state.ResumeTiming();
        if (!open || !session.LaunchIntoLobby(error, [&] { host.Answer(); })) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        session.Close();
        std::filesystem::remove_all(scratch);
        state.ResumeTiming();
    }
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    NNative::Install(nullptr);
    NStage::SetAudio(nullptr);
}
BENCHMARK(BM_StartUpToLobby)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LobbyFrameDrawn(benchmark::State& state) {
    engine::OffscreenContext context;
    testsupport::LiveSession session;
    const std::string scratch = Scratch("lobby", 0);
    if (!OpenLobby(state, context, session, scratch)) return;
    // The driver builds its shader variants in the first frames.
    for (int i = 0; i < 10; ++i) engine::Director::getInstance()->mainLoop(kDt);
    FrameCounts counts;
    for (auto _ : state) {
        DrawnFrame();
        counts.Add();
    }
    counts.Report(state);
    WritePicture(state, "lobby");
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    CloseLobby(session, scratch);
}
BENCHMARK(BM_LobbyFrameDrawn)->Unit(benchmark::kMicrosecond);

// The idle lobby as the window draws it: each frame probed, skipped when nothing changed, otherwise drawn
// only inside its damage, on the rasteriser's two threads as the host asks for. The CPU column is the main
// thread's; `process_cpu_us` all the process's threads and `raster_us` the rasteriser's alone, per frame;
// `drawn_share` the frames that drew, `whole_frames` those drawn whole, `damage_px` the median of the pixels
// a drawn frame drew (a whole frame counts all).
void BM_IdleLobbyFrame(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    engine::OffscreenContext context;
    testsupport::LiveSession session;
    const std::string scratch = Scratch("idle", 0);
    if (!OpenLobby(state, context, session, scratch)) return;
    auto* d = engine::Director::getInstance();
    const double wholePx = double{kWidth} * kHeight;
    std::vector<double> damagePx;
    engine::Renderer::setPresentCallback([&] {
        double px = 0;
        for (const auto& r : engine::Renderer::getFrameDamage()) px += static_cast<double>(r.area());
        damagePx.push_back(px ? px : wholePx);
        glFlush();
    });
    d->setSkipUnchangedFrames(true);
    d->setDrawOnlyDamage(true);
    // Long enough for the picture of the still first layers to be taken.
    for (int i = 0; i < 60; ++i) d->mainLoop(kDt);
    damagePx.clear();
    int64_t frames = 0;
    FrameCounts counts;
    const double processBefore = ProcessCpuSeconds();
    const double rasterBefore = ThreadsCpuSeconds("llvmpipe");
    for (auto _ : state) {
        DrawnFrame();
        ++frames;
        counts.Add();
    }
    // The rasteriser's threads finish the last frames before the times are read.
    glFinish();
    const double processSeconds = ProcessCpuSeconds() - processBefore;
    const double rasterSeconds = ThreadsCpuSeconds("llvmpipe") - rasterBefore;
    counts.Report(state);
    const double perFrame = frames ? 1e6 / static_cast<double>(frames) : 0;
    state.counters["process_cpu_us"] = processSeconds * perFrame;
    state.counters["raster_us"] = rasterSeconds * perFrame;
    state.counters["drawn_share"] = frames ? static_cast<double>(damagePx.size()) / frames : 0;
    state.counters["whole_frames"] =
        static_cast<double>(std::count(damagePx.begin(), damagePx.end(), wholePx));
    if (!damagePx.empty()) {
        std::nth_element(damagePx.begin(), damagePx.begin() + damagePx.size() / 2, damagePx.end());
        state.counters["damage_px"] = damagePx[damagePx.size() / 2];
    }
    engine::Renderer::setPresentCallback(nullptr);
    d->setSkipUnchangedFrames(false);
    d->setDrawOnlyDamage(false);
    WritePicture(state, "idle_lobby");
    CloseLobby(session, scratch);
}
BENCHMARK(BM_IdleLobbyFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Keeps the given number of particle and skill effects alive in the battle (topped up outside the timing,
// as each ends), spread over the arena.
class EffectLoad {
public:
    EffectLoad(int particles, int skills) : m_Particles(particles), m_Skills(skills) {}
    void TopUp() {
        NEffectMgr* effects = g_pNStage->GetEffectMgr();
        auto alive = [](std::vector<engine::RefPtr<NObject_Effect>>& list) {
            std::erase_if(list, [](const engine::RefPtr<NObject_Effect>& e) { return !e->getParent(); });
        };
        alive(m_Live);
        alive(m_LiveSkills);
        for (int i = static_cast<int>(m_Live.size()); i < m_Particles; ++i, ++m_Made) {
            const engine::Vec2 at(static_cast<float>(m_Made % 10) * 60 + 30,
                                  static_cast<float>(m_Made / 10 % 10) * 90 + 60);
            if (NObject_Effect* e = effects->CreateEffect(69 + m_Made % 5, nullptr, at, engine::Vec2()))
                m_Live.emplace_back(e);
        }
        NObject* owner = g_pNStage->GetPlayerMgr()->GetRandomPlayer();
        for (int i = static_cast<int>(m_LiveSkills.size()); owner && i < m_Skills; ++i, ++m_Made) {
            const engine::Vec2 at(static_cast<float>(m_Made % 5) * 110 + 80,
                                  static_cast<float>(m_Made / 5 % 4) * 180 + 200);
            auto* e =
                dynamic_cast<NObject_Effect_Atk*>(effects->CreateEffect(m_Made % 2 ? 56 : 41, owner, at, {}));
            if (!e) continue;
            if (m_Made % 2)
                e->SetupLaser(1, 100);
            else
                e->SetupBoom(1, 100);
            m_LiveSkills.emplace_back(e);
        }
    }
    size_t Particles() const { return m_Live.size(); }
    size_t Skills() const { return m_LiveSkills.size(); }
    void Clear() {
        m_Live.clear();
        m_LiveSkills.clear();
    }

private:
    int m_Particles, m_Skills;
    int m_Made = 0;
    std::vector<engine::RefPtr<NObject_Effect>> m_Live, m_LiveSkills;
};

// Frames of the battle; at its result it starts again from the lobby outside the timing, so that every
// frame counted is a frame of play.
void BattleFrames(benchmark::State& state, int particles, int skills, const char* picture) {
    engine::OffscreenContext context;
    testsupport::LiveSession session;
    const std::string scratch = Scratch("battle", particles);
    if (!OpenLobby(state, context, session, scratch)) return;
    if (!StartBattle()) {
        state.SkipWithError("the battle did not start");
        CloseLobby(session, scratch);
        return;
    }
    EffectLoad load(particles, skills);
    // The driver builds the effects' shader variants in their first frames.
    for (int i = 0; i < 10 && !BattleOver(); ++i) {
        load.TopUp();
        engine::Director::getInstance()->mainLoop(kDt);
    }
    if (BattleOver() && (!BackToLobby(session) || !StartBattle())) {
        state.SkipWithError("the battle ended in its first frames");
        CloseLobby(session, scratch);
        return;
    }
    int64_t battles = 1, afterResult = 0;
    FrameCounts counts;
    int64_t frames = 0;
    unsigned particlesMax = 0;
    size_t liveParticles = 0, liveSkills = 0;
    for (auto _ : state) {
        if (particles || skills) {
            state.PauseTiming();
            load.TopUp();
            liveParticles = std::max(liveParticles, load.Particles());
            liveSkills = std::max(liveSkills, load.Skills());
            state.ResumeTiming();
        }
        DrawnFrame();
        counts.Add();
        particlesMax = std::max(particlesMax, engine::ParticleSystem::getLiveParticleTotal());
        if (++frames == 120) {
            // Two seconds into the play measured, outside the timing.
            state.PauseTiming();
            WritePicture(state, picture);
            state.ResumeTiming();
        }
        if (!BattleOver()) continue;
        state.PauseTiming();
        load.Clear();
        if (!BackToLobby(session) || !StartBattle()) {
            state.SkipWithError("the next battle did not start");
            state.ResumeTiming();
            break;
        }
        ++battles;
        state.ResumeTiming();
    }
    if (BattleOver()) ++afterResult;
    state.counters["battles"] = static_cast<double>(battles);
    state.counters["frames_after_result"] = static_cast<double>(afterResult);
    counts.Report(state);
    state.counters["particles_alive_max"] = particlesMax;
    if (particles || skills) {
        state.counters["particle_effects"] = static_cast<double>(liveParticles);
        state.counters["skill_effects"] = static_cast<double>(liveSkills);
    }
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    CloseLobby(session, scratch);
}

void BM_BattleFrameDrawn(benchmark::State& state) {
    BattleFrames(state, 0, 0, "battle");
}
BENCHMARK(BM_BattleFrameDrawn)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BattleWithEffectsDrawn(benchmark::State& state) {
    BattleFrames(state, 100, 20, "battle_effects");
}
BENCHMARK(BM_BattleWithEffectsDrawn)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Twenty times from the lobby into a battle played to its result and back, drawn: the resident memory
// after the first and after the last trip, and the process's peak.
void BM_LobbyBattleRoundTrips(benchmark::State& state) {
    engine::OffscreenContext context;
    testsupport::LiveSession session;
    const std::string scratch = Scratch("trips", 0);
    if (!OpenLobby(state, context, session, scratch)) return;
    auto* d = engine::Director::getInstance();
    long firstKb = 0, lastKb = 0, firstPeakKb = 0;
    int trips = 0;
    for (auto _ : state) {
        for (trips = 0; trips < 20; ++trips) {
            if (!StartBattle()) break;
            for (int f = 0; f < 60 * 600 && !BattleOver(); ++f) d->mainLoop(kDt);
            if (!BattleOver() || !BackToLobby(session)) break;
            lastKb = ResidentKb();
            if (trips == 0) {
                firstKb = lastKb;
                firstPeakKb = PeakKb();
            }
        }
    }
    if (trips < 20) state.SkipWithError(("round trip " + std::to_string(trips + 1) + " did not end").c_str());
    state.counters["rss_kb_after_1"] = static_cast<double>(firstKb);
    state.counters["rss_kb_after_20"] = static_cast<double>(lastKb);
    state.counters["peak_kb_after_1"] = static_cast<double>(firstPeakKb);
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    CloseLobby(session, scratch);
}
BENCHMARK(BM_LobbyBattleRoundTrips)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

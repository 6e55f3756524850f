// The whole game against the stand-in game server on loopback: start-up from the title's table step to a
// settled lobby (a guest log-in and its whole request chain), then frames of the lobby and of a battle
// with its display, drawn off screen (Mesa), and the peak memory of the session.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "SilentAudio.h"
#include "battle/NGameScene.h"
#include "battle/NStage.h"
#include "battle/NStageBattle.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Director.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "tools/lib/LiveSession.h"

namespace {

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::string Scratch(const char* name, int64_t n) {
    auto dir = std::filesystem::temp_directory_path() /
               ("qb_bench_" + std::string(name) + "_" + std::to_string(getpid()) + "_" + std::to_string(n));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// One session in the lobby, drawn off screen; false (with the reason in the state) when it cannot start.
bool OpenLobby(benchmark::State& state, engine::OffscreenContext& context, testsupport::LiveSession& session,
               const std::string& scratch) {
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    std::string error;
    if (!context.create(600, 960, &error)) {
        state.SkipWithError(("no off-screen context: " + error).c_str());
        return false;
    }
    engine::Director::getInstance()->onSurfaceCreated();
    if (!session.Open(QB_RES_DIR, QB_TABLES_DIR, scratch, error) || !session.EnterLobby(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_StartUpToLobby(benchmark::State& state) {
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    int64_t n = 0;
    for (auto _ : state) {
        const std::string scratch = Scratch("start", n++);
        testsupport::LiveSession session;
        std::string error;
        if (!session.Open(QB_RES_DIR, QB_TABLES_DIR, scratch, error) || !session.EnterLobby(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        session.Close();
        std::filesystem::remove_all(scratch);
        state.ResumeTiming();
    }
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    NStage::SetAudio(nullptr);
}
BENCHMARK(BM_StartUpToLobby)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_LobbyFrameDrawn(benchmark::State& state) {
    engine::OffscreenContext context;
    testsupport::LiveSession session;
    const std::string scratch = Scratch("lobby", 0);
    if (!OpenLobby(state, context, session, scratch)) return;
    auto* d = engine::Director::getInstance();
    for (auto _ : state) d->mainLoop(1.0f / 60.0f);
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    session.Close();
    std::filesystem::remove_all(scratch);
    NStage::SetAudio(nullptr);
}
BENCHMARK(BM_LobbyFrameDrawn)->Unit(benchmark::kMicrosecond);

// The battle of the account's first stage with its display, entered from the settled lobby as the stage
// start's answer enters it, played by auto play.
void BM_BattleFrameDrawn(benchmark::State& state) {
    engine::OffscreenContext context;
    testsupport::LiveSession session;
    const std::string scratch = Scratch("battle", 0);
    if (!OpenLobby(state, context, session, scratch)) return;
    const TblStage* first = g_pNTblNormalStage->GetRecordOrder(0);
    if (!first) {
        state.SkipWithError("no stage in the data set");
        return;
    }
    g_pNGameConfig->SetAutoPlay(true);
    g_pNStage->SetGameMode(eGAME_MODE_QUEST);
    g_pNStage->SetStageID(first->nID, true);
    g_pNStage->GoGameScene();
    auto* d = engine::Director::getInstance();
    // Past the scene change and the round's opening.
    for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60.0f);
    int64_t ended = 0;
    for (auto _ : state) {
        d->mainLoop(1.0f / 60.0f);
        if (g_pNStage->GetStageState() == eSTAGE_STATE_RESULT) ++ended;
    }
    state.counters["frames_after_result"] = static_cast<double>(ended);
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    session.Close();
    std::filesystem::remove_all(scratch);
    NStage::SetAudio(nullptr);
}
BENCHMARK(BM_BattleFrameDrawn)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

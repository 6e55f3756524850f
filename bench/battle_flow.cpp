// A whole headless battle of the sample data's boss stage (three rounds, the boss in the last), read from the
// compiled data set and played by auto play with a fixed dt: simulated frames per second of wall time, and
// the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "SilentAudio.h"
#include "battle/NGameScene.h"
#include "battle/NStage.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"

namespace {

constexpr int kBossStage = 108;  // world 1's boss stage in the sample data

// The compiled sample data set: every table, the boss stage's layout and the sheets its units draw with.
bool Prepare(const std::string& dir) {
    auto& files = engine::FileUtils::getInstance();
    files.setDataRoot(dir);
    files.setSearchPaths({QB_RES_DIR "/"});
    NTblClearAll();
    for (const NTblFile& f : g_NTblFiles)
        if (!f.load(f.name)) return false;
    const TblStage* row = g_pNTblNormalStage->GetRecord(kBossStage);
    return row && std::string(row->szStageFile.c_str()) == "st_1_4_1";
}

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_HeadlessBossBattle(benchmark::State& state) {
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    std::string dir =
        std::filesystem::temp_directory_path().string() + "/qb_bench_flow_" + std::to_string(getpid()) + "/";
    if (!Prepare(dir)) {
        state.SkipWithError("fixture");
        return;
    }
    engine::Clock::setWallSource([] { return std::time_t(1); });
    // A party of four grown monsters, one of each of the first evolution chains' last forms.
    for (int i = 0; i < 4; ++i) {
        stPlayerInfo p(3 + 3 * i, 30, 700 + i, 0, 0, 0, false, 0, 0, false);
        g_pNMyInfo->AddPlayerInfo(p);
        g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, i, 700 + i);
    }
    g_pNMyInfo->SetSelectPartyIdx(0);
    g_pNMyInfo->m_MaxCharSlot = 100;
    // Auto play is open on a normal stage once it has been cleared.
    stStageClearInfo cleared;
    cleared.nID = kBossStage;
    cleared.nState = 2;
    g_pNMyInfo->AddStageClearInfo(cleared);
    g_pNGameConfig->SetAutoPlay(true);
    // A player who has seen every tutorial: a tutorial window would stop auto play.
    for (int t = 0; t < eTUTORIAL_TYPE_MAX; ++t) g_pNMyInfo->SetAlreadyTutorial(t, false);
    int64_t frames = 0, cleared_battles = 0;
    for (auto _ : state) {
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        g_pNStage->SetGameMode(eGAME_MODE_QUEST);
        g_pNStage->SetStageID(kBossStage, true);
        director->runWithScene(NGameScene::scene());
        int n = 0;
        while (g_pNStage->GetStageState() != eSTAGE_STATE_RESULT &&
               g_pNStage->GetStageState() != eSTAGE_STATE_STAGE_FAIL && n < 60 * 1800) {
            director->mainLoop(1.0f / 60.0f);
            ++n;
        }
        frames += n;
        if (g_pNStage->GetStageState() == eSTAGE_STATE_RESULT) ++cleared_battles;
        director->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_battle"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["cleared"] =
        static_cast<double>(cleared_battles) / static_cast<double>(state.iterations());
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    // A figure of battles that never ended measures the frame cap, not a battle.
    if (cleared_battles != state.iterations()) state.SkipWithError("a battle did not end cleared");
    engine::Clock::setWallSource(nullptr);
    NStage::SetAudio(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessBossBattle)->Unit(benchmark::kMillisecond);

}  // namespace

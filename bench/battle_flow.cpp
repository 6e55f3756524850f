// A whole headless battle of a boss stage (three rounds, the boss in the last) played by auto play with a
// fixed dt: simulated frames per second of wall time, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/NGameScene.h"
#include "battle/NStage.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "tools/lib/NsprWriter.h"
#include "tools/lib/StageWriter.h"
#include "tools/lib/TableWriter.h"

namespace {

class SilentAudio : public NStageAudio {
public:
    void PreloadEffect(const std::string&) override {}
    unsigned int PlayEffect(const std::string&, bool) override { return 1; }
    void StopEffect(unsigned int) override {}
    void PauseAllEffects() override {}
    void ResumeAllEffects() override {}
    void PreloadMusic(const std::string&) override {}
    void PlayMusic(const std::string&, bool) override {}
    void StopMusic() override {}
    void SetMusicVolume(float) override {}
};

template <typename Table>
bool Load(Table* table, const tblw::TableWriter& w) {
    std::vector<uint8_t> body = w.Plain();
    return table->LoadTblBody(body.data(), body.size());
}

bool Prepare(const std::string& dir) {
    std::filesystem::create_directories(dir);
    auto& files = engine::FileUtils::getInstance();
    files.setDataRoot(dir);
    files.setSearchPaths({dir});
    std::vector<uint8_t> px(64 * 64 * 4, 255);
    if (!engine::Image::writePNG(dir + "unit.png", px.data(), 64, 64)) return false;
    testsupport::NsprSheet sheet;
    sheet.image = "unit.png";
    testsupport::NsprSprite s;
    s.w = s.h = 60;
    sheet.sprites = {s, s, s};
    if (!testsupport::WriteNsprFile(dir + "ch_0001_M.nspr", sheet)) return false;
    tblw::TableWriter chars = tblw::Schema("tb_Char.tbl");
    for (int id : {1, 2, 3})
        chars.Row({{"nID", id},
                   {"nHP", 800},
                   {"nOffence", 40},
                   {"nDensity", 1},
                   {"nMoveDist", 1500},
                   {"nTurn", 3},
                   {"nResID", 1},
                   {"eAttribute", id - 1}});
    tblw::TableWriter mobs = tblw::Schema("tb_Mob.tbl");
    mobs.Row({{"nID", 100},
              {"nHP", 80},
              {"nOffence", 5},
              {"nDensity", 1},
              {"nMoveDist", 1000},
              {"nTurn", 2},
              {"nResID", 1},
              {"nDropPer", 50},
              {"nGoldDropPer", 100},
              {"nGold", 7}});
    mobs.Row({{"nID", 101},
              {"eMobType", 2},
              {"nHP", 400},
              {"nOffence", 10},
              {"nDensity", 1},
              {"nMoveDist", 1000},
              {"nTurn", 3},
              {"nResID", 1}});
    tblw::TableWriter stages = tblw::Schema("tb_SpecialStage.tbl");
    stages.Row(
        {{"nID", 1}, {"nWorld", 2}, {"nStage", 1}, {"szStageFile", "boss"}, {"nGold", 300}, {"nExp", 50}});
    if (!Load(g_pNTblChar, chars) || !Load(g_pNTblMob, mobs) || !Load(g_pNTblSpecialStage, stages))
        return false;
    return testsupport::WriteStageFile(dir + "boss.stage",
                                       {{{100, 150, 700}, {100, 300, 650}, {100, 450, 700}},
                                        {{100, 150, 800}, {100, 300, 700}, {100, 450, 800}},
                                        {{100, 200, 650}, {101, 300, 800}, {100, 400, 650}}});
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
    for (int i = 0; i < 3; ++i) {
        stPlayerInfo p(1 + i, 1, 700 + i, 0, 0, 0, false, 0, 0, false);
        g_pNMyInfo->AddPlayerInfo(p);
        g_pNMyInfo->SetParyPlayerServerIdxFromServer(0, i, 700 + i);
    }
    g_pNMyInfo->SetSelectPartyIdx(0);
    g_pNGameConfig->SetAutoPlay(true);
    int64_t frames = 0;
    for (auto _ : state) {
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        g_pNStage->SetGameMode(eGAME_MODE_QUEST);
        g_pNStage->SetStageID(1, false);
        director->runWithScene(NGameScene::scene());
        int n = 0;
        while (g_pNStage->GetStageState() != eSTAGE_STATE_RESULT &&
               g_pNStage->GetStageState() != eSTAGE_STATE_STAGE_FAIL && n < 60 * 1800) {
            director->mainLoop(1.0f / 60.0f);
            ++n;
        }
        frames += n;
        director->resetForTests();
        engine::AutoreleasePool::getInstance().clear();
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_battle"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    engine::Clock::setWallSource(nullptr);
    NStage::SetAudio(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessBossBattle)->Unit(benchmark::kMillisecond);

}  // namespace

// Loading a large scrambled table (unscramble, parse, language switch) against reading its bytes from disk.
// The aim is a load within three times the plain read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/FileUtils.h"
#include "foundation/NTbl.h"
#include "tools/lib/TableWriter.h"

namespace {

constexpr int kRows = 50000;

struct Fixture {
    std::string dir;
    std::string path;
    size_t bytes = 0;

    Fixture() {
        dir = std::filesystem::temp_directory_path().string() + "/qb_bench_table_" +
              std::to_string(getpid()) + "/";
        std::filesystem::create_directories(dir + "res");
        auto& fu = engine::FileUtils::getInstance();
        fu.setDataRoot(dir);
        fu.setSearchPaths({dir + "res/"});
        tblw::TableWriter w = tblw::Schema("tb_Char.tbl");
        for (int i = 0; i < kRows; ++i) {
            w.Row({{"nID", i + 1},
                   {"szName", tblw::Langs("Monster " + std::to_string(i))},
                   {"nGrade", i % 6},
                   {"nHP", 100 + i % 900},
                   {"nMoveDist", 250},
                   {"nSellPrice", i * 3},
                   {"nEnhancePrice", i}});
        }
        path = dir + "res/tb_Char.tbl";
        w.Write(path, true);
        bytes = std::filesystem::file_size(path);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void BM_ReadTableBytes(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        // A fresh buffer each time, as a load has.
        std::vector<uint8_t> out = engine::FileUtils::getInstance().getFileData(f.path);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_ReadTableBytes)->Unit(benchmark::kMillisecond);

void BM_LoadScrambledTable(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        if (!g_pNTblChar->LoadTbl("tb_Char.tbl")) state.SkipWithError("load failed");
        state.PauseTiming();
        g_pNTblChar->Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_LoadScrambledTable)->Unit(benchmark::kMillisecond);

// The parse alone: the unscrambled body from memory.
void BM_ParseTableBody(benchmark::State& state) {
    Fixture& f = Data();
    std::vector<uint8_t> data = engine::FileUtils::getInstance().getFileData(f.path);
    const size_t start = NTblUnscrambleBody(data);
    for (auto _ : state) {
        if (!g_pNTblChar->LoadTblBody(data.data() + start, data.size() - start))
            state.SkipWithError("parse failed");
        state.PauseTiming();
        g_pNTblChar->Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_ParseTableBody)->Unit(benchmark::kMillisecond);

}  // namespace

// Loading a large scrambled table (read, unscramble, parse) against a plain open/fstat/read of the same file
// and against a memcpy of its bytes. The clear between loads is measured on its own, and the first load of a
// fresh process (cold allocator, no pages yet) is measured in a child process.
// The aim is a load within two times the plain read, at 5,000, 50,000 and 500,000 rows (medians).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "foundation/NTbl.h"
#include "tools/lib/TableWriter.h"

extern char** environ;

namespace {

constexpr int kRows = 50000;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The calling thread's CPU time (user and kernel), in seconds: on a loaded machine the wall clock also
// counts the time other programs had the core.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void UseFolder(const std::string& dir) {
    auto& fu = engine::FileUtils::getInstance();
    fu.setDataRoot(dir);
    fu.setSearchPaths({dir + "res/"});
}

struct Fixture {
    std::string dir;
    std::string path;
    size_t bytes = 0;

    explicit Fixture(int rows) {
        dir = std::filesystem::temp_directory_path().string() + "/qb_bench_table_" +
              std::to_string(getpid()) + "_" + std::to_string(rows) + "/";
        std::filesystem::create_directories(dir + "res");
        UseFolder(dir);
        tblw::TableWriter w = tblw::Schema("tb_Char.tbl");
        for (int i = 0; i < rows; ++i) {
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

// One table file a size, made on first use; the resource folder is switched to it.
Fixture& Data(int rows = kRows) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& f = made[rows];
    if (!f) f = std::make_unique<Fixture>(rows);
    UseFolder(f->dir);
    return *f;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The baseline: what any reader of the whole file has to do, into a fresh buffer as a load has.
size_t PlainRead(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    auto buf = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(st.st_size));
    ssize_t n = ::read(fd, buf.get(), static_cast<size_t>(st.st_size));
    ::close(fd);
    benchmark::DoNotOptimize(buf.get());
    return n > 0 ? static_cast<size_t>(n) : 0;
}

bool LoadOnce() {
    return g_pNTblChar->LoadTbl("tb_Char.tbl");
}

void BM_PlainRead(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) benchmark::DoNotOptimize(PlainRead(f.path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_MemcpyBytes(benchmark::State& state) {
    Fixture& f = Data();
    std::vector<uint8_t> src = engine::FileUtils::getInstance().getFileData(f.path);
    for (auto _ : state) {
        auto dst = std::make_unique_for_overwrite<uint8_t[]>(src.size());
        std::memcpy(dst.get(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_MemcpyBytes)->Unit(benchmark::kMillisecond);

void BM_FileUtilsRead(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        engine::FileUtils::FileData data;
        engine::FileUtils::getInstance().getFileData(f.path, data);
        benchmark::DoNotOptimize(data.bytes.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_FileUtilsRead)->Unit(benchmark::kMillisecond);

// Load and plain read alternate in each iteration, so that the ratio is taken under the same conditions;
// all three are timed by the thread's CPU clock, and the ratios are of the medians. The time shown is the
// load's; the clear after it is not counted here.
void BM_LoadScrambledTable(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Fixture& f = Data(rows);
    std::vector<double> load, read, copy;
    std::vector<uint8_t> src = engine::FileUtils::getInstance().getFileData(f.path);
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        PlainRead(f.path);
        const double t1 = ThreadSeconds();
        auto dst = std::make_unique_for_overwrite<uint8_t[]>(src.size());
        std::memcpy(dst.get(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.get());
        dst.reset();
        const double t2 = ThreadSeconds();
        if (!LoadOnce()) state.SkipWithError("load failed");
        const double t3 = ThreadSeconds();
        g_pNTblChar->Clear();
        read.push_back(t1 - t0);
        copy.push_back(t2 - t1);
        load.push_back(t3 - t2);
        state.SetIterationTime(t3 - t2);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
    state.counters["rows"] = rows;
    const double l = Median(load), r = Median(read), c = Median(copy);
    state.counters["x_plain_read"] = r > 0 ? l / r : 0;
    state.counters["x_memcpy"] = c > 0 ? l / c : 0;
}
BENCHMARK(BM_LoadScrambledTable)
    ->Arg(5000)
    ->Arg(kRows)
    ->Arg(500000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ClearTable(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        state.PauseTiming();
        if (!LoadOnce()) state.SkipWithError("load failed");
        state.ResumeTiming();
        g_pNTblChar->Clear();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ClearTable)->Unit(benchmark::kMillisecond);

// The parse alone: the unscrambled body from memory.
void BM_ParseTableBody(benchmark::State& state) {
    Fixture& f = Data();
    std::vector<uint8_t> data = engine::FileUtils::getInstance().getFileData(f.path);
    // Unscrambled once, outside the timing, so that only the parse is measured.
    uint8_t key = 0;
    const size_t start = NTblBodyStart(data.data(), data.size(), key);
    for (size_t i = start; i < data.size(); ++i) data[i] ^= key;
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

// One timed step in a new process of this program; the child prints its seconds.
double InFreshProcess(const char* mode, const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string flag = std::string("--fresh=") + mode;
    char* argv[] = {exe.data(), flag.data(), const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buf[64] = {};
    ssize_t n = rc == 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    return n > 0 ? std::atof(buf) : -1;
}

void BM_FirstLoadInFreshProcess(benchmark::State& state) {
    Fixture& f = Data();
    double load = 0, read = 0;
    for (auto _ : state) {
        double r = InFreshProcess("read", f.dir);
        double l = InFreshProcess("load", f.dir);
        if (l < 0 || r < 0) state.SkipWithError("child failed");
        read += r;
        load += l;
        state.SetIterationTime(l);
    }
    state.counters["x_plain_read"] = read > 0 ? load / read : 0;
}
BENCHMARK(BM_FirstLoadInFreshProcess)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int FreshChild(const std::string& mode, const std::string& dir) {
    UseFolder(dir);
    auto t0 = Clock::now();
    bool ok = mode == "read" ? PlainRead(dir + "res/tb_Char.tbl") > 0 : LoadOnce();
    auto t1 = Clock::now();
    std::printf("%.9f\n", ok ? Seconds(t0, t1) : -1.0);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strncmp(argv[1], "--fresh=", 8) == 0) return FreshChild(argv[1] + 8, argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

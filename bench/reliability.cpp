// What the transfer and patch bounds cost and keep: the peak memory of a transfer whose body never ends
// (it must stop at its kind's cap), and how many frames the rendering thread turns while an archive of many
// entries unpacks beside it (the title keeps drawing).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/startup/NPatch.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/HttpClient.h"
#include "foundation/NHelper.h"
#include "model/NGameConfig.h"
#include "net/NHttpTransport.h"
#include "tools/lib/OneConnectionServer.h"
#include "tools/lib/PatchWriter.h"

namespace {

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class Sink : public engine::Ref {
public:
    void onDone(engine::HttpClient*, engine::HttpResponse* r) {
        done = true;
        ok = r->isSucceed();
    }
    bool done = false, ok = false;
};

// An endless body for the patch list: the transfer stops at the list's cap; peak_rss_kib stays near the
// process's own size (it grew to hundreds of MiB without the cap).
void BM_EndlessBodyStopsAtItsCap(benchmark::State& state) {
    const long before = PeakRssKiB();
    for (auto _ : state) {
        testsupport::EndlessServer server;
        auto* sink = new Sink();
        auto* request = new engine::HttpRequest();
        request->setUrl(server.url());
        request->setRequestType(engine::HttpRequest::Type::GET);
        request->setResponseCallback(sink, httpresponse_selector(Sink::onDone));
        request->setMaxResponseSize(NPatch::kMaxListSize);
        engine::HttpClient::getInstance()->send(request);
        request->release();
        while (!sink->done) {
            engine::MainQueue::getInstance().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (sink->ok) state.SkipWithError("an endless body was taken as whole");
        sink->release();
    }
    state.counters["peak_rss_kib"] = double(PeakRssKiB());
    state.counters["peak_rss_growth_kib"] = double(PeakRssKiB() - before);
}
BENCHMARK(BM_EndlessBodyStopsAtItsCap)->Unit(benchmark::kMillisecond)->Iterations(3);

// A version of one archive holding the most entries a version may have: the frames the rendering thread
// turns (16 ms each, draining the main queue as the director does) while it unpacks and moves in.
void BM_FramesDuringAnUnpack(benchmark::State& state) {
    const std::string root =
        std::filesystem::temp_directory_path() / ("qb_bench_patch_" + std::to_string(getpid()));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (int i = 0; i < NPatch::kMaxEntries; ++i)
        files.push_back({"d" + std::to_string(i % 50) + "/e" + std::to_string(i), {'x'}});
    std::vector<uint8_t> zip;
    testsupport::ZipArchive(files, zip);
    std::vector<engine::RefPtr<engine::HttpRequest>> sent;
    NHttpTransportReplace([&](engine::HttpRequest* r) { sent.emplace_back(r); });
    auto deliver = [&](const std::vector<uint8_t>& body) {
        engine::HttpRequest* r = sent.back().get();
        auto* response = new engine::HttpResponse(r);
        response->setSucceed(true);
        response->setResponseCode(200);
        response->setResponseData(std::vector<char>(body.begin(), body.end()));
        (r->getTarget()->*r->getSelector())(nullptr, response);
        response->release();
    };
    double frames = 0, seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(root);
        engine::FileUtils::getInstance().setDataRoot(root + "/");
        NHelper::ResetFilePathCache();
        NSingleton<NGameConfig>::ResetInstance();
        NSingleton<NPatch>::ResetInstance();
        g_pNPatch->GetNeedPatch(1);
        g_pNPatch->StartDownListFile();
        deliver(testsupport::PatchListBytes({int32_t(zip.size())}));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        deliver(zip);
        int turned = 0;
        while (g_pNPatch->IsUnpacking()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            engine::MainQueue::getInstance().drain();
            ++turned;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += turned;
        if (g_pNGameConfig->GetResVersion() != 1) state.SkipWithError("the version did not install");
    }
    state.counters["frames_during_unpack"] = frames / double(state.iterations());
    state.counters["unpack_seconds"] = seconds / double(state.iterations());
    NHttpTransportReplace(nullptr);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_FramesDuringAnUnpack)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Unpacking an answer (length words, LZF, envelope, then the inner result parse) against parsing the same
// inner result alone: what the transport adds on top of the parse every handler needs anyway. Both run in
// every iteration, so the ratio is taken under the same conditions. A 1 MB answer (a long monster list) and
// a 10 KB one (what most answers are).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/NJsonText.h"
#include "net/NPacketCodec.h"

namespace {

using Clock = std::chrono::steady_clock;

// A monster-list answer of about `bytes`, every scalar a string, as the server sends them.
const std::string& InnerResult(size_t bytes) {
    static std::map<size_t, std::string> made;
    auto it = made.find(bytes);
    if (it != made.end()) return it->second;
    NJson::Value result(NJson::objectValue);
    result["Result"] = "1";
    NJson::Value& list = result["LIST"] = NJson::Value(NJson::arrayValue);
    std::string written;
    for (int i = 0; written.size() < bytes; ++i) {
        NJson::Value m(NJson::objectValue);
        m["SID"] = std::to_string(100000 + i);
        m["nID"] = std::to_string(1 + i % 300);
        m["Lev"] = std::to_string(1 + i % 60);
        m["CurExp"] = std::to_string(i * 37 % 100000);
        m["EnLev"] = std::to_string(i % 10);
        m["EnBonus"] = std::to_string(i % 100);
        m["bLock"] = i % 7 ? "0" : "1";
        m["GetTime"] = "2014-07-0" + std::to_string(1 + i % 9) + "  12:34:56";
        m["IsNew"] = "0";
        list.append(m);
        if (bytes < 100000 || i % 256 == 0) written = NJsonWriteStyled(result);
    }
    return made[bytes] = NJsonWriteStyled(result);
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Kept out of line so that callgrind shows the instructions of each side apart.
[[gnu::noinline]] bool ParseAlone(const std::string& inner) {
    NJson::Value root;
    return NJsonParse(inner, root);
}

// As the connector does it: the result parsed where the envelope was decoded.
[[gnu::noinline]] bool UnpackAndParse(const std::vector<char>& body) {
    int protocol = 0;
    std::string_view result;
    if (NPacketCodec::UnpackAnswerInPlace(body.data(), body.size(), protocol, result) !=
        NPacketCodec::eUnpack::Ok)
        return false;
    NJson::Value root;
    return NJsonParse(result.data(), result.data() + result.size(), root);
}

void BM_UnpackAnswer(benchmark::State& state) {
    const std::string& inner = InnerResult(static_cast<size_t>(state.range(0)));
    std::vector<char> body = NPacketCodec::WrapAnswer(14, inner);
    double unpack = 0, alone = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(ParseAlone(inner));
        auto t1 = Clock::now();
        if (!UnpackAndParse(body)) state.SkipWithError("unpack failed");
        auto t2 = Clock::now();
        alone += Seconds(t0, t1);
        unpack += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(inner.size()));
    state.counters["body_bytes"] = double(body.size());
    state.counters["inner_bytes"] = double(inner.size());
    state.counters["x_inner_parse"] = alone > 0 ? unpack / alone : 0;
    state.counters["inner_parse_us"] = alone / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_UnpackAnswer)
    ->Arg(1000000)
    ->Arg(10000)
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);

void BM_ParseInnerJsonAlone(benchmark::State& state) {
    const std::string& text = InnerResult(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        NJson::Value root;
        benchmark::DoNotOptimize(NJsonParse(text, root));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseInnerJsonAlone)->Arg(1000000)->Arg(10000)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

}  // namespace

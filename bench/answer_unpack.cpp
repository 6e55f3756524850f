// Unpacking a 1 MB answer (length words, LZF, envelope, then the inner result parse) against parsing the
// same inner result alone: what the transport adds on top of the parse every handler needs anyway.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/NJsonText.h"
#include "net/NPacketCodec.h"

namespace {

// A monster-list answer of about 1 MB, every scalar a string, as the server sends them.
const std::string& InnerResult() {
    static const std::string text = [] {
        NJson::Value result(NJson::objectValue);
        result["Result"] = "1";
        NJson::Value& list = result["LIST"] = NJson::Value(NJson::arrayValue);
        std::string written;
        for (int i = 0; written.size() < 1000000; ++i) {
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
            if (i % 256 == 0) written = NJsonWriteStyled(result);
        }
        return NJsonWriteStyled(result);
    }();
    return text;
}

void BM_UnpackAnswer(benchmark::State& state) {
    std::vector<char> body = NPacketCodec::WrapAnswer(14, InnerResult());
    for (auto _ : state) {
        int protocol = 0;
        std::string result;
        NPacketCodec::UnpackAnswer(body.data(), body.size(), protocol, result);
        NJson::Value root;
        benchmark::DoNotOptimize(NJsonParse(result, root));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(InnerResult().size()));
    state.counters["body_bytes"] = double(body.size());
}
BENCHMARK(BM_UnpackAnswer)->Unit(benchmark::kMillisecond);

void BM_ParseInnerJsonAlone(benchmark::State& state) {
    const std::string& text = InnerResult();
    for (auto _ : state) {
        NJson::Value root;
        benchmark::DoNotOptimize(NJsonParse(text, root));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseInnerJsonAlone)->Unit(benchmark::kMillisecond);

}  // namespace

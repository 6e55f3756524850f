// The stand-in game server's state file as found on disk: a state that fits is used as it stands, any
// other gives a fresh account, and the requests it knows are answered from it without a fault. In memory:
// what the world reads from its file is the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/NJsonText.h"
#include "tools/lib/StandInGameServer.h"
#include "tools/lib/StandInWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testsupport::StandInTables tables = [] {
        testsupport::StandInTables t;
        if (!t.Load(std::string(QB_BINARY_DIR) + "/Res")) std::abort();
        return t;
    }();
    static const NJson::Value fresh = [] {
        testsupport::StandInWorld world(tables, "");
        world.SetNow(1700000000);
        world.SeedRandom(1);
        if (!world.Open()) std::abort();
        return world.state();
    }();
    testsupport::StandInWorld live(tables, "");
    live.SetNow(1700000000);
    live.SeedRandom(1);
    NJson::Value loaded;
    const char* text = reinterpret_cast<const char*>(data);
    const bool fits = NJsonParse(text, text + size, loaded) && live.StateFits(loaded);
    live.state() = fits ? loaded : fresh;
    if (!live.StateFits(live.state())) std::abort();
    // Answering every request from every input is too slow to fuzz: each input is answered by a run of
    // requests that its bytes choose, so that all of them are reached across the inputs.
    const testsupport::StandInHandlerTable& handlers = testsupport::StandInHandlers();
    std::vector<int> numbers;
    for (const auto& entry : handlers) numbers.push_back(entry.first);
    if (numbers.empty()) return 0;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    const size_t first = size_t(hash % numbers.size());
    const NJson::Value request(NJson::objectValue);
    for (size_t i = 0; i < std::min<size_t>(8, numbers.size()); ++i)
        testsupport::StandInAnswer(live, numbers[(first + i) % numbers.size()], request);
    return 0;
}

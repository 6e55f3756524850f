// The stand-in game server's state file as found on disk: a state that fits is used as it stands, any
// other gives a fresh account, and every request it knows is answered from it without a fault. In memory:
// what the world reads from its file is the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    const NJson::Value request(NJson::objectValue);
    for (const auto& [number, handler] : testsupport::StandInHandlers())
        testsupport::StandInAnswer(live, number, request);
    return 0;
}

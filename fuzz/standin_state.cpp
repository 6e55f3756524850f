// The stand-in game server's state file as found on disk: it opens (a damaged file kept aside, a fresh
// account made), and every request it knows is answered from what it opened without a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/lib/StandInGameServer.h"
#include "tools/lib/StandInWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("qb_fuzz_state_" + std::to_string(getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
    const std::string path = (dir / "state.json").string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    static const testsupport::StandInTables tables = [] {
        testsupport::StandInTables t;
        if (!t.Load(std::string(QB_BINARY_DIR) + "/Res")) std::abort();
        return t;
    }();
    testsupport::StandInWorld world(tables, path);
    world.SetNow(1700000000);
    world.SeedRandom(1);
    if (!world.Open()) std::abort();
    if (!world.StateFits(world.state())) std::abort();
    // Answered from a copy without a file, so that each answer does not write the disk.
    testsupport::StandInWorld live(tables, "");
    live.SetNow(1700000000);
    live.SeedRandom(1);
    live.state() = world.state();
    const NJson::Value request(NJson::objectValue);
    for (const auto& [number, handler] : testsupport::StandInHandlers())
        testsupport::StandInAnswer(live, number, request);
    return 0;
}

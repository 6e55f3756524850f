// The credential store's file as found on disk: read, and a secret stored over it reads back while the other
// entries it held stay readable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/platform/CredentialStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / ("qb_fuzz_cred_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance().setDataRoot(dir.string() + "/");
        return dir;
    }();
    auto& store = engine::CredentialStore::getInstance();
    const std::string path = store.getPath();
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(root / "files", ec))
        std::filesystem::remove_all(entry, ec);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    std::string secret;
    const bool had = store.fetch("alice", secret);
    if (!store.store("fuzz", "pw")) std::abort();
    std::string back;
    if (!store.fetch("fuzz", back) || back != "pw") std::abort();
    if (had) {
        std::string again;
        if (!store.fetch("alice", again) || again != secret) std::abort();
    }
    if (!store.remove("fuzz") || store.fetch("fuzz", back)) std::abort();
    return 0;
}

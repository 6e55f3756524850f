// The main of every test program: before any test runs, HOME, the XDG folders and the game's data folder
// point into a temporary folder of this process, removed at exit, so no test can read or overwrite the
// files of whoever runs it (their player, their caches). The source and build folders are compiled in,
// so a test program finds the sample data from any working folder; QB_SOURCE_DIR and QB_BINARY_DIR, when
// set, still win.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/FileUtils.h"

namespace {

std::string g_home;

void RemoveHome() {
    if (g_home.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
    g_home.clear();
}

bool IsolateHome() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "qb_test_home_XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return false;
    g_home = pattern;
    std::atexit(RemoveHome);
    const std::string share = g_home + "/.local/share";
    for (const std::string& dir : {share, g_home + "/.config", g_home + "/.cache"})
        std::filesystem::create_directories(dir, ec);
    ::setenv("HOME", g_home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", share.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (g_home + "/.cache").c_str(), 1);
    ::setenv("QB_DATA_DIR", (share + "/quirbos").c_str(), 1);
    // Mesa would fill a shader cache in the fresh home on every run, from a thread of its own that may
    // still be writing when the program exits.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    ::setenv("MESA_GLSL_CACHE_DISABLE", "true", 0);
    // The file singleton may have been made during static initialisation, before the lines above.
    engine::FileUtils::getInstance().setDataRoot(engine::FileUtils::defaultDataRoot());
    return true;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The leak check's record of the blocks that __tls_get_addr hands out misreads what this glibc returns
// for the GL driver's thread-local data: its exit check then scans a made-up range and crashes, failing a
// test that passed (which one depends on how the program happens to be laid out).
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv) {
    if (!IsolateHome()) {
        std::fprintf(stderr, "cannot make a temporary home folder for the tests\n");
        return 1;
    }
    ::setenv("QB_SOURCE_DIR", QB_DEFAULT_SOURCE_DIR, 0);
    ::setenv("QB_BINARY_DIR", QB_DEFAULT_BINARY_DIR, 0);
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    RemoveHome();
    return result;
}

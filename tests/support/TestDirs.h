#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// The folders handed out in this process, removed when it exits (each test runs in a process of its own).
struct TestDirSweeper {
    std::vector<std::string> dirs;
    ~TestDirSweeper() {
        for (const auto& dir : dirs) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }
};

inline TestDirSweeper& TestDirs() {
    static TestDirSweeper sweeper;
    return sweeper;
}

// A fresh, empty folder for the running test, ending in '/': the prefix, the suite and test names and the pid
// under the temp directory, since the test programs run in parallel processes.
inline std::string FreshTestDir(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests
    std::string dir = std::filesystem::temp_directory_path().string() + "/" + prefix + name + "_" +
                      std::to_string(getpid()) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    TestDirs().dirs.push_back(dir);
    return dir;
}

}  // namespace testsupport

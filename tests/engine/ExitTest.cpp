#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/TestDirs.h"

extern char** environ;

namespace {

// The exit of a program whose transfers are still running: the transfer worker is stopped before the
// statics it posts into are gone, every time.
TEST(Exit, TransfersInFlightNeverCrashTheExit) {
    const std::string home = testsupport::FreshTestDir("qb_exit_");
    std::vector<std::string> env = {"HOME=" + home, "XDG_DATA_HOME=" + home, "XDG_CONFIG_HOME=" + home};
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (kv.rfind("HOME=", 0) != 0 && kv.rfind("XDG_DATA_HOME=", 0) != 0 &&
            kv.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(kv);
    }
    std::vector<char*> envp;
    for (auto& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);
    std::string program = QB_EXIT_PROBE;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    int clean = 0;
    std::string failures;
    for (int run = 0; run < 100; ++run) {
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data()), 0) << program;
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ++clean;
        else
            failures += " run " + std::to_string(run) +
                        (WIFSIGNALED(status) ? " signal " + std::to_string(WTERMSIG(status))
                                             : " status " + std::to_string(WEXITSTATUS(status)));
    }
    posix_spawn_file_actions_destroy(&quiet);
    EXPECT_EQ(clean, 100) << failures;
}

}  // namespace

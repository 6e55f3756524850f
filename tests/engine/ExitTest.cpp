#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/TestDirs.h"

extern char** environ;

namespace {

// Runs the probe with these arguments in a home of its own, `runs` times; "" when every run exited
// cleanly, else what the failed runs ended with.
std::string RunProbe(const std::vector<std::string>& args, int runs) {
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
    std::vector<std::string> words = args;
    for (std::string& w : words)
        if (w == "HOME") w = home;
    std::vector<char*> argv = {program.data()};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    std::string failures;
    for (int run = 0; run < runs; ++run) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), envp.data()) != 0)
            return "cannot start " + program;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return "lost run " + std::to_string(run);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failures += " run " + std::to_string(run) +
                        (WIFSIGNALED(status) ? " signal " + std::to_string(WTERMSIG(status))
                                             : " status " + std::to_string(WEXITSTATUS(status)));
    }
    posix_spawn_file_actions_destroy(&quiet);
    return failures;
}

// The exit of a program whose transfers are still running: the transfer worker is stopped before the
// statics it posts into are gone, every time.
TEST(Exit, TransfersInFlightNeverCrashTheExit) {
    EXPECT_EQ(RunProbe({}, 100), "");
}

// The exit of a program whose sound is still playing: the device's thread is stopped and the device closed
// before the process ends, every time (status 4 when it was left open).
TEST(Exit, ASoundStillPlayingIsStoppedBeforeTheExit) {
    EXPECT_EQ(RunProbe({"sound", "HOME"}, 20), "");
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameExerciser.h"

namespace {

using exercise::GameExerciser;
using exercise::RunSetup;

int EnvInt(const char* name, int otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : otherwise;
}

// What the run met that another change is to mend, so that it shows in the test's output.
void Tell(const std::vector<std::pair<std::string, int>>& met, const std::map<std::string, int>& places) {
    for (const auto& [name, count] : met)
        std::printf("[ exercise ] known fault met %d times: %s\n", count, name.c_str());
    for (const auto& [place, count] : places)
        std::printf("[ exercise ] %5d events: %s\n", count, place.c_str());
}

class GameExercise : public GameExerciser, public ::testing::WithParamInterface<uint64_t> {};

// CI: a fixed seed of each kind (a returning player, a new account), a few thousand events between them.
TEST_P(GameExercise, FixedSeed) {
    const RunSetup setup = RunSetup::ForSeed(GetParam(), EnvInt("QB_EXERCISE_EVENTS", 1500));
    EXPECT_TRUE(Run(setup));
    Tell(knownMet, places);
    std::printf("[ exercise ] seed %llu: %d events, %d launches\n",
                static_cast<unsigned long long>(setup.seed), played, launches);
}

INSTANTIATE_TEST_SUITE_P(Ci, GameExercise, ::testing::Values(uint64_t{2}, uint64_t{1}));

// scripts/exercise: a seed, a number of events and a time limit from the environment.
class SeededExercise : public GameExerciser {};

TEST_F(SeededExercise, Seeded) {
    const char* seed = std::getenv("QB_EXERCISE_SEED");
    if (!seed || !*seed) GTEST_SKIP() << "QB_EXERCISE_SEED names the seed (scripts/exercise)";
    RunSetup setup = RunSetup::ForSeed(std::strtoull(seed, nullptr, 10), EnvInt("QB_EXERCISE_EVENTS", 5000));
    setup.seconds = EnvInt("QB_EXERCISE_SECONDS", 0);
    EXPECT_TRUE(Run(setup));
    Tell(knownMet, places);
    std::printf("[ exercise ] seed %llu: %d events, %d launches\n",
                static_cast<unsigned long long>(setup.seed), played, launches);
}

// The run a log names, event for event.
TEST_F(SeededExercise, Replay) {
    const char* log = std::getenv("QB_EXERCISE_REPLAY");
    if (!log || !*log) GTEST_SKIP() << "QB_EXERCISE_REPLAY names the log of a run";
    EXPECT_TRUE(Replay(log));
    Tell(knownMet, places);
}

}  // namespace

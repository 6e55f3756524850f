/*
 * Stands in for the stage's audio interface with methods that do nothing, so battle code can make
 * its sound calls unchanged.
 */
#pragma once

#include <string>

#include "battle/NStage.h"

// No sound in a benchmark.
class SilentAudio : public NStageAudio {
public:
    void PreloadEffect(const std::string&) override {}
    // Each call gives the same id, which StopEffect ignores.
    unsigned int PlayEffect(const std::string&, bool) override { return 1; }
    void StopEffect(unsigned int) override {}
    void PauseAllEffects() override {}
    void ResumeAllEffects() override {}
    void PreloadMusic(const std::string&) override {}
    void PlayMusic(const std::string&, bool) override {}
    void StopMusic() override {}
    void SetMusicVolume(float) override {}
};

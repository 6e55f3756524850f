#pragma once

#include <string>
#include <vector>

#include "battle/NStage.h"

namespace testsupport {

// Records the effects the stage's sound service plays; install with NStage::SetAudio.
class RecordingStageAudio : public NStageAudio {
public:
    std::vector<std::string> effects;
    std::vector<std::string> music;  // "play <file>" and "stop", in order

    void PreloadEffect(const std::string&) override {}
    unsigned int PlayEffect(const std::string& file, bool) override {
        effects.push_back(file);
        return static_cast<unsigned>(effects.size());
    }
    void StopEffect(unsigned int) override {}
    void PauseAllEffects() override {}
    void ResumeAllEffects() override {}
    void PreloadMusic(const std::string&) override {}
    void PlayMusic(const std::string& file, bool) override { music.push_back("play " + file); }
    void StopMusic() override { music.push_back("stop"); }
    void SetMusicVolume(float) override {}
};

}  // namespace testsupport

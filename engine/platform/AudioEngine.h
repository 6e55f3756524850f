#pragma once

#include <memory>
#include <string>

namespace engine {

// Background music and sound effects, on SDL2_mixer; rendering thread only. The device opens on first use.
// Without an audio device (no driver, SDL_AUDIODRIVER=dummy failing, or any init failure) it runs silently:
// every call works, files are still checked for existence and effect ids stay unique, nothing is heard. A
// silent engine cannot know lengths: music plays until stopped, an effect that does not loop is over at once.
// A missing or unreadable file fails quietly: nothing plays and playEffect returns 0.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Ends and deletes the engine (tests).
    static void destroyInstance();

    // Paths are looked up through the file utilities' search paths.
    bool preloadBackgroundMusic(const std::string& path);
    // Replaces the music that plays; a file that cannot be loaded leaves no music playing.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // Keeps the music's data for a later play unless releaseData is set.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);  // 0 to 1

    bool preloadEffect(const std::string& path);
    // The id of the effect started (never 0 or 0xFFFFFFFF, unique for the process), or 0 when nothing played.
    unsigned int playEffect(const std::string& path, bool loop = false);
    // Ids of effects that ended or were stopped are ignored.
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    bool isEffectPlaying(unsigned int id) const;  // started, not ended and not paused
    bool isEffectPaused(unsigned int id) const;
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);  // 0 to 1
    // Stops what plays it and frees its data.
    void unloadEffect(const std::string& path);

    // Stops everything, frees all data and closes the device; the next call opens it again. Volumes are kept.
    void end();
    // Whether the engine is (now) running without a device; opens it if needed.
    bool isSilent();

    struct Impl;

private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine

/*
 * Plays one music track and many sound effects through SDL_mixer, and keeps the same bookkeeping
 * when no audio device can be opened. Playing, preloading or asking whether the engine is silent
 * opens the device on first use, while the other calls work on whatever state exists. Files are
 * cached by full path, and an effect is known to callers by an id held in the slot whose index is
 * its mixer channel. Shutting down frees the caches and slots but keeps the volumes and the id
 * counter, so a later play reopens with the same settings.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/base/FileUtils.h"

namespace engine {

namespace {

constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;

// Maps 0..1 to the mixer's integer scale of 0 to 128, rounding to nearest: 0.7 gives 89.6 + 0.5,
// cut to 90. Values outside the range are clamped first.
int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct AudioEngine::Impl {
    enum class Music { Stopped, Playing, Paused };

    // One per mixer channel; a silent engine keeps the same table for its looping effects.
    struct Slot {
        // 0 marks a slot that is free. On a real device the id stays after a sound ends by itself,
        // so a nonzero id alone does not mean it still plays; alive() decides that.
        unsigned int id = 0;
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    ~Impl() { shutdown(); }

    void open();
    void shutdown();
    bool alive(int channel) const;
    int findSlot(unsigned int id) const;
    // Full path of a file that can be played (loaded into the cache), or "".
    std::string loadEffect(const std::string& path);
    Mix_Music* loadMusic(const std::string& fullPath);
    unsigned int takeId();
    int freeSilentSlot();

    bool opened = false;  // open() ran since the last shutdown
    bool silent = true;
    // This flag and the next two record which layers came up, so that shutdown() undoes exactly
    // those, also after a partial open or a second call.
    bool sdlAudio = false;
    bool mixInit = false;
    bool device = false;

    // Nulls are stored only while silent, and shutdown() clears the map before the device can be
    // tried again, so a device never gets a null from here.
    std::map<std::string, Mix_Chunk*> effects;  // full path -> data (null when silent)
    std::map<std::string, Mix_Music*> musics;
    std::vector<Slot> slots;
    Music music = Music::Stopped;
    std::string musicPath;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    unsigned int nextId = 1;
};

// Runs once until the next shutdown: a failed attempt also counts as opened, so later calls stay
// silent instead of retrying the device each time.
void AudioEngine::Impl::open() {
    if (opened) return;
    opened = true;
    silent = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    sdlAudio = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAV needs no codec; a missing one only fails those files
    mixInit = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        mixInit = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio = false;
        slots.assign(kChannels, Slot{});
        return;
    }
    device = true;
    silent = false;
    int channels = Mix_AllocateChannels(kChannels);
    slots.assign(static_cast<size_t>(std::max(channels, 0)), Slot{});
    // Volumes may have been set before the device existed; they were only remembered then and take
    // effect here.
    Mix_Volume(-1, mixVolume(effectsVolume));
    Mix_VolumeMusic(mixVolume(musicVolume));
}

// Order matters: playback halts before the sound data is freed, and the data is freed while the
// mixer is still open. The libraries are then closed in the reverse order of opening.
void AudioEngine::Impl::shutdown() {
    if (device) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, chunk] : effects) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [path, m] : musics) {
        if (m) Mix_FreeMusic(m);
    }
    effects.clear();
    musics.clear();
    slots.clear();
    music = Music::Stopped;
    musicPath.clear();
    if (device) Mix_CloseAudio();
    if (mixInit) Mix_Quit();
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = mixInit = sdlAudio = false;
    opened = false;
    silent = true;
}

bool AudioEngine::Impl::alive(int channel) const {
    const Slot& slot = slots[static_cast<size_t>(channel)];
    if (slot.id == 0) return false;
    // Mix_Playing also reports paused channels, so a paused effect keeps its slot and its id.
    // Without a device nothing ends by itself, and a used slot lives until it is stopped.
    return silent || Mix_Playing(channel) != 0;
}

int AudioEngine::Impl::findSlot(unsigned int id) const {
    if (id == 0) return -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].id == id && alive(static_cast<int>(i))) return static_cast<int>(i);
    }
    return -1;
}

// While silent, a file counts as playable once its path resolves; its contents are not read.
// Failed loads are not cached, so the next call tries again.
std::string AudioEngine::Impl::loadEffect(const std::string& path) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return "";
    if (effects.count(full)) return full;
    Mix_Chunk* chunk = nullptr;
    if (!silent) {
        // Our own stream: the mixer leaks the one it opens when the format is not recognised.
        SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
        if (!rw) return "";
        chunk = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
        if (!chunk) return "";
    }
    effects[full] = chunk;
    return full;
}

Mix_Music* AudioEngine::Impl::loadMusic(const std::string& fullPath) {
    auto it = musics.find(fullPath);
    if (it != musics.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(fullPath.c_str());
    if (m) musics[fullPath] = m;
    return m;
}

unsigned int AudioEngine::Impl::takeId() {
    // 0 means "not played" and 0xFFFFFFFF is the stage's "throttled"; neither is ever an id.
    if (nextId == 0 || nextId == 0xFFFFFFFFu) nextId = 1;
    // After 0xFFFFFFFE the counter reaches 0xFFFFFFFF, and the next call restarts it at 1.
    return nextId++;
}

// Reuses the first free slot, or grows the table by one up to kMaxChannels; -1 means it is full.
// It also works from an empty table, which is what remains when SDL audio itself fails to start.
int AudioEngine::Impl::freeSilentSlot() {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].id == 0) return static_cast<int>(i);
    }
    if (slots.size() >= static_cast<size_t>(kMaxChannels)) return -1;
    slots.emplace_back();
    return static_cast<int>(slots.size() - 1);
}

namespace {
AudioEngine* s_audio = nullptr;
}

AudioEngine* AudioEngine::getInstance() {
    if (!s_audio) {
        s_audio = new AudioEngine();
        // The device's thread mixes our sounds until it is closed: it must stop before the process takes
        // down what it reads. Once is enough, whether or not the host closed it first.
        static const bool closedAtExit = std::atexit(&AudioEngine::destroyInstance) == 0;
        (void)closedAtExit;
    }
    return s_audio;
}

// Deleting the engine runs Impl's destructor and so shutdown(). A second call deletes null, which
// does nothing, and a later getInstance() builds a new engine.
void AudioEngine::destroyInstance() {
    delete s_audio;
    s_audio = nullptr;
}

AudioEngine::AudioEngine() : m_impl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
AudioEngine::~AudioEngine() = default;

bool AudioEngine::isSilent() {
    m_impl->open();
    return m_impl->silent;
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path) {
    Impl& a = *m_impl;
    a.open();
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return false;
    return a.silent || a.loadMusic(full) != nullptr;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Impl& a = *m_impl;
    a.open();
    // The old track stops before the new one is looked up, so a missing or unreadable file leaves
    // no music playing.
    if (!a.silent) Mix_HaltMusic();
    a.music = Impl::Music::Stopped;
    a.musicPath.clear();
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return;
    if (!a.silent) {
        Mix_Music* m = a.loadMusic(full);
        if (!m || Mix_PlayMusic(m, loop ? -1 : 0) != 0) return;
    }
    a.music = Impl::Music::Playing;
    a.musicPath = full;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    Impl& a = *m_impl;
    if (!a.opened) return;
    if (!a.silent) Mix_HaltMusic();
    a.music = Impl::Music::Stopped;
    if (releaseData) {
        // The path must still be set here, as it is the cache key of the current track; it is
        // cleared only afterwards. The music was halted above, before its data is freed.
        auto it = a.musics.find(a.musicPath);
        if (it != a.musics.end()) {
            Mix_FreeMusic(it->second);
            a.musics.erase(it);
        }
    }
    a.musicPath.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    Impl& a = *m_impl;
    if (a.music != Impl::Music::Playing) return;
    if (!a.silent) Mix_PauseMusic();
    a.music = Impl::Music::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    Impl& a = *m_impl;
    if (a.music != Impl::Music::Paused) return;
    if (!a.silent) Mix_ResumeMusic();
    a.music = Impl::Music::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    const Impl& a = *m_impl;
    // The state stays Playing when a track ends by itself, so the mixer is asked too. While
    // silent, even a track without looping counts as playing until it is paused, stopped or
    // replaced.
    return a.music == Impl::Music::Playing && (a.silent || Mix_PlayingMusic() != 0);
}

float AudioEngine::getBackgroundMusicVolume() const {
    return m_impl->musicVolume;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    Impl& a = *m_impl;
    a.musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (a.device) Mix_VolumeMusic(mixVolume(a.musicVolume));
}

bool AudioEngine::preloadEffect(const std::string& path) {
    m_impl->open();
    return !m_impl->loadEffect(path).empty();
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop) {
    Impl& a = *m_impl;
    a.open();
    std::string full = a.loadEffect(path);
    if (full.empty()) return 0;
    int channel = -1;
    if (a.silent) {
        // A silent one-shot gets a valid id but no slot, so it counts as already finished:
        // isEffectPlaying() is false for it at once.
        if (!loop) return a.takeId();
        channel = a.freeSilentSlot();
    } else {
        Mix_Chunk* chunk = a.effects[full];
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        int have = static_cast<int>(a.slots.size());
        // All channels are busy: double their number, 32 to 64 to 128, and try once more. At the
        // limit the effect is dropped and 0 is returned.
        if (channel < 0 && have < kMaxChannels) {
            int now = Mix_AllocateChannels(std::min(std::max(have * 2, kChannels), kMaxChannels));
            a.slots.resize(static_cast<size_t>(std::max(now, 0)));
            // Added channels start at the mixer's own default volume, so the effects volume is set
            // again on all of them.
            Mix_Volume(-1, mixVolume(a.effectsVolume));
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        // A channel without a slot could not be found by id later, so it is halted rather than
        // left playing out of reach.
        if (channel >= static_cast<int>(a.slots.size())) {
            Mix_HaltChannel(channel);
            channel = -1;
        }
    }
    if (channel < 0) return 0;
    Impl::Slot& slot = a.slots[static_cast<size_t>(channel)];
    // Overwrites whatever the channel's last sound left behind, so the id of a finished effect
    // stops matching.
    slot.id = a.takeId();
    slot.path = full;
    slot.loop = loop;
    slot.paused = false;
    return slot.id;
}

void AudioEngine::stopEffect(unsigned int id) {
    Impl& a = *m_impl;
    int c = a.findSlot(id);
    if (c < 0) return;
    if (!a.silent) Mix_HaltChannel(c);
    a.slots[static_cast<size_t>(c)] = Impl::Slot{};
}

void AudioEngine::pauseEffect(unsigned int id) {
    Impl& a = *m_impl;
    int c = a.findSlot(id);
    if (c < 0) return;
    if (!a.silent) Mix_Pause(c);
    a.slots[static_cast<size_t>(c)].paused = true;
}

void AudioEngine::resumeEffect(unsigned int id) {
    Impl& a = *m_impl;
    int c = a.findSlot(id);
    if (c < 0) return;
    if (!a.silent) Mix_Resume(c);
    a.slots[static_cast<size_t>(c)].paused = false;
}

bool AudioEngine::isEffectPlaying(unsigned int id) const {
    int c = m_impl->findSlot(id);
    return c >= 0 && !m_impl->slots[static_cast<size_t>(c)].paused;
}

bool AudioEngine::isEffectPaused(unsigned int id) const {
    int c = m_impl->findSlot(id);
    return c >= 0 && m_impl->slots[static_cast<size_t>(c)].paused;
}

void AudioEngine::pauseAllEffects() {
    Impl& a = *m_impl;
    if (a.device) Mix_Pause(-1);
    for (size_t i = 0; i < a.slots.size(); ++i) {
        if (a.alive(static_cast<int>(i))) a.slots[i].paused = true;
    }
}

void AudioEngine::resumeAllEffects() {
    Impl& a = *m_impl;
    if (a.device) Mix_Resume(-1);
    // Also resumes effects that were paused one by one; no record is kept of which call paused
    // them.
    for (auto& slot : a.slots) slot.paused = false;
}

void AudioEngine::stopAllEffects() {
    Impl& a = *m_impl;
    if (a.device) Mix_HaltChannel(-1);
    for (auto& slot : a.slots) slot = Impl::Slot{};
}

float AudioEngine::getEffectsVolume() const {
    return m_impl->effectsVolume;
}

void AudioEngine::setEffectsVolume(float volume) {
    Impl& a = *m_impl;
    a.effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (a.device) Mix_Volume(-1, mixVolume(a.effectsVolume));
}

void AudioEngine::unloadEffect(const std::string& path) {
    Impl& a = *m_impl;
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    // If the file no longer resolves, the given path is tried as the key itself, which finds
    // entries loaded under that full path.
    auto it = a.effects.find(full.empty() ? path : full);
    if (it == a.effects.end()) return;
    // Each channel that last played this data is halted before the chunk is freed, since the mixer
    // reads from it while playing. The entry is erased last because the loop compares against its
    // key.
    for (size_t i = 0; i < a.slots.size(); ++i) {
        if (a.slots[i].path != it->first) continue;
        if (a.device) Mix_HaltChannel(static_cast<int>(i));
        a.slots[i] = Impl::Slot{};
    }
    if (it->second) Mix_FreeChunk(it->second);
    a.effects.erase(it);
}

void AudioEngine::end() {
    m_impl->shutdown();
}

}  // namespace engine

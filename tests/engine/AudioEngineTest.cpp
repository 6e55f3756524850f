/*
 * Drives the audio engine through effects and music, once with SDL's dummy driver and once with a
 * driver name that gives a silent engine. Before a test body runs, the fixture selects the driver,
 * writes two small sounds and one file of plain text into a fresh directory, and makes that
 * directory the search path. The tests then work only through the engine singleton and the ids
 * that playEffect returns. Teardown destroys the singleton, so one test's ids, volumes and driver
 * do not carry over to the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/platform/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "support/TestDirs.h"

using engine::AudioEngine;

namespace {

// Appends the low byte first, as WAV fields are little-endian: 0x1234 becomes 34 12 whatever the
// byte order of the host.
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
// Low half first, so the four bytes come out little-endian too: 22050 is 0x5622 and is written 22
// 56 00 00.
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xFFFF));
    put16(s, static_cast<uint16_t>(v >> 16));
}

// 16-bit mono PCM, which SDL_mixer plays without any codec.
void writeWav(const std::filesystem::path& path, double seconds) {
    const uint32_t rate = 22050;
    // The cast cuts off a fractional sample. For 0.5 seconds this gives 11025 samples, which take
    // 22050 bytes of data.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::string s = "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of header plus two per sample. With
    // 11025 samples that is 22086. A sample count that differs from the loop below would make the
    // header lie about the file's length.
    put32(s, 36 + samples * 2);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, rate);
    // Bytes per second: one channel of two bytes per sample, so 44100. The block size of 2 and the
    // 16 bits that follow must agree with it.
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        put16(s, static_cast<uint16_t>(int16_t(8000 * std::sin(i * 0.06))));
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // when the function returns.
    std::ofstream(path, std::ios::binary) << s;
}

// Pairs a value for SDL_AUDIODRIVER with what isSilent() must report under it.
struct Mode {
    const char* driver;
    bool silent;
};

class AudioEngineTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        // Has to come before the test's first audio() call, as SDL reads the variable when its
        // audio starts. The last argument overwrites the value left by the previous parameter.
        setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
        root = testsupport::FreshTestDir("qb_audio_");
        writeWav(root / "hit.ogg", 0.3);  // named as the stage names effects; the content decides the decoder
        writeWav(root / "BGM_01.wav", 0.5);
        std::ofstream(root / "junk.ogg") << "not a sound";
        engine::FileUtils::getInstance().setSearchPaths({root.string()});
    }
    void TearDown() override {
        // The engine goes first, while its files and the search path still exist.
        AudioEngine::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths({});
        std::filesystem::remove_all(root);
    }
    AudioEngine* audio() { return AudioEngine::getInstance(); }
    std::filesystem::path root;
};

}  // namespace

// None of these ids came from playEffect and no file was loaded, so the calls have nothing to act
// on. Both modes must get through them, and the silent flag must still hold after end().
TEST_P(AudioEngineTest, CallsBeforeAnyPlayAreHarmless) {
    AudioEngine* a = audio();
    a->stopEffect(5);
    a->pauseEffect(5);
    a->resumeEffect(0);
    a->pauseAllEffects();
    a->resumeAllEffects();
    a->stopAllEffects();
    a->unloadEffect("hit");
    a->stopBackgroundMusic();
    a->pauseBackgroundMusic();
    a->resumeBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_FALSE(a->isEffectPlaying(1));
    a->end();
    EXPECT_EQ(a->isSilent(), GetParam().silent);
}

TEST_P(AudioEngineTest, EffectIdsAreUniqueAndTrackPauseAndStop) {
    AudioEngine* a = audio();
    EXPECT_TRUE(a->preloadEffect("hit.ogg"));
    EXPECT_FALSE(a->preloadEffect("missing.ogg"));
    // Zero is the id for a failed play. A missing file gives it in both modes, since even a silent
    // engine looks for the file.
    EXPECT_EQ(a->playEffect("missing.ogg"), 0u);

    // More looping effects than the first set of channels.
    std::vector<unsigned> ids;
    // Looping keeps the 0.3 second sound from ending by itself, so all 40 must still be playing
    // when they are checked below.
    for (int i = 0; i < 40; ++i) ids.push_back(a->playEffect("hit.ogg", true));
    // The set drops duplicates, so equal sizes mean 40 different ids.
    std::set<unsigned> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    EXPECT_EQ(unique.count(0u), 0u);
    // The value that -1 turns into as an unsigned must not be handed out either.
    EXPECT_EQ(unique.count(0xFFFFFFFFu), 0u);
    for (unsigned id : ids) EXPECT_TRUE(a->isEffectPlaying(id));

    a->pauseEffect(ids[0]);
    // Paused and playing exclude each other, and pausing one id leaves its neighbour alone.
    EXPECT_TRUE(a->isEffectPaused(ids[0]));
    EXPECT_FALSE(a->isEffectPlaying(ids[0]));
    EXPECT_TRUE(a->isEffectPlaying(ids[1]));
    a->resumeEffect(ids[0]);
    EXPECT_TRUE(a->isEffectPlaying(ids[0]));

    a->pauseAllEffects();
    for (unsigned id : ids) EXPECT_TRUE(a->isEffectPaused(id));
    a->resumeAllEffects();
    for (unsigned id : ids) EXPECT_TRUE(a->isEffectPlaying(id));

    a->stopEffect(ids[2]);
    // A stopped id is neither playing nor paused, which sets it apart from a paused one.
    EXPECT_FALSE(a->isEffectPlaying(ids[2]));
    EXPECT_FALSE(a->isEffectPaused(ids[2]));
    // The channel it left is taken by a new effect; the old id must not reach it.
    unsigned next = a->playEffect("hit.ogg", true);
    EXPECT_EQ(unique.count(next), 0u);
    a->stopEffect(ids[2]);
    EXPECT_TRUE(a->isEffectPlaying(next));

    // Played without looping, this one may end at any moment, so only its id is checked and not
    // whether it still plays.
    unsigned once = a->playEffect("hit.ogg");
    EXPECT_NE(once, 0u);
    EXPECT_EQ(unique.count(once), 0u);

    a->stopAllEffects();
    for (unsigned id : ids) EXPECT_FALSE(a->isEffectPlaying(id));
    EXPECT_FALSE(a->isEffectPlaying(next));
}

TEST_P(AudioEngineTest, UnloadStopsWhatPlaysAndEndResetsButKeepsIdsAndVolumes) {
    AudioEngine* a = audio();
    unsigned loop = a->playEffect("hit.ogg", true);
    ASSERT_NE(loop, 0u);
    // Unloading stops the loop, yet the name stays usable: the next play succeeds and gets a new
    // id.
    a->unloadEffect("hit.ogg");
    EXPECT_FALSE(a->isEffectPlaying(loop));
    unsigned again = a->playEffect("hit.ogg", true);
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, loop);

    a->setEffectsVolume(0.25f);
    // Music volume is clamped to 0..1, so 3 reads back as 1 and -1 as 0.
    a->setBackgroundMusicVolume(3.0f);
    EXPECT_FLOAT_EQ(a->getEffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(a->getBackgroundMusicVolume(), 1.0f);
    a->setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(a->getBackgroundMusicVolume(), 0.0f);
    a->playBackgroundMusic("BGM_01.wav", true);

    a->end();
    EXPECT_FALSE(a->isEffectPlaying(again));
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(a->getEffectsVolume(), 0.25f);
    unsigned after = a->playEffect("hit.ogg", true);
    // The id counter runs on across end(). If it restarted, an id kept from before could name a
    // new effect.
    EXPECT_GT(after, again);
    EXPECT_TRUE(a->isEffectPlaying(after));
    EXPECT_EQ(a->isSilent(), GetParam().silent);
}

TEST_P(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    AudioEngine* a = audio();
    EXPECT_TRUE(a->preloadBackgroundMusic("BGM_01.wav"));
    EXPECT_FALSE(a->preloadBackgroundMusic("BGM_99.mp3"));

    a->playBackgroundMusic("BGM_01.wav", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    // Paused music counts as not playing, so this flag alone cannot tell a pause from a stop.
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->stopBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    // Resume only undoes a pause. After a stop it must not bring the music back.
    a->resumeBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());

    // A stop keeps the data; a play of another file replaces the music, a missing one leaves none.
    a->playBackgroundMusic("BGM_01.wav", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("BGM_99.mp3", true);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("BGM_01.wav", true);
    a->stopBackgroundMusic(true);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    // A stop with true must not prevent a later play of the same file.
    a->playBackgroundMusic("BGM_01.wav", false);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
}

TEST_P(AudioEngineTest, UndecodableFileFailsQuietlyWithADevice) {
    AudioEngine* a = audio();
    unsigned id = a->playEffect("junk.ogg");
    // A silent engine cannot decode, so it only checks that the file is there.
    EXPECT_EQ(id == 0, !GetParam().silent);
    a->playBackgroundMusic("junk.ogg", true);
    EXPECT_EQ(a->isBackgroundMusicPlaying(), GetParam().silent);
}

// Runs the tests once per mode. The lambda supplies the test name suffix, which must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, AudioEngineTest,
                         ::testing::Values(Mode{"dummy", false}, Mode{"qb_no_such_driver", true}),
                         [](const auto& info) { return info.param.silent ? "NoDevice" : "DummyDevice"; });

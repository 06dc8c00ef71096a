/*
 * Runs the shared audio engine against SDL's dummy audio driver and checks what it reports, logs
 * and allocates, with a few direct SDL_mixer queries. The fixture writes short tones into a
 * temporary directory, points the asset search paths there, and opens the device before each test;
 * teardown closes it and puts the paths back. The engine is one object shared by all tests, so a
 * setting that outlives a closed device has to be reset by the test that changed it. Playback
 * advances on its own while the tests run, so waits for it are polled with a time limit.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using engine::testing::makeTempDir;
using engine::testing::sourcePath;

// A mono 16-bit sine tone as a WAV file.
void writeTone(const std::string& path, double seconds, double amplitude = 6000) {
    // Frames are truncated to a whole number: 2.0 s gives 44100 of them, 0.05 s gives 1102 (from
    // 1102.5).
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    std::string data;
    // Appends the low bytes of a value, least significant first, as WAV requires on any host:
    // 22050 is 0x5622 and goes out as 22 56.
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    data += "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus two bytes a frame. A
    // 2 s tone has 88200 data bytes, so 88236 is written here.
    put(36 + frames * 2, 4);
    data += "WAVEfmt ";
    // In order: format chunk length, PCM, one channel, frames a second, bytes a second, bytes a
    // frame, bits a sample. The rate, the two byte counts and the sample width must agree with
    // each other.
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    data += "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = std::sin(2 * M_PI * 440 * i / rate);
        // Goes through the signed type first, since converting a negative double straight to an
        // unsigned type is undefined. The bit pattern is kept: -1 is stored as FF FF. The
        // amplitude must stay within 32767 for the same reason.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(amplitude * s)), 2);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // caller loads it.
    std::ofstream(path, std::ios::binary) << data;
}

// Waits (wall clock, bounded) for playback on the dummy driver to reach a state.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 5000) {
    // Only the sleeps are counted, so the default allows 500 of them, and a slow condition can
    // stretch the real wait.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) return true;
        SDL_Delay(10);
    }
    // One last look, because the state may have changed during the final sleep.
    return condition();
}

using engine::testing::LogCapture;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when audio is opened, so it must be set before isAvailable() below. The
        // final 1 overwrites any value already present, including one left by an earlier test.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_dir = makeTempDir("audio");
        // File names are appended directly, so the directory has to end in a separator. The long
        // tone outlasts a test's quick checks, while the blip is over soon enough to wait for.
        writeTone(m_dir + "long.wav", 2.0);
        writeTone(m_dir + "blip.wav", 0.05);
        std::ofstream(m_dir + "broken.ogg", std::ios::binary) << "OggS but not really a stream";
        // Must be read before the paths are replaced, or teardown would restore the temporary
        // ones.
        m_paths = FileUtils::shared().getSearchPaths();
        // Sounds are found along the search paths, like every other asset.
        FileUtils::shared().setSearchPaths({m_dir, sourcePath("tests/fixtures/audio/")});
        // A failure here skips the test body, but teardown still runs.
        ASSERT_TRUE(audio().isAvailable()) << "the dummy audio driver should always open";
    }
    void TearDown() override {
        audio().end();
        FileUtils::shared().setSearchPaths(m_paths);
    }
    // Static, so that lambdas without captures and other threads can reach the engine without the
    // fixture object.
    static AudioEngine& audio() { return AudioEngine::shared(); }

    std::string m_dir;
    std::vector<std::string> m_paths;
};

// The game's sounds are made at the mixer's rate (the content check holds them to it), so
// an effect is decoded as it is, into two channels of 16-bit samples: a second of sound
// is 88 kB, not twice that resampled to 44100 Hz.
TEST_F(AudioEngineTest, TheMixerRunsAtTheRateOfTheGamesSoundsAndDecodesThemAsTheyAre) {
    // The query returns 0 while no device is open, so this relies on the one opened in SetUp.
    int rate = 0, channels = 0;
    Uint16 sampleFormat = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &sampleFormat, &channels), 0);
    EXPECT_EQ(rate, AudioEngine::kMixRate);
    EXPECT_EQ(channels, 2);
    Mix_Chunk* second = Mix_LoadWAV((m_dir + "long.wav").c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->alen, 2u * AudioEngine::kMixRate * 2 * 2);  // 2 s, 2 channels, 2 bytes
    Mix_FreeChunk(second);
}

TEST_F(AudioEngineTest, BackgroundMusicPlaysPausesResumesAndStops) {
    audio().preloadBackgroundMusic("long.wav");
    audio().playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Resuming stopped music does not restart it.
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Without the loop flag the music ends by itself.
    audio().playBackgroundMusic("blip.wav", false);
    EXPECT_TRUE(eventually([] { return !audio().isBackgroundMusicPlaying(); }));
    audio().playBackgroundMusic("blip.wav", true);
    // Four times the length of the blip, so music that did not loop would have ended by now.
    SDL_Delay(200);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic(true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// Each thread is joined before the checks, so the calls come from another thread but never overlap
// with this one. Both sounds loop, so neither can end by itself and pass for paused.
TEST_F(AudioEngineTest, HostThreadsMayPauseAndResume) {
    audio().playBackgroundMusic("long.wav", true);
    const unsigned id = audio().playEffect("long.wav", true);
    std::thread([] {
        audio().pauseBackgroundMusic();
        audio().pauseAllEffects();
    }).join();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(audio().isEffectPlaying(id));
    std::thread([] {
        audio().resumeBackgroundMusic();
        audio().resumeAllEffects();
    }).join();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isEffectPlaying(id));
}

TEST_F(AudioEngineTest, EffectsHaveIdsAndStopIndividually) {
    const unsigned a = audio().playEffect("long.wav");
    const unsigned b = audio().playEffect("long.wav", true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio().isEffectPlaying(a));
    audio().stopEffect(a);
    EXPECT_FALSE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().pauseEffect(b);
    EXPECT_FALSE(audio().isEffectPlaying(b));
    audio().resumeEffect(b);
    EXPECT_TRUE(audio().isEffectPlaying(b));

    audio().pauseAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(b));
    audio().resumeAllEffects();
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(b));
    // Stale and unknown ids are harmless.
    audio().stopEffect(a);
    // 0 is what playEffect returns when nothing was started, so callers may well hand it back.
    audio().stopEffect(0);
    audio().stopEffect(123456);
}

TEST_F(AudioEngineTest, AnEffectPlaysOnceUnlessLooped) {
    audio().preloadEffect("blip.wav");
    const unsigned once = audio().playEffect("blip.wav");
    // Started just after the first at the same length: once that one has ended, this one is still
    // playing only if it loops.
    const unsigned looped = audio().playEffect("blip.wav", true);
    EXPECT_TRUE(eventually([&] { return !audio().isEffectPlaying(once); }));
    EXPECT_TRUE(audio().isEffectPlaying(looped));
    // Unloading stops it; playing again loads it again.
    audio().unloadEffect("blip.wav");
    EXPECT_FALSE(audio().isEffectPlaying(looped));
    EXPECT_NE(audio().playEffect("blip.wav"), 0u);
}

TEST_F(AudioEngineTest, EveryDecoderTheMixerHasPlaysItsFixture) {
    // The decoders depend on how SDL_mixer was built, so the list decides which fixtures are
    // tried.
    std::vector<std::string> decoders;
    decoders.reserve(static_cast<std::size_t>(Mix_GetNumMusicDecoders()));
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) decoders.push_back(Mix_GetMusicDecoder(i));
    const auto has = [&](const char* name) {
        return std::find(decoders.begin(), decoders.end(), name) != decoders.end();
    };
    struct Case {
        const char* file;
        bool available;
    };
    const Case cases[] = {{"tone.ogg", has("OGG")}, {"tone.mp3", has("MP3") || has("MPG123")}};
    int tested = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.available) continue;
        ++tested;
        audio().playBackgroundMusic(c.file, true);
        EXPECT_TRUE(audio().isBackgroundMusicPlaying());
        const unsigned id = audio().playEffect(c.file);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(audio().isEffectPlaying(id));
        audio().stopBackgroundMusic();
    }
    // Without this the test would pass with every case skipped.
    EXPECT_GT(tested, 0) << "SDL_mixer decodes neither Ogg nor MP3 here";
}

TEST_F(AudioEngineTest, MissingOrBrokenFilesAreLoggedAndPlayNothing) {
    LogCapture logs;
    // Good music is started first, to show that a failed request also ends what was playing
    // instead of leaving it on.
    audio().playBackgroundMusic("long.wav", true);
    audio().playBackgroundMusic("mp3/no_such_music.mp3", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().playEffect("mp3/no_such_effect.mp3"), 0u);
    EXPECT_EQ(audio().playEffect("broken.ogg"), 0u);
    audio().preloadEffect("");
    EXPECT_EQ(logs.count("no_such_music.mp3"), 1);
    EXPECT_EQ(logs.count("no_such_effect.mp3"), 1);
    EXPECT_EQ(logs.count("broken.ogg"), 1);
    // A later good request still works.
    EXPECT_NE(audio().playEffect("long.wav"), 0u);
}

// Effects play on every hit of a battle: a name is looked up and decoded once, a missing
// or broken one is reported once, and playing a known name again allocates nothing.
TEST_F(AudioEngineTest, AnEffectNameIsResolvedOnce) {
    LogCapture logs;
    const std::string known = "blip.wav";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio().playEffect("mp3/no_such_effect.mp3"), 0u);
        EXPECT_EQ(audio().playEffect("broken.ogg"), 0u);
        EXPECT_NE(audio().playEffect(known), 0u);
    }
    EXPECT_EQ(logs.count("no_such_effect.mp3"), 1);
    EXPECT_EQ(logs.count("broken.ogg"), 1);
    const std::uint64_t before = allocationsOnThisThread();
    for (int i = 0; i < 10; ++i) {
        audio().playEffect(known);
        // At 22 characters this name exceeds the 15 that libstdc++ keeps inside a string, so
        // building a std::string from it on each call would show up as an allocation.
        audio().playEffect("mp3/no_such_effect.mp3");
    }
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    // Unloading forgets the name: a file that appears later is found.
    audio().unloadEffect("late.wav");
    EXPECT_EQ(audio().playEffect("late.wav"), 0u);
    writeTone(m_dir + "late.wav", 0.05);
    // The earlier miss can be remembered both by the path cache and by the engine, so both are
    // told to forget it before the retry.
    FileUtils::shared().purgeCachedPaths();
    audio().unloadEffect("late.wav");
    EXPECT_NE(audio().playEffect("late.wav"), 0u);
}

// A battle switches to the boss's music in the fight: music preloaded or played before is
// switched to by its name without a file look-up or a string, and released music is
// looked up again.
TEST_F(AudioEngineTest, SwitchingToKnownMusicMakesNothing) {
    // Long enough, at 27 characters, that a temporary std::string would need the heap and spoil
    // the count below.
    const char* boss = "music_of_the_boss_fight.wav";
    writeTone(m_dir + boss, 2.0);
    audio().preloadBackgroundMusic(boss);
    audio().playBackgroundMusic("long.wav", true);
    const std::uint64_t before = allocationsOnThisThread();
    audio().playBackgroundMusic(boss, true);
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getBackgroundMusicFile(), boss);
    // With true the music is released as well as stopped, which is why the file name becomes empty
    // and the next play has to load it again.
    audio().stopBackgroundMusic(true);
    EXPECT_EQ(audio().getBackgroundMusicFile(), "");
    audio().playBackgroundMusic(boss, true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getBackgroundMusicFile(), boss);
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    // Repeats the engine's scaling, truncation included: if the level were 0.6, a volume of 0.5
    // would give 0.5 * 0.6 * 128 = 38.4, so 38.
    const auto musicAt = [](float volume) {
        return static_cast<int>(volume * AudioEngine::kMusicLevel * MIX_MAX_VOLUME);
    };
    audio().setBackgroundMusicVolume(2);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1);
    // Passing -1 reads the mixer's volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), musicAt(1));
    audio().setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), musicAt(0.5f));
    audio().setEffectsVolume(-1);
    EXPECT_EQ(audio().getEffectsVolume(), 0);
    // NaN fails every ordered comparison, so a plain minimum and maximum can let it through.
    audio().setEffectsVolume(NAN);
    EXPECT_EQ(audio().getEffectsVolume(), 0);
    // Volumes survive closing and reopening the device.
    audio().end();
    ASSERT_TRUE(audio().isAvailable());
    EXPECT_EQ(Mix_VolumeMusic(-1), musicAt(0.5f));
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    // Volumes outlive the device, so without this reset later tests would run with silent effects
    // and quieter music.
    audio().setEffectsVolume(1);
    audio().setBackgroundMusicVolume(1);
}

TEST_F(AudioEngineTest, AnEffectSoundsAtMostTwiceAndAFurtherStartStopsTheOldest) {
    const unsigned first = audio().playEffect("long.wav");
    const unsigned second = audio().playEffect("long.wav");
    // A different file, to show that the limit of two counts per effect and not over all of them.
    const unsigned other = audio().playEffect("tone.ogg");
    EXPECT_TRUE(audio().isEffectPlaying(first));
    const unsigned third = audio().playEffect("long.wav");
    EXPECT_FALSE(audio().isEffectPlaying(first));
    for (unsigned id : {second, third, other}) EXPECT_TRUE(audio().isEffectPlaying(id));
}

// Full-scale music under a burst of full-scale effects: the mixed output never reaches
// the clipping level, yet stays loud.
TEST_F(AudioEngineTest, ABurstOfEffectsOverTheMusicDoesNotClip) {
    // The post-mix callback is a plain function pointer and cannot capture, hence statics; it runs
    // on the audio thread, hence atomics. They keep their values if the test is repeated in one
    // process, so they are zeroed before the callback is installed.
    static std::atomic<int> peak{0};
    static std::atomic<long> clipped{0};
    static std::atomic<long> samples{0};
    peak = 0;
    clipped = 0;
    samples = 0;
    Mix_SetPostMix(
        [](void*, Uint8* stream, int bytes) {
            const auto* s = reinterpret_cast<const std::int16_t*>(stream);
            for (int i = 0; i < bytes / 2; ++i) {
                // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
                const int v = std::abs(static_cast<int>(s[i]));
                if (v >= 32767) ++clipped;
                // Separate load and store are enough here, as the callback is the only writer
                // while it is installed.
                if (v > peak) peak = v;
            }
            samples += bytes / 2;
        },
        nullptr);
    // Four names are needed because one effect sounds at most twice: the 20 starts below leave up
    // to eight effects over the music.
    for (const char* name : {"loud1.wav", "loud2.wav", "loud3.wav", "loud4.wav"}) {
        writeTone(m_dir + name, 2.0, 32767);
    }
    audio().playBackgroundMusic("loud1.wav", true);
    for (int round = 0; round < 5; ++round) {
        for (const char* name : {"loud1.wav", "loud2.wav", "loud3.wav", "loud4.wav"}) {
            audio().playEffect(name);
        }
    }
    // Samples of both channels are counted, so kMixRate of them last half a second. The count
    // starts after the burst, so the window covers the full pile-up.
    const long wanted = samples + AudioEngine::kMixRate;  // half a second of stereo output
    EXPECT_TRUE(eventually([&] { return samples >= wanted; }));
    // Removed before the results are read, so that they no longer change.
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_EQ(clipped, 0);
    // Keeps the test from passing on silence or on a mix that is simply turned far down.
    EXPECT_GT(peak, 32767 / 2);
}

TEST_F(AudioEngineTest, WithoutADeviceEveryCallDoesNothing) {
    // The driver name matters only when a device is opened, so the open one has to be closed
    // first.
    audio().end();
    setenv("SDL_AUDIODRIVER", "zx-no-such-driver", 1);
    LogCapture logs;
    EXPECT_FALSE(audio().isAvailable());
    audio().preloadBackgroundMusic("long.wav");
    audio().playBackgroundMusic("long.wav", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().rewindBackgroundMusic();
    audio().stopBackgroundMusic(true);
    audio().preloadEffect("long.wav");
    const unsigned id = audio().playEffect("long.wav");
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(audio().isEffectPlaying(id));
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopAllEffects();
    audio().unloadEffect("long.wav");
    audio().setEffectsVolume(0.5f);
    // Logged once, not on every call.
    EXPECT_EQ(logs.count("sound is off"), 1);
    // The total is checked too, so no other message may come from any of these calls.
    EXPECT_EQ(logs.lines.size(), 1u);
    // Closing again before the driver is restored lets the next call make a fresh attempt, showing
    // that a failed open is not final.
    audio().end();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(audio().isAvailable());
    EXPECT_NE(audio().playEffect("long.wav"), 0u);
}

}  // namespace
}  // namespace engine

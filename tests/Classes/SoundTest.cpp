/*
 * Checks the Sound switches against the audio engine running on SDL's dummy driver. SetUp writes
 * two tone files, and the tests pass their paths to Sound and read back either the returned id or
 * the engine's playing state. Sound and AudioEngine keep process-wide state, so Sound is reset on
 * both sides of a test, and a test skips itself when no audio device is available.
 */
#include "Classes/Sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/platform/AudioEngine.h"
#include "tests/support/EngineFixture.h"

namespace {

// A short, quiet 8 kHz mono tone as a WAV file.
std::string writeTone(const std::string& dir, const std::string& name) {
    const std::uint32_t rate = 8000, samples = 4000;
    // The name is appended as it stands, so dir has to end in a separator.
    std::string path = dir + name;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 header bytes and 4000 two-byte samples, 8036 in
    // all.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // Twenty samples high and twenty low make a period of 40, a 200 Hz square wave lasting 0.5 s.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i % 40 < 20) ? 3000 : -3000));
    return path;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when audio is initialised, so it is set before anything touches
        // the engine.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Sound::reset();
        m_dir = engine::testing::makeTempDir("sound");
        m_effect = writeTone(m_dir, "blip.wav");
        m_music = writeTone(m_dir, "tune.wav");
    }
    void TearDown() override {
        engine::AudioEngine::shared().end();
        Sound::reset();
    }
    std::string m_dir, m_effect, m_music;
};

TEST_F(SoundTest, SwitchedOffSoundPlaysNothingAndReturnsZero) {
    if (!engine::AudioEngine::shared().isAvailable()) GTEST_SKIP() << "no audio device";
    Sound::setIsSound(false);
    EXPECT_EQ(Sound::playEffect(m_effect.c_str()), 0u);
    EXPECT_EQ(Sound::playmp3(m_effect.c_str()), 0u);
    Sound::setIsSound(true);
    // The same file plays once the switch is back on, so the zeros above came from the switch.
    EXPECT_NE(Sound::playmp3(m_effect.c_str()), 0u);
}

TEST_F(SoundTest, ShortNamesUseThePrefixAfterPreloading) {
    if (!engine::AudioEngine::shared().isAvailable()) GTEST_SKIP() << "no audio device";
    // Before the preload a short name is played as it stands.
    EXPECT_NE(Sound::playEffect(m_effect.c_str()), 0u);
    Sound::roadSound();
    EXPECT_EQ(Sound::getPrefix(), "ogg/");
    // Now the same text is looked up as "ogg/<name>.ogg", which does not exist here.
    EXPECT_EQ(Sound::playEffect(m_effect.c_str()), 0u);
}

TEST_F(SoundTest, ResumingKeepsTheTrackAndMusicSwitchPauses) {
    if (!engine::AudioEngine::shared().isAvailable()) GTEST_SKIP() << "no audio device";
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    Sound::playMp3Music(m_music.c_str());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    Sound::isPauseMusic(false);  // only resumes: still the same, still playing
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    Sound::setIsMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    Sound::resumeMusic();  // music is off: stays paused
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // No track is started here: switching on resumes the paused one.
    Sound::setIsMusic(true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    Sound::setIsMusic(false);
    Sound::playMp3Music(m_music.c_str());  // ignored while off
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace

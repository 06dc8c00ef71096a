#include "tools/check-content/SoundFileCheck.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Format.h"
#include "engine/platform/FileUtils.h"
#include "tools/check-content/ContentReport.h"
#include "tools/check-content/SoundMeasure.h"

using engine::format;

namespace {

// The sample rate of the generated sounds.
constexpr int kContentRate = 22050;  // the game mixes at this rate (AudioEngine::kMixRate)
// The loudness the content generator levels every effect to, the lower one of the sounds a
// skill repeats several times a second while it fires (LK), and how far an encoded file
// may stray from it.
constexpr double kEffectLevel = -13.0;
constexpr double kFiringLevel = -21.0;
constexpr double kLevelTolerance = 1.5;
// A music loop: long enough not to wear on a player, short enough to stay small.
constexpr double kShortestLoop = 60;
constexpr double kLongestLoop = 120;
// A step at the loop join is a click when it is larger than this and clearly larger than
// the steps the waveform takes around the join.
constexpr double kJoinStepFloor = 0.01;
constexpr double kJoinOverNearby = 1.5;
// Longer quiet across the join is heard as a gap.
constexpr double kLongestQuietMs = 10;

// The size test comes first because the unsigned subtraction would wrap on a text shorter than the
// ending.
bool endsWith(const std::string& text, const char* end) {
    std::string tail(end);
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Accepts an ID3 tag or a frame sync of eleven set bits: for FF FB, 0xfb & 0xe0 gives 0xe0. The
// casts matter where char is signed.
bool looksLikeMp3(const std::string& data) {
    if (data.compare(0, 3, "ID3") == 0) return true;
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xff &&
           (static_cast<unsigned char>(data[1]) & 0xe0) == 0xe0;
}

}  // namespace

SoundFileCheck::SoundFileCheck(ContentReport& report) : m_report(report) {}

SoundFileCheck::~SoundFileCheck() {
    // A failed opening has already undone its own steps in check().
    if (!m_open) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundFileCheck::open() {
    if (m_open || m_failed) return m_open;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    m_failed = SDL_InitSubSystem(SDL_INIT_AUDIO) != 0;
    if (!m_failed) {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        // At the content's own rate: converting a whole sound to another rate rings at its
        // ends, which the looping player (one stream, resampled on the fly) never plays.
        m_failed = Mix_OpenAudio(kContentRate, AUDIO_S16SYS, 1, 1024) != 0;
        Uint16 sampleFormat = 0;
        if (!m_failed && (Mix_QuerySpec(&m_rate, &sampleFormat, &m_channels) == 0 ||
                          sampleFormat != AUDIO_S16SYS)) {
            SDL_SetError("the mixer did not open with 16-bit samples");
            Mix_CloseAudio();
            m_failed = true;
        }
        if (m_failed) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    m_open = !m_failed;
    if (m_failed) {
        m_report.problemLine(std::string("sounds: the mixer does not open (") + SDL_GetError() +
                             "); no sound was decoded");
    }
    return m_open;
}

void SoundFileCheck::check(const std::string& file, const RequiredContent::SoundNeed& need) {
    auto data = engine::FileUtils::shared().getFileData(file);
    if (!data) {
        m_report.problem(file, "cannot be read");
        return;
    }
    if (endsWith(file, ".ogg") && data->compare(0, 4, "OggS") != 0) {
        m_report.problem(file, "not an Ogg file");
        return;
    }
    if (endsWith(file, ".mp3") && !looksLikeMp3(*data)) {
        m_report.problem(file, "not an MP3 file");
        return;
    }
    if (!open()) return;
    std::string path = engine::FileUtils::shared().fullPathForFilename(file);
    // The mixer decodes a whole sound with the decoder it streams music with, so the
    // samples measured here are the ones a looping player plays.
    std::vector<float> samples = decode(file, path);
    if (need.effect && !samples.empty()) checkLevel(file, samples, need.firing);
    if (need.music) {
        if (Mix_Music* music = Mix_LoadMUS(path.c_str())) {
            Mix_FreeMusic(music);
            if (!samples.empty()) checkLoop(file, samples);
        } else {
            m_report.problem(file, std::string("does not decode as music: ") + Mix_GetError());
        }
    }
}

std::vector<float> SoundFileCheck::decode(const std::string& file, const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        m_report.problem(file, std::string("does not decode as an effect: ") + Mix_GetError());
        return {};
    }
    const auto channels = static_cast<std::size_t>(m_channels);
    const std::size_t frames = chunk->alen / sizeof(std::int16_t) / channels;
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            std::int16_t sample = 0;
            std::memcpy(&sample, chunk->abuf + (i * channels + c) * sizeof sample, sizeof sample);
            sum += static_cast<float>(sample) / 32768.0f;
        }
        mono[i] = sum / static_cast<float>(channels);
    }
    Mix_FreeChunk(chunk);
    return mono;
}

void SoundFileCheck::checkLevel(const std::string& file, const std::vector<float>& samples,
                                bool firing) {
    const double level = loudnessLK(samples, m_rate);
    const double target = firing ? kFiringLevel : kEffectLevel;
    if (level < target - kLevelTolerance || level > target + kLevelTolerance) {
        m_report.problem(file,
                         format("loudness %.1f LK, but %s are levelled to %.0f ± %.1f LK", level,
                                firing ? "firing sounds" : "effects", target, kLevelTolerance));
    }
}

void SoundFileCheck::checkLoop(const std::string& file, const std::vector<float>& samples) {
    const LoopJoin join = measureLoopJoin(samples, m_rate);
    if (join.seconds < kShortestLoop || join.seconds > kLongestLoop) {
        m_report.problem(file, format("loops every %.1f s, not within %.0f to %.0f s", join.seconds,
                                      kShortestLoop, kLongestLoop));
    }
    if (join.step > kJoinStepFloor && join.step > kJoinOverNearby * join.nearbyStep) {
        m_report.problem(file, format("clicks at the loop join: a step of %.3f where the "
                                      "waveform nearby steps at most %.3f",
                                      join.step, join.nearbyStep));
    }
    if (join.quietMs > kLongestQuietMs) {
        m_report.problem(file,
                         format("%.0f ms of silence across the loop join (a gap)", join.quietMs));
    }
}

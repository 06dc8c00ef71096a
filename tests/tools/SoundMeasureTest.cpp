#include "tools/check-content/SoundMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int kRate = 22050;

std::vector<float> sine(double hz, double amplitude, double seconds, double silenceBefore = 0) {
    std::vector<float> out(static_cast<std::size_t>(silenceBefore * kRate), 0.0f);
    const auto n = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate)));
    }
    return out;
}

}  // namespace

// A 1 kHz tone reads as broadcast meters read it: its level in dBFS less 3 dB (a sine's
// mean power is half its peak power), whatever its amplitude.
TEST(SoundMeasure, LoudnessOfATone) {
    for (double amplitude : {1.0, 0.5, 0.1}) {
        SCOPED_TRACE(amplitude);
        EXPECT_NEAR(loudnessLK(sine(1000, amplitude, 1.0), kRate),
                    20 * std::log10(amplitude) - 3.01, 0.3);
    }
}

// What the ear weighs less counts less: a sound shorter than the window (its silence
// counts), a rumble below the low cut; silence has no level.
TEST(SoundMeasure, LoudnessWeighsDurationAndPitch) {
    const double tone = loudnessLK(sine(1000, 0.5, 0.4), kRate);
    EXPECT_NEAR(loudnessLK(sine(1000, 0.5, 0.05), kRate), tone - 6.0, 0.5);
    EXPECT_LT(loudnessLK(sine(20, 0.5, 0.4), kRate), tone - 6.0);
    EXPECT_EQ(loudnessLK(std::vector<float>(kRate, 0.0f), kRate), -120);
    EXPECT_EQ(loudnessLK({}, kRate), -120);
}

TEST(SoundMeasure, LoopJoin) {
    // Whole cycles: the join continues the wave.
    const LoopJoin whole = measureLoopJoin(sine(441, 0.5, 1.0), kRate);
    EXPECT_NEAR(whole.seconds, 1.0, 1e-9);
    EXPECT_LE(whole.step, whole.nearbyStep);
    EXPECT_LT(whole.quietMs, 1.0);
    // Cut at a crest: the wave drops from 0.5 to 0 in one sample.
    const LoopJoin cut = measureLoopJoin(sine(441, 0.5, 1.0 + 0.25 / 441), kRate);
    EXPECT_NEAR(cut.step, 0.5, 0.01);
    EXPECT_LT(cut.nearbyStep, 0.1);
    // A tenth of a second of silence before the sound is a tenth of a second of gap.
    const LoopJoin late = measureLoopJoin(sine(441, 0.5, 1.0, 0.1), kRate);
    EXPECT_NEAR(late.quietMs, 100.0, 1.0);
    EXPECT_DOUBLE_EQ(measureLoopJoin(std::vector<float>(100, 0.0f), kRate).quietMs,
                     1000.0 * 100 / kRate);
}

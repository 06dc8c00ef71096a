/*
 * Turns decoded samples into the numbers that sound checks compare with limits. Loudness runs the
 * samples through two filters in series, adds up the squared output and keeps the strongest
 * window. The loop measure works on the unfiltered samples, comparing the two ends of the sound as
 * if they were adjacent. Neither function keeps state between calls.
 */
#include "tools/check-content/SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kWindowSeconds = 0.2;
constexpr double kHopSeconds = 0.02;
constexpr double kNearbySeconds = 0.005;
constexpr float kQuiet = 0.01f;  // -40 dBFS

// One second-order section, direct form I, normalised so that a0 = 1.
class Biquad {
public:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0) {}

    double operator()(double x) {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        // The older value must move down before the newer one overwrites it, or both delays would
        // hold the same sample.
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    // The delays start as silence and carry over between calls, so each sound needs fresh filters.
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// The high shelf of the K-weighting: +4 dB above 1.5 kHz (the cookbook's shelf, Q 1/√2).
Biquad highShelf(int rate) {
    const double w = 2 * std::numbers::pi * 1500.0 / rate;
    // The square root of the shelf's gain: 10^(4/40) is about 1.259, and its square, 1.585, is +4
    // dB.
    const double amp = std::pow(10.0, 4.0 / 40);
    const double alpha = std::sin(w) / (2 * (1 / std::numbers::sqrt2));
    const double cw = std::cos(w);
    const double sa = 2 * std::sqrt(amp) * alpha;
    return {amp * ((amp + 1) + (amp - 1) * cw + sa), -2 * amp * ((amp - 1) + (amp + 1) * cw),
            amp * ((amp + 1) + (amp - 1) * cw - sa), (amp + 1) - (amp - 1) * cw + sa,
            2 * ((amp - 1) - (amp + 1) * cw),        (amp + 1) - (amp - 1) * cw - sa};
}

// The low cut of the K-weighting: a high pass at 38 Hz, Q 0.5.
Biquad lowCut(int rate) {
    const double w = 2 * std::numbers::pi * 38.0 / rate;
    const double alpha = std::sin(w) / (2 * 0.5);
    const double cw = std::cos(w);
    return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
}

}  // namespace

double loudnessLK(const std::vector<float>& samples, int rate) {
    if (samples.empty() || rate <= 0) return -120;
    Biquad shelf = highShelf(rate);
    Biquad cut = lowCut(rate);
    const auto window = static_cast<std::size_t>(kWindowSeconds * rate);
    // At 22050 Hz the window is 4410 samples and the hop 441; at least 1 keeps the scan advancing.
    const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(kHopSeconds * rate));
    // Running sums of the weighted power; a short sound is padded with silence.
    std::vector<double> sum(std::max(samples.size(), window) + 1, 0.0);
    // sum[i] holds the power of all samples before i, so any window costs one subtraction.
    for (std::size_t i = 0; i + 1 < sum.size(); ++i) {
        const double x = i < samples.size() ? samples[i] : 0.0;
        const double y = cut(shelf(x));
        sum[i + 1] = sum[i] + y * y;
    }
    double loudest = 0;
    for (std::size_t start = 0; start + window < sum.size(); start += hop) {
        loudest = std::max(loudest, (sum[start + window] - sum[start]) / window);
    }
    // The floor keeps log10 away from zero. A mean power of 0.1 gives -10.691.
    return loudest > 1e-12 ? -0.691 + 10 * std::log10(loudest) : -120;
}

LoopJoin measureLoopJoin(const std::vector<float>& samples, int rate) {
    LoopJoin join;
    if (samples.size() < 2 || rate <= 0) return join;
    const std::size_t n = samples.size();
    join.seconds = static_cast<double>(n) / rate;
    join.step = std::fabs(samples.front() - samples.back());
    // Half the length at most, so the two sides never overlap. At 22050 Hz this is 111, which
    // compares 110 steps per side.
    const std::size_t nearby = std::min(n / 2, static_cast<std::size_t>(kNearbySeconds * rate) + 1);
    for (std::size_t i = 1; i < nearby; ++i) {
        join.nearbyStep =
            std::max({join.nearbyStep, static_cast<double>(std::fabs(samples[i] - samples[i - 1])),
                      static_cast<double>(std::fabs(samples[n - i] - samples[n - i - 1]))});
    }
    auto loud = [](float x) { return std::fabs(x) >= kQuiet; };
    auto head = std::find_if(samples.begin(), samples.end(), loud);
    // Returning here keeps an entirely quiet sound from being counted from both ends.
    if (head == samples.end()) {
        join.quietMs = 1000.0 * join.seconds;
        return join;
    }
    auto tail = std::find_if(samples.rbegin(), samples.rend(), loud);
    // 100 quiet samples at the start and 120 at the end make 220, about 10 ms at 22050 Hz.
    const auto quiet = (head - samples.begin()) + (tail - samples.rbegin());
    join.quietMs = 1000.0 * static_cast<double>(quiet) / rate;
    return join;
}

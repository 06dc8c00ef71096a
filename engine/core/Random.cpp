/*
 * Seeds the generator, holds its two process-wide streams and draws bounded integers. seed()
 * spreads one 64-bit number over the four state words that nextU32() advances, and nextInt()
 * scales one such draw to its range.
 */
#include "engine/core/Random.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

Random& Random::shared() {
    static Random gameplay = [] {
        Random r;
        // This flag arms the drawing check in nextU32(); seed() leaves it alone, so a re-seeded
        // stream stays guarded.
        r.m_gameplay = true;
        return r;
    }();
    return gameplay;
}

void Random::failGameplayDrawWhileDrawing() {
    std::fprintf(stderr,
                 "engine: the gameplay random stream was drawn from while the scene is "
                 "visited or drawn; draw decoration from Random::cosmetic() and gameplay in "
                 "updates\n");
    std::abort();
}

Random& Random::cosmetic() {
    // A different default seed, so the two streams never run in lockstep.
    static Random decoration(kDefaultSeed ^ 0xC05E71C5ull);
    return decoration;
}

void Random::seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = splitmix64(x);
    const std::uint64_t b = splitmix64(x);
    m_s[0] = static_cast<std::uint32_t>(a);
    m_s[1] = static_cast<std::uint32_t>(a >> 32);
    m_s[2] = static_cast<std::uint32_t>(b);
    m_s[3] = static_cast<std::uint32_t>(b >> 32);
    // xoshiro must not start from all zeros.
    if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0) m_s[0] = 1;
    m_draws = 0;
}

int Random::nextInt(int lo, int hi) {
    // A one-value or reversed range returns without drawing, so the stream's position does not
    // move.
    if (hi <= lo) return lo;
    // Widened to 64 bits because the full int range has a span of 2^32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Multiply-shift maps 32 random bits onto the span without a modulo.
    const std::uint64_t pick = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
    // For lo 1 and hi 6 the span is 6, so a draw of 0x80000000 picks 3 and returns 4.
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(pick));
}

}  // namespace engine

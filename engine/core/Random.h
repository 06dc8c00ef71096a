#pragma once

#include <cstdint>

namespace engine {

// A small, fast, deterministic generator (xoshiro128+ seeded through splitmix64).
//
// Two process-wide streams exist so that decoration can never change how a battle plays:
// `shared()` is the gameplay stream (bullets, paths, waves), `cosmetic()` serves purely
// decorative randomness (background sparkles, hit flashes). Both start from fixed seeds,
// so a headless run is repeatable; the host re-seeds them from its seed option. Neither
// is thread-safe: use them on the main thread only.
//
// Drawing must not change how a battle plays (a frame drawn twice, or skipped, would), so
// nothing may draw from the gameplay stream while a scene is visited or drawn: the director
// holds a DrawScope around both. Builds with ZX_DEBUG_CHECKS (debug and sanitizer builds)
// abort with a message on such a draw; decoration takes the cosmetic stream.
class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5A45504859524958ull;

    explicit Random(std::uint64_t seed = kDefaultSeed) { this->seed(seed); }

    static Random& shared();
    static Random& cosmetic();

    // Marks the scene as being visited or drawn for as long as it lives (scopes nest).
    class DrawScope {
    public:
        DrawScope() { ++s_drawScopes; }
        ~DrawScope() { --s_drawScopes; }
        DrawScope(const DrawScope&) = delete;
        DrawScope& operator=(const DrawScope&) = delete;
    };
    static bool isDrawing() { return s_drawScopes > 0; }

    // Restarts the sequence; equal seeds give equal sequences.
    void seed(std::uint64_t seed);
    // Numbers drawn since the last seed: the stream's position, which a replay compares.
    std::uint64_t draws() const { return m_draws; }

    std::uint32_t nextU32() {
#ifdef ZX_DEBUG_CHECKS
        if (m_gameplay && s_drawScopes > 0) failGameplayDrawWhileDrawing();
#endif
        ++m_draws;
        const std::uint32_t result = m_s[0] + m_s[3];
        const std::uint32_t t = m_s[1] << 9;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = (m_s[3] << 11) | (m_s[3] >> 21);
        return result;
    }
    // Uniform in [0, 1), 24 bits of resolution.
    float next01() {
        return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f);
    }
    // Uniform in [-1, 1].
    float nextMinus1To1() {
        return static_cast<float>(nextU32() >> 8) * (2.0f / 16777215.0f) - 1.0f;
    }
    // Uniform integer in [lo, hi]; returns lo when hi < lo.
    int nextInt(int lo, int hi);

private:
    [[noreturn]] static void failGameplayDrawWhileDrawing();

    static inline int s_drawScopes = 0;
    std::uint32_t m_s[4];
    std::uint64_t m_draws = 0;
    bool m_gameplay = false;  // the shared() stream
};

}  // namespace engine

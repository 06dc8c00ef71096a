/*
 * Accumulates per-frame costs into running sums and peaks, and turns them into text on request.
 * Each added sample updates the totals first and is then sorted into warm-up, unsteady or settled,
 * so the allocation figures of the settled group stay free of the other two. No samples are stored
 * except the last, so memory use does not grow with the length of a run.
 */
#include "engine/director/FrameStats.h"

#include <algorithm>

#include "engine/core/Format.h"

namespace engine {

void FrameStats::add(const FrameSample& frame) {
    ++m_frames;
    m_last = frame;
    m_peak.milliseconds = std::max(m_peak.milliseconds, frame.milliseconds);
    m_peak.drawCalls = std::max(m_peak.drawCalls, frame.drawCalls);
    m_peak.quads = std::max(m_peak.quads, frame.quads);
    m_peak.particles = std::max(m_peak.particles, frame.particles);
    m_peak.allocations = std::max(m_peak.allocations, frame.allocations);
    m_sum.milliseconds += frame.milliseconds;
    m_sum.drawCalls += frame.drawCalls;
    m_sum.quads += frame.quads;
    m_sum.particles += frame.particles;
    m_sum.allocations += frame.allocations;
    // m_frames already includes this frame, so frames 1 to 300 stop here and frame 301 is the
    // first that can count as settled or unsteady. The peaks and sums above have taken it in
    // either way.
    if (m_frames <= kSettleFrames) return;
    if (!frame.steady) {
        ++m_unsteady;
        return;
    }
    ++m_settled;
    if (frame.allocations > 0) ++m_settledAllocating;
    m_settledAllocationPeak = std::max(m_settledAllocationPeak, frame.allocations);
}

// Counts are rounded to the nearest whole number by adding 0.5 before truncating: 10 draw calls
// over 4 frames give 2.5, reported as 3. With no frames it returns a zeroed sample instead of
// dividing by zero.
FrameSample FrameStats::mean() const {
    if (m_frames == 0) return {};
    const double n = static_cast<double>(m_frames);
    auto avg = [n](std::uint64_t sum) {
        return static_cast<std::uint64_t>(static_cast<double>(sum) / n + 0.5);
    };
    return {m_sum.milliseconds / n, avg(m_sum.drawCalls), avg(m_sum.quads), avg(m_sum.particles),
            avg(m_sum.allocations)};
}

std::string FrameStats::summaryLine() const {
    const FrameSample m = mean();
    // Means of counts are divided again here because mean() has rounded its own; only the
    // milliseconds are taken from it. The 1.0 keeps an empty run printing zeros instead of 0/0.
    const double n = m_frames > 0 ? static_cast<double>(m_frames) : 1.0;
    return format(
        "STATS frames=%llu frame_ms_peak=%.2f frame_ms_mean=%.3f draw_calls_peak=%llu "
        "draw_calls_mean=%.1f quads_peak=%llu quads_mean=%.1f particles_peak=%llu "
        "particles_mean=%.1f allocs_peak=%llu allocs_mean=%.2f settled_frames=%llu "
        "settled_allocs_peak=%llu settled_frames_allocating=%llu unsteady_frames=%llu",
        static_cast<unsigned long long>(m_frames), m_peak.milliseconds, m.milliseconds,
        static_cast<unsigned long long>(m_peak.drawCalls), static_cast<double>(m_sum.drawCalls) / n,
        static_cast<unsigned long long>(m_peak.quads), static_cast<double>(m_sum.quads) / n,
        static_cast<unsigned long long>(m_peak.particles), static_cast<double>(m_sum.particles) / n,
        static_cast<unsigned long long>(m_peak.allocations),
        static_cast<double>(m_sum.allocations) / n,
        static_cast<unsigned long long>(settledFrames()),
        static_cast<unsigned long long>(m_settledAllocationPeak),
        static_cast<unsigned long long>(m_settledAllocating),
        static_cast<unsigned long long>(m_unsteady));
}

std::string FrameStats::overlayText() const {
    return format(
        "%.2f ms (peak %.2f)\n%llu draws (%llu)\n%llu quads (%llu)\n"
        "%llu particles (%llu)\n%llu allocs (%llu)",
        m_last.milliseconds, m_peak.milliseconds, static_cast<unsigned long long>(m_last.drawCalls),
        static_cast<unsigned long long>(m_peak.drawCalls),
        static_cast<unsigned long long>(m_last.quads),
        static_cast<unsigned long long>(m_peak.quads),
        static_cast<unsigned long long>(m_last.particles),
        static_cast<unsigned long long>(m_peak.particles),
        static_cast<unsigned long long>(m_last.allocations),
        static_cast<unsigned long long>(m_peak.allocations));
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

namespace engine {

// What one frame cost: wall time of the frame's work (input, updates, drawing; not the
// wait for the display), draw calls and quads of its draw list, particles alive in all
// emitters, and heap allocations the main thread made during it. A frame is steady when
// the game was in its running state for the whole of it (see Director::setSteadyStateProbe).
struct FrameSample {
    double milliseconds = 0;
    std::uint64_t drawCalls = 0;
    std::uint64_t quads = 0;
    std::uint64_t particles = 0;
    std::uint64_t allocations = 0;
    bool steady = true;
};

// The frames of a run: the last one, and the peak and mean of each figure (over every
// frame). The steady frames after the first kSettleFrames are also counted apart, as the
// settled frames: loading and the first spawns allocate, a running battle should not.
// Later frames that are not steady (a paused battle, an overlay opening or closing, the
// result screen) are left out of the settled figures and counted as unsteady.
class FrameStats {
public:
    static constexpr std::uint64_t kSettleFrames = 300;  // five seconds at 60 frames/s

    void add(const FrameSample& frame);
    void clear() { *this = FrameStats(); }

    std::uint64_t frames() const { return m_frames; }
    const FrameSample& last() const { return m_last; }
    const FrameSample& peak() const { return m_peak; }
    FrameSample mean() const;
    // Steady frames after the first kSettleFrames, and how many of them allocated at all.
    std::uint64_t settledFrames() const { return m_settled; }
    // Frames after the first kSettleFrames that were not steady.
    std::uint64_t unsteadyFrames() const { return m_unsteady; }
    std::uint64_t settledFramesThatAllocated() const { return m_settledAllocating; }
    std::uint64_t settledAllocationPeak() const { return m_settledAllocationPeak; }

    // One line: "STATS frames=... frame_ms_peak=... frame_ms_mean=... draw_calls_peak=..."
    // and so on for every figure, then the settled frames' allocation figures.
    std::string summaryLine() const;
    // A few short lines for a corner of the window: the last frame against the peak.
    std::string overlayText() const;

private:
    std::uint64_t m_frames = 0;
    FrameSample m_last, m_peak, m_sum;
    std::uint64_t m_settled = 0;
    std::uint64_t m_unsteady = 0;
    std::uint64_t m_settledAllocating = 0;
    std::uint64_t m_settledAllocationPeak = 0;
};

}  // namespace engine

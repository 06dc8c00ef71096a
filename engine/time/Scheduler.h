#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/time/EntryIndex.h"

#include "engine/core/Callbacks.h"

namespace engine {

// Timers and per-frame updates, ticked once per frame by the director.
//
// Order within one tick (all times in seconds, already multiplied by the time scale):
//  1. per-frame updates, by priority (lower first), equal priorities in the order they
//     were scheduled (the director steps the actions just before the scheduler);
//  2. timers, target by target in the order the targets were first scheduled, and
//     within a target in the order its timers were scheduled.
// Entries added (or scheduled again) during a tick first run on the next tick, a
// per-frame update at its place by priority; entries removed during a tick are not called
// again, even later in the same tick. A paused target's entries do not
// run and do not accumulate time.
//
// A timer with interval i and delay d first fires once d has elapsed (d = 0: on the
// next tick), then whenever at least i has elapsed since its last firing, at most once
// per tick; the elapsed time restarts from zero at each firing (an interval shorter than
// a frame therefore fires once per frame). The callback receives the time since its last
// firing. Comparisons allow 1e-6 s of rounding, so a 2 s delay at 60 fps fires on
// exactly the 120th tick.
//
// The scheduler does not own targets; a target must unschedule itself before it dies
// (Node does this in its destructor). Targets are retained while their callback runs.
class Scheduler {
public:
    static constexpr unsigned int kRepeatForever = UINT_MAX - 1;
    static constexpr int kPrioritySystem = INT_MIN;

    // Room for a battle's worth of targets is made at once: scheduling and unscheduling
    // during play then allocate nothing until more targets than that are scheduled at
    // once, or one has more than a few timers.
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Schedules `selector` on `target`. `repeat` is the number of firings after the
    // first (0: fires once). Scheduling an existing (target, selector) pair again
    // updates its interval, repeat and delay and restarts its clock.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;
    // Room for `count` timers of `target`, for one with more than a few that come and go
    // in play; nothing unless it has something scheduled already.
    void reserveTimers(Ref* target, std::size_t count);

    // Per-frame update: `callback(dt)` once per tick. One per target; scheduling again
    // replaces it.
    void scheduleUpdate(Ref* target, int priority, bool paused,
                        std::function<void(float)> callback);
    void unscheduleUpdate(Ref* target);

    // Removes every timer and the update of `target`, and forgets its paused state.
    void unscheduleAllForTarget(Ref* target);

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Advances by `dt` seconds of wall time (scaled by the time scale).
    void update(float dt);

private:
    struct Timer {
        SEL_SCHEDULE selector = nullptr;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned int repeat = 0;
        unsigned int timesFired = 0;
        bool useDelay = false;
        bool dead = false;
        bool fresh = false;  // added during the current tick
    };
    struct TargetEntry {
        Ref* target = nullptr;
        std::vector<Timer> timers;
        bool paused = false;
        bool dead = false;
    };
    struct UpdateEntry {
        Ref* target = nullptr;
        int priority = 0;
        std::uint64_t order = 0;
        std::function<void(float)> callback;
        bool dead = false;
    };

    TargetEntry* findEntry(Ref* target);
    const TargetEntry* findEntry(Ref* target) const;
    TargetEntry& entryFor(Ref* target, bool paused);
    UpdateEntry* findUpdate(Ref* target);
    void insertUpdate(UpdateEntry* u);
    void compact();
    // Before `e` grows its timers: trades them into a kept entry's larger storage.
    void takeRoomyTimers(TargetEntry& e);

    std::vector<TargetEntry*> m_targets;  // in order of first scheduling
    EntryIndex<Ref, TargetEntry> m_targetIndex;
    std::vector<UpdateEntry*> m_updates;  // sorted by (priority, order)
    // Updates scheduled during a tick join m_updates when it ends, so the walk over
    // m_updates never sees entries shift under it.
    std::vector<UpdateEntry*> m_pendingUpdates;
    EntryIndex<Ref, UpdateEntry> m_updateIndex;  // live entries only
    std::vector<TargetEntry*> m_roomy;           // dead entries with more room than the usual
    std::uint64_t m_updateOrder = 0;
    float m_timeScale = 1.0f;
    bool m_ticking = false;
    bool m_needsCompact = false;
};

}  // namespace engine

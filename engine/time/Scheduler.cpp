#include "engine/time/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
// Targets scheduled at once that the scheduler has room for from the start (a busy battle
// has a few hundred: units, their emitters, effects), and timers per target (up to 6 in a
// battle).
constexpr std::size_t kTargetsKept = 512;
constexpr std::size_t kTimersKept = 6;
// Entries that grew past kTimersKept kept aside once their target is gone, for the next
// target that needs as many: a plane that is shot down and comes back, changing weapons
// in a tick (each timer unscheduled and scheduled again stays twice until the tick ends).
constexpr std::size_t kRoomyKept = 8;
constexpr std::size_t kRoomyMade = 2;
}  // namespace

Scheduler::Scheduler() {
    m_targetIndex.reserve(kTargetsKept, [](TargetEntry& e) { e.timers.reserve(kTimersKept); });
    m_updateIndex.reserve(kTargetsKept, [](UpdateEntry&) {});
    m_targets.reserve(kTargetsKept);
    m_updates.reserve(kTargetsKept);
    m_pendingUpdates.reserve(kTargetsKept);
    m_roomy.reserve(kRoomyKept);
    // A few made now, so that even the first target needing more room finds it.
    while (m_roomy.size() < kRoomyMade) {
        m_roomy.push_back(new TargetEntry());
        m_roomy.back()->timers.reserve(2 * kTimersKept);
    }
}

Scheduler::~Scheduler() {
    for (UpdateEntry* u : m_updates) delete u;
    for (UpdateEntry* u : m_pendingUpdates) delete u;
    for (TargetEntry* e : m_targets) delete e;
    for (TargetEntry* e : m_roomy) delete e;
}

Scheduler::TargetEntry* Scheduler::findEntry(Ref* target) {
    return m_targetIndex.find(target);
}

const Scheduler::TargetEntry* Scheduler::findEntry(Ref* target) const {
    return m_targetIndex.find(target);
}

Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused) {
    if (TargetEntry* e = findEntry(target)) return *e;
    TargetEntry* e = m_targetIndex.obtain();
    e->target = target;
    e->timers.clear();
    // An entry made beyond the ones reserved gets the same room for timers.
    if (e->timers.capacity() < kTimersKept) e->timers.reserve(kTimersKept);
    e->paused = paused;
    e->dead = false;
    m_targets.push_back(e);
    m_targetIndex.insert(target, e);
    return *e;
}

void Scheduler::takeRoomyTimers(TargetEntry& e) {
    // Only a kept entry with more room than `e` has helps: trading into less would grow.
    if (m_roomy.empty() || m_roomy.back()->timers.capacity() <= e.timers.size()) return;
    TargetEntry* roomy = m_roomy.back();
    m_roomy.pop_back();
    // Timers are plain values and no reference to one outlives a call: moving them is safe.
    roomy->timers.assign(e.timers.begin(), e.timers.end());
    e.timers.swap(roomy->timers);
    roomy->timers.clear();
    m_targetIndex.giveBack(roomy);
}

Scheduler::UpdateEntry* Scheduler::findUpdate(Ref* target) {
    return m_updateIndex.find(target);
}

void Scheduler::insertUpdate(UpdateEntry* u) {
    // Lower priorities run first, and equal ones in the order they were scheduled. With priorities
    // 0, 0, 5 in the list, a new 0 goes in at index 2, ahead of the 5.
    auto pos = std::upper_bound(
        m_updates.begin(), m_updates.end(), u, [](const UpdateEntry* a, const UpdateEntry* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
    m_updates.insert(pos, u);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval,
                                 unsigned int repeat, float delay, bool paused) {
    if (!selector || !target) return;
    TargetEntry& e = entryFor(target, paused);
    Timer* t = nullptr;
    for (Timer& existing : e.timers) {
        if (!existing.dead && existing.selector == selector) t = &existing;
    }
    if (!t) {
        if (e.timers.size() == e.timers.capacity()) takeRoomyTimers(e);
        e.timers.emplace_back();
        t = &e.timers.back();
        t->selector = selector;
    }
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->elapsed = 0;
    t->timesFired = 0;
    t->useDelay = delay > 0;
    t->fresh = m_ticking;
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    TargetEntry* e = findEntry(target);
    if (!e) return;
    for (Timer& t : e->timers) {
        if (!t.dead && t.selector == selector) {
            t.dead = true;
            m_needsCompact = true;
        }
    }
    if (!m_ticking) compact();
}

void Scheduler::reserveTimers(Ref* target, std::size_t count) {
    if (TargetEntry* e = findEntry(target)) e->timers.reserve(count);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    const TargetEntry* e = findEntry(target);
    if (!e) return false;
    return std::any_of(e->timers.begin(), e->timers.end(),
                       [&](const Timer& t) { return !t.dead && t.selector == selector; });
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused,
                               std::function<void(float)> callback) {
    if (!target) return;
    unscheduleUpdate(target);
    entryFor(target, paused);
    UpdateEntry* u = m_updateIndex.obtain();
    u->target = target;
    u->priority = priority;
    u->order = m_updateOrder++;
    u->callback = std::move(callback);
    u->dead = false;
    m_updateIndex.insert(target, u);
    if (m_ticking) {
        m_pendingUpdates.push_back(u);
    } else {
        insertUpdate(u);
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (UpdateEntry* u = findUpdate(target)) {
        u->dead = true;
        m_updateIndex.erase(target);
        m_needsCompact = true;
    }
    if (!m_ticking) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target) return;
    unscheduleUpdate(target);
    if (TargetEntry* e = m_targetIndex.find(target)) {
        e->dead = true;
        for (Timer& t : e->timers) t.dead = true;
        m_targetIndex.erase(target);
        m_needsCompact = true;
    }
    if (!m_ticking) compact();
}

void Scheduler::pauseTarget(Ref* target) {
    // Creates the entry if needed, so whatever is scheduled on the target later waits as well.
    if (target) entryFor(target, true).paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetEntry* e = findEntry(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    const TargetEntry* e = findEntry(target);
    return e && e->paused;
}

void Scheduler::compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    for (auto it = m_updates.begin(); it != m_updates.end();) {
        if ((*it)->dead) {
            (*it)->callback = nullptr;  // lets go of what the callable holds
            m_updateIndex.giveBack(*it);
            it = m_updates.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        TargetEntry* e = *it;
        std::erase_if(e->timers, [](const Timer& t) { return t.dead; });
        if (e->dead) {
            // One that needed more than the usual timers keeps its room for the next.
            if (e->timers.capacity() > kTimersKept && m_roomy.size() < m_roomy.capacity()) {
                m_roomy.push_back(e);
            } else {
                m_targetIndex.giveBack(e);
            }
            it = m_targets.erase(it);
        } else {
            ++it;
        }
    }
}

void Scheduler::update(float rawDt) {
    const double dt = static_cast<double>(rawDt) * m_timeScale;
    m_ticking = true;

    // Per-frame updates. Entries added meanwhile wait in m_pendingUpdates.
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry* u = m_updates[i];
        if (u->dead || isTargetPaused(u->target)) continue;
        RefPtr<Ref> keep(u->target);
        u->callback(static_cast<float>(dt));
    }

    // Timers. Entries and timer vectors may change during callbacks, so walk by index
    // and look the timer up again after each call.
    for (std::size_t ti = 0; ti < m_targets.size(); ++ti) {
        TargetEntry* e = m_targets[ti];
        for (std::size_t k = 0; k < e->timers.size(); ++k) {
            // Checked before each timer, since a callback may pause or unschedule its own target.
            // Paused timers gather no elapsed time.
            if (e->dead || e->paused) break;
            Timer& t = e->timers[k];
            if (t.dead || t.fresh) continue;
            t.elapsed += dt;
            double due = t.useDelay ? t.delay : t.interval;
            // The epsilon absorbs rounding: 0.4999999 s elapsed is enough for a due time of 0.5.
            if (t.elapsed + kEpsilon < due) continue;
            float passed = static_cast<float>(t.elapsed);
            // Time beyond the due point is not carried over. With interval 0.1 and a step of 0.25,
            // the selector is called once with 0.25 and counting restarts at 0.
            t.elapsed = 0;
            t.useDelay = false;
            // `repeat` counts the calls after the first: with 2, the third call finds timesFired
            // at 2 and is the last.
            bool last = t.repeat != kRepeatForever && t.timesFired >= t.repeat;
            ++t.timesFired;
            SEL_SCHEDULE sel = t.selector;
            // All timer state is settled before the call, because the callback may add timers and
            // leave `t` dangling. Marking the last one dead now also lets the callback schedule
            // the same selector afresh.
            if (last) {
                t.dead = true;
                m_needsCompact = true;
            }
            RefPtr<Ref> keep(e->target);
            (e->target->*sel)(passed);
        }
    }

    // Merged before compact(), which looks for dead updates only in m_updates; one scheduled and
    // unscheduled within this tick is deleted there.
    for (UpdateEntry* u : m_pendingUpdates) insertUpdate(u);
    m_pendingUpdates.clear();
    for (TargetEntry* e : m_targets) {
        for (Timer& t : e->timers) t.fresh = false;
    }
    m_ticking = false;
    compact();
}

}  // namespace engine

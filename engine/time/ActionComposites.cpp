/*
 * Runs actions inside other actions by calling `startWithTarget()`, `seek()` and `stop()` on them
 * in that order; `Speed` is the exception and steps its inner action. A seek walks through the
 * parts or runs whose end has been reached, finishes each with `kEnd`, and passes the remaining
 * time on. Any call into a part may run a callback that stops or restarts the composite. The seek
 * loops therefore remember `m_generation` on entry and return once it has changed, before touching
 * state that now belongs to another run.
 */
#include "engine/time/ActionComposites.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A negative duration counts as 0, so end times never run backwards.
double lengthOf(const FiniteTimeAction* a) {
    return std::max(0.0, static_cast<double>(a->getDuration()));
}

// Composites map progress to their own time for easing; 1 means "finish".
double timeForProgress(float t, double total) {
    // With a total of 4 s, 0.5 gives 2 s. Easing that dips below 0 is held at the start, and
    // anything from 1 up finishes.
    return t >= 1.0f ? FiniteTimeAction::kEnd : std::max(0.0f, t) * total;
}

// Takes one reference per entry kept, which the composite's destructor gives back.
std::vector<FiniteTimeAction*> retainParts(const std::vector<FiniteTimeAction*>& parts,
                                           const char* what) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(parts.size());
    for (FiniteTimeAction* a : parts) {
        if (!a) {
            log("%s: null action skipped", what);
            continue;
        }
        a->retain();
        kept.push_back(a);
    }
    return kept;
}

}  // namespace

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithInit<Sequence>(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    m_actions = retainParts(actions, "Sequence");
    double end = 0;
    for (FiniteTimeAction* a : m_actions) {
        // Running sums: parts of 1, 2 and 0.5 s end at 1, 3 and 3.5. They stay in double, and
        // `isDone()` compares with them rather than with the float duration.
        end += lengthOf(a);
        m_ends.push_back(end);
    }
    m_duration = static_cast<float>(end);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part starts here; `seek()` starts each one when its turn comes, so it sees the node as
    // the parts before it left it.
    m_current = 0;
    m_currentRunning = false;
}

void Sequence::stop() {
    if (m_currentRunning && m_current < m_actions.size()) {
        // Cleared before the call, so a nested `stop()` from the part's own callback does not stop
        // it twice.
        m_currentRunning = false;
        m_actions[m_current]->stop();
    }
    ActionInterval::stop();
}

bool Sequence::isDone() const {
    return m_ends.empty() || m_elapsed + kTimeEpsilon >= m_ends.back();
}

void Sequence::update(float t) {
    seek(timeForProgress(t, m_ends.empty() ? 0.0 : m_ends.back()));
}

void Sequence::seek(double time) {
    // A part may stop or restart us (a callback removing the node, say): stop then.
    const auto generation = m_generation;
    // With ends at 1 and 3, seek(1.5) finishes the first part and gives the second 0.5, all in one
    // call. Several short parts can finish in the same way.
    while (m_current < m_actions.size()) {
        FiniteTimeAction* part = m_actions[m_current];
        if (!m_currentRunning) {
            part->startWithTarget(m_target);
            m_currentRunning = true;
        }
        const double begin = m_current == 0 ? 0.0 : m_ends[m_current - 1];
        if (time + kTimeEpsilon < m_ends[m_current]) {
            // Nothing of this object is used after this call, so no generation check is needed.
            part->seek(std::max(0.0, time - begin));
            return;
        }
        part->seek(kEnd);
        if (generation != m_generation) return;
        // The part is marked as not running before its `stop()`, so if that leads back to
        // `Sequence::stop()` it is not stopped again.
        m_currentRunning = false;
        part->stop();
        if (generation != m_generation) return;
        ++m_current;
    }
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithInit<Spawn>(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Spawn>(actions);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    m_actions = retainParts(actions, "Spawn");
    float longest = 0;
    for (FiniteTimeAction* a : m_actions) longest = std::max(longest, a->getDuration());
    m_duration = longest;
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_states.assign(m_actions.size(), PartState::Idle);
}

void Spawn::stop() {
    // The state list is empty until the first start, hence the second bound; stopping a spawn that
    // never ran touches no part.
    for (std::size_t i = 0; i < m_actions.size() && i < m_states.size(); ++i) {
        if (m_states[i] == PartState::Running) {
            m_states[i] = PartState::Finished;
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    seek(timeForProgress(t, m_duration));
}

// Each part gets the same time, since they share one start: with lengths 1 and 3, seek(1.5)
// finishes the first and gives the second 1.5.
void Spawn::seek(double time) {
    const auto generation = m_generation;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_states[i] == PartState::Finished) continue;
        FiniteTimeAction* part = m_actions[i];
        if (m_states[i] == PartState::Idle) {
            part->startWithTarget(m_target);
            m_states[i] = PartState::Running;
        }
        if (time + kTimeEpsilon < lengthOf(part)) {
            part->seek(std::max(0.0, time));
            // Checked even after a plain seek, unlike in `Sequence`, because the loop goes on to
            // further parts.
            if (generation != m_generation) return;
            continue;
        }
        part->seek(kEnd);
        if (generation != m_generation) return;
        // Set before `stop()` so that a nested `Spawn::stop()` passes this part over.
        m_states[i] = PartState::Finished;
        part->stop();
        if (generation != m_generation) return;
    }
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createWithInit<Repeat>(action, times);
}

Repeat::~Repeat() {
    safeRelease(m_inner);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    assignRetained(m_inner, action);
    m_times = times;
    // Zero repeats are handled apart because an infinite length times 0 would be NaN, and
    // `isDone()` would then never be true.
    m_total = times == 0 ? 0.0 : lengthOf(action) * times;
    m_duration = static_cast<float>(m_total);
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_count = 0;
    m_innerRunning = false;
}

void Repeat::stop() {
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return m_elapsed + kTimeEpsilon >= m_total;
}

void Repeat::update(float t) {
    seek(timeForProgress(t, m_total));
}

void Repeat::seek(double time) {
    const auto generation = m_generation;
    const double length = lengthOf(m_inner);
    while (m_count < m_times) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
        }
        // The start is multiplied out rather than summed, so rounding does not build up over many
        // runs. With a length of 0.5 and two runs done it is 1.0, and seek(1.2) gives the inner
        // action 0.2. The first run is a separate case, again to avoid infinity times 0.
        const double begin = m_count == 0 ? 0.0 : length * m_count;
        if (time + kTimeEpsilon < begin + length) {
            m_inner->seek(std::max(0.0, time - begin));
            return;
        }
        m_inner->seek(kEnd);
        if (generation != m_generation) return;
        m_innerRunning = false;
        m_inner->stop();
        if (generation != m_generation) return;
        ++m_count;
    }
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createWithInit<RepeatForever>(action);
}

RepeatForever::~RepeatForever() {
    safeRelease(m_inner);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    assignRetained(m_inner, action);
    m_duration = INFINITY;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_cycleTime = 0;
    m_seekTime = 0;
    // The inner action starts at once, not on the first seek, so `advance()` can rely on it
    // running.
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    // The inner action's target serves as its running flag, so one that has already been stopped
    // is left alone.
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    m_elapsed += dt;
    advance(dt);
}

void RepeatForever::seek(double time) {
    // An enclosing composite sends `kEnd` to finish a part, but this action has no end state to
    // apply.
    if (time >= kEnd) return;
    // Seeks carry absolute time while `advance()` wants a difference, so the last time is kept.
    advance(time - m_seekTime);
    m_seekTime = time;
}

void RepeatForever::advance(double dt) {
    const auto generation = m_generation;
    const double length = lengthOf(m_inner);
    m_cycleTime += dt;
    int restarts = 0;
    // With a length of 1 s, 0.9 s into a run, a step of 0.3 s makes 1.2: the run is finished, the
    // next one starts and is seeked to 0.2.
    while (m_cycleTime + kTimeEpsilon >= length) {
        m_inner->seek(kEnd);
        if (generation != m_generation) return;
        m_inner->stop();
        if (generation != m_generation) return;
        m_inner->startWithTarget(m_target);
        // A run that takes no time starts over on the next step, not in a loop.
        if (length <= kTimeEpsilon || ++restarts >= kMaxRestartsPerStep) {
            // Any time left over is dropped here, so a huge step cannot leave a backlog for later
            // ones.
            m_cycleTime = 0;
            return;
        }
        m_cycleTime -= length;
    }
    m_inner->seek(std::max(0.0, m_cycleTime));
}

// --- Speed ---

Speed* Speed::create(ActionInterval* action, float speed) {
    return createWithInit<Speed>(action, speed);
}

Speed::~Speed() {
    safeRelease(m_inner);
}

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed: no action to run");
        return false;
    }
    assignRetained(m_inner, action);
    m_speed = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

bool Speed::isDone() const {
    // The inner action keeps its own elapsed time, so it alone decides when this ends.
    return m_inner->isDone();
}

void Speed::step(float dt) {
    // Scaling each step rather than the total lets the speed change midway without a jump: at
    // speed 2 a 0.1 s step counts as 0.2 s. Negative speeds freeze the action like 0.
    m_inner->step(dt * std::max(0.0f, m_speed));
}

}  // namespace engine

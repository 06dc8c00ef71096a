#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Slack used when comparing action times, in seconds.
inline constexpr double kTimeEpsilon = 1e-6;

// Something that changes a node over time. The action manager retains running actions
// and steps them once per frame; the target node is not retained by its actions.
//
// An action runs on one target at a time: the manager refuses one that is already
// running. Once it has finished or been stopped it may be run again.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts on `target` (also when a repeat restarts it).
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is removed from its (still living)
    // target; composites pass it on to the parts that are running. It is not called
    // for a target that is being destroyed.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by `dt` seconds.
    virtual void step(float dt) {}
    // Applies progress `t` in 0..1; exactly 1 applies the end state exactly. Easing may
    // send values slightly outside 0..1, which moves, scales and turns follow.
    virtual void update(float t) {}

    // The node this action is running on; null when it is not running.
    Node* getTarget() const { return m_target; }
    // For the action manager when the target is being destroyed: drops the target
    // without touching it (no stop()), so the action can run again elsewhere.
    void forgetTarget() {
        m_target = nullptr;
        ++m_generation;
    }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
    // Changes at every start and stop, so a composite can tell that a callback it ran
    // stopped (or restarted) it.
    std::uint32_t m_generation = 0;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

    // Applies the state `time` seconds after the start. Times at or past the duration
    // (within 1e-6 s) apply the end state; an instant applies itself. Composites drive
    // their parts through this, in double precision, instead of stepping them; each
    // part is seeked forward only and ends with one seek to `kEnd`.
    virtual void seek(double time);
    static constexpr double kEnd = 1e300;

protected:
    float m_duration = 0;
};

// An action spread over its duration. Time is kept in double precision and compared
// with 1e-6 s of slack, so an action of n frames ends on exactly its n-th step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;

    // Seconds stepped since the start (composites drive their parts by seek() instead,
    // so a part inside one keeps 0 here).
    double getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float d);
    double m_elapsed = 0;
};

// An action that takes no time: it acts on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float dt) override;

protected:
    bool m_done = false;
};

}  // namespace engine

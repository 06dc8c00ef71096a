#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager retains running actions
// and steps them once per frame; the target node is not retained by its actions.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts on `target` (also when a repeat restarts it).
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed. The target may already be gone.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by `dt` seconds.
    virtual void step(float dt) {}
    // Applies progress `t` in 0..1.
    virtual void update(float t) {}

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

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

    double getElapsed() const { return m_elapsed; }
    // Time stepped past the end of the action (0 while running): a sequence or repeat
    // hands it to whatever runs next.
    double overshoot() const;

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

#pragma once

#include "engine/time/Action.h"

namespace engine {

class ProgressTimer;

// Animates a ProgressTimer's percentage (0..100). On a target that is not a
// ProgressTimer they do nothing (logged). create() returns an autoreleased action.

// From the percentage at the start to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    float m_to = 0;
    float m_from = 0;
    ProgressTimer* m_timer = nullptr;  // the target, when it is a progress timer
};

// From `fromPercent` to `toPercent`, whatever the timer showed before.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    float m_from = 0;
    float m_to = 0;
    ProgressTimer* m_timer = nullptr;  // the target, when it is a progress timer
};

}  // namespace engine

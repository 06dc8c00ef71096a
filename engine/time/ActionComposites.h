#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/time/Action.h"

namespace engine {

// Actions made of actions. They retain their parts and drive them by time in double
// precision, so time left over at the end of one part carries into the next: a sequence
// of two 1 s moves stepped at 1/60 s ends on exactly its 120th step, and an instant
// fires on the step its time is reached. Null parts are skipped (logged). Every create()
// returns an autoreleased action. A part must not run elsewhere at the same time.

// Runs its parts one after another. An empty sequence ends on its first step.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;
    void seek(double time) override;

private:
    std::vector<FiniteTimeAction*> m_actions;  // retained
    std::vector<double> m_ends;                // end time of each part
    std::size_t m_current = 0;
    bool m_currentRunning = false;
};

// Runs its parts together; it lasts as long as the longest. A part that ends early is
// stopped then.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void seek(double time) override;

private:
    enum class PartState : std::uint8_t { Idle, Running, Finished };
    std::vector<FiniteTimeAction*> m_actions;  // retained
    std::vector<PartState> m_states;
};

// Runs `action` `times` times in a row (0: does nothing), restarting it each time.
// Repeats of a zero-length action all happen on the first step.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;
    void seek(double time) override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    FiniteTimeAction* m_inner = nullptr;  // retained
    double m_total = 0;
    unsigned int m_times = 0;
    unsigned int m_count = 0;
    bool m_innerRunning = false;
};

// Runs `action` again and again; it never ends by itself. Its duration is infinite, so
// inside a sequence nothing after it runs, and a spawn holding one never ends. A
// zero-length action runs once per step; a very short one at most kMaxRestartsPerStep
// times per step.
class RepeatForever : public ActionInterval {
public:
    static constexpr int kMaxRestartsPerStep = 1000;

    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    bool init(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void seek(double time) override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    void advance(double dt);

    FiniteTimeAction* m_inner = nullptr;  // retained
    double m_cycleTime = 0;               // time into the current run of m_inner
    double m_seekTime = 0;                // last time given to seek()
};

// Runs an interval action faster (speed > 1) or slower. The speed may be changed while
// it runs; 0 freezes it.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;
    bool init(ActionInterval* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;

    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    ActionInterval* getInnerAction() const { return m_inner; }

private:
    ActionInterval* m_inner = nullptr;  // retained
    float m_speed = 1;
};

}  // namespace engine

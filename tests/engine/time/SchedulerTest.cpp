/*
 * Checks when, in which order and at what allocation cost Scheduler and ActionManager run their
 * callbacks. Most tests put Probe nodes in the fixture's scene, step whole frames and compare a
 * log of callback names and frame numbers with the expected one. Several callbacks change the
 * schedule while a tick is running, which is where the ordering rules matter. The later tests
 * count allocations on the current thread around a block of scheduling, so whatever they are not
 * measuring has to be created before the count starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/time/ActionIntervals.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine::testing {
namespace {

// A node whose timers report to the test.
class Probe : public Node {
public:
    static Probe* create() { return createWithInit<Probe>(); }
    void a(float dt) { fire("a", dt); }
    void b(float dt) { fire("b", dt); }
    void c(float dt) { fire("c", dt); }
    void update(float dt) override { fire("update", dt); }

    // Tests replace this to act from inside a callback. It may stay empty, in which case a firing
    // does nothing.
    std::function<void(const std::string&, float)> onFire;

private:
    // The three timers and the update all come through here, so one handler sees them in the order
    // they ran.
    void fire(const std::string& what, float dt) {
        if (onFire) onFire(what, dt);
    }
};

class SchedulerTest : public TimeTest {
protected:
    // The probe joins the scene, so its timers run from the next step. The handler holds its own
    // copy of the name, because it outlives this call, and writes entries such as "p.a@30".
    Probe* addProbe(const std::string& name) {
        Probe* p = Probe::create();
        scene()->addChild(p);
        p->onFire = [this, name](const std::string& what, float dt) {
            m_log.push_back(name + "." + what + "@" + std::to_string(frame()));
            m_lastDt = dt;
        };
        return p;
    }
    // Reads the number after the '@', so "p.a@30" gives 30. Every log line must have that suffix:
    // without one, stoi gets the whole text and throws. Tests that log bare names compare m_log
    // directly instead.
    std::vector<int> firingFrames() const {
        std::vector<int> frames;
        for (const std::string& line : m_log)
            frames.push_back(std::stoi(line.substr(line.find('@') + 1)));
        return frames;
    }
    float m_lastDt = 0;
};

// With no delay the first firing waits one interval; a delay replaces that first wait. The repeat
// count is the number of firings after the first, so 2 means three in all. The frames field says
// how many frames to step.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

// Adds the parameter to the existing fixture, so the parameterized test can use addProbe and
// firingFrames.
class TimerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTiming, FiresOnExpectedFrames) {
    const TimerCase& c = GetParam();
    Probe* p = addProbe("p");
    p->schedule(schedule_selector(&Probe::a), c.interval, c.repeat, c.delay);
    step(c.frames);
    EXPECT_EQ(firingFrames(), c.expected);
}

constexpr unsigned int kForever = Scheduler::kRepeatForever;

// A frame is 1/60 s, so 0.5 s is 30 frames. A delay of 1 s, an interval of 0.25 s and one repeat
// give frames 60 and 60 + 15 = 75. An interval shorter than a frame still fires once per frame,
// without catching up. The final lambda names the cases, and GoogleTest accepts just letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTiming,
    ::testing::Values(TimerCase{"every_frame", 0, kForever, 0, 4, {1, 2, 3, 4}},
                      TimerCase{"half_second", 0.5f, kForever, 0, 95, {30, 60, 90}},
                      TimerCase{"tenth_repeat_twice", 0.1f, 2, 0, 40, {6, 12, 18}},
                      TimerCase{"delay_then_interval", 0.25f, 1, 1.0f, 100, {60, 75}},
                      TimerCase{"once_no_delay_next_tick", 0, 0, 0, 5, {1}},
                      TimerCase{"once_two_seconds", 0, 0, 2.0f, 130, {120}},
                      TimerCase{"thirtieth", 1.0f / 30.0f, kForever, 0, 8, {2, 4, 6, 8}},
                      TimerCase{"shorter_than_a_frame", 0.001f, kForever, 0, 3, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, CallbackReceivesTimeSinceLastFiring) {
    Probe* p = addProbe("p");
    p->schedule(schedule_selector(&Probe::a), 0.5f);
    step(30);
    // The callback gets the time gathered over 30 frames, not the 1/60 s of the last one.
    EXPECT_NEAR(m_lastDt, 0.5f, 1e-5);
}

TEST_F(SchedulerTest, SchedulingAgainRestartsTheClock) {
    Probe* p = addProbe("p");
    p->schedule(schedule_selector(&Probe::a), 1.0f);
    step(30);
    // Restarting at frame 30 moves the firing to 30 + 60 = 90. Had the first clock kept running,
    // frame 60 would be in the list.
    p->schedule(schedule_selector(&Probe::a), 1.0f);
    step(100);
    EXPECT_EQ(firingFrames(), (std::vector<int>{90}));
}

TEST_F(SchedulerTest, OrderWithinAFrame) {
    Probe* first = addProbe("first");
    Probe* second = addProbe("second");
    // Timers go target by target in order of first scheduling, after every update.
    first->schedule(schedule_selector(&Probe::b));
    second->schedule(schedule_selector(&Probe::a));
    first->schedule(schedule_selector(&Probe::a));
    // Lower priorities run first, and equal ones in the order they were scheduled: second comes
    // before third, although both have 5.
    second->scheduleUpdateWithPriority(5);
    first->scheduleUpdateWithPriority(-1);
    Probe* third = addProbe("third");
    third->scheduleUpdateWithPriority(5);
    step();
    // first.a was scheduled after second.a but runs before it, because all timers of one target
    // run together.
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"first.update@1", "second.update@1", "third.update@1",
                                        "first.b@1", "first.a@1", "second.a@1"}));
}

TEST_F(SchedulerTest, UnschedulingDuringATick) {
    Probe* p = addProbe("p");
    Probe* q = addProbe("q");
    p->schedule(schedule_selector(&Probe::a));
    p->schedule(schedule_selector(&Probe::b));
    q->schedule(schedule_selector(&Probe::a));
    // Replaces the recording handler of p alone. The one on q still logs, so a stray firing of q
    // would show up in the comparison.
    p->onFire = [&](const std::string& what, float) {
        m_log.push_back("p." + what);
        if (what == "a") {
            p->unschedule(schedule_selector(&Probe::a));  // itself
            p->unschedule(schedule_selector(&Probe::b));  // later this tick
            q->unscheduleAllSelectors();                  // another target, later
        }
    };
    step(3);
    EXPECT_EQ(m_log, (std::vector<std::string>{"p.a"}));
}

TEST_F(SchedulerTest, EntriesAddedDuringATickStartNextTick) {
    Probe* p = addProbe("p");
    Probe* q = addProbe("q");
    p->schedule(schedule_selector(&Probe::a));
    bool added = false;
    p->onFire = [&](const std::string& what, float) {
        m_log.push_back("p." + what + "@" + std::to_string(frame()));
        // Frame 2 calls the handler again; without this guard it would schedule everything a
        // second time.
        if (added) return;
        added = true;
        p->scheduleOnce(schedule_selector(&Probe::b), 0);  // same target, later in its list
        q->scheduleUpdate();
        q->schedule(schedule_selector(&Probe::c));
    };
    step(2);
    // In frame 2 the usual order applies to the new entries as well: updates first, then p's
    // timers in list order, then q's.
    EXPECT_EQ(m_log, (std::vector<std::string>{"p.a@1", "q.update@2", "p.a@2", "p.b@2", "q.c@2"}));
}

TEST_F(SchedulerTest, UpdateScheduledAheadOfTheRunningOneDoesNotRepeatIt) {
    Probe* p = addProbe("p");
    Probe* q = addProbe("q");
    p->scheduleUpdateWithPriority(0);
    bool added = false;
    p->onFire = [&](const std::string& what, float) {
        m_log.push_back("p." + what + "@" + std::to_string(frame()));
        // Priority -10 puts q in front of the update that is running. If the insertion shifted the
        // entry being visited, p would run twice in frame 1.
        if (!added) q->scheduleUpdateWithPriority(-10);
        added = true;
    };
    step(2);
    EXPECT_EQ(m_log, (std::vector<std::string>{"p.update@1", "q.update@2", "p.update@2"}));
}

TEST_F(SchedulerTest, TargetRemovedWithCleanupInItsOwnCallback) {
    Probe* p = addProbe("p");
    p->schedule(schedule_selector(&Probe::a));
    p->schedule(schedule_selector(&Probe::b));
    p->scheduleUpdate();
    // The handler is stored in the probe it removes, so the probe must stay alive until the call
    // returns. Updates run before timers, so cleanup here must also stop a and b, which were due
    // in the same tick.
    p->onFire = [&](const std::string& what, float) {
        m_log.push_back(what);
        p->removeFromParentAndCleanup(true);  // the last reference goes at the end of frame
    };
    step(3);
    EXPECT_EQ(m_log, (std::vector<std::string>{"update"}));
}

TEST_F(SchedulerTest, TimeScaleScalesTimersAndActions) {
    struct Case {
        float scale;
        int endFrame;  // of a 1 s timer and a 1 s move
    };
    for (const Case c : {Case{0.5f, 120}, Case{2.0f, 30}, Case{1.0f, 60}}) {
        m_log.clear();
        // The frame count goes on across the cases, so the results are measured from here.
        const int start = frame();
        Probe* p = addProbe("p");
        scheduler().setTimeScale(c.scale);
        p->scheduleOnce(schedule_selector(&Probe::a), 1.0f);
        p->runAction(MoveBy::create(1.0f, {60, 0}));
        int moveEnd = 0;
        // Runs until both the timer and the move have finished. The limit of 200 frames, well
        // above the slowest case at 120, ends the loop if one of them never does.
        while (frame() - start < 200 && (moveEnd == 0 || m_log.empty())) {
            step();
            if (moveEnd == 0 && p->numberOfRunningActions() == 0) moveEnd = frame() - start;
        }
        // Also guards the index below, which needs at least one entry.
        ASSERT_EQ(firingFrames().size(), 1u);
        EXPECT_EQ(firingFrames()[0] - start, c.endFrame) << "scale " << c.scale;
        EXPECT_EQ(moveEnd, c.endFrame) << "scale " << c.scale;
        EXPECT_EQ(p->getPosition(), (Point{60, 0}));
        p->removeFromParentAndCleanup(true);
    }
}

TEST_F(SchedulerTest, PauseHoldsTimersAndActionsTogether) {
    Probe* p = addProbe("p");
    p->schedule(schedule_selector(&Probe::a), 1.0f, 0, 0);
    p->runAction(MoveBy::create(1.0f, {100, 0}));
    step(20);
    p->pauseSchedulerAndActions();
    const Point held = p->getPosition();
    step(30);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(p->getPosition(), held);
    p->resumeSchedulerAndActions();
    // 20 frames before the pause and 39 after it make 59 active ones, one short of the second. The
    // 30 paused frames do not count, so the next step is the 60th active frame and frame 90
    // overall.
    step(39);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(p->numberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(firingFrames(), (std::vector<int>{90}));
    EXPECT_EQ(p->numberOfRunningActions(), 0u);
    EXPECT_EQ(p->getPosition(), (Point{100, 0}));
}

TEST_F(SchedulerTest, NodeOutsideTheSceneWaitsUntilItEnters) {
    // No parent holds the probe at first, nor after it leaves the scene, so the test keeps its own
    // reference.
    RefPtr<Probe> p(Probe::create());
    p->onFire = [this](const std::string& what, float) {
        m_log.push_back(what + "@" + std::to_string(frame()));
    };
    p->schedule(schedule_selector(&Probe::a));
    p->scheduleUpdate();
    p->runAction(MoveBy::create(0.5f, {10, 0}));
    step(10);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(p->getPosition(), (Point{0, 0}));
    scene()->addChild(p.get());
    step();
    // The ten frames outside the scene are not made up for: update and timer each run once, in the
    // first frame after entering.
    EXPECT_EQ(m_log, (std::vector<std::string>{"update@11", "a@11"}));
    EXPECT_GT(p->getPositionX(), 0.0f);
    // Leaving the scene pauses again.
    p->removeFromParentAndCleanup(false);
    m_log.clear();
    const Point held = p->getPosition();
    step(5);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(p->getPosition(), held);
}

// Pooled effects leave and rejoin the scene every few frames of a battle: once the
// scheduler and the action manager have seen a target come and go, doing it again costs
// no allocation (their entries and index nodes are kept for reuse), and it still works.
TEST_F(SchedulerTest, ATargetThatComesAndGoesAgainAllocatesNothing) {
    // This reference keeps the probe alive between visits, so the same target comes back each
    // time.
    RefPtr<Probe> p = Probe::create();
    int updates = 0;
    p->onFire = [&updates](const std::string& what, float) { updates += what == "update"; };
    // One visit: joins, schedules its update, a timer and an action, runs a frame, leaves.
    auto visit = [&] {
        // An action is a new object each time: only the bookkeeping is counted.
        RefPtr<Action> delay = DelayTime::create(1.0f);
        const std::uint64_t start = allocationsOnThisThread();
        scene()->addChild(p.get());
        p->scheduleUpdate();
        // At one second this timer cannot fire within the single frame of a visit; it is there for
        // the cost of adding and removing it.
        p->schedule(schedule_selector(&Probe::a), 1.0f);
        p->runAction(delay.get());
        step();
        p->removeFromParentAndCleanup(true);
        return allocationsOnThisThread() - start;
    };
    // The first three visits may allocate while room is being made, so their counts are dropped.
    // Their updates still count, which gives 3 + 20 = 23 below.
    for (int warm = 0; warm < 3; ++warm) visit();
    std::uint64_t allocations = 0;
    for (int i = 0; i < 20; ++i) allocations += visit();
    EXPECT_EQ(updates, 23);
    EXPECT_EQ(allocations, 0u);
}

// A new scheduler has room for a battle's worth of targets: the first time hundreds of
// them are scheduled at once, each with its update and a few timers, and then dropped,
// nothing allocates, and every callback still runs.
TEST(SchedulerRoomTest, AFreshSchedulerTakesABattlesWorthOfTargetsWithoutAllocating) {
    struct Ticker : Ref {
        void tick(float) { ++fired; }
        void tock(float) { ++fired; }
        int fired = 0;
    };
    std::vector<RefPtr<Ticker>> tickers;
    for (int i = 0; i < 400; ++i) {
        tickers.emplace_back(new Ticker());
        // A new object starts with a reference of its own. Releasing it leaves the RefPtr as the
        // owner.
        tickers.back()->release();
    }
    Scheduler scheduler;
    int updates = 0;
    // Taken after the scheduler is built, so the room it sets aside at construction is not
    // counted.
    const std::uint64_t before = allocationsOnThisThread();
    for (auto& t : tickers) {
        scheduler.scheduleUpdate(t.get(), 0, false, [&updates](float) { ++updates; });
        scheduler.scheduleSelector(schedule_selector(&Ticker::tick), t.get(), 0,
                                   Scheduler::kRepeatForever, 0, false);
        scheduler.scheduleSelector(schedule_selector(&Ticker::tock), t.get(), 1 / 60.0f, 0, 0,
                                   false);
    }
    scheduler.update(1 / 60.0f);
    scheduler.update(1 / 60.0f);
    for (auto& t : tickers) scheduler.unscheduleAllForTarget(t.get());
    // Runs once more with every target dropped. It adds no callbacks, but it is still inside the
    // allocation count.
    scheduler.update(1 / 60.0f);
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(updates, 800);
    // The tick timer fires in both of the first two updates and tock once, which makes 3. In the
    // same way, 400 targets with two updates each make 800.
    for (auto& t : tickers) EXPECT_EQ(t->fired, 3);
}

// A target with more timers than the usual room (a plane changing weapons in a tick: each
// timer unscheduled and scheduled again stays twice until the tick ends) grows its entry
// once. When it goes and another comes back later, as a plane shot down and revived, with
// other targets taking entries in between, it finds that room again, and its timers run
// as the first one's did.
TEST(SchedulerRoomTest, ATargetThatNeededMoreTimersFindsThatRoomWhenOneComesBack) {
    struct Plane : Ref {
        std::vector<int>* fired = nullptr;
        Scheduler* scheduler = nullptr;
        void s0(float) { fired->push_back(0); }
        void s1(float) { fired->push_back(1); }
        void s2(float) { fired->push_back(2); }
        void s3(float) { fired->push_back(3); }
        void s4(float) { fired->push_back(4); }
        // On the first call there is nothing to unschedule. Called from rearm, in the middle of a
        // tick, it leaves five old timers and five new ones beside rearm itself, which is the
        // crowding this test needs.
        void arm() {
            for (SEL_SCHEDULE s : {schedule_selector(&Plane::s0), schedule_selector(&Plane::s1),
                                   schedule_selector(&Plane::s2), schedule_selector(&Plane::s3),
                                   schedule_selector(&Plane::s4)}) {
                scheduler->unscheduleSelector(s, this);
                scheduler->scheduleSelector(s, this, 0, Scheduler::kRepeatForever, 0, false);
            }
        }
        void rearm(float) {
            // The 9 marks the rearming in the record, apart from the timer numbers 0 to 4.
            fired->push_back(9);
            arm();
        }
    };
    struct Filler : Ref {
        void tick(float) {}
    };
    Scheduler scheduler;
    std::vector<RefPtr<Filler>> fillers;
    for (int i = 0; i < 20; ++i) {
        fillers.emplace_back(new Filler());
        fillers.back()->release();
    }
    // One life of a plane: arm, run four frames, leave, and let the fillers take entries. Returns
    // the allocations made on the way, and writes the order of the callbacks to the given vector.
    auto fly = [&](std::vector<int>& fired) {
        RefPtr<Plane> plane(new Plane());
        plane->release();
        plane->fired = &fired;
        plane->scheduler = &scheduler;
        const std::uint64_t before = allocationsOnThisThread();
        plane->arm();
        scheduler.scheduleSelector(schedule_selector(&Plane::rearm), plane.get(), 0, 0, 1 / 60.0f,
                                   false);
        for (int frame = 0; frame < 4; ++frame) scheduler.update(1 / 60.0f);
        // Has to come before the plane is destroyed at the end of this lambda, and it ends the
        // writes to the caller's vector.
        scheduler.unscheduleAllForTarget(plane.get());
        // Others take entries while it is gone.
        for (auto& f : fillers) {
            scheduler.scheduleSelector(schedule_selector(&Filler::tick), f.get(), 0,
                                       Scheduler::kRepeatForever, 0, false);
        }
        scheduler.update(1 / 60.0f);
        const std::uint64_t made = allocationsOnThisThread() - before;
        // Frees the fillers' entries after the count was taken, so the next flight starts with no
        // targets scheduled.
        for (auto& f : fillers) scheduler.unscheduleAllForTarget(f.get());
        return made;
    };
    std::vector<int> first, again;
    // The record must not allocate while a flight is measured. A flight writes 4 * 5 + 1 = 21
    // entries, well within 64.
    first.reserve(64);
    again.reserve(64);
    // The first flight may grow an entry, so its count is ignored; the second must manage with
    // none.
    fly(first);
    EXPECT_EQ(fly(again), 0u);
    EXPECT_EQ(again, first);
    EXPECT_EQ(std::count(first.begin(), first.end(), 9), 1);
    // The timer s4 comes before rearm in the list, so it has already run when the timers are
    // replaced, and the replacements start in the next tick. It therefore fires exactly once in
    // each of the four frames.
    EXPECT_EQ(std::count(first.begin(), first.end(), 4), 4);
}

// A battle's busiest moment comes long after it started: a scheduler and an action
// manager keep room for a busy scene from the start, so its first busy moment (200
// targets, each with its update, several timers and actions) allocates nothing either.
TEST_F(SchedulerTest, AFirstBusyMomentAllocatesNothingInABusySceneSizedRoom) {
    constexpr int kTargets = 200;
    std::vector<RefPtr<Probe>> probes;
    std::vector<RefPtr<Action>> delays;
    for (int i = 0; i < kTargets; ++i) {
        // These probes get no handler, so their callbacks build no strings that would be counted
        // as allocations.
        probes.emplace_back(Probe::create());
        // The delays last 0.05, 0.10 and 0.15 s, or 3, 6 and 9 frames, so all of them end within
        // the 12 frames run below. They are created here to keep them out of the count.
        for (int k = 0; k < 3; ++k) delays.emplace_back(DelayTime::create(0.05f * (k + 1)));
    }
    Scheduler timers;
    ActionManager actions;
    const std::uint64_t start = allocationsOnThisThread();
    for (int i = 0; i < kTargets; ++i) {
        Probe* p = probes[i].get();
        // Priorities 0, 1 and 2 alternate, so new updates also have to go in between existing ones
        // and not just at the end.
        timers.scheduleUpdate(p, i % 3, false, [p](float dt) { p->update(dt); });
        timers.scheduleSelector(schedule_selector(&Probe::a), p, 0, Scheduler::kRepeatForever, 0,
                                false);
        // Two repeats at 0.1 s mean firings at frames 6, 12 and 18, so this timer is still pending
        // when half of the targets are dropped.
        timers.scheduleSelector(schedule_selector(&Probe::b), p, 0.1f, 2, 0, false);
        timers.scheduleSelector(schedule_selector(&Probe::c), p, 0, 0, 0.05f, false);
        for (int k = 0; k < 3; ++k) actions.addAction(delays[i * 3 + k].get(), p, false);
    }
    for (int frame = 0; frame < 12; ++frame) {
        timers.update(1 / 60.0f);
        actions.update(1 / 60.0f);
    }
    // Drops the timers of the even-numbered targets and leaves the odd ones running, so probes 0
    // and 1 stand for the two groups in the last checks.
    for (int i = 0; i < kTargets; i += 2) {
        timers.unscheduleAllForTarget(probes[i].get());
        actions.pauseTarget(probes[i].get());
    }
    timers.update(1 / 60.0f);
    actions.update(1 / 60.0f);
    EXPECT_EQ(allocationsOnThisThread() - start, 0u);
    EXPECT_EQ(actions.totalRunningActions(), 0u);
    EXPECT_TRUE(timers.isScheduled(schedule_selector(&Probe::a), probes[1].get()));
    EXPECT_FALSE(timers.isScheduled(schedule_selector(&Probe::a), probes[0].get()));
}

}  // namespace
}  // namespace engine::testing

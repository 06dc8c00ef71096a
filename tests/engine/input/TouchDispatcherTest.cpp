/*
 * Pins down how the shared touch dispatcher routes fingers to targeted and standard delegates. A
 * targeted delegate claims a finger by returning true from its began handler and then gets that
 * finger's later events; standard delegates come after the targeted ones and hear whatever was not
 * swallowed. Recorders write each call to a journal that the tests compare with the expected
 * order. Further tests change registrations from inside handlers, and the last group covers the
 * queue, which is delivered at a frame step or by dispatchQueued.
 */
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDelegate.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "<name> <event> <finger>" for every handler called; claims touches when told to.
class Recorder : public TouchDelegate {
public:
    Recorder(Journal& journal, std::string name, bool claims = false)
        : m_journal(journal), m_name(std::move(name)), m_claims(claims) {}

    bool ccTouchBegan(Touch* t) override {
        write("began", t);
        // m_claims is read after the callback returns, so a callback set here must not delete the
        // recorder. onEnded may, because nothing follows it.
        if (onBegan) onBegan();
        return m_claims;
    }
    void ccTouchMoved(Touch* t) override { write("moved", t); }
    void ccTouchEnded(Touch* t) override {
        write("ended", t);
        if (onEnded) onEnded();
    }
    void ccTouchCancelled(Touch* t) override { write("cancelled", t); }
    // The list handlers record just the first touch and so rely on the list not being empty.
    void ccTouchesBegan(const std::vector<Touch*>& ts) override { write("all-began", ts[0]); }
    void ccTouchesMoved(const std::vector<Touch*>& ts) override { write("all-moved", ts[0]); }
    void ccTouchesEnded(const std::vector<Touch*>& ts) override { write("all-ended", ts[0]); }
    void ccTouchesCancelled(const std::vector<Touch*>& ts) override {
        write("all-cancelled", ts[0]);
    }

    std::function<void()> onBegan;
    std::function<void()> onEnded;
    // A copy, so that a test can still read the positions after the event, when the finger may
    // already be released.
    Touch last;

private:
    void write(const char* what, Touch* t) {
        last = *t;
        m_journal.push_back(m_name + " " + what + " " + std::to_string(t->getID()));
    }
    Journal& m_journal;
    std::string m_name;
    bool m_claims;
};

// The dispatcher is shared by the tests, so delegates, held fingers and the on/off switch are
// reset before each one.
class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.removeAllDelegates();
        d.cancelAllTouches();
        d.setDispatchEvents(true);
    }
    void TearDown() override {
        d.removeAllDelegates();  // the recorders are gone already
        // Comes after the delegates are removed; the other way round, cancelling a held finger
        // could call a recorder that no longer exists.
        d.cancelAllTouches();
    }
    TouchDispatcher& d = TouchDispatcher::shared();
    Journal j;
};

// Kind comes before priority: t at -3 still follows a and c at 5, because targeted delegates go
// first. Nobody claims the finger, so the swallow flags hide nothing.
TEST_F(TouchDispatcherTest, TargetedByPriorityThenStandardByPriority) {
    Recorder a(j, "a"), b(j, "b"), c(j, "c"), s(j, "s"), t(j, "t");
    d.addTargetedDelegate(&a, 5, true);
    d.addStandardDelegate(&s, 0);
    d.addTargetedDelegate(&b, -1, true);
    d.addTargetedDelegate(&c, 5, true);  // same priority as a: after it
    d.addStandardDelegate(&t, -3);
    d.addTargetedDelegate(&a, -100, true);  // already registered: ignored
    d.touchBegan(1, {10, 20});
    EXPECT_EQ(j,
              (Journal{"b began 1", "a began 1", "c began 1", "t all-began 1", "s all-began 1"}));
    // The second registration of a, at -100, left its first priority in place.
    EXPECT_EQ(d.priorityOf(&a), 5);
    EXPECT_EQ(d.priorityOf(&t), -3);
}

// When `first` claims and swallows, nobody else learns of the finger. Without swallowing, `second`
// hears only the began it declined, and its own swallow flag has no effect since it claimed
// nothing; the standard delegate hears every phase.
TEST_F(TouchDispatcherTest, OnlyClaimedTouchesGetMovedAndEndedAndSwallowingHidesThem) {
    struct Case {
        const char* what;
        bool swallows;
        Journal expected;
    };
    const Case cases[] = {
        {"claimed and swallowed", true, {"first began 1", "first moved 1", "first ended 1"}},
        {"claimed, not swallowed",
         false,
         {"first began 1", "second began 1", "std all-began 1", "first moved 1", "std all-moved 1",
          "first ended 1", "std all-ended 1"}},
    };
    for (const Case& c : cases) {
        j.clear();
        d.removeAllDelegates();
        Recorder first(j, "first", true), second(j, "second", false), standard(j, "std");
        d.addTargetedDelegate(&first, 0, c.swallows);
        d.addTargetedDelegate(&second, 1, true);
        d.addStandardDelegate(&standard, 0);
        d.touchBegan(1, {1, 1});
        d.touchMoved(1, {2, 2});
        d.touchEnded(1, {3, 3});
        d.touchMoved(1, {4, 4});  // the finger is up: nothing
        EXPECT_EQ(j, c.expected) << c.what;
        // The recorders die at the end of each round, so their pointers must leave the dispatcher
        // first.
        d.removeAllDelegates();
    }
}

// Finger 1 tries to begin at a bad point and so never exists, which leaves the finite move after
// it without a target. Finger 2 begins properly and gets the bad point as a move, both directly
// and through the queue, and finally as its end.
TEST_F(TouchDispatcherTest, NonFiniteCoordinatesAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Recorder a(j, "a", true);
    d.addTargetedDelegate(&a, 0, true);
    for (const Point& bad : {Point(nan, 10), Point(10, nan), Point(inf, 0), Point(0, -inf)}) {
        j.clear();
        d.touchBegan(1, bad);  // never begins
        d.touchMoved(1, {5, 5});
        EXPECT_TRUE(j.empty());

        d.touchBegan(2, {10, 20});
        d.touchMoved(2, bad);  // dropped: the finger stays where it was
        d.queue(TouchDispatcher::Phase::Moved, 2, bad);
        d.dispatchQueued();
        EXPECT_EQ(a.last.getLocation(), Point(10, 20));
        d.touchMoved(2, {30, 40});
        d.touchEnded(2, bad);  // still released, where it was last seen
        EXPECT_EQ(j, (Journal{"a began 2", "a moved 2", "a ended 2"}));
        EXPECT_EQ(a.last.getLocation(), Point(30, 40));
        // The release reuses (30, 40) as both previous and current position, so the delta is zero
        // rather than NaN.
        EXPECT_EQ(a.last.getDelta(), Point(0, 0));
    }
}

// b joins at -1 while finger 1 is held, so it is asked first about finger 2 and swallows it.
// Finger 1 stays with a: ownership is settled at began and not looked up again by priority.
TEST_F(TouchDispatcherTest, EachFingerGoesToTheDelegateThatClaimedIt) {
    Recorder a(j, "a", true), b(j, "b", true);
    d.addTargetedDelegate(&a, 0, true);
    d.touchBegan(1, {0, 0});
    d.addTargetedDelegate(&b, -1, true);  // now first in line
    d.touchBegan(2, {5, 5});
    d.touchMoved(1, {1, 1});
    d.touchMoved(2, {6, 7});
    d.touchCancelled(1, {1, 1});
    d.touchEnded(2, {6, 7});
    EXPECT_EQ(j, (Journal{"a began 1", "b began 2", "a moved 1", "b moved 2", "a cancelled 1",
                          "b ended 2"}));
    EXPECT_EQ(b.last.getStartLocation(), (Point{5, 5}));
    // Previous equals current because the finger ended exactly where its last move had put it.
    EXPECT_EQ(b.last.getPreviousLocation(), (Point{6, 7}));
    EXPECT_EQ(b.last.getLocation(), (Point{6, 7}));
}

// Each event shifts the current position into the previous one, while the start stays fixed. The
// first move goes from (10, 10) to (12, 15), giving the delta (2, 5).
TEST_F(TouchDispatcherTest, TouchCarriesItsHistory) {
    Recorder a(j, "a", true);
    d.addTargetedDelegate(&a, 0, true);
    d.touchBegan(3, {10, 10});
    d.touchMoved(3, {12, 15});
    EXPECT_EQ(a.last.getDelta(), (Point{2, 5}));
    d.touchMoved(3, {20, 15});
    EXPECT_EQ(a.last.getPreviousLocation(), (Point{12, 15}));
    EXPECT_EQ(a.last.getStartLocation(), (Point{10, 10}));
    d.touchEnded(3, {21, 16});
    EXPECT_EQ(a.last.getLocation(), (Point{21, 16}));
    EXPECT_EQ(a.last.getPreviousLocation(), (Point{20, 15}));
}

// Removal and addition differ: a removed delegate is skipped at once, even in the running event,
// while an added one waits for the next. On touch 2 the newcomer leads with -5, and the standard
// delegate comes last.
TEST_F(TouchDispatcherTest, ChangesDuringAnEventTakeEffectFromTheNextEvent) {
    Recorder first(j, "first"), later(j, "later"), newcomer(j, "new"), standard(j, "std");
    first.onBegan = [&] {
        d.removeDelegate(&later);
        d.addTargetedDelegate(&newcomer, -5, false);
        d.addStandardDelegate(&standard, 0);
        first.onBegan = nullptr;
    };
    d.addTargetedDelegate(&first, 0, false);
    d.addTargetedDelegate(&later, 1, false);
    d.touchBegan(1, {0, 0});
    EXPECT_EQ(j, Journal{"first began 1"});  // `later` is gone, the new ones wait
    EXPECT_FALSE(d.isRegistered(&later));
    // Counts as registered although it has not yet received any event.
    EXPECT_TRUE(d.isRegistered(&newcomer));

    j.clear();
    d.touchBegan(2, {0, 0});
    EXPECT_EQ(j, (Journal{"new began 2", "first began 2", "std all-began 2"}));
}

TEST_F(TouchDispatcherTest, HandlerThatDispatchesATouchOfItsOwnIsSafe) {
    // A handler that removes a delegate and then feeds a synthetic touch: the nested event
    // must not rearrange the lists the outer event is still walking.
    Recorder a(j, "a"), b(j, "b"), c(j, "c");
    bool fed = false;
    a.onBegan = [&] {
        // The nested touch calls a again, so without this guard the handler would feed touches
        // without end.
        if (fed) return;
        fed = true;
        d.removeDelegate(&b);
        d.touchBegan(7, {0, 0});
    };
    d.addTargetedDelegate(&a, 0, false);
    d.addTargetedDelegate(&b, 1, false);
    d.addTargetedDelegate(&c, 2, false);
    d.touchBegan(1, {0, 0});
    // Touch 7 runs to completion inside a's handler, then the outer walk resumes at c for touch 1.
    // b was removed before either walk got to it and hears neither.
    EXPECT_EQ(j, (Journal{"a began 1", "a began 7", "c began 7", "c began 1"}));
    EXPECT_FALSE(d.isRegistered(&b));
}

TEST_F(TouchDispatcherTest, DelegateMayRemoveAndDeleteItselfInItsHandler) {
    auto* doomed = new Recorder(j, "doomed", true);
    Recorder after(j, "after", true);
    doomed->onEnded = [&, doomed] {
        // Must precede the delete, as the dispatcher holds a plain pointer. `after` still gets its
        // ended 1, so the walk survives the loss of the entry it was on.
        d.removeDelegate(doomed);
        delete doomed;
    };
    d.addTargetedDelegate(doomed, 0, false);
    d.addTargetedDelegate(&after, 1, false);
    d.touchBegan(1, {0, 0});
    d.touchEnded(1, {0, 0});
    d.touchBegan(2, {0, 0});
    EXPECT_EQ(j, (Journal{"doomed began 1", "after began 1", "doomed ended 1", "after ended 1",
                          "after began 2"}));
}

// a claims finger 1 at priority 5 and moves to -5 while holding it. The move and end still reach
// it, and from touch 2 on it is asked before b, which stays at 0.
TEST_F(TouchDispatcherTest, PriorityChangeKeepsClaimedTouchesAndReordersFromTheNextEvent) {
    Recorder a(j, "a", true), b(j, "b", false);
    d.addTargetedDelegate(&a, 5, false);
    d.addTargetedDelegate(&b, 0, false);
    d.touchBegan(1, {0, 0});
    d.setPriority(&a, -5);
    EXPECT_EQ(d.priorityOf(&a), -5);
    d.touchMoved(1, {1, 1});
    d.touchEnded(1, {1, 1});
    d.touchBegan(2, {0, 0});
    EXPECT_EQ(
        j, (Journal{"b began 1", "a began 1", "a moved 1", "a ended 1", "a began 2", "b began 2"}));
}

// Sorting b to the front at once would put it behind the point the walk has reached, and it would
// miss touch 1. The new order -20, -10, 0 shows at touch 2 as c, b, a.
TEST_F(TouchDispatcherTest, PriorityChangeDuringAnEventDoesNotSkipTheDelegate) {
    Recorder a(j, "a"), b(j, "b");
    Recorder c(j, "c");
    a.onBegan = [&] {
        d.setPriority(&b, -10);
        d.addTargetedDelegate(&c, 0, false);  // arrives at the next event...
        d.setPriority(&c, -20);               // ...with this priority
    };
    d.addTargetedDelegate(&a, 0, false);
    d.addTargetedDelegate(&b, 1, false);
    d.touchBegan(1, {0, 0});
    // Otherwise touch 2 would run the registration and priority changes again.
    a.onBegan = nullptr;
    d.touchBegan(2, {0, 0});
    EXPECT_EQ(j, (Journal{"a began 1", "b began 1", "c began 2", "b began 2", "a began 2"}));
}

TEST_F(TouchDispatcherTest, NewBeganForAFingerStillDownCancelsTheOldTouch) {
    // The host lost the finger's end: whoever held it must not keep it forever.
    Recorder a(j, "a", true);
    d.addTargetedDelegate(&a, 0, true);
    d.touchBegan(1, {0, 0});
    d.touchBegan(1, {9, 9});
    d.touchEnded(1, {9, 9});
    // The end released the second touch, so this move finds no finger and writes nothing.
    d.touchMoved(1, {9, 9});
    EXPECT_EQ(j, (Journal{"a began 1", "a cancelled 1", "a began 1", "a ended 1"}));
}

// s hears nothing, neither the second began nor the cancels, because a claims and swallows both
// fingers. Cancelling also forgets them, so the later end of finger 1 is ignored.
TEST_F(TouchDispatcherTest, CancellingAllTouchesReachesTheirOwners) {
    Recorder a(j, "a", true), s(j, "s");
    d.addTargetedDelegate(&a, 0, true);
    d.touchBegan(1, {0, 0});
    d.addStandardDelegate(&s, 0);
    d.touchBegan(2, {0, 0});
    j.clear();
    d.cancelAllTouches();
    d.touchEnded(1, {0, 0});
    EXPECT_EQ(j, (Journal{"a cancelled 1", "a cancelled 2"}));
}

// Events that come while the dispatcher is off are lost, not held back: switching it on again
// delivers nothing.
TEST_F(TouchDispatcherTest, SwitchedOffDispatcherIgnoresTouches) {
    Recorder a(j, "a", true);
    d.addTargetedDelegate(&a, 0, true);
    d.setDispatchEvents(false);
    d.touchBegan(1, {0, 0});
    d.touchEnded(1, {0, 0});
    d.setDispatchEvents(true);
    EXPECT_TRUE(j.empty());
}

// A finger that never began has no owner, so its move, end and cancel reach nobody, even with a
// claiming delegate registered. Asking for the priority of null gives 0.
TEST_F(TouchDispatcherTest, UnknownFingersAndNullDelegatesAreIgnored) {
    Recorder a(j, "a", true);
    d.addTargetedDelegate(nullptr, 0, true);
    d.addStandardDelegate(nullptr, 0);
    d.removeDelegate(nullptr);
    d.addTargetedDelegate(&a, 0, true);
    d.touchMoved(42, {0, 0});
    d.touchEnded(42, {0, 0});
    d.touchCancelled(42, {0, 0});
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(d.priorityOf(nullptr), 0);
}

// Unlike the fixture above, this one adds no clean-up of delegates, so each test removes its own
// before the local goes out of scope.
class QueuedTouches : public engine::testing::SceneTest {};

TEST_F(QueuedTouches, QueuedEventsArriveAtTheNextFrameInOrder) {
    Journal j;
    Recorder a(j, "a", true);
    TouchDispatcher& d = TouchDispatcher::shared();
    d.addTargetedDelegate(&a, 0, true);
    d.queue(TouchDispatcher::Phase::Began, 1, {1, 1});
    d.queue(TouchDispatcher::Phase::Moved, 1, {2, 2});
    EXPECT_TRUE(j.empty());
    // One step delivers everything queued so far, in queue order; the end queued afterwards needs
    // a step of its own.
    step();
    d.queue(TouchDispatcher::Phase::Ended, 1, {3, 3});
    EXPECT_EQ(j, (Journal{"a began 1", "a moved 1"}));
    step();
    EXPECT_EQ(j.back(), "a ended 1");
    d.removeDelegate(&a);
}

// What an input recorder sees: the queue's events as input; direct calls from outside any
// dispatch as input that bypassed the queue; nothing of what the dispatcher or a delegate
// makes of them.
TEST_F(QueuedTouches, TheObserverSeesInputNotWhatTheDispatcherMakesOfIt) {
    Journal j, seen;
    Recorder a(j, "a", true);
    a.onEnded = [] { TouchDispatcher::shared().touchBegan(9, {0, 0}); };  // a delegate's own
    TouchDispatcher& d = TouchDispatcher::shared();
    d.addTargetedDelegate(&a, 0, true);
    // Writes origin, phase number, finger and whole x; "queued 2 1 3" is the end of finger 1 at x
    // 3.
    d.setObserver([&](TouchDispatcher::Phase phase, int id, const Point& p, bool fromQueue) {
        seen.push_back(std::string(fromQueue ? "queued " : "direct ") +
                       std::to_string(static_cast<int>(phase)) + " " + std::to_string(id) + " " +
                       std::to_string(static_cast<int>(p.x)));
    });
    d.queue(TouchDispatcher::Phase::Began, 1, {1, 1});
    d.queue(TouchDispatcher::Phase::Began, 1, {2, 2});  // cancels the first: not input
    d.queue(TouchDispatcher::Phase::Ended, 1, {3, 3});
    step();
    d.touchBegan(4, {5, 5});
    d.cancelAllTouches();
    // Missing here on purpose are the cancel caused by the second began, finger 9 begun by a's own
    // handler, and the cancels from cancelAllTouches. The journal below has them all.
    EXPECT_EQ(seen, (Journal{"queued 0 1 1", "queued 0 1 2", "queued 2 1 3", "direct 0 4 5"}));
    EXPECT_EQ(j, (Journal{"a began 1", "a cancelled 1", "a began 1", "a ended 1", "a began 9",
                          "a began 4", "a cancelled 4", "a cancelled 9"}));
    // The observer refers to the local `seen` and must not outlive it.
    d.setObserver(nullptr);
    d.removeDelegate(&a);
    d.cancelAllTouches();
}

// A finger held down and moved every frame (the player steering the plane) costs the queue
// nothing once its lists have grown; a delegate that delivers the queue from inside a
// delivery gets the events queued meanwhile, and the outer delivery goes on after them.
TEST_F(QueuedTouches, AMovingFingerAllocatesNothingAndANestedDeliveryIsSafe) {
    // Stores plain numbers in a reserved list, since a Recorder builds strings and would spoil the
    // allocation count.
    struct Counter : TouchDelegate {
        bool ccTouchBegan(Touch*) override { return true; }
        void ccTouchMoved(Touch* t) override {
            xs.push_back(static_cast<int>(t->getLocation().x));
            if (onMoved) onMoved();
        }
        std::vector<int> xs;
        std::function<void()> onMoved;
    } finger;
    finger.xs.reserve(256);
    TouchDispatcher& d = TouchDispatcher::shared();
    // Two moves per frame, x and x + 1, both delivered: 100 frames make the 200 entries expected
    // below, within the 256 reserved.
    auto frame = [&d](int x) {
        d.queue(TouchDispatcher::Phase::Moved, 1, {static_cast<float>(x), 0});
        d.queue(TouchDispatcher::Phase::Moved, 1, {static_cast<float>(x + 1), 0});
        d.dispatchQueued();
    };
    // Warm the dispatcher's own lists with a delegate of its own.
    {
        Counter other;
        other.xs.reserve(256);
        d.addTargetedDelegate(&other, 0, true);
        d.queue(TouchDispatcher::Phase::Began, 1, {0, 0});
        d.dispatchQueued();
        for (int x = 0; x < 4; ++x) frame(x);
        // Lifts the finger, so that the began in the measured part starts a new touch instead of
        // cancelling an old one.
        d.queue(TouchDispatcher::Phase::Ended, 1, {0, 0});
        d.dispatchQueued();
        d.removeDelegate(&other);
    }
    // A delegate registered anew (the battle's, after a revive) takes its first finger
    // without allocating, and every move after that.
    d.addTargetedDelegate(&finger, 0, true);
    // Finger 1 is up, so this move reaches nobody; it only gives the dispatcher a delivery before
    // counting starts.
    d.queue(TouchDispatcher::Phase::Moved, 1, {0, 0});
    d.dispatchQueued();  // the registration takes effect
    const std::uint64_t before = allocationsOnThisThread();
    d.queue(TouchDispatcher::Phase::Began, 1, {0, 0});
    d.dispatchQueued();
    for (int x = 0; x < 100; ++x) frame(x);
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(finger.xs.size(), 200u);

    finger.xs.clear();
    finger.onMoved = [&] {
        finger.onMoved = nullptr;
        d.queue(TouchDispatcher::Phase::Moved, 1, {50, 0});
        d.dispatchQueued();
    };
    // Finger 1 is still held from the measured part. Delivering 10 runs the callback, which queues
    // 50 and delivers it on the spot; 20 already belongs to the outer delivery and follows, hence
    // 10, 50, 20.
    d.queue(TouchDispatcher::Phase::Moved, 1, {10, 0});
    d.queue(TouchDispatcher::Phase::Moved, 1, {20, 0});
    d.dispatchQueued();
    EXPECT_EQ(finger.xs, (std::vector<int>{10, 50, 20}));
    frame(7);  // the outer list is the shared one again
    // frame(7) sends 7 and then 8, so the last entry is 8.
    EXPECT_EQ(finger.xs.back(), 8);
    d.removeDelegate(&finger);
    d.cancelAllTouches();
}

}  // namespace
}  // namespace engine

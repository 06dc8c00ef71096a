/*
 * Pins down the frame on which actions end and their callbacks fire, and what happens when they
 * are stopped, repeated, nested or removed midway. Tests run actions on nodes in the scene,
 * advance time with step at 60 frames to the second, and then read positions, the number of
 * running actions and m_log, where callbacks leave their names and frames. Two ideas recur: an
 * action of no length still needs one step to finish, and time left over when one action ends goes
 * to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/time/ActionComposites.h"
#include "engine/time/ActionEase.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine::testing {
namespace {

class ActionTimingTest : public TimeTest {
protected:
    // A call that logs `name@frame`.
    CallFunc* mark(const std::string& name) {
        // The name is captured by value because the callback runs after mark has returned. The
        // frame is read when the callback fires, not when the action is built.
        return CallFunc::create(
            [this, name] { m_log.push_back(name + "@" + std::to_string(frame())); });
    }
    // Steps until `node` has no running actions; returns the frame that happened on
    // (0 if it did not within `limit` frames).
    int runToEnd(Node* node, int limit = 1000) {
        // Counting from the current frame lets a test call this after time has already passed. At
        // least one step is taken before the check, so a node with nothing to run gives 1, and 0
        // is left to mean that the limit was reached.
        const int start = frame();
        while (frame() - start < limit) {
            step();
            if (node->numberOfRunningActions() == 0) return frame() - start;
        }
        return 0;
    }
};

// A node that says when it dies.
class Mortal : public Node {
public:
    static Mortal* create(bool* died) {
        Mortal* m = createWithInit<Mortal>();
        m->m_died = died;
        return m;
    }
    // Writes through the caller's pointer, so the flag has to outlive the node. It is set by
    // create, after construction.
    ~Mortal() override { *m_died = true; }

private:
    bool* m_died = nullptr;
};

TEST_F(ActionTimingTest, SequenceOfTwoMovesEndsOnFrame120AtTheEnd) {
    Node* n = addNode();
    n->runAction(Sequence::create({MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 50})}));
    step(60);
    // The first move is done; the second has begun with the time left over.
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-4);
    // Up to frame 119, one step short of the two seconds, so the sequence must still be running
    // and not yet at its end point.
    step(59);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    EXPECT_NE(n->getPosition(), (Point{100, 50}));
    step();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPosition(), (Point{100, 50}));
}

// make defers building the action to the test body, since the table itself is put together while
// tests are being registered. name becomes part of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct EndCase {
    const char* name;
    std::function<Action*()> make;
    int endFrame;
};

class ActionEndFrame : public ActionTimingTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEndFrame, EndsOnItsFrame) {
    Node* n = addNode();
    n->runAction(GetParam().make());
    EXPECT_EQ(runToEnd(n), GetParam().endFrame);
}

Point right(float x) {
    return {x, 0};
}

// The end frame is the length in seconds × 60, or 1 for actions with no length. Four halves make 2
// s and frame 120; a spawn lasts as long as its longest part, max(1, 2) s; double speed turns 60
// into 30; the nested case is 2 × 0.25 + 0.5 = 1 s. The thirds and the 0.1, 0.2, 0.7 split are
// there because their float sum need not be exactly 1, yet they must not slip to frame 61.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionEndFrame,
    ::testing::Values(
        EndCase{"move_1s", [] { return MoveBy::create(1, right(1)); }, 60},
        EndCase{"delay_0", [] { return DelayTime::create(0); }, 1},
        EndCase{"instant", [] { return Show::create(); }, 1},
        EndCase{"empty_sequence", [] { return Sequence::create({}); }, 1},
        EndCase{"sequence_of_thirds",
                [] {
                    return Sequence::create({DelayTime::create(1.0f / 3),
                                             DelayTime::create(1.0f / 3),
                                             DelayTime::create(1.0f / 3)});
                },
                60},
        EndCase{"sequence_uneven",
                [] {
                    return Sequence::create({DelayTime::create(0.1f), DelayTime::create(0.2f),
                                             DelayTime::create(0.7f)});
                },
                60},
        EndCase{"repeat_4_halves", [] { return Repeat::create(MoveBy::create(0.5f, right(1)), 4); },
                120},
        EndCase{"repeat_0", [] { return Repeat::create(MoveBy::create(0.5f, right(1)), 0); }, 1},
        EndCase{"spawn_longest_wins",
                [] {
                    return Spawn::create({MoveBy::create(1, right(1)), DelayTime::create(2)});
                },
                120},
        EndCase{"speed_double", [] { return Speed::create(MoveBy::create(1, right(1)), 2); }, 30},
        EndCase{"eased_sequence",
                [] {
                    return EaseInOut::create(Sequence::create({MoveBy::create(1, right(1)),
                                                               MoveBy::create(1, right(1))}),
                                             2);
                },
                120},
        EndCase{"nested",
                [] {
                    return Sequence::create(
                        {Repeat::create(
                             Sequence::create({DelayTime::create(0.25f), Show::create()}), 2),
                         Spawn::create({DelayTime::create(0.5f), Hide::create()})});
                },
                60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTimingTest, InstantsFireOnTheFrameTheirTimeIsReached) {
    Node* n = addNode();
    n->runAction(Sequence::create({DelayTime::create(0), mark("zero")}));
    // Filled in by the callback, to show that the move has reached its exact end before the next
    // action in the sequence runs.
    Point atCall;
    n->runAction(Sequence::create({MoveBy::create(1, {30, 0}), CallFunc::create([&] {
                                       atCall = n->getPosition();
                                       m_log.push_back("moved@" + std::to_string(frame()));
                                   })}));
    // Ten frames more than needed, so a callback that fired twice would show up in the log.
    step(70);
    EXPECT_EQ(m_log, (std::vector<std::string>{"zero@1", "moved@60"}));
    EXPECT_EQ(atCall, (Point{30, 0}));
}

TEST_F(ActionTimingTest, LeftOverTimeCarriesThroughRepeats) {
    // 25 ms per run at 60 fps: the n-th call belongs on frame ceil(1.5 n), which only
    // comes out if each run hands its left-over time to the next.
    std::vector<std::string> expected;
    // (3k + 1) / 2 in whole numbers is 1.5 k rounded up: 2, 3, 5, 6 for k = 1 to 4. Forty runs of
    // 25 ms fill the 60 frames exactly.
    for (int k = 1; k <= 40; ++k) expected.push_back("tick@" + std::to_string((3 * k + 1) / 2));
    Node* forever = addNode();
    forever->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.025f), mark("tick")})));
    step(60);
    EXPECT_EQ(m_log, expected);

    // The endless action is stopped and the log emptied, so that its ticks do not mix with those
    // of the counted one.
    m_log.clear();
    forever->stopAllActions();
    Node* counted = addNode();
    // The frame counter runs on from the first half, so the expected frames are offset by it,
    // whereas runToEnd gives a count from its own start: 8 × 1.5 = 12.
    const int start = frame();
    counted->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.025f), mark("tick")}), 8));
    EXPECT_EQ(runToEnd(counted), 12);
    std::vector<std::string> eight;
    for (int k = 1; k <= 8; ++k) eight.push_back("tick@" + std::to_string(start + (3 * k + 1) / 2));
    EXPECT_EQ(m_log, eight);
}

TEST_F(ActionTimingTest, RepeatForeverRestartsWithoutDrift) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, {10, 0}), CallFuncN::create([&](Node* target) {
                              EXPECT_EQ(target, n);
                              m_log.push_back(std::to_string(frame()));
                          })})));
    // 600 frames are 10 s, or 20 runs of half a second. Each run moves on by 10 from where the
    // last one ended, which adds up to 200.
    step(600);
    ASSERT_EQ(m_log.size(), 20u);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(m_log[k - 1], std::to_string(30 * k));
    EXPECT_NEAR(n->getPositionX(), 200, 1e-3);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, RepeatForeverOfNothingRunsOncePerFrame) {
    Node* n = addNode();
    // A run of no length uses up no time, so handing its left-over time on would repeat it without
    // end inside one step. One run per frame is the limit.
    n->runAction(RepeatForever::create(Sequence::create({mark("a")})));
    step(3);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a@1", "a@2", "a@3"}));
}

TEST_F(ActionTimingTest, SequenceAfterDelayCanEndInRepeatForever) {
    Node* n = addNode();
    n->runAction(Sequence::create(
        {DelayTime::create(0.5f),
         RepeatForever::create(Sequence::create({DelayTime::create(0.25f), mark("r")}))}));
    // The delay ends on frame 30 and the repeated part takes 15 frames, hence 45, 60 and 75. The
    // last element of a sequence may be endless, as nothing has to follow it.
    step(75);
    EXPECT_EQ(m_log, (std::vector<std::string>{"r@45", "r@60", "r@75"}));
}

TEST_F(ActionTimingTest, CallFuncsInOrderWithTheirNode) {
    Node* n = addNode();
    auto named = [&](const char* name) {
        return CallFuncN::create([this, name, n](Node* target) {
            // A "!" is added if the callback is given some other node, and the expected log has
            // none.
            m_log.push_back(std::string(name) + (target == n ? "" : "!"));
        });
    };
    n->runAction(
        Spawn::create({Sequence::create({named("a"), named("b"), DelayTime::create(0), named("c")}),
                       named("d")}));
    // One step is enough for everything: the delay of 0 does not cost a frame, and the spawn takes
    // its first child through all of a, b and c before it turns to d.
    step();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ActionTimingTest, SpawnedMovesAddUp) {
    Node* n = addNode();
    n->runAction(
        Spawn::create({MoveBy::create(1, {100, 0}), MoveBy::create(0.5f, {0, 50}), mark("now")}));
    // Halfway for the first move and the end for the second. Both change the same node's position,
    // so each has to add its own share instead of writing an absolute point over the other's.
    step(30);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
    step(30);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-4);
    EXPECT_EQ(m_log, (std::vector<std::string>{"now@1"}));
}

TEST_F(ActionTimingTest, StopAllAndStopByTag) {
    Node* n = addNode();
    // Held here because the action is stopped halfway and run again at the end of the test; the
    // node's own hold on it ends when it is stopped.
    RefPtr<Action> first(MoveBy::create(1, {100, 0}));
    first->setTag(1);
    Action* second = MoveBy::create(1, {0, 100});
    second->setTag(1);
    Action* other = RotateBy::create(1, 90);
    other->setTag(2);
    n->runAction(first.get());
    n->runAction(second);
    n->runAction(other);
    step(30);
    // Two actions carry tag 1, and one call stops just the first of them, so the second is what
    // the tag finds afterwards.
    n->stopActionByTag(1);
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    EXPECT_EQ(n->getActionByTag(1), second);
    EXPECT_EQ(first->getTarget(), nullptr);
    // With the first move stopped, x must stay put while y goes on past its halfway mark of 50.
    const float x = n->getPositionX();
    step(10);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_GT(n->getPositionY(), 50);
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(n->getActionByTag(2), nullptr);
    const Point held = n->getPosition();
    const float angle = n->getRotation();
    step(10);
    EXPECT_EQ(n->getPosition(), held);
    EXPECT_EQ(n->getRotation(), angle);
    // A stopped action may run again, from the start.
    n->runAction(first.get());
    // The restarted move takes its full second again and counts its 100 from where the node stands
    // now, not from its first starting point.
    EXPECT_EQ(runToEnd(n), 60);
    EXPECT_NEAR(n->getPositionX(), x + 100, 1e-3);
}

TEST_F(ActionTimingTest, ActionsRemovedOrAddedDuringAStep) {
    Node* n = addNode();
    Node* other = addNode();
    Action* victim = MoveBy::create(1, {100, 0});
    Action* otherVictim = MoveBy::create(1, {100, 0});
    Action* late = MoveBy::create(1, {0, 100});
    // Added first and on the first node, so it runs ahead of both victims within the same step and
    // changes the lists of actions while they are being worked through.
    n->runAction(CallFunc::create([&] {
        n->stopAction(victim);
        other->stopAction(otherVictim);
        n->runAction(late);
    }));
    n->runAction(victim);
    other->runAction(otherVictim);
    step();
    EXPECT_EQ(n->getPosition(), (Point{0, 0}));      // victim never stepped
    EXPECT_EQ(other->getPosition(), (Point{0, 0}));  // nor the other node's
    // Actions without a tag of their own are found under kInvalidTag. late is the one still there,
    // since the callback's action has finished.
    EXPECT_EQ(n->getActionByTag(Action::kInvalidTag), late);
    step();
    EXPECT_GT(n->getPositionY(), 0);  // the late action runs from the next frame
    // The step just above was the first of the late action's 60, which leaves 59.
    EXPECT_EQ(runToEnd(n), 59);
}

TEST_F(ActionTimingTest, RemoveSelfInASequence) {
    bool died = false;
    Mortal* m = Mortal::create(&died);
    // The scene is what keeps the node alive, so m must not be used after the step that removes
    // it.
    scene()->addChild(m);
    m->runAction(Sequence::create(
        {MoveBy::create(0.5f, {10, 0}), mark("before"), RemoveSelf::create(), mark("after")}));
    step(29);
    EXPECT_EQ(m->getParent(), scene());
    step();
    EXPECT_TRUE(died);  // removed with cleanup, and nothing else held it
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // More steps after the node is gone, to show that the rest of its sequence does not run.
    step(5);
    EXPECT_EQ(m_log, (std::vector<std::string>{"before@30"}));
}

TEST_F(ActionTimingTest, CallbackStoppingItsOwnSequence) {
    Node* n = addNode();
    n->runAction(Sequence::create({mark("a"), CallFunc::create([&] { n->stopAllActions(); }),
                                   MoveBy::create(1, {10, 0}), mark("b")}));
    // Longer than the 60 frames the move would take, so if the sequence had gone on, both the
    // position and the log would show it.
    step(70);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a@1"}));
    EXPECT_EQ(n->getPosition(), (Point{0, 0}));
}

TEST_F(ActionTimingTest, BlinkRestoresVisibility) {
    struct Case {
        bool visibleBefore;
        bool stopEarly;
    };
    // All four combinations, because restoring must bring back a hidden node as hidden, whether
    // the blink ran out or was stopped.
    for (const Case c :
         {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        Node* n = addNode();
        n->setVisible(c.visibleBefore);
        // Inside a sequence, so stopping must reach the blink through it.
        n->runAction(Sequence::create({Blink::create(1, 5), DelayTime::create(1)}));
        int changes = 0;
        bool last = n->isVisible();
        // Five blinks in 60 frames last 12 frames each, so after 5 steps the first is still in its
        // hidden half of 6.
        for (int i = 0; i < (c.stopEarly ? 5 : 60); ++i) {
            step();
            if (n->isVisible() != last) ++changes;
            last = n->isVisible();
        }
        if (c.stopEarly) {
            EXPECT_FALSE(n->isVisible());  // first half of the first blink is hidden
            n->stopAllActions();
        } else {
            // A node that starts hidden does not change when the first blink hides it, so it may
            // count one switch fewer than a visible one.
            EXPECT_GE(changes, 9);
        }
        // In the full run the blink is over but the delay after it is not, so visibility is
        // restored when the blink ends and not when the whole sequence does.
        EXPECT_EQ(n->isVisible(), c.visibleBefore)
            << "visible before " << c.visibleBefore << ", stopped early " << c.stopEarly;
        n->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionTimingTest, AnActionRunsOnOneNodeAtATime) {
    Node* a = addNode();
    Node* b = addNode();
    // The reference keeps the action alive after it finishes on the first node, so that it can be
    // run again on the second.
    RefPtr<Action> move(MoveBy::create(1, {60, 0}));
    a->runAction(move.get());
    b->runAction(move.get());  // refused
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    EXPECT_EQ(runToEnd(a), 60);
    EXPECT_EQ(a->getPosition(), (Point{60, 0}));
    EXPECT_EQ(b->getPosition(), (Point{0, 0}));
    b->runAction(move.get());  // finished: may run again elsewhere
    EXPECT_EQ(runToEnd(b), 60);
    EXPECT_EQ(b->getPosition(), (Point{60, 0}));
}

TEST_F(ActionTimingTest, ActionOfADestroyedNodeCanRunAgain) {
    RefPtr<Action> kept(MoveBy::create(1, {60, 0}));
    Node::create()->runAction(kept.get());  // never added: dies when the pool drains
    step();
    // The dead node must not stay behind as the target, or the action would count as taken and
    // refuse to run again.
    EXPECT_EQ(kept->getTarget(), nullptr);
    Node* n = addNode();
    n->runAction(kept.get());
    EXPECT_EQ(runToEnd(n), 60);
    EXPECT_EQ(n->getPosition(), (Point{60, 0}));
}

TEST_F(ActionTimingTest, SpeedCanChangeWhileRunning) {
    Node* n = addNode();
    Speed* speed = Speed::create(MoveBy::create(1, {60, 0}), 0);
    n->runAction(speed);
    // At speed 0 these ten frames add nothing to the move, so it does not advance at all.
    step(10);
    EXPECT_EQ(n->getPosition(), (Point{0, 0}));
    speed->setSpeed(0.5f);
    // One second of movement at half speed takes 120 frames, counted from the change of speed.
    EXPECT_EQ(runToEnd(n), 120);
    EXPECT_EQ(n->getPosition(), (Point{60, 0}));
}

}  // namespace
}  // namespace engine::testing

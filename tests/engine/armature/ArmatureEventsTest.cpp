#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/AllocationCounter.h"
#include "engine/scene/Scene.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

class ArmatureEventsTest : public engine::testing::ArmatureTest {
protected:
    Armature* playing(const std::string& movement, float speed = 1) {
        Armature* a = load("events.ExportJson", "events");
        m_recorder->listen(a);
        a->getAnimation()->setSpeedScale(speed);
        a->getAnimation()->play(movement);
        return a;
    }
    // The events of each of the next frames, one list per frame.
    std::vector<Events> frames(int n) {
        std::vector<Events> out;
        for (int i = 0; i < n; ++i) {
            step(1);
            out.push_back(m_recorder->take());
        }
        return out;
    }
    RefPtr<engine::testing::EventRecorder> m_recorder = engine::testing::EventRecorder::make();
};

TEST_F(ArmatureEventsTest, LoopingMovementRaisesEachEventOncePerPass) {
    Armature* a = playing("loop4");
    EXPECT_TRUE(m_recorder->take().empty());  // the start waits for the next update
    const std::vector<Events> expected = {
        {"start loop4", "frame c/czero@0/1", "frame b/zero@0/1"},  // ties in timeline order
        {},
        {"frame b/two@2/3"},
        {"loop loop4"},  // wrapped to frame 0; frame 0 is passed by the next update
        {"frame c/czero@0/1", "frame b/zero@0/1"},
        {},
        {"frame b/two@2/3"},
        {"loop loop4"},
    };
    EXPECT_EQ(frames(8), expected);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    EXPECT_FALSE(a->getAnimation()->isComplete());
    for (Armature* sender : m_recorder->senders) EXPECT_EQ(sender, a);
}

TEST_F(ArmatureEventsTest, NonLoopingMovementCompletesOnceAtItsEnd) {
    struct Case {
        const char* movement;
        float speed;
        std::vector<Events> frames;
    };
    const Case cases[] = {
        {"once4",
         1,
         {{"start once4", "frame b/zero@0/1"},
          {},
          {},
          {"frame b/three@3/4", "complete once4"},
          {},
          {}}},
        // A long update reports the keyframe with the frame the timeline reached.
        {"once4",
         3,
         {{"start once4", "frame b/zero@0/3"}, {"frame b/three@3/4", "complete once4"}, {}}},
        // A single pose completes on its first update.
        {"single", 1, {{"start single", "frame b/only@0/0", "complete single"}, {}}},
        // Played over 8 frames: frame 2 is reached after 4 updates and passed by the 5th.
        {"stretched",
         1,
         {{"start stretched"},
          {},
          {},
          {},
          {"frame b/two@2/2"},
          {},
          {},
          {"complete stretched"},
          {}}},
        // Half speed: 4 frames take 8 updates.
        {"slow", 1, {{"start slow"}, {}, {}, {}, {}, {}, {}, {"complete slow"}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " at speed " + std::to_string(c.speed));
        Armature* a = playing(c.movement, c.speed);
        EXPECT_EQ(frames(static_cast<int>(c.frames.size())), c.frames);
        EXPECT_TRUE(a->getAnimation()->isComplete());
        a->removeFromParent();
    }
}

TEST_F(ArmatureEventsTest, LongUpdateReportsEveryWrapInTimelineOrder) {
    playing("loop4", 9);  // 9 frames in one update: two wraps, then frame 1
    const std::vector<Events> expected = {{
        "start loop4",
        "frame c/czero@0/1",
        "frame b/zero@0/1",
        "frame b/two@2/1",
        "loop loop4",
        "frame c/czero@0/1",
        "frame b/zero@0/1",
        "frame b/two@2/1",
        "loop loop4",
        "frame c/czero@0/1",
        "frame b/zero@0/1",
    }};
    EXPECT_EQ(frames(1), expected);
}

TEST_F(ArmatureEventsTest, NoFrameEventsDuringABlendOrWhenSwitchedOff) {
    Armature* a = playing("once4");
    step(1);
    m_recorder->take();
    a->getAnimation()->play("blended");  // blends in over 2 frames
    const std::vector<Events> expected = {{"start blended"},   {}, {"frame b/zero@0/1"}, {}, {},
                                          {"complete blended"}};
    EXPECT_EQ(frames(6), expected);

    a->getAnimation()->setFrameEventsEnabled(false);
    a->getAnimation()->play("loop4");
    const std::vector<Events> quiet = {{"start loop4"}, {}, {}, {"loop loop4"}};
    EXPECT_EQ(frames(4), quiet);
}

// Counts events without allocating: the names are compared, never copied.
class QuietCounter : public Ref {
public:
    void onMovement(Armature*, MovementEventType type, const std::string& movement) {
        if (movement != "loop4" && movement != "blended") return;
        ++movements[static_cast<int>(type)];
    }
    void onFrame(Armature*, const std::string& bone, const std::string& event, int, int) {
        if ((bone == "b" && (event == "zero" || event == "two")) ||
            (bone == "c" && event == "czero"))
            ++frameEvents;
    }
    int movements[3] = {};  // start, complete, loop complete
    int frameEvents = 0;
};

// A new armature (the plane after a revive: a finger move blends in a banking movement,
// loops come round) plays, blends and reports its events without allocating; the
// callbacks still get every event with its names.
TEST_F(ArmatureEventsTest, ANewArmaturePlaysBlendsAndReportsWithoutAllocating) {
    Armature* a = load("events.ExportJson", "events");
    RefPtr<QuietCounter> counter(new QuietCounter());
    counter->release();
    a->getAnimation()->setMovementEventCallFunc(counter.get(),
                                                movementEvent_selector(&QuietCounter::onMovement));
    a->getAnimation()->setFrameEventCallFunc(counter.get(),
                                             frameEvent_selector(&QuietCounter::onFrame));
    const std::uint64_t before = allocationsOnThisThread();
    a->getAnimation()->play("loop4");
    for (int i = 0; i < 8; ++i) a->update(1 / 60.0f);
    a->getAnimation()->play("blended");  // blends in over 2 frames
    for (int i = 0; i < 6; ++i) a->update(1 / 60.0f);
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(counter->movements[0], 2);  // starts
    EXPECT_EQ(counter->movements[1], 1);  // blended completes
    EXPECT_EQ(counter->movements[2], 2);  // loop4 came round twice
    EXPECT_EQ(counter->frameEvents, 7);
}

// Plays a movement again when the last one completes, the way game code returns to an
// idle movement; optionally removes the armature instead.
class Replayer : public Ref {
public:
    void onMovement(Armature* armature, MovementEventType type, const std::string& movement) {
        log.push_back(movement + (type == MovementEventType::Complete ? " complete" : " other"));
        if (type != MovementEventType::Complete) return;
        if (remove) {
            armature->removeFromParent();
        } else {
            armature->getAnimation()->play("single");
        }
    }
    bool remove = false;
    std::vector<std::string> log;
};

TEST_F(ArmatureEventsTest, CallbacksMayPlayOrRemoveTheArmature) {
    Replayer replayer;
    Armature* a = load("events.ExportJson", "events");
    a->getAnimation()->setMovementEventCallFunc(&replayer,
                                                movementEvent_selector(&Replayer::onMovement));
    a->getAnimation()->play("single");
    step(1);
    EXPECT_EQ(replayer.log, (std::vector<std::string>{"single other", "single complete"}));
    step(1);  // the replay's own events come with the next update
    EXPECT_EQ(replayer.log.size(), 4u);

    // Clearing the callback stops further events at once.
    a->getAnimation()->setMovementEventCallFunc(nullptr, nullptr);
    step(2);
    EXPECT_EQ(replayer.log.size(), 4u);

    replayer.remove = true;
    a->getAnimation()->setMovementEventCallFunc(&replayer,
                                                movementEvent_selector(&Replayer::onMovement));
    a->getAnimation()->play("once4");
    step(4);  // completes, and the callback drops the last reference mid-dispatch
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    step(1);
}

// The bones' live state and the animation's, as text.
std::string stateOf(Armature* a) {
    const ArmatureAnimation* animation = a->getAnimation();
    std::string text = "movement '" + animation->getCurrentMovementID() + "' playing " +
                       std::to_string(animation->isPlaying()) + " paused " +
                       std::to_string(animation->isPaused()) + " complete " +
                       std::to_string(animation->isComplete()) + " frame " +
                       std::to_string(animation->getCurrentFrame()) + " speed " +
                       std::to_string(animation->getSpeedScale()) + " frame events " +
                       std::to_string(animation->isFrameEventsEnabled()) + " bones";
    for (const Bone& b : a->getBones()) {
        const AffineTransform& m = b.world;
        text += " [" + std::to_string(b.displayIndex) + " z " + std::to_string(b.z) + " " +
                std::to_string(m.a) + " " + std::to_string(m.b) + " " + std::to_string(m.tx) + " " +
                std::to_string(m.ty) + " alpha " + std::to_string(b.color.a) + "]";
    }
    return text;
}

TEST_F(ArmatureEventsTest, AnArmatureResetForReuseIsANewOneAndPlaysLikeIt) {
    Armature* used = playing("loop4", 2);
    frames(3);
    used->getAnimation()->setFrameEventsEnabled(false);
    used->getAnimation()->play("once4");
    frames(1);
    RefPtr<Armature> kept(used);
    used->removeFromParentAndCleanup(true);
    const std::uint64_t mark = allocationsOnThisThread();
    ASSERT_TRUE(used->resetForReuse());
    EXPECT_EQ(allocationsOnThisThread() - mark, 0u);
    RefPtr<Armature> made(Armature::create("events"));
    EXPECT_EQ(stateOf(used), stateOf(made.get()));
    // Without callbacks: nothing reaches the recorder any more.
    scene()->addChild(used);
    used->getAnimation()->play("loop4");
    frames(2);
    EXPECT_TRUE(m_recorder->take().empty());
    used->removeFromParentAndCleanup(true);
    ASSERT_TRUE(used->resetForReuse());
    // Side by side from here: the same poses and events, frame by frame.
    RefPtr<engine::testing::EventRecorder> other = engine::testing::EventRecorder::make();
    m_recorder->listen(used);
    other->listen(made.get());
    scene()->addChild(used);
    scene()->addChild(made.get());
    used->getAnimation()->play("loop4");
    made->getAnimation()->play("loop4");
    for (int frame = 0; frame < 10; ++frame) {
        step(1);
        ASSERT_EQ(stateOf(used), stateOf(made.get())) << "frame " << frame;
        ASSERT_EQ(m_recorder->take(), other->take()) << "frame " << frame;
    }
    // One in a tree is refused.
    EXPECT_FALSE(used->resetForReuse());
}

}  // namespace
}  // namespace engine

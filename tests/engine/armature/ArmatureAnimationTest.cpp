#include "engine/armature/ArmatureAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/TweenEasing.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTol = 1e-3f;

class ArmatureAnimationTest : public engine::testing::ArmatureTest {};

TEST_F(ArmatureAnimationTest, TweensChildBonesThroughTheirParents) {
    Armature* a = load("hierarchy.ExportJson", "hierarchy");
    ASSERT_EQ(a->getBones().size(), 3u);
    // The child is listed first in the file; parents come first in the armature.
    EXPECT_EQ(a->getBones()[0].data->name, "body");
    EXPECT_EQ(a->getBones()[1].data->name, "arm");

    a->getAnimation()->play("walk");
    const Bone* body = a->getBone("body");
    const Bone* arm = a->getBone("arm");
    // Frame 0 shows at once: the setup pose plus the first keyframe.
    EXPECT_NEAR(body->world.tx, 10, kTol);
    EXPECT_NEAR(arm->world.tx, 30, kTol);

    step(5);  // frame 5: body moved 5 and turned 45° clockwise, arm moved up 5, x-scale 1.5
    const float c = std::cos(kPi / 4), s = std::sin(kPi / 4);
    EXPECT_NEAR(body->world.tx, 15, kTol);
    EXPECT_NEAR(body->world.a, c, kTol);
    EXPECT_NEAR(body->world.b, -s, kTol);
    EXPECT_NEAR(body->local.kX, kPi / 4, kTol);
    EXPECT_NEAR(arm->world.tx, 15 + c * 20 + s * 5, kTol);
    EXPECT_NEAR(arm->world.ty, -s * 20 + c * 5, kTol);
    EXPECT_NEAR(arm->world.a, 1.5f * c, kTol);
    EXPECT_NEAR(arm->world.b, -1.5f * s, kTol);
    EXPECT_NEAR(arm->world.c, s, kTol);
    EXPECT_NEAR(arm->world.d, c, kTol);
    // A bone the movement does not animate keeps its setup pose.
    EXPECT_NEAR(a->getBone("idle")->world.tx, 7, kTol);
    EXPECT_NEAR(a->getBone("idle")->world.ty, 8, kTol);

    step(5);  // frame 10: a quarter turn, the arm straight down from the body
    EXPECT_NEAR(arm->world.tx, 20 + 10, kTol);
    EXPECT_NEAR(arm->world.ty, -20, kTol);
    EXPECT_TRUE(a->getAnimation()->isPlaying());

    step(3);  // past the end: the last pose holds
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_NEAR(arm->world.ty, -20, kTol);
}

TEST_F(ArmatureAnimationTest, EasingCodesFollowTheirPrecedence) {
    struct Case {
        const char* movement;
        int frame;
        float x;  // body x: setup 10 plus the eased offset
    };
    const Case cases[] = {
        {"ease_movement", 5, 10 + 2.5f},  // keyframe unset: the movement's quad in
        {"ease_frame", 5, 10 + 7.5f},     // the keyframe's own quad out wins
        {"ease_unset", 5, 10 + 5.0f},     // both unset: linear
        {"ease_back", 5, 10 + 10 * tween::ease(25, 0.5f)},
        {"ease_held", 5, 10},        // not tweened: holds the keyframe
        {"ease_held", 10, 20},       // until the next one
        {"late_start", 2, 10 + 3},   // before the first keyframe: it holds
        {"late_start", 5, 10 + 4},   // keyframes at 4 and 8
        {"late_start", 10, 10 + 7},  // after the last: it holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " at " + std::to_string(c.frame));
        Armature* a = load("hierarchy.ExportJson", "hierarchy");
        a->getAnimation()->play(c.movement);
        step(c.frame);
        EXPECT_NEAR(a->getBone("body")->world.tx, c.x, kTol);
        a->removeFromParent();
    }
}

TEST_F(ArmatureAnimationTest, CurvesMatchTheirFormulas) {
    for (int code = 0; code <= tween::kLastCurve; ++code) {
        SCOPED_TRACE(code);
        EXPECT_NEAR(tween::ease(code, 0), 0, 1e-5f);
        EXPECT_NEAR(tween::ease(code, 1), 1, 1e-5f);
    }
    struct Case {
        int code;
        float t, eased;
    };
    const Case cases[] = {
        {1, 0.5f, 1 - std::cos(kPi / 4)},
        {6, 0.25f, 2 * 0.0625f},
        {9, 0.75f, 1 - 0.125f / 2},
        {14, 0.5f, 1 - 1 / 32.0f},
        {16, 0.5f, std::exp2(-5.0f)},
        {20, 0.5f, std::sqrt(0.75f)},
        {23, 0.15f, std::exp2(-1.5f) + 1},
        {25, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {28, 0.5f, 1 - 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) - 0.75f},
        {29, 0.2f, 7.5625f * 0.04f},
        {tween::kCustom, 0.3f, 0.3f},
        {tween::kUnset, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_NEAR(tween::ease(c.code, c.t), c.eased, 1e-4f);
    }
    EXPECT_LT(tween::ease(25, 0.2f), 0);  // back in dips below the start
    EXPECT_GT(tween::ease(26, 0.8f), 1);  // back out overshoots the end
}

TEST_F(ArmatureAnimationTest, PlaysByIndexAndReportsTheMovement) {
    Armature* a = load("hierarchy.ExportJson", "hierarchy");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    a->getAnimation()->playByIndex(0);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "walk");
    step(5);
    EXPECT_NEAR(a->getBone("body")->world.tx, 15, kTol);

    engine::testing::ArmatureLog log;
    a->getAnimation()->playByIndex(42);
    a->getAnimation()->play("nonexistent");
    EXPECT_EQ(log.count("no movement"), 2);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "walk");  // unchanged
    step(1);
    EXPECT_NEAR(a->getBone("body")->world.tx, 16, kTol);
}

TEST_F(ArmatureAnimationTest, SpeedScaleAndStopAndPause) {
    Armature* a = load("hierarchy.ExportJson", "hierarchy");
    ArmatureAnimation* anim = a->getAnimation();
    anim->play("walk");
    anim->setSpeedScale(2);
    step(2);
    EXPECT_NEAR(anim->getCurrentFrame(), 4, kTol);
    anim->pause();
    step(3);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(anim->getCurrentFrame(), 4, kTol);
    anim->resume();
    step(1);
    EXPECT_NEAR(anim->getCurrentFrame(), 6, kTol);
    anim->stop();
    step(2);
    EXPECT_NEAR(anim->getCurrentFrame(), 6, kTol);
    EXPECT_NEAR(a->getBone("body")->world.tx, 16, kTol);  // the pose stays
    EXPECT_FALSE(anim->isComplete());
}

TEST_F(ArmatureAnimationTest, BlendsIntoTheNextMovement) {
    Armature* a = load("hierarchy.ExportJson", "hierarchy");
    const Bone* body = a->getBone("body");
    a->getAnimation()->play("walk");
    step(5);  // body at x 15, turned π/4

    a->getAnimation()->play("pose");        // its own blend-in is 4 frames
    EXPECT_NEAR(body->world.tx, 15, kTol);  // nothing moves before the next update
    step(2);
    EXPECT_NEAR(body->world.tx, 15 + (110 - 15) / 2.0f, kTol);
    EXPECT_NEAR(body->local.kX, kPi / 8, kTol);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    step(2);  // blend done; the single pose completes in the same update
    EXPECT_NEAR(body->world.tx, 110, kTol);
    EXPECT_TRUE(a->getAnimation()->isComplete());

    // The caller's blend length wins, and angles take the short way round.
    a->getAnimation()->play("walk", 0);
    EXPECT_NEAR(body->world.tx, 10, kTol);  // no blend: frame 0 at once
    a->getAnimation()->play("spin", 2);
    step(1);
    EXPECT_NEAR(body->local.kX, std::remainder(6.0f, 2 * kPi) / 2, kTol);
    EXPECT_NEAR(body->local.kY, std::remainder(-6.0f, 2 * kPi) / 2, kTol);
    step(1);
    EXPECT_NEAR(body->local.kX, 6.0f, kTol);  // the movement itself keeps its raw angle
}

}  // namespace
}  // namespace engine

/*
 * Runs the engine's timed actions on nodes and compares the outcome with values worked out by
 * hand. Time advances in steps of 1/60 s, so frame counts stand for durations and 60 steps
 * complete a 1 s action. Property actions and easing curves are table-driven: a case supplies a
 * factory and the expected values, and the test body creates the action and checks it half way and
 * at its ends. The sprite animation tests share a fixture that turns the frame on display into an
 * index, so they compare plain integers. The rest covers null arguments, the shared animation
 * cache and progress timers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionCurves.h"
#include "engine/time/ActionEase.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/time/ActionProgress.h"
#include "engine/time/Animation.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine::testing {
namespace {

// What a node looks like, for comparing states.
struct Look {
    // The defaults describe an unprepared node. A helper such as at() changes only the property
    // under test, so comparing the whole struct also shows that the action left the other
    // properties alone.
    Point position;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int opacity = 255;
    Color3B color = colors::white;
    bool visible = true;
};

// Aggregate initialisation fills the fields by position, so this list must keep the order in which
// Look declares them.
Look lookOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(),
            n->getOpacity(),  n->getColor(),  n->isVisible()};
}

// Float properties allow for rounding error built up over many small steps. Opacity and color may
// differ by 1 because half-way values can fall between integers: fading from 255 to 0 passes
// 127.5. The checks are non-fatal, so one run reports every field that differs, and `where` tells
// the half-way check from the final one.
void expectLook(const Look& got, const Look& want, const std::string& where) {
    EXPECT_NEAR(got.position.x, want.position.x, 1e-3) << where;
    EXPECT_NEAR(got.position.y, want.position.y, 1e-3) << where;
    EXPECT_NEAR(got.scaleX, want.scaleX, 1e-5) << where;
    EXPECT_NEAR(got.scaleY, want.scaleY, 1e-5) << where;
    EXPECT_NEAR(got.rotation, want.rotation, 1e-3) << where;
    EXPECT_NEAR(got.opacity, want.opacity, 1) << where;
    EXPECT_NEAR(got.color.r, want.color.r, 1) << where;
    EXPECT_NEAR(got.color.g, want.color.g, 1) << where;
    EXPECT_NEAR(got.color.b, want.color.b, 1) << where;
    EXPECT_EQ(got.visible, want.visible) << where;
}

// A 1 s action from a prepared node: its look half-way (frame 30) and at the end.
struct PropertyCase {
    // Becomes part of the generated test name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Runs before the action is created and started; nullptr leaves an empty function, which the
    // test skips.
    std::function<void(Node*)> prepare;
    // A factory rather than an action, because the table is built when the tests are registered,
    // before a fixture or node exists.
    std::function<Action*()> make;
    Look half;
    Look end;
};

// WithParamInterface adds the case parameter to a fixture that already has a base class of its
// own.
class PropertyActions : public TimeTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyActions, HalfWayAndEnd) {
    const PropertyCase& c = GetParam();
    Node* n = addNode();
    if (c.prepare) c.prepare(n);
    n->runAction(c.make());
    step(30);
    expectLook(lookOf(n), c.half, "half way");
    step(30);
    // The action has to be gone after exactly 60 steps, so one that ends a frame late fails even
    // if the node already looks right.
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    expectLook(lookOf(n), c.end, "end");
}

Look at(float x, float y) {
    Look l;
    l.position = {x, y};
    return l;
}
Look scaled(float sx, float sy) {
    Look l;
    l.scaleX = sx;
    l.scaleY = sy;
    return l;
}
Look turned(float degrees) {
    Look l;
    l.rotation = degrees;
    return l;
}
Look faded(int opacity) {
    Look l;
    l.opacity = opacity;
    return l;
}
Look tinted(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Look l;
    l.color = {r, g, b};
    return l;
}

// Captures by value, since the returned function is stored in a case and called after x and y are
// gone.
auto placeAt(float x, float y) {
    return [=](Node* n) { n->setPosition(x, y); };
}

// Bézier with control points (0, 100) and (100, 100), ending at (100, 0): half way at
// 0.375·100 + 0.375·100 = 75 high and 50 across.
const BezierConfig kArch{{0, 100}, {100, 100}, {100, 0}};

// Expected values are start plus progress. scale_by_xy multiplies the start scale 2 by (2, 0.5),
// so it passes (3, 1.5) and ends at (4, 1). The rotate_to cases take the shorter way and end on
// the target itself: 350 to 10 is +20, passing 360 and ending at 10, not 370; 810 counts as 90, so
// the turn to 0 is -90 and passes 810 - 45 = 765. back_out_ends_exactly overshoots to 1.0877 · 100
// = 108.77 and still lands on 100.
INSTANTIATE_TEST_SUITE_P(
    Actions, PropertyActions,
    ::testing::Values(
        PropertyCase{"move_to", placeAt(10, 10),
                     [] {
                         return MoveTo::create(1, {110, -90});
                     },
                     at(60, -40), at(110, -90)},
        PropertyCase{"move_by", placeAt(10, 10),
                     [] {
                         // The offset is added to the start: (10, 10) + (100, 50) ends at (110,
                         // 60).
                         return MoveBy::create(1, {100, 50});
                     },
                     at(60, 35), at(110, 60)},
        PropertyCase{"jump_by", placeAt(0, 0),
                     [] {
                         // A single hop peaks at half time, so the full height of 40 shows there.
                         return JumpBy::create(1, {100, 0}, 40, 1);
                     },
                     at(50, 40), at(100, 0)},
        PropertyCase{"jump_to_two_hops", placeAt(20, 0),
                     [] {
                         // With two hops the node touches down at half time, so only the straight
                         // line from (20, 0) to (120, 20) is left: (70, 10).
                         return JumpTo::create(1, {120, 20}, 40, 2);
                     },
                     at(70, 10), at(120, 20)},
        PropertyCase{"bezier_by", placeAt(10, 10), [] { return BezierBy::create(1, kArch); },
                     at(60, 85), at(110, 10)},
        PropertyCase{"bezier_to", placeAt(0, 0), [] { return BezierTo::create(1, kArch); },
                     at(50, 75), at(100, 0)},
        // Three points: half way is the middle point, whatever the tension.
        PropertyCase{"spline_to", placeAt(0, 0),
                     [] {
                         return CardinalSplineTo::create(1, {{0, 0}, {50, 80}, {100, 0}}, 0.2f);
                     },
                     at(50, 80), at(100, 0)},
        PropertyCase{"catmull_rom_by", placeAt(10, 10),
                     [] {
                         // The points are offsets from the start (10, 10), so the middle point
                         // (50, 80) is met at (60, 90).
                         return CatmullRomBy::create(1, {{0, 0}, {50, 80}, {100, 0}});
                     },
                     at(60, 90), at(110, 10)},
        PropertyCase{"scale_to", nullptr, [] { return ScaleTo::create(1, 3); }, scaled(2, 2),
                     scaled(3, 3)},
        PropertyCase{"scale_to_xy", nullptr, [] { return ScaleTo::create(1, 2, 0); },
                     scaled(1.5f, 0.5f), scaled(2, 0)},
        PropertyCase{"scale_by_xy", [](Node* n) { n->setScale(2); },
                     [] { return ScaleBy::create(1, 2, 0.5f); }, scaled(3, 1.5f), scaled(4, 1)},
        PropertyCase{"rotate_by", nullptr, [] { return RotateBy::create(1, -90); }, turned(-45),
                     turned(-90)},
        PropertyCase{"rotate_to_across_zero", [](Node* n) { n->setRotation(350); },
                     [] { return RotateTo::create(1, 10); }, turned(360), turned(10)},
        PropertyCase{"rotate_to_backwards", [](Node* n) { n->setRotation(10); },
                     [] { return RotateTo::create(1, 350); }, turned(0), turned(350)},
        PropertyCase{"rotate_to_far", [](Node* n) { n->setRotation(720 + 90); },
                     [] { return RotateTo::create(1, 0); }, turned(765), turned(0)},
        PropertyCase{"fade_out", nullptr, [] { return FadeOut::create(1); }, faded(128), faded(0)},
        PropertyCase{"fade_in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
                     faded(128), faded(255)},
        PropertyCase{"fade_to", nullptr, [] { return FadeTo::create(1, 55); }, faded(155),
                     faded(55)},
        PropertyCase{"tint_to", nullptr, [] { return TintTo::create(1, 55, 255, 0); },
                     tinted(155, 255, 128), tinted(55, 255, 0)},
        PropertyCase{"tint_by_clamps",
                     [](Node* n) {
                         // Red reaches 100 - 100 = 0 at half time and would be -100 at the end;
                         // the expected 0 shows that it is clamped and does not wrap round.
                         n->setColor({100, 100, 100});
                     },
                     [] { return TintBy::create(1, -200, 50, 0); }, tinted(0, 125, 100),
                     tinted(0, 150, 100)},
        PropertyCase{"instants_in_order", nullptr,
                     [] {
                         // Hide and two toggles leave the node hidden only if all three run, once
                         // each and in order. The whole sequence lasts 0.75 s, so Show runs at
                         // frame 45, between the two checks.
                         return Sequence::create({Hide::create(), ToggleVisibility::create(),
                                                  ToggleVisibility::create(), Place::create({5, 6}),
                                                  DelayTime::create(0.75f), Show::create()});
                     },
                     [] {
                         // Frame 30 falls inside the delay: Place has run, Show has not.
                         Look l = at(5, 6);
                         l.visible = false;
                         return l;
                     }(),
                     at(5, 6)},
        PropertyCase{"back_out_ends_exactly", nullptr,
                     [] { return EaseBackOut::create(MoveBy::create(1, {100, 0})); },
                     at(108.77f, 0), at(100, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    // Eased progress at time 0.5. Curves that swing past their ends give values below 0 or above
    // 1.
    float atHalf;
};

// The curves are evaluated directly, so no scene or stepping fixture is needed.
class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, EndsFixedAndHalfWayKnown) {
    // DelayTime changes no property; it only supplies the inner action and the duration of 1 that
    // the ease must report as its own.
    RefPtr<ActionEase> e(GetParam().make(DelayTime::create(1)));
    // The tolerance matters at the ends: a plain 2^(10(t - 1)) curve starts at 2^-10 = 0.00098
    // instead of 0, which just fits within 1e-3.
    EXPECT_NEAR(e->ease(0), 0, 1e-3);
    EXPECT_NEAR(e->ease(1), 1, 1e-3);
    EXPECT_NEAR(e->ease(0.5f), GetParam().atHalf, 1e-3);
    EXPECT_FLOAT_EQ(e->getDuration(), 1);
}

// Values at t = 0.5: in is 0.5^2 = 0.25 and out is 0.5^(1/2) = 0.70711; sine_in is 1 - cos(45°) =
// 0.29289; exponential_in is 2^-5 = 0.03125 and exponential_out is 1 minus that. The in_out curves
// are symmetric, so they give 0.5 whatever the rate.
INSTANTIATE_TEST_SUITE_P(
    Ease, EaseCurves,
    ::testing::Values(
        EaseCase{"in", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25f},
        EaseCase{"out", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.70711f},
        EaseCase{"in_out", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5f},
        EaseCase{"sine_in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.29289f},
        EaseCase{"sine_out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.70711f},
        EaseCase{"sine_in_out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f},
        EaseCase{"exponential_in", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
                 0.03125f},
        EaseCase{"exponential_out", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
                 0.96875f},
        EaseCase{"back_in", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0877f},
        EaseCase{"back_out", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0877f},
        EaseCase{"elastic_out", [](ActionInterval* a) { return EaseElasticOut::create(a); },
                 1.0156f},
        EaseCase{"bounce_out", [](ActionInterval* a) { return EaseBounceOut::create(a); },
                 0.765625f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActionCreation, MissingPartsAreRefusedOrSkipped) {
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // A null in the middle neither ends the list nor adds time: 1 + 0.5 = 1.5 s.
    Sequence* s = Sequence::create({DelayTime::create(1), nullptr, DelayTime::create(0.5f)});
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(Spawn::create({nullptr, DelayTime::create(2)})->getDuration(), 2);
    EXPECT_FLOAT_EQ(Repeat::create(DelayTime::create(0.25f), 3)->getDuration(), 0.75f);
    EXPECT_TRUE(std::isinf(RepeatForever::create(DelayTime::create(1))->getDuration()));
}

class AnimateTest : public TimeTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, as the lines below add to its scene.
        TimeTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            // The frames have no texture; they only need to be distinct objects, because shown()
            // compares addresses.
            m_frames.emplace_back(SpriteFrame::create(nullptr, Rect(10.0f * i, 0, 10, 10)));
        }
        m_original = SpriteFrame::create(nullptr, Rect(0, 50, 20, 20));
        m_sprite = Sprite::create();
        m_sprite->setDisplayFrame(m_original.get());
        scene()->addChild(m_sprite);
    }
    Animation* animation(float delay, unsigned int loops) {
        std::vector<SpriteFrame*> frames;
        for (auto& f : m_frames) frames.push_back(f.get());
        return Animation::createWithSpriteFrames(frames, delay, loops);
    }
    // Index of the frame shown, -1 for the original, -2 for anything else.
    int shown() const {
        SpriteFrame* f = m_sprite->displayFrame();
        if (f == m_original.get()) return -1;
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            if (m_frames[i].get() == f) return static_cast<int>(i);
        }
        return -2;
    }
    std::vector<RefPtr<SpriteFrame>> m_frames;
    RefPtr<SpriteFrame> m_original;
    // Not owning: the scene holds the sprite once it is added as a child.
    Sprite* m_sprite = nullptr;
};

TEST_F(AnimateTest, FramesFollowTheirDelaysAndLoops) {
    // 0.1 s per frame (6 frames of 1/60 s), two loops: 0.6 s.
    m_sprite->runAction(Animate::create(animation(0.1f, 2)));
    std::vector<int> seen;
    for (int i = 0; i < 36; ++i) {
        step();
        seen.push_back(shown());
    }
    // Frame 0 shows for only five steps at first because step 6 is already 0.1 s. Step 18 (0.3 s)
    // starts the second loop with frame 0, and step 36 keeps frame 2 instead of wrapping to a
    // third loop.
    const std::vector<int> expected{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0,
                                    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
    // Each frame appears on the step its time is reached (frame 1 at 0.1 s = step 6); the
    // end shows the last frame.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m_sprite->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    for (bool restore : {false, true}) {
        // The round without restoring leaves the sprite on frame 1, so the original has to be put
        // back before the next one.
        m_sprite->setDisplayFrame(m_original.get());
        // Held in a RefPtr because it is used again after step(), which drains the pool.
        RefPtr<Animation> a(animation(0.1f, 1));
        a->setRestoreOriginalFrame(restore);
        m_sprite->runAction(Animate::create(a.get()));
        step(18);
        EXPECT_EQ(shown(), restore ? -1 : 2) << "restore " << restore;
        // Stopping half-way restores too.
        m_sprite->runAction(Animate::create(a.get()));
        // 8 steps are 0.133 s, within the 0.1 to 0.2 s span of frame 1.
        step(8);
        EXPECT_EQ(shown(), 1);
        m_sprite->stopAllActions();
        EXPECT_EQ(shown(), restore ? -1 : 1) << "restore " << restore;
    }
}

TEST_F(AnimateTest, UnevenDelayUnits) {
    Animation* a = Animation::create();
    a->setDelayPerUnit(0.05f);
    a->addSpriteFrame(m_frames[0].get(), 2);  // 0.1 s
    a->addSpriteFrame(m_frames[1].get(), 1);  // 0.05 s
    a->addSpriteFrame(nullptr);               // skipped
    a->addSpriteFrame(m_frames[2].get(), 3);  // 0.15 s
    // 2 + 1 + 3 = 6 units of 0.05 s; the null frame adds none. Frame 1 is therefore due at step 6
    // and frame 2 at step 9.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.3f);
    m_sprite->runAction(Animate::create(a));
    step(5);
    EXPECT_EQ(shown(), 0);
    step();
    EXPECT_EQ(shown(), 1);
    step(3);
    EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteNothingHappens) {
    Node* n = addNode();
    n->runAction(Animate::create(animation(0.1f, 1)));
    // 20 steps outlast the 18 that three frames of 0.1 s take, so the action must still run out
    // and be removed.
    step(20);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, CacheByName) {
    AnimationCache& cache = AnimationCache::shared();
    // The cache is shared by the whole process, so entries left by other tests would upset the
    // counts below.
    cache.removeAll();
    Animation* walk = animation(0.1f, 1);
    Animation* run = animation(0.05f, 1);
    cache.addAnimation(walk, "walk");
    EXPECT_EQ(cache.animationByName("walk"), walk);
    EXPECT_EQ(cache.animationByName("run"), nullptr);
    // Adding under a name in use replaces the entry, so the count stays at 1.
    cache.addAnimation(run, "walk");
    EXPECT_EQ(cache.animationByName("walk"), run);
    EXPECT_EQ(cache.count(), 1u);
    step();  // drains the pool: only the cache holds `run` now
    EXPECT_EQ(cache.animationByName("walk")->getDelayPerUnit(), 0.05f);
    cache.removeAnimationByName("walk");
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(AnimateTest, ProgressActions) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::create());
    ASSERT_NE(timer, nullptr);
    scene()->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(
        Sequence::create({ProgressTo::create(1, 60), ProgressFromTo::create(0.5f, 100, 0)}));
    // Half way from the current 20 to 60 is 40; ProgressTo starts from the timer's own percentage.
    step(30);
    EXPECT_NEAR(timer->getPercentage(), 40, 1e-3);
    step(30);
    EXPECT_NEAR(timer->getPercentage(), 100, 1e-3);  // the second part began at 100
    step(15);
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    step(15);
    // Compared exactly: the last step has to set the end value itself, not a rounded neighbour.
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(timer->numberOfRunningActions(), 0u);
    // Not a progress timer: harmless.
    Node* n = addNode();
    n->runAction(ProgressTo::create(0.1f, 50));
    step(10);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::testing

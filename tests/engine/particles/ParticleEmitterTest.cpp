/*
 * Steps ParticleEmitter through fixed time steps and compares the outcome with results worked out
 * by hand or by a small reference loop. The pattern is to build a config, create the emitter,
 * override its derived emission rate where a particle is wanted in the very first frame, and then
 * call update() directly. RecordingEmitter and SelectingEmitter expose the per-particle hooks, so
 * their calls and order can be checked as well. The two scene tests at the end leave the updates
 * to the scheduler instead and check when it runs them.
 */
#include "engine/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleUpdate.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "tests/engine/particles/ParticleFixture.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine {
namespace {

using testing::gravityConfig;
using testing::RecordingEmitter;
using ParticleEmitterTest = testing::ParticleTest;

// 1/8 s frames keep every sum below exact in binary, so emission counts are exact.
constexpr float kExactDt = 0.125f;
// 1/60 has no exact binary form, so sums of this step drift a little, and the tests that compare
// them with computed values allow a tolerance.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(ParticleEmitterTest, EmitsAtTheDerivedRateAndPausesWhileThePoolIsFull) {
    // Four particles living one second: interval 0.25 s. A full pool stops the counter,
    // so there is no catch-up burst when a slot frees.
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(gravityConfig(4, 1.0f));
    EXPECT_FLOAT_EQ(e->getEmissionRate(), 4.0f);
    // An emission needs the counter to exceed the interval, not just reach it: it stands at 0.25
    // after frame 2 and emits in frame 3 at 0.375, keeping 0.125. The fourth particle comes in
    // frame 9 and the first ends in frame 10. The counter rested in that full frame, so the next
    // emission is in frame 12, just as the second particle ends, and the count stays at 3.
    const std::vector<std::size_t> expected{0, 0, 1, 1, 2, 2, 3, 3, 4, 3, 3, 3, 3, 3};
    std::vector<std::size_t> counts;
    for (std::size_t f = 0; f < expected.size(); ++f) {
        e->update(kExactDt);
        counts.push_back(e->getParticleCount());
    }
    EXPECT_EQ(counts, expected);
}

TEST_F(ParticleEmitterTest, EmissionOverTimeFollowsTheRateUpToTheLimit) {
    // 1000 particles over a life of 2 s gives 500 per second, hence about 500 after the first 60
    // frames.
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(gravityConfig(1000, 2.0f));
    std::size_t peak = 0;
    for (int f = 1; f <= 300; ++f) {
        e->update(kFrame);
        peak = std::max(peak, e->getParticleCount());
        if (f == 60) {
            EXPECT_NEAR(static_cast<double>(e->getParticleCount()), 500.0, 1.0);
        }
    }
    EXPECT_LE(peak, 1000u);
    // After 5 s particles end and are replaced all the time. One frame emits about 8, so the pool
    // may be a few short of full.
    EXPECT_GE(e->getParticleCount(), 990u);
}

TEST_F(ParticleEmitterTest, InfiniteRateFillsThePoolAtOnceAndZeroLimitNeverEmits) {
    RefPtr<ParticleEmitter> full = ParticleEmitter::createWithConfig(gravityConfig(50, 0.0f));
    EXPECT_TRUE(std::isinf(full->getEmissionRate()));
    // A life of 0 makes the derived rate 50 / 0, which is infinite. The life is raised afterwards
    // so that the particles outlast the frame, and the fill shows that the rate stays as it was.
    full->setLife(5);
    full->update(kFrame);
    EXPECT_EQ(full->getParticleCount(), 50u);

    RefPtr<ParticleEmitter> none = ParticleEmitter::createWithConfig(gravityConfig(0, 1.0f));
    for (int f = 0; f < 120; ++f) none->update(kFrame);
    EXPECT_EQ(none->getParticleCount(), 0u);
}

TEST_F(ParticleEmitterTest, DurationStopsEmissionAndMinusOneNeverDoes) {
    EmitterConfig c = gravityConfig(100, 10.0f);
    c.duration = 0.5f;
    RefPtr<ParticleEmitter> timed = ParticleEmitter::createWithConfig(c);
    // Four steps of 0.125 add up to exactly 0.5, which tests the boundary itself; the fifth
    // reaches 0.625 and ends the emission.
    for (int f = 1; f <= 4; ++f) timed->update(kExactDt);
    EXPECT_TRUE(timed->isActive());  // elapsed 0.5 is not past 0.5
    timed->update(kExactDt);
    EXPECT_FALSE(timed->isActive());
    const std::size_t alive = timed->getParticleCount();
    EXPECT_GT(alive, 0u);
    // Another second at 10 per second would add about ten particles if emission still ran, and a
    // life of 10 s means that none ends meanwhile.
    for (int f = 0; f < 8; ++f) timed->update(kExactDt);
    EXPECT_EQ(timed->getParticleCount(), alive);  // live particles play out, no new ones

    c.duration = ParticleEmitter::kDurationInfinity;
    RefPtr<ParticleEmitter> forever = ParticleEmitter::createWithConfig(c);
    for (int f = 0; f < 6000; ++f) forever->update(kFrame);
    EXPECT_TRUE(forever->isActive());
}

TEST_F(ParticleEmitterTest, StopAndResetControlEmissionOnly) {
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(gravityConfig(10, 10.0f));
    // The derived rate would be one per second and emit nothing in half a second. At 8 the
    // interval equals the frame, so frame 1 only reaches it and frames 2 to 4 emit one each.
    e->setEmissionRate(8);
    for (int f = 0; f < 4; ++f) e->update(kExactDt);
    const std::size_t alive = e->getParticleCount();
    ASSERT_EQ(alive, 3u);
    e->stopSystem();
    for (int f = 0; f < 4; ++f) e->update(kExactDt);
    EXPECT_EQ(e->getParticleCount(), alive);
    e->resetSystem();
    EXPECT_EQ(e->getElapsed(), 0.0);
    for (int f = 0; f < 4; ++f) e->update(kExactDt);
    // Three again and not four: the counter starts from zero after the reset and does not keep the
    // 0.125 it had before the stop.
    EXPECT_EQ(e->getParticleCount(), alive + 3);
}

TEST_F(ParticleEmitterTest, GravityParticleLandsWhereTheEquationsPutIt) {
    // A single slot and a life of 100 s keep the same particle in place for the whole test.
    EmitterConfig c = gravityConfig(1, 100.0f);
    c.angle = 30;
    c.speed = 200;
    c.gravity = {10, -50};
    RefPtr<RecordingEmitter> e = RecordingEmitter::create(c);
    // The derived rate of 0.01 per second would leave the pool empty. At 1000 the interval is 1
    // ms, so the particle appears in the first frame.
    e->setEmissionRate(1000);
    e->setPosition(100, 200);
    const int frames = 90;
    for (int f = 0; f < frames; ++f) e->update(kFrame);

    // Velocity first, then position, once per frame, from the frame of emission on.
    const double dt = kFrame, a = 30 * M_PI / 180;
    double vx = 200 * std::cos(a), vy = 200 * std::sin(a), x = 0, y = 0;
    for (int k = 0; k < frames; ++k) {
        vx += 10 * dt;
        vy += -50 * dt;
        x += vx * dt;
        y += vy * dt;
    }
    ASSERT_EQ(e->getParticleCount(), 1u);
    const Particle& p = e->particles()[0];
    EXPECT_NEAR(p.offset.x, x, 1e-2);
    EXPECT_NEAR(p.offset.y, y, 1e-2);
    EXPECT_NEAR(p.velocity.x, vx, 1e-3);
    EXPECT_NEAR(p.velocity.y, vy, 1e-3);
    // The frame of emission already counts towards the age, so 90 frames leave 98.5 s.
    EXPECT_NEAR(p.timeToLive, 100.0 - frames * dt, 1e-3);
    // The hook is given the world position, which here is the emitter's place plus the particle's
    // offset.
    EXPECT_NEAR(e->worldPositions.back().x, 100 + x, 1e-2);
    EXPECT_NEAR(e->worldPositions.back().y, 200 + y, 1e-2);
}

TEST_F(ParticleEmitterTest, RadialAndTangentialAccelerationAreMeasuredFromTheAnchor) {
    // A particle flying along +x with tangential acceleration turns counter-clockwise;
    // with radial acceleration it speeds up outward; neither depends on where the
    // emitter has moved since.
    EmitterConfig c = gravityConfig(1, 100.0f);
    c.speed = 100;
    c.tangentialAcceleration = 50;
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(c);
    e->setEmissionRate(1000);
    e->update(kFrame);
    // Moved after the emission: if the acceleration were measured from the emitter's present
    // place, the path would leave the reference below.
    e->setPosition(500, -300);
    double vx = 100, vy = 0, x = 0, y = 0;
    x += vx * kFrame;  // first frame: the offset is zero, so no radial direction yet
    for (int k = 1; k < 60; ++k) {
        e->update(kFrame);
        // The direction is taken from the offset before this frame's move. The tangential
        // direction is the radial one turned a quarter counter-clockwise, (-ry, rx).
        const double len = std::hypot(x, y), rx = x / len, ry = y / len;
        vx += -ry * 50 * kFrame;
        vy += rx * 50 * kFrame;
        x += vx * kFrame;
        y += vy * kFrame;
    }
    const Particle& p = e->particles()[0];
    EXPECT_NEAR(p.offset.x, x, 1e-2);
    EXPECT_NEAR(p.offset.y, y, 1e-2);
    // A plain check that the path really bends upwards, whatever the reference loop says.
    EXPECT_GT(p.offset.y, 0.5f);
}

TEST_F(ParticleEmitterTest, RadiusModeParticleOrbitsItsAnchor) {
    EmitterConfig c = gravityConfig(1, 1.0f);
    c.emitterType = EmitterMode::Radius;
    c.maxRadius = 100;
    c.minRadius = 0;
    c.rotatePerSecond = 90;
    c.angle = 0;
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(c);
    e->setEmissionRate(1000);
    for (int k = 1; k <= 30; ++k) {
        e->update(kFrame);
        ASSERT_EQ(e->getParticleCount(), 1u);
        const Particle& p = e->particles()[0];
        // The angle grows by 90° per second while the radius shrinks from 100 to 0 over the life
        // of 1 s. At frame 30 the angle is 45° and the radius 50, which puts the particle near
        // (-35.4, -35.4).
        const double t = k * static_cast<double>(kFrame);
        const double angle = t * M_PI / 2, radius = 100 - 100 * t;
        // At angle 0 the particle lies on the -x side of its anchor.
        EXPECT_NEAR(p.offset.x, -std::cos(angle) * radius, 1e-3) << "frame " << k;
        EXPECT_NEAR(p.offset.y, -std::sin(angle) * radius, 1e-3) << "frame " << k;
    }

    // This special value is not a radius of its own but tells the emitter to keep the start
    // radius, so the length stays at 100 while the particle circles.
    c.minRadius = ParticleEmitter::kStartRadiusEqualToEndRadius;
    RefPtr<ParticleEmitter> constant = ParticleEmitter::createWithConfig(c);
    constant->setEmissionRate(1000);
    for (int k = 0; k < 30; ++k) constant->update(kFrame);
    EXPECT_NEAR(constant->particles()[0].offset.length(), 100.0f, 1e-3);
}

TEST_F(ParticleEmitterTest, SizeColourAndSpinMoveTowardTheirEndValues) {
    EmitterConfig c = gravityConfig(1, 1.0f);
    c.startParticleSize = 10;
    c.finishParticleSize = 30;
    c.startColor = {1, 0, 0, 1};
    c.finishColor = {0, 0, 1, 0};
    c.rotationStart = 0;
    c.rotationEnd = 180;
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(c);
    e->setEmissionRate(1000);
    // Half of the life of 1 s has passed, so each value is halfway: size between 10 and 30 is 20,
    // rotation 90, and each changing colour channel 0.5. The exact step allows a comparison
    // without a loose tolerance.
    for (int k = 0; k < 4; ++k) e->update(kExactDt);  // age 0.5
    const Particle& p = e->particles()[0];
    EXPECT_FLOAT_EQ(p.size, 20);
    EXPECT_FLOAT_EQ(p.rotation, 90);
    const Color4F col = e->colorOf(p);
    EXPECT_FLOAT_EQ(col.r, 0.5f);
    EXPECT_FLOAT_EQ(col.b, 0.5f);
    EXPECT_FLOAT_EQ(col.a, 0.5f);

    // The special end size means no change, so the particle keeps its start size of 10 at the same
    // age.
    c.finishParticleSize = ParticleEmitter::kStartSizeEqualToEndSize;
    RefPtr<ParticleEmitter> same = ParticleEmitter::createWithConfig(c);
    same->setEmissionRate(1000);
    for (int k = 0; k < 4; ++k) same->update(kExactDt);
    EXPECT_FLOAT_EQ(same->particles()[0].size, 10);
}

TEST_F(ParticleEmitterTest, RotationFollowsTheDirectionOfTravel) {
    struct Case {
        float angle;
        float spin;
    };
    // The travel angle runs counter-clockwise from +x, the spin clockwise from upright, so the
    // spin is 90 minus the angle: 0 gives 90 and 180 gives -90.
    for (Case k : {Case{90, 0}, Case{0, 90}, Case{-90, 180}, Case{180, -90}}) {
        EmitterConfig c = gravityConfig(1, 10.0f);
        c.speed = 100;
        c.angle = k.angle;
        c.rotationIsDir = true;
        RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(c);
        e->setEmissionRate(1000);
        e->update(kFrame);
        // remainder folds whole turns away, so 270 and -90 count as the same rotation.
        EXPECT_NEAR(std::remainder(e->particles()[0].rotation - k.spin, 360.0f), 0, 1e-3)
            << "angle " << k.angle;
    }
}

TEST_F(ParticleEmitterTest, HooksRunInOrderAndTheFinishHookFollowsTheLastParticle) {
    EmitterConfig c = gravityConfig(1, 0.25f);
    c.duration = 0.1f;  // stops during the first update
    RefPtr<Node> parent = Node::create();
    RefPtr<RecordingEmitter> e = RecordingEmitter::create(c);
    e->setEmissionRate(1000);
    e->setAutoRemoveOnFinish(true);
    // The parent holds the emitter as well, but the RefPtr keeps it alive after it has removed
    // itself, so its calls can still be read.
    parent->addChild(e.get());

    e->update(kExactDt);
    EXPECT_EQ(e->calls, (std::vector<std::string>{"update 1"}));
    e->update(kExactDt);  // ageing ends it before any move: no update hook
    // Two steps of 0.125 use up the life of 0.25 exactly, and a remaining time of 0 already ends
    // the particle. The emitter has stopped by then, so the finish follows in the same update.
    EXPECT_EQ(e->calls, (std::vector<std::string>{"update 1", "end 1", "finish"}));
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleEmitterTest, AHookEndsItsParticleAtOnce) {
    EmitterConfig c = gravityConfig(3, 10.0f);
    c.duration = 0.01f;
    RefPtr<Node> parent = Node::create();
    RefPtr<RecordingEmitter> e = RecordingEmitter::create(c);
    e->setEmissionRate(INFINITY);
    e->setAutoRemoveOnFinish(true);
    e->endInHook = true;
    parent->addChild(e.get());
    e->update(kFrame);
    // Ending a particle moves the last one into its slot, and that slot is then handled again.
    // Particle 3 therefore takes the place of 1 and comes before 2. The duration of 0.01 s has
    // passed within this frame, so the empty emitter finishes at once.
    EXPECT_EQ(e->calls, (std::vector<std::string>{"update 1", "end 1", "update 3", "end 3",
                                                  "update 2", "end 2", "finish"}));
    EXPECT_EQ(e->getParticleCount(), 0u);
    EXPECT_EQ(e->getParent(), nullptr);
}

// An emitter whose compiled-in hook selects the particles it wants in one pass: only ids
// divisible by three, while particles of mixed lives end around them.
class SelectingEmitter : public ParticleEmitter {
public:
    // The emitter is handed over autoreleased, so a caller that wants to keep it has to hold a
    // reference, as the tests do with RefPtr.
    static SelectingEmitter* create(const EmitterConfig& config) {
        auto* e = new SelectingEmitter();
        e->initWithConfig(config);
        e->autorelease();
        return e;
    }
    std::vector<std::uint32_t> seen;  // ids the hook was called for, this frame
    // Unlike seen, this and endedAt are not cleared per frame. They grow together, so an index
    // means the same particle in both.
    std::vector<std::uint32_t> ended;
    std::vector<Point> endedAt;  // offsets the end hook saw

    void update(float dt) override {
        seen.clear();
        struct Hook {
            SelectingEmitter* self;
            // The particle is passed by value, yet setting timeToLive reaches the pool: the test
            // below finds the even ones gone after the update. A Particle here stands for the
            // stored one and is not a separate copy.
            void operator()(Particle p, const Point&) const {
                self->seen.push_back(p.id);
                if (p.id % 2 == 0) p.timeToLive = 0;  // the hook ends even ones
            }
            // Runs over the pool in one pass and writes 1 or 0 for each slot, so the result does
            // not depend on what the buffer held before.
            void select(const ParticlePool& pool, const AffineTransform&,
                        std::uint8_t* wanted) const {
                for (std::size_t i = 0; i < pool.size(); ++i) {
                    wanted[i] = pool.tags[i].id % 3 == 0 ? 1 : 0;
                }
            }
        };
        // The hook keeps only a plain pointer to the emitter, which is enough because it is used
        // during this call.
        updateWith(dt, Hook{this});
    }

protected:
    // Called for particles that run out of time as well as for those the hook ends.
    void onParticleEnd(Particle& p) override {
        ended.push_back(p.id);
        endedAt.push_back(p.offset);
    }
};

TEST_F(ParticleEmitterTest, ASelectingHookIsCalledForExactlyTheParticlesItWants) {
    EmitterConfig c = gravityConfig(60, 0.3f);
    c.particleLifespanVariance = 0.25f;  // lives from 0.05 to 0.55 s: slots churn
    c.speed = 100;
    RefPtr<SelectingEmitter> e = SelectingEmitter::create(c);
    e->setEmissionRate(200);
    std::size_t checked = 0;
    for (int frame = 0; frame < 60; ++frame) {
        e->update(kFrame);
        // Sorted because slots are refilled in another order when particles end, and binary_search
        // below needs ascending ids.
        std::vector<std::uint32_t> seen = e->seen;
        std::sort(seen.begin(), seen.end());
        for (std::uint32_t id : seen) {
            EXPECT_EQ(id % 3, 0u) << "the hook ran for an unwanted particle " << id;
            // The hook ended the even ones at once.
            EXPECT_EQ(e->findParticle(id).has_value(), id % 2 != 0) << id;
        }
        // Every wanted particle still alive was offered to the hook this frame.
        std::vector<std::uint32_t> expected;
        // Of the wanted ids only odd ones such as 3, 9 and 15 can still be alive here, since the
        // hook ends 6, 12 and 18 in the frame it first sees them.
        for (Particle p : e->particles()) {
            if (p.id % 3 == 0) expected.push_back(p.id);
        }
        for (std::uint32_t id : expected) {
            EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), id))
                << "living particle " << id << " was not offered to the hook";
            // Counted so that the test cannot pass with nothing compared.
            ++checked;
        }
    }
    EXPECT_GT(checked, 200u);
    EXPECT_GT(e->ended.size(), 100u);
}

TEST_F(ParticleEmitterTest, AnEmitterFillingUpInPlayGrowsNoScratchOfTheUpdate) {
    // More particles than any other emitter here has, through both kinds of update.
    constexpr int kTotal = 3000;
    EmitterConfig c = gravityConfig(kTotal, 10.0f);
    c.speed = 50;
    RefPtr<ParticleEmitter> plain = ParticleEmitter::createWithConfig(c);
    RefPtr<SelectingEmitter> selecting = SelectingEmitter::create(c);
    // The test's own lists get their room before the counting starts; otherwise their growth would
    // be taken for the emitter's.
    selecting->seen.reserve(kTotal);
    selecting->ended.reserve(kTotal);
    selecting->endedAt.reserve(kTotal);
    // The derived rate of 300 per second would bring only about 200 particles in 40 frames. At
    // 6000 the 3000 slots are full after 30.
    plain->setEmissionRate(6000);
    selecting->setEmissionRate(6000);

    const std::uint64_t before = allocationsOnThisThread();
    for (int frame = 0; frame < 40; ++frame) {
        plain->update(kFrame);
        selecting->update(kFrame);
    }
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(plain->getParticleCount(), static_cast<std::size_t>(kTotal));
    // Each id divisible by six is ended by the hook, about one in six, so several thousand
    // emissions give more than 500 ends.
    EXPECT_GT(selecting->ended.size(), 500u);
}

TEST_F(ParticleEmitterTest, AParticleThatRunsOutOfTimeEndsWhereItWas) {
    EmitterConfig c = gravityConfig(1, 0.2f);
    c.speed = 100;
    c.angle = 0;
    RefPtr<SelectingEmitter> e = SelectingEmitter::create(c);
    e->setEmissionRate(INFINITY);
    e->update(kExactDt);  // emitted, moved once
    ASSERT_EQ(e->getParticleCount(), 1u);
    // The offset is read after one step, when 0.075 s of the 0.2 s life is left. At speed 100 that
    // is 12.5 along x, and another move before the end would double it.
    const Point last = e->particles()[0].offset;
    // Rules out a particle that never moved, for which the last comparison would prove nothing.
    ASSERT_NE(last, Point());
    e->update(kExactDt);  // aged below 0: ends unmoved
    ASSERT_EQ(e->ended.size(), 1u);
    EXPECT_EQ(e->endedAt[0], last);
}

TEST_F(ParticleEmitterTest, AnActiveEmitterDoesNotFinishBetweenParticles) {
    // One short-lived particle per second over three seconds: the pool empties between
    // emissions, but the emitter only finishes once its duration has passed.
    EmitterConfig c = gravityConfig(1, 0.25f);
    c.duration = 3;
    RefPtr<Node> parent = Node::create();
    RefPtr<RecordingEmitter> e = RecordingEmitter::create(c);
    // The derived rate would be four per second; at one per second the pool has time to stand
    // empty between two particles.
    e->setEmissionRate(1);
    e->setAutoRemoveOnFinish(true);
    parent->addChild(e.get());
    int finishedAt = 0;
    // The limit of 40 frames, 5 s, keeps a missing finish from looping for ever. finishedAt then
    // stays 0 and the check below fails.
    for (int f = 1; f <= 40 && !finishedAt; ++f) {
        e->update(kExactDt);
        if (!e->calls.empty() && e->calls.back() == "finish") finishedAt = f;
    }
    // Emission at frames 9 and 18 (the counter rests while the particle lives); the pool
    // is empty from frame 10 on, but elapsed only passes 3 s at frame 25.
    EXPECT_EQ(finishedAt, 25);
    int ended = 0;
    // rfind from position 0 is a prefix test, and its true or false is added as 1 or 0. The word
    // finish does not match.
    for (const auto& call : e->calls) ended += call.rfind("end", 0) == 0;
    EXPECT_EQ(ended, 2);
}

TEST_F(ParticleEmitterTest, TheStopMarkerRemovesAStoppedEmitterThatNeverEmitted) {
    EmitterConfig c = gravityConfig(5, 1.0f);
    c.duration = 3;
    struct Case {
        float duration;
        bool viaSetter;
        bool finishes;
    };
    // Of these cases only a duration of 10 given through setDuration makes the stopped emitter
    // finish. The same 10 from the config does not, and neither does 3 through the setter.
    for (Case k : {Case{10.0f, true, true}, Case{3.0f, true, false}, Case{10.0f, false, false}}) {
        c.duration = k.duration;
        RefPtr<Node> parent = Node::create();
        RefPtr<RecordingEmitter> e = RecordingEmitter::create(c);
        e->setAutoRemoveOnFinish(true);
        parent->addChild(e.get());
        // Stopped before the first update, so no particle has ever existed and no particle's end
        // can bring about the finish.
        e->stopSystem();
        if (k.viaSetter) e->setDuration(k.duration);
        e->update(kFrame);
        const bool finished = e->getParent() == nullptr;
        EXPECT_EQ(finished, k.finishes) << k.duration << (k.viaSetter ? " set" : " loaded");
        // A case that finishes logs that single call, with no update or end before it because
        // nothing was emitted.
        EXPECT_EQ(e->calls,
                  k.finishes ? std::vector<std::string>{"finish"} : std::vector<std::string>{});
    }
}

TEST_F(ParticleEmitterTest, TheFreshFlagIsSetOnEmissionUntilCleared) {
    RefPtr<RecordingEmitter> e = RecordingEmitter::create(gravityConfig(1, 10.0f));
    e->setEmissionRate(1000);
    e->update(kFrame);
    e->update(kFrame);
    EXPECT_EQ(e->freshSeen, (std::vector<bool>{true, false}));
}

TEST_F(ParticleEmitterTest, PositionTypesDecideWhatMovesLivingParticles) {
    struct Case {
        PositionType type;
        Point afterEmitterMoves;
        Point afterParentMoves;
    };
    // The particle starts at x = 50, then the emitter moves to 80 and the parent up by 100. Free
    // particles ignore both moves, Relative ones follow the parent only, and Grouped ones follow
    // both.
    const Case cases[] = {
        {PositionType::Free, {50, 0}, {50, 0}},
        {PositionType::Relative, {50, 0}, {50, 100}},
        {PositionType::Grouped, {80, 0}, {80, 100}},
    };
    for (const Case& k : cases) {
        RefPtr<Node> parent = Node::create();
        RefPtr<RecordingEmitter> e = RecordingEmitter::create(gravityConfig(1, 10.0f));
        e->setEmissionRate(1000);
        e->setPositionType(k.type);
        e->setPosition(50, 0);
        parent->addChild(e.get());
        e->update(kFrame);
        e->setPosition(80, 0);
        e->update(kFrame);
        EXPECT_TRUE(e->worldPositions.back().fuzzyEquals(k.afterEmitterMoves, 1e-3))
            << static_cast<int>(k.type);
        // particlePosition answers in the emitter's own coordinates. Converted to the world it has
        // to agree with what the hook was given, whatever the position type.
        EXPECT_TRUE(e->convertToWorldSpace(e->particlePosition(e->particles()[0]))
                        .fuzzyEquals(k.afterEmitterMoves, 1e-3));
        parent->setPosition(0, 100);
        e->update(kFrame);
        EXPECT_TRUE(e->worldPositions.back().fuzzyEquals(k.afterParentMoves, 1e-3))
            << static_cast<int>(k.type);
    }
}

TEST_F(ParticleEmitterTest, TheSourcePositionPlacesNewParticlesOnly) {
    // A weapon moves its emission point every frame; bullets already flying stay put.
    RefPtr<Node> world = Node::create();
    RefPtr<RecordingEmitter> e = RecordingEmitter::create(gravityConfig(2, 10.0f));
    e->setEmissionRate(60);
    e->setPositionType(PositionType::Relative);
    e->setPosition(0, 10);
    world->addChild(e.get());
    e->setSourcePosition({100, 200});
    // One and a half intervals give one particle and leave half an interval over, so the next
    // frame reaches one and a half again and emits the second. Steps of exactly one interval would
    // hang on rounding.
    e->update(kFrame * 1.5f);
    ASSERT_EQ(e->getParticleCount(), 1u);
    // The emitter's height of 10 is added to the source position, which gives 210.
    EXPECT_TRUE(e->worldPositions.back().fuzzyEquals({100, 210}, 1e-3));
    e->setSourcePosition({300, 400});
    e->update(kFrame);
    ASSERT_EQ(e->getParticleCount(), 2u);
    // The hook ran once for each of the two particles in the last update, so the last two entries
    // belong to that frame, the older particle first.
    const std::vector<Point> last(e->worldPositions.end() - 2, e->worldPositions.end());
    EXPECT_TRUE(last[0].fuzzyEquals({100, 210}, 1e-3));
    EXPECT_TRUE(last[1].fuzzyEquals({300, 410}, 1e-3));
}

TEST_F(ParticleEmitterTest, ChangingThePositionTypeKeepsParticlesInPlace) {
    RefPtr<Node> parent = Node::create();
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(gravityConfig(1, 10.0f));
    e->setEmissionRate(1000);
    // Parent and emitter both sit away from the origin, so a conversion that leaves out either of
    // them shifts the particle.
    parent->setPosition(10, 20);
    e->setPosition(50, 0);
    parent->addChild(e.get());
    e->update(kFrame);
    const Point before = e->particlePosition(e->particles()[0]);
    // No update follows, so the setter itself has to convert the stored positions of living
    // particles.
    e->setPositionType(PositionType::Grouped);
    EXPECT_TRUE(e->particlePosition(e->particles()[0]).fuzzyEquals(before, 1e-4));
}

TEST_F(ParticleEmitterTest, IdsStayUniqueWhileSlotsAreReused) {
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(gravityConfig(20, 0.3f));
    std::vector<std::uint32_t> seen;
    for (int f = 0; f < 120; ++f) {
        e->update(kFrame);
        for (const Particle& p : e->particles()) {
            if (p.fresh) {
                seen.push_back(p.id);
                // Cleared by hand so that the id is collected once. Left set, the same particle
                // would be added again in the next frame and look like a duplicate.
                const_cast<Particle&>(p).fresh = false;
            }
        }
    }
    std::vector<std::uint32_t> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    // About 67 emissions per second over 2 s come from only 20 slots, so each slot has served
    // several particles.
    EXPECT_GT(seen.size(), 100u);
    const std::uint32_t lastId = seen.back();
    // The last id collected is still young, while the first belongs to a particle whose life of
    // 0.3 s ended long ago. An id must not lead to the new owner of its old slot.
    ASSERT_TRUE(e->findParticle(lastId).has_value());
    EXPECT_EQ(e->findParticle(lastId)->id, lastId);
    EXPECT_FALSE(e->findParticle(seen.front()).has_value());
}

// Particles that draw on the random stream for their life, place, direction and speed.
EmitterConfig variedConfig(int maxParticles) {
    // Lives spread from 1 to 2 s, and the angle variance of 180 covers the full circle. The tests
    // for seeds and reuse need this spread, because without it different random numbers would
    // hardly show.
    EmitterConfig c = gravityConfig(maxParticles, 1.5f);
    c.angleVariance = 180;
    c.speed = 100;
    c.speedVariance = 50;
    c.sourcePositionVariance = {20, 10};
    c.particleLifespanVariance = 0.5f;
    return c;
}

TEST_F(ParticleEmitterTest, EqualSeedsGiveEqualParticles) {
    const EmitterConfig c = variedConfig(200);
    Random a(7), b(7), other(8);
    RefPtr<ParticleEmitter> e1 = ParticleEmitter::createWithConfig(c);
    RefPtr<ParticleEmitter> e2 = ParticleEmitter::createWithConfig(c);
    RefPtr<ParticleEmitter> e3 = ParticleEmitter::createWithConfig(c);
    e1->setRandom(&a);
    e2->setRandom(&b);
    e3->setRandom(&other);
    // 90 frames are 1.5 s, long enough for the shortest lives to end, so the order of slots after
    // removals is compared as well.
    for (int f = 0; f < 90; ++f) {
        e1->update(kFrame);
        e2->update(kFrame);
        e3->update(kFrame);
    }
    ASSERT_EQ(e1->getParticleCount(), e2->getParticleCount());
    bool same = true, differs = false;
    for (std::size_t i = 0; i < e1->getParticleCount(); ++i) {
        same &= e1->particles()[i].offset == e2->particles()[i].offset;
        // The other seed gives other lives, so its pool may hold fewer particles and the index has
        // to be checked first.
        differs |=
            i < e3->getParticleCount() && !(e1->particles()[i].offset == e3->particles()[i].offset);
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
}

// A used emitter (particles alive, settings and node changed, ids handed out) reset for
// reuse and set up again emits exactly what a new one does from the same seed, ids from 1
// again, and allocates nothing doing it: its particles' storage is kept.
TEST_F(ParticleEmitterTest, AnEmitterResetForReuseEmitsAsANewOneWithoutAllocating) {
    const EmitterConfig c = variedConfig(50);
    auto run = [](ParticleEmitter& e, Random& random) {
        e.setRandom(&random);
        for (int f = 0; f < 60; ++f) e.update(kFrame);
    };
    Random forNew(7), forUsed(7), first(3);
    RefPtr<ParticleEmitter> used = ParticleEmitter::createWithConfig(c);
    run(*used, first);
    // These changes must all be undone by the reset: a setting or a place in the scene that
    // survived would show in the comparison with the new emitter.
    used->setSpeed(900);
    used->setPositionType(PositionType::Grouped);
    used->setAutoRemoveOnFinish(true);
    used->setPosition(40, 50);
    used->setRotation(30);
    ASSERT_GT(used->getParticleCount(), 0u);
    // The new one first: the update's scratch, shared by all emitters, grows with it.
    RefPtr<ParticleEmitter> fresh = ParticleEmitter::createWithConfig(c);
    run(*fresh, forNew);
    const std::size_t liveBefore = ParticleEmitter::liveParticleCount();
    const std::size_t usedCount = used->getParticleCount();
    Director::shared();  // made on first use; resetting drops timers from its scheduler

    const std::uint64_t before = allocationsOnThisThread();
    // The order matters: the reset empties the emitter but keeps its storage, hasRoomFor confirms
    // that the storage is enough for the config, and only then is it set up again.
    ASSERT_TRUE(used->resetForReuse());
    // The count covers the particles of all emitters, so it has to fall by exactly those the used
    // one gave up.
    EXPECT_EQ(ParticleEmitter::liveParticleCount(), liveBefore - usedCount);
    ASSERT_TRUE(used->hasRoomFor(c));
    ASSERT_TRUE(used->initWithConfig(c));
    run(*used, forUsed);
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);

    EXPECT_FALSE(used->isAutoRemoveOnFinish());
    EXPECT_EQ(used->getPosition(), fresh->getPosition());
    EXPECT_EQ(used->getRotation(), 0);
    ASSERT_EQ(used->getParticleCount(), fresh->getParticleCount());
    for (std::size_t i = 0; i < fresh->getParticleCount(); ++i) {
        const Particle a = used->particles()[i], b = fresh->particles()[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.anchor, b.anchor);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_EQ(a.velocity, b.velocity);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.timeToLive, b.timeToLive);
    }
    // The same number of draws shows that the random streams are still in step, not only that the
    // particles compared so far agree.
    EXPECT_EQ(forUsed.draws(), forNew.draws());

    RefPtr<Node> parent = Node::create();
    parent->addChild(used.get());
    // An emitter that still has a parent refuses the reset and keeps its particles.
    EXPECT_FALSE(used->resetForReuse());
    EXPECT_GT(used->getParticleCount(), 0u);
    // A pool made for 5 particles has no room for a config that asks for 50.
    EXPECT_FALSE(ParticleEmitter::createWithConfig(gravityConfig(5, 1))->hasRoomFor(c));
}

TEST_F(ParticleEmitterTest, DrawBuildsOneSpunQuadPerVisibleParticle) {
    EmitterConfig c = gravityConfig(1, 10.0f);
    c.startParticleSize = c.finishParticleSize = 10;
    c.rotationStart = c.rotationEnd = 90;
    c.startColor = c.finishColor = {1, 0.5f, 0, 1};
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(c);
    e->setEmissionRate(1000);
    e->setPosition(100, 50);
    e->update(kFrame);
    ASSERT_EQ(e->getParticleCount(), 1u);

    DrawList list;
    e->visit(list, AffineTransform::identity(), 255, colors::white);
    ASSERT_EQ(list.quadCount(), 1u);
    EXPECT_EQ(list.batchCount(), 1u);
    // The config has no picture, and the particle is still drawn, as a quad without a texture.
    EXPECT_EQ(list.commands()[0].texture, nullptr);
    const Quad& q = list.quads()[0];
    // Turned 90° clockwise, the square's bottom-left corner ends up top-left.
    EXPECT_NEAR(q.bl.x, 95, 1e-3);
    EXPECT_NEAR(q.bl.y, 55, 1e-3);
    EXPECT_NEAR(q.tr.x, 105, 1e-3);
    EXPECT_NEAR(q.tr.y, 45, 1e-3);
    // The green of 0.5 is 127.5 out of 255 and is rounded up to 128.
    EXPECT_EQ(q.bl.color, (Color4B{255, 128, 0, 255}));

    // With an opacity of 0 the living particle adds no quad to the list.
    e->setOpacity(0);
    DrawList hidden;
    e->visit(hidden, AffineTransform::identity(), 255, colors::white);
    EXPECT_EQ(hidden.quadCount(), 0u);
}

class ParticleEmitterSceneTest : public testing::TimeTest {};

// Logs its per-frame update and a timer into a shared list.
class OrderProbe : public Node {
public:
    explicit OrderProbe(std::vector<std::string>* out) : m_out(out) {}
    void update(float) override { m_out->push_back("node update"); }
    void onTimer(float) { m_out->push_back("timer"); }

private:
    // Belongs to the test and is shared with the emitter's log, so the order of its entries is the
    // order in which things ran.
    std::vector<std::string>* m_out;
};

// Logs each per-particle hook into the same list.
class OrderEmitter : public ParticleEmitter {
public:
    explicit OrderEmitter(std::vector<std::string>* out) : m_out(out) {
        initWithConfig(gravityConfig(1, 10.0f));
        // Set after the config, whose derived rate of 0.1 per second would emit nothing in the two
        // frames of the test.
        setEmissionRate(1000);
    }

protected:
    void updateParticle(Particle&, const Point&) override { m_out->push_back("particle"); }

private:
    std::vector<std::string>* m_out;
};

TEST_F(ParticleEmitterSceneTest, EmittersRunAfterNodeUpdatesAndBeforeTimers) {
    // Units move in their own updates, emitters read where they are, and the collision
    // pass (a timer) sees the bullets of this frame.
    std::vector<std::string> order;
    auto* emitter = new OrderEmitter(&order);
    scene()->addChild(emitter);  // scheduled first, yet runs after the node update
    // The scene holds its own reference now, so the one from new is given up; the scene keeps the
    // node alive from here on.
    emitter->release();
    auto* probe = new OrderProbe(&order);
    scene()->addChild(probe);
    probe->release();
    probe->scheduleUpdate();
    // Without an interval the timer fires in each frame, so both rounds below contain it.
    probe->schedule(schedule_selector(&OrderProbe::onTimer));
    step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"node update", "particle", "timer", "node update",
                                               "particle", "timer"}));
}

TEST_F(ParticleEmitterSceneTest, UpdatesOncePerFrameWhileRunningAndNotPaused) {
    RefPtr<ParticleEmitter> e = ParticleEmitter::createWithConfig(gravityConfig(100, 10.0f));
    // One particle per frame on average, so ten frames add ten, give or take one for rounding.
    // With a life of 10 s none ends during the test, and an unchanged count means that no update
    // ran.
    e->setEmissionRate(60);
    e->update(kFrame);  // not in the scene: only direct calls move it
    const std::size_t start = e->getParticleCount();
    scene()->addChild(e.get());
    step(10);
    EXPECT_NEAR(static_cast<double>(e->getParticleCount() - start), 10.0, 1.0);
    e->pauseSchedulerAndActions();
    const std::size_t paused = e->getParticleCount();
    step(10);
    EXPECT_EQ(e->getParticleCount(), paused);
    e->resumeSchedulerAndActions();
    step(10);
    EXPECT_GT(e->getParticleCount(), paused);

    // The RefPtr keeps the emitter alive outside the scene. Its particles stay as well, so the
    // count can be compared while nothing updates it.
    e->removeFromParentAndCleanup(true);
    const std::size_t removed = e->getParticleCount();
    step(5);
    EXPECT_EQ(e->getParticleCount(), removed);
    scene()->addChild(e.get());  // updates resume after a cleanup
    step(5);
    EXPECT_GT(e->getParticleCount(), removed);
}

}  // namespace
}  // namespace engine

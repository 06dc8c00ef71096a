#include "engine/armature/Armature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace engine {
namespace {

constexpr float kTol = 1e-3f;

float centreX(const Quad& q) {
    return (q.bl.x + q.tr.x) / 2;
}

using engine::testing::drawn;
using engine::testing::pictures;

class ArmatureNodeTest : public engine::testing::ArmatureTest {};

TEST_F(ArmatureNodeTest, DrawsDisplaysByZThenFileOrder) {
    Armature* a = load("displays.ExportJson", "layers");
    auto centres = [&] {
        std::vector<float> xs;
        const DrawList list = drawn(a);
        for (const Quad& q : list.quads()) xs.push_back(centreX(q));
        return xs;
    };
    // z: bottom 0, mid 1, tie 1 (after mid in the file), top 2.
    EXPECT_EQ(centres(), (std::vector<float>{1, 100, 200, 300}));
    a->getAnimation()->play("reorder");
    step(2);  // the keyframe at 2 lifts bottom to z 5
    EXPECT_EQ(centres(), (std::vector<float>{100, 200, 300, 1}));
}

TEST_F(ArmatureNodeTest, SwitchesDisplaysByKeyframeIndex) {
    engine::testing::ArmatureLog log;
    Armature* a = load("displays.ExportJson", "switcher");
    // The setup pose shows display 1: green, pivot at its corner, moved 10 by its skin.
    const DrawList setup = drawn(a);
    ASSERT_EQ(pictures(setup), (std::vector<std::string>{"green.png"}));
    EXPECT_NEAR(setup.quads()[0].bl.x, 10, kTol);
    EXPECT_NEAR(setup.quads()[0].tr.x, 12, kTol);
    EXPECT_NEAR(setup.quads()[0].tr.y, 4, kTol);

    a->getAnimation()->play("switch");
    struct Step {
        int frames;
        std::vector<std::string> shown;
    };
    const Step steps[] = {
        {0, {"red.png"}},    // frame 0 at once
        {1, {"red.png"}},    // frame 1
        {1, {"green.png"}},  // frame 2
        {2, {}},             // frame 4: -1 hides the display
        {2, {}},             // frame 6: index 5 does not exist
    };
    int frame = 0;
    for (const Step& s : steps) {
        step(s.frames);
        frame += s.frames;
        SCOPED_TRACE(frame);
        EXPECT_EQ(pictures(drawn(a)), s.shown);
    }
    EXPECT_EQ(log.count("no display 5"), 1);
    // A movement without its own display index keeps the bone's setup display.
    a->getAnimation()->play("keep");
    EXPECT_EQ(pictures(drawn(a)), (std::vector<std::string>{"green.png"}));
}

TEST_F(ArmatureNodeTest, ColoursCascadeFromTheNodeDownTheBones) {
    engine::testing::ArmatureLog log;
    Armature* a = load("displays.ExportJson", "tinted");
    EXPECT_EQ(log.count("unknown blend pair 5/771"), 1);
    a->getAnimation()->play("tint");
    step(5);  // root alpha halfway from 128 to 0
    a->setOpacity(128);
    a->setColor(Color3B{255, 0, 255});
    // Equal z: the child comes first in the file, so it is drawn first.
    const DrawList list = drawn(a);
    ASSERT_EQ(pictures(list), (std::vector<std::string>{"red.png", "blue.png"}));
    const Color4B child = list.quads()[0].bl.color;  // keyframe colour (128, 64, 255)
    const Color4B root = list.quads()[1].bl.color;
    EXPECT_EQ(root, (Color4B{255, 0, 255, 32}));
    EXPECT_EQ(child, (Color4B{128, 0, 255, 32}));
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].blend, BlendFunc::additive());
    EXPECT_EQ(list.commands()[1].blend, BlendFunc::alpha());

    // Eased channels that overshoot are clamped; a bad blend pair draws normally.
    a->setOpacity(255);
    a->setColor(colors::white);
    a->getAnimation()->play("overshoot");
    step(2);
    const DrawList over = drawn(a);
    ASSERT_EQ(over.quadCount(), 2u);
    EXPECT_EQ(over.quads()[1].bl.color.r, 255);
    EXPECT_EQ(over.commands()[0].blend, BlendFunc::alpha());
}

TEST_F(ArmatureNodeTest, FollowsTheNodeTransform) {
    Armature* a = load("displays.ExportJson", "switcher");
    a->setPosition(50, 60);
    a->setScale(2);
    a->setRotation(90);
    DrawList list;
    scene()->visit(list, AffineTransform::identity(), 255, colors::white);
    ASSERT_EQ(list.quadCount(), 1u);
    // Green's corner at (10, 0) in the armature: scaled by 2 and turned clockwise.
    EXPECT_NEAR(list.quads()[0].bl.x, 50, kTol);
    EXPECT_NEAR(list.quads()[0].bl.y, 60 - 20, kTol);
}

TEST_F(ArmatureNodeTest, NestsArmaturesAndParticleEmitters) {
    engine::testing::ArmatureLog log;
    Armature* outer = load("nested.ExportJson", "outer");
    EXPECT_EQ(log.count("inside itself"), 2);  // outer in outer, and outer in inner in outer
    EXPECT_EQ(log.count("unknown armature \"nobody\""), 1);

    auto* inner = dynamic_cast<Armature*>(outer->getBoneDisplayNode("holder"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getName(), "inner");
    EXPECT_EQ(outer->getBoneDisplayNode("self"), nullptr);
    auto quadsOf = [&](const std::string& picture) {
        std::vector<Quad> out;
        const DrawList list = drawn(outer);
        std::size_t i = 0;
        for (const std::string& p : pictures(list)) {
            if (p == picture) out.push_back(list.quads()[i]);
            ++i;
        }
        return out;
    };
    // The inner armature sits at the bone (100) plus its skin (10); its own bone at 5.
    ASSERT_EQ(quadsOf("red.png").size(), 1u);
    EXPECT_NEAR(quadsOf("red.png")[0].bl.x, 100 + 10 + 5 - 2, kTol);

    // It stays in its setup pose until told to play, then the outer armature drives it
    // and its events arrive from it.
    auto recorder = engine::testing::EventRecorder::make();
    recorder->listen(inner);
    step(3);
    EXPECT_TRUE(recorder->take().empty());
    inner->getAnimation()->play("wiggle");
    step(2);
    EXPECT_NEAR(quadsOf("red.png")[0].bl.x, 100 + 10 + 9 - 2, kTol);
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"start wiggle", "frame ib/inner_zero@0/1"}));
    ASSERT_FALSE(recorder->senders.empty());
    EXPECT_EQ(recorder->senders[0], inner);

    auto* spark = dynamic_cast<ParticleEmitter*>(outer->getBoneDisplayNode("fx"));
    ASSERT_NE(spark, nullptr);
    const Point at = spark->convertToWorldSpace(Point{});
    EXPECT_NEAR(at.x, 50, kTol);
    EXPECT_NEAR(at.y, 20, kTol);
    step(30);
    EXPECT_GT(spark->getParticleCount(), 0u);
    EXPECT_FALSE(quadsOf("dot.png").empty());

    // Hidden, the emitter neither draws nor moves on.
    outer->getAnimation()->play("hide");
    step(1);
    EXPECT_EQ(outer->getBoneDisplayNode("fx"), nullptr);
    EXPECT_TRUE(quadsOf("dot.png").empty());
    const double elapsed = spark->getElapsed();
    step(10);
    EXPECT_EQ(spark->getElapsed(), elapsed);
    // Leaving and re-entering the scene resumes the armature but not the hidden emitter.
    RefPtr<Armature> keep(outer);
    outer->removeFromParentAndCleanup(false);
    scene()->addChild(outer);
    step(10);
    EXPECT_EQ(spark->getElapsed(), elapsed);
    outer->getAnimation()->play("hide", 0, 1);
    step(1);
    EXPECT_EQ(spark->getElapsed(), elapsed);
    outer->getAnimation()->play("hide");  // frame 0 shows the emitter again
    outer->getAnimation()->stop();
    step(1);
    EXPECT_GT(spark->getElapsed(), elapsed);
    EXPECT_EQ(log.count("neither an atlas"), 0);  // a listed particle file is no error
}

}  // namespace
}  // namespace engine

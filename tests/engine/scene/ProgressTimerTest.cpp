/*
 * Renders a progress timer over a white sprite and samples pixels to see which part of it is drawn
 * at a given percentage. Each drawing test puts the timer in a scene, renders it once, then
 * changes settings and renders again, with expectLit comparing probe points against white or the
 * black background. Probes use scene coordinates with y up. The last test checks stored values
 * without drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {
namespace {

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

using ProgressTimerTest = GlTest;

// A 200×200 white timer centred at (270, 480): covers 170..370 × 380..580.
ProgressTimer* whiteTimer(Scene* scene) {
    ProgressTimer* t =
        ProgressTimer::create(Sprite::createWithTexture(solidTexture(200, 200, kWhite)));
    t->setPosition(270, 480);
    scene->addChild(t);
    return t;
}

struct Probe {
    float x, y;
    bool lit;
};

void expectLit(const Image& img, std::initializer_list<Probe> probes, const char* what) {
    for (const Probe& p : probes) {
        EXPECT_TRUE(colorNear(pixelAt(img, p.x, p.y), p.lit ? kWhite : kBlack))
            << what << " at (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    Scene* scene = Scene::create();
    ProgressTimer* t = whiteTimer(scene);
    ASSERT_EQ(t->getType(), ProgressTimer::Type::Radial);
    t->setPercentage(25);
    Image img = renderScene(scene);
    // Quadrant centres: top-right lit, the other three dark.
    expectLit(img, {{320, 530, true}, {320, 430, false}, {220, 430, false}, {220, 530, false}},
              "25 %");

    t->setPercentage(62.5f);  // up to half past seven: top-right, bottom-right, half of bottom-left
    img = renderFrame();
    // 62.5 % is 225°, which cuts the bottom-left quadrant along its diagonal. Probe (240, 390) is
    // (-30, -90) from the centre, about 198° round, so lit; (180, 460) is (-90, -20), about 257°,
    // so dark.
    expectLit(img,
              {{320, 530, true},
               {320, 430, true},
               {240, 390, true},
               {180, 460, false},
               {220, 530, false}},
              "62.5 %");

    t->setReverseDirection(true);
    t->setPercentage(25);
    img = renderFrame();
    expectLit(img, {{220, 530, true}, {320, 530, false}, {320, 430, false}}, "reversed 25 %");

    t->setPercentage(0);
    img = renderFrame();
    expectLit(img, {{320, 530, false}, {220, 530, false}}, "0 %");
    t->setPercentage(100);
    img = renderFrame();
    expectLit(img, {{175, 385, true}, {365, 575, true}, {270, 480, true}}, "100 %");
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpointAlongTheChangeRate) {
    Scene* scene = Scene::create();
    ProgressTimer* t = whiteTimer(scene);
    t->setType(ProgressTimer::Type::Bar);
    renderScene(scene);
    struct Case {
        Point midpoint, rate;
        float percent;
        // An initializer_list only refers to its elements; the array behind it lives as long as
        // the cases table it initialises.
        std::initializer_list<Probe> probes;
        const char* what;
    };
    // The timer is 200 units a side, so 30 % spans 60: from the left it is lit over x 170..230,
    // from the right over 310..370. A rate of 0 keeps that axis at full extent, hence the lit
    // probe near the top at y 575. Growing both axes to 50 % about the centre lights 220..320 ×
    // 430..530.
    const Case cases[] = {
        {{0, 0.5f},
         {1, 0},
         30,
         {{200, 480, true}, {240, 480, false}, {200, 575, true}},
         "from left"},
        {{1, 0}, {1, 0}, 30, {{340, 480, true}, {300, 480, false}}, "from right"},
        {{0.5f, 0},
         {0, 1},
         50,
         {{270, 450, true}, {270, 510, false}, {175, 385, true}},
         "from bottom"},
        {{0.5f, 0.5f},
         {1, 1},
         50,
         {{270, 480, true}, {310, 520, true}, {180, 390, false}},
         "from centre"},
    };
    for (const Case& c : cases) {
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        expectLit(renderFrame(), c.probes, c.what);
    }
}

TEST_F(ProgressTimerTest, PercentageAndGeometryAreClamped) {
    ProgressTimer* t =
        ProgressTimer::create(Sprite::createWithTexture(solidTexture(40, 20, kWhite)));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(40, 20));
    t->setPercentage(150);
    EXPECT_FLOAT_EQ(t->getPercentage(), 100);
    t->setPercentage(-3);
    EXPECT_FLOAT_EQ(t->getPercentage(), 0);
    // Each midpoint axis is limited to 0..1 by itself: 2 becomes 1 and -1 becomes 0.
    t->setMidpoint({2, -1});
    EXPECT_EQ(t->getMidpoint(), Point(1, 0));
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine::testing

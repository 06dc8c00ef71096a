#include "Classes/GamePlay/GameBG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "Classes/GlobalAppData.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

class GameBGTest : public Battle2Test {
protected:
    void SetUp() override {
        Battle2Test::SetUp();
        g_GlobalAppData.setMoveBaseSpeed(3);
        m_bg = GameBG::create();
        ASSERT_NE(m_bg, nullptr);
        scene()->addChild(m_bg);
    }
    void TearDown() override {
        g_GlobalAppData.setMoveBaseSpeed(3);
        Battle2Test::TearDown();
    }

    GameBG* m_bg = nullptr;
};

TEST_F(GameBGTest, SetZeroShowsTheFirstSetAndItsDecorations) {
    m_bg->setBGIndex(0);
    EXPECT_EQ(m_bg->getBGIndex(), 1);
    EXPECT_EQ(m_bg->getChildren().size(), 4u);
    for (engine::Sprite* tile :
         {m_bg->getBG0(), m_bg->getBG1(), m_bg->getBgFront0(), m_bg->getBgFront1()}) {
        ASSERT_NE(tile->getTexture(), nullptr);
        EXPECT_FLOAT_EQ(tile->getScaleX(), 1.08f);
        EXPECT_FLOAT_EQ(tile->getAnchorPoint().y, 0);
    }
    // Every decoration of set 1 rides on the first back tile.
    int emitters = 0;
    for (engine::Node* child : m_bg->getBG0()->getChildren()) {
        if (dynamic_cast<engine::ParticleEmitter*>(child)) ++emitters;
    }
    EXPECT_GT(emitters, 0);
    EXPECT_EQ(m_bg->getBG1()->getChildren().size(), 0u);
}

TEST_F(GameBGTest, OnlySetTwoCarriesTheTurningPlanet) {
    m_bg->setBGIndex(2);
    int still = 0;
    for (engine::Node* child : m_bg->getBG0()->getChildren()) {
        if (!dynamic_cast<engine::ParticleEmitter*>(child)) {
            ++still;
            EXPECT_EQ(child->numberOfRunningActions(), 1u);
        }
    }
    EXPECT_EQ(still, 1);
    m_bg->setBGIndex(3);
    for (engine::Node* child : m_bg->getBG0()->getChildren()) {
        EXPECT_NE(dynamic_cast<engine::ParticleEmitter*>(child), nullptr);
    }
}

// Over thousands of frames each pair keeps its two tiles one screen apart, jumping the
// lower one back above the other; the front pair moves half again as fast.
TEST_F(GameBGTest, PairsLeapfrogAndTheFrontMovesHalfAgainAsFast) {
    m_bg->setBGIndex(1);
    step();
    // The first tick shows where setBGIndex put the tiles; the second tiles start at 959.
    EXPECT_FLOAT_EQ(m_bg->getBG0()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(m_bg->getBG1()->getPositionY(), 959);
    EXPECT_FLOAT_EQ(m_bg->getBgFront1()->getPositionY(), 960);  // front tiles: one unit up
    step();
    EXPECT_FLOAT_EQ(m_bg->getBG0()->getPositionY(), -3);
    EXPECT_FLOAT_EQ(m_bg->getBgFront0()->getPositionY(), -3.5f);

    int backJumps = 0, frontJumps = 0;
    float lastBack = m_bg->getBG0()->getPositionY();
    float lastFront = m_bg->getBGFrontPositionY0();
    for (int frame = 0; frame < 3000; ++frame) {
        step();
        const float back0 = m_bg->getBG0()->getPositionY(), back1 = m_bg->getBG1()->getPositionY();
        const float front0 = m_bg->getBGFrontPositionY0();
        const float front1 = m_bg->getBGFrontPositionY1();
        ASSERT_NEAR(std::fabs(back0 - back1), 959, 3) << "frame " << frame;
        ASSERT_NEAR(std::fabs(front0 - front1), 959, 4.5) << "frame " << frame;
        for (float y : {back0, back1, front0, front1}) {
            ASSERT_GT(y, -964) << "frame " << frame;
            ASSERT_LT(y, 960) << "frame " << frame;
        }
        // Between two ticks a tile moves down by the speed, or jumps up.
        if (back0 > lastBack) {
            ++backJumps;
        } else {
            ASSERT_FLOAT_EQ(lastBack - back0, 3) << "frame " << frame;
        }
        if (front0 > lastFront) {
            ++frontJumps;
        } else {
            ASSERT_FLOAT_EQ(lastFront - front0, 4.5f) << "frame " << frame;
        }
        lastBack = back0;
        lastFront = front0;
    }
    // 3000 frames of 3 units over a period of 1918: four or five jumps of the back tile 0,
    // seven of the front one.
    EXPECT_GE(backJumps, 4);
    EXPECT_LE(backJumps, 5);
    EXPECT_GE(frontJumps, 7);
    EXPECT_LE(frontJumps, 8);
}

// The front tiles' last row is transparent (the other tile's first row draws the seam).
// Filtering beside it drew a dark line across the clouds whenever the scroll sat between
// pixels: each front tile leaves that row out of what it samples and the two tiles meet
// edge to edge, however the scroll falls.
TEST_F(GameBGTest, FrontTilesMeetAtTheSeamWithoutSamplingTheTransparentRow) {
    m_bg->setBGIndex(1);
    for (engine::Sprite* tile : {m_bg->getBgFront0(), m_bg->getBgFront1()}) {
        const float pictureHeight = tile->getTexture()->getContentSize().height;
        const engine::Rect& shown = tile->getTextureRect();
        EXPECT_FLOAT_EQ(shown.origin.y, 0);  // the top row is the seam's other half
        // Samples reach at most the centre of the row above the transparent one.
        EXPECT_LE(shown.origin.y + shown.size.height, pictureHeight - 1.5f);
        EXPECT_FLOAT_EQ(shown.size.width, tile->getTexture()->getContentSize().width);
    }
    auto top = [](engine::Sprite* tile) {
        return tile->getPositionY() + tile->getContentSize().height * tile->getScaleY();
    };
    int halves = 0, seams = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        step();
        engine::Sprite* lower = m_bg->getBgFront0();
        engine::Sprite* upper = m_bg->getBgFront1();
        if (lower->getPositionY() > upper->getPositionY()) std::swap(lower, upper);
        if (lower->getPositionY() != std::floor(lower->getPositionY())) ++halves;
        // Right after a leapfrog the upper tile waits one tick above the screen.
        if (upper->getPositionY() - lower->getPositionY() > 960) continue;
        ++seams;
        ASSERT_NEAR(top(lower), upper->getPositionY(), 1e-3) << "frame " << frame;
    }
    EXPECT_GT(halves, 900);
    EXPECT_GT(seams, 1900);
}

TEST_F(GameBGTest, ASpeedBelowOneUnitStopsTheScroll) {
    m_bg->setBGIndex(4);
    g_GlobalAppData.setMoveSpeedFactor(0.3f);  // 3 × 0.3 = 0.9 truncates to 0
    step(10);
    EXPECT_FLOAT_EQ(m_bg->getBG0()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(m_bg->getBgFront1()->getPositionY(), 960);
    // A new background puts the factor back.
    GameBG::create();
    EXPECT_FLOAT_EQ(g_GlobalAppData.getMoveSpeedFactor(), 1.0f);
}

TEST_F(GameBGTest, AMissingSetStillScrollsOverEmptyTiles) {
    m_bg->setBGIndex(99);
    ASSERT_NE(m_bg->getBG0(), nullptr);
    EXPECT_EQ(m_bg->getBG0()->getTexture(), nullptr);
    step(3);  // shows 0, -3, -6
    EXPECT_FLOAT_EQ(m_bg->getBG0()->getPositionY(), -6);
}

}  // namespace

/*
 * Drives the battle layer through the touch dispatcher and checks how the player's plane follows a
 * finger. Each test begins a touch, moves it, steps frames and then reads the plane's position or
 * the movement its body is playing. The plane takes over the finger's displacement, so where the
 * finger lands does not matter.
 */
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/armature/Armature.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

class GameTouchWorldTest : public BattleFixtureTablesTest {
protected:
    void SetUp() override {
        BattleFixtureTablesTest::SetUp();
        // Hero 1100 has a skeletal body with the bank movements, which the bank test reads.
        m_hero = addHero({270, 200}, false, 1100);
        step();
        // If the layer did not receive touches, tests that expect no movement would pass for the
        // wrong reason.
        ASSERT_TRUE(touches().isRegistered(m_layer));
        ASSERT_TRUE(touches().isDispatchEvents());
    }
    engine::TouchDispatcher& touches() { return engine::TouchDispatcher::shared(); }
    SpriteHero* m_hero = nullptr;
};

TEST_F(GameTouchWorldTest, PlaneMovesByTheFingerDisplacementNotToTheFinger) {
    touches().touchBegan(1, {100, 700});
    step();
    touches().touchMoved(1, {130, 680});
    step();
    // The finger went 30 right and 20 down, so (270, 200) becomes (300, 180).
    EXPECT_EQ(m_hero->getPosition(), engine::Point(300, 180));
}

TEST_F(GameTouchWorldTest, SecondFingerIsIgnoredForItsWholeLife) {
    touches().touchBegan(1, {100, 100});
    step();
    touches().touchBegan(2, {400, 400});
    step();
    touches().touchMoved(2, {450, 450});
    touches().touchMoved(1, {110, 100});
    step();
    EXPECT_EQ(m_hero->getPosition(), engine::Point(280, 200));
    // Lifting the ignored finger must not end the first one's control: its next 10 units still
    // count.
    touches().touchEnded(2, {450, 450});
    step();
    touches().touchMoved(1, {120, 100});
    step();
    EXPECT_EQ(m_hero->getPosition(), engine::Point(290, 200));
}

struct EdgeCase {
    const char* name;
    engine::Point move;  // finger displacement from (270, 480)
    engine::Point expected;
};

TEST_F(GameTouchWorldTest, MovesPastTheEdgeAreDroppedAndTheEdgeItselfIsAllowed) {
    const EdgeCase cases[] = {
        {"onto the right edge", {270, 0}, {540, 200}},
        {"onto the left edge", {-270, 0}, {0, 200}},
        {"onto the bottom edge", {0, -200}, {270, 0}},
        {"onto the top edge", {0, 760}, {270, 960}},
        {"past the right edge", {271, 0}, {270, 200}},
        {"past the bottom edge", {0, -201}, {270, 200}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same place, and the touch is ended below so that the next one
        // is accepted as the steering finger.
        m_hero->setPosition(270, 200);
        touches().touchBegan(1, {270, 480});
        step();
        touches().touchMoved(1, engine::Point(270, 480) + c.move);
        step();
        EXPECT_EQ(m_hero->getPosition(), c.expected);
        touches().touchEnded(1, engine::Point(270, 480) + c.move);
        step();
    }
    // After a dropped move the next one steers from where the plane stayed.
    m_hero->setPosition(530, 200);
    // The first move would put the plane at 630, past 540, and is dropped. The second is measured
    // from the finger's last place: 300 to 280 is -20, giving 510. Measured from 200 it would be
    // +80 and be dropped too.
    touches().touchBegan(1, {200, 480});
    step();
    touches().touchMoved(1, {300, 480});
    step();
    touches().touchMoved(1, {280, 480});
    step();
    EXPECT_EQ(m_hero->getPosition(), engine::Point(510, 200));
}

TEST_F(GameTouchWorldTest, BankReturnsToNeutralHalfASecondAfterTheFingerStops) {
    touches().touchBegan(1, {200, 480});
    step();
    touches().touchMoved(1, {260, 480});
    step();
    const std::string stem = "unit";
    EXPECT_EQ(m_hero->getArmature()->getAnimation()->getCurrentMovementID(), stem + "_30");
    // At 60 frames a second the half second is 30 frames, so 25 more still show the bank.
    step(25);
    EXPECT_EQ(m_hero->getArmature()->getAnimation()->getCurrentMovementID(), stem + "_30");
    // A move to the left banks the other way and restarts the half second.
    touches().touchMoved(1, {200, 480});
    step();
    EXPECT_EQ(m_hero->getArmature()->getAnimation()->getCurrentMovementID(), stem + "_150");
    // Over 50 frames have passed since the first move, so the bank holds only because the second
    // move restarted the time.
    step(25);
    EXPECT_EQ(m_hero->getArmature()->getAnimation()->getCurrentMovementID(), stem + "_150");
    step(10);
    EXPECT_EQ(m_hero->getArmature()->getAnimation()->getCurrentMovementID(), stem);
}

TEST_F(GameTouchWorldTest, NothingMovesWhilePaused) {
    m_layer->setIsGamePause(true);
    touches().touchBegan(1, {200, 480});
    step();
    touches().touchMoved(1, {260, 480});
    step();
    EXPECT_EQ(m_hero->getPosition(), engine::Point(270, 200));
    // The finger is still tracked during the pause, and lifting it clears the current touch; only
    // the steering is held back.
    EXPECT_NE(m_layer->getCurrTouch(), nullptr);
    touches().touchEnded(1, {260, 480});
    step();
    EXPECT_EQ(m_layer->getCurrTouch(), nullptr);
}

}  // namespace

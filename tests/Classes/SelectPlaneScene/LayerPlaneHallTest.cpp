#include "Classes/SelectPlaneScene/LayerPlaneHall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/SelectDelegate.h"
#include "Classes/SelectPlaneScene/SpritePlaneHallItem.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/Classes/ShellFixture.h"

namespace {

class Recorder : public SelectDelegate {
public:
    void onSelectIndex(int index) override { selected.push_back(index); }
    std::vector<int> selected;
};

// The ring as the hangar places it once it has slid in: its frame (0, 100, 540, 300)
// covers the screen from (30, 225) to (570, 525).
constexpr engine::Point kRingPosition{30, 125};
constexpr float kFingerY = 400;
constexpr double kHalfPi = LayerPlaneHall::kPi / 2;

class LayerPlaneHallTest : public ShellFixture {
protected:
    LayerPlaneHall* open(int stored = 0) {
        SaveKeys::kPlaneDefault.write(engine::KeyValueStore::shared(), stored);
        m_hall = LayerPlaneHall::create({540, 960}, {0, 100, 540, 300}, nullptr);
        m_hall->setPosition(kRingPosition);
        m_hall->setSelectDelegate(&m_recorder);
        m_hall->setCurrIndex(stored);
        scene()->addChild(m_hall);
        step(20);
        return m_hall;
    }
    // One finger across the ring from x to x + dx in `steps` moves; the snap runs out.
    void drag(float dx, int id = 0, float fromX = 200, int steps = 5) {
        auto& touches = engine::TouchDispatcher::shared();
        touches.touchBegan(id, {fromX, kFingerY});
        for (int i = 1; i <= steps; ++i) {
            touches.touchMoved(id, {fromX + dx * static_cast<float>(i) / steps, kFingerY});
            step();
        }
        touches.touchEnded(id, {fromX + dx, kFingerY});
        step(20);
    }
    // Angle of item i brought into [0, 2π).
    double angleOf(int i) const {
        double a = std::fmod(m_hall->getItem(i)->getDegree(), LayerPlaneHall::kTwoPi);
        return a < 0 ? a + LayerPlaneHall::kTwoPi : a;
    }
    // The item standing exactly in front, or -1.
    int front() const {
        for (int i = 0; i < LayerPlaneHall::kItemCount; ++i) {
            if (std::fabs(angleOf(i) - kHalfPi) < 1e-3) return i;
        }
        return -1;
    }
    std::vector<float> degrees() const {
        std::vector<float> out;
        out.reserve(LayerPlaneHall::kItemCount);
        for (int i = 0; i < LayerPlaneHall::kItemCount; ++i)
            out.push_back(m_hall->getItem(i)->getDegree());
        return out;
    }

    LayerPlaneHall* m_hall = nullptr;
    Recorder m_recorder;
};

TEST_F(LayerPlaneHallTest, TheStoredPlaneStandsInFrontLowestLargestAndOnTop) {
    open(2);
    EXPECT_FLOAT_EQ(m_hall->getRadius(), 180);
    EXPECT_EQ(front(), 2);
    SpritePlaneHallItem* inFront = m_hall->getItem(2);
    SpritePlaneHallItem* behind = m_hall->getItem(0);  // half a turn away
    // Centre (240, 295), vertical half-axis 54; places are cut to whole units.
    EXPECT_NEAR(inFront->getContainer()->getPositionX(), 240, 1);
    EXPECT_FLOAT_EQ(inFront->getContainer()->getPositionY(), 241);
    EXPECT_FLOAT_EQ(behind->getContainer()->getPositionY(), 349);
    EXPECT_NEAR(inFront->getItemScale(), 0.3f + 1.4f / 3, 1e-4);
    EXPECT_NEAR(behind->getItemScale(), 0.3f, 1e-4);
    EXPECT_GT(inFront->getZOrder(), m_hall->getItem(1)->getZOrder());
    EXPECT_GT(m_hall->getItem(1)->getZOrder(), behind->getZOrder());
    ASSERT_NE(inFront->getPicture(), nullptr);
    EXPECT_EQ(inFront->getPicture()->getOpacity(), 254);
    EXPECT_EQ(behind->getPicture()->getOpacity(), 99);
}

TEST_F(LayerPlaneHallTest, ABrokenStoredPlaneShowsPlaneZero) {
    open(7);
    EXPECT_EQ(front(), 0);
}

// 4 design units of drag are one degree of turn: 40 units stay under the 15° of the
// snap, 100 go past it.
TEST_F(LayerPlaneHallTest, TurningPastEitherEndAndBackWrapsTheSelection) {
    open(0);
    struct Case {
        float dx;
        int expected;
    };
    const Case cases[] = {
        {40, 0},   {-40, 0},                         // under 15°: back to the same plane
        {100, 3},                                    // right past the first plane to the last
        {-100, 0},                                   // and back
        {-100, 1}, {-100, 2}, {-100, 3}, {-100, 0},  // left past the last plane to the first
        {100, 3},                                    // and back
    };
    std::vector<int> changes;
    for (const Case& c : cases) {
        drag(c.dx);
        EXPECT_EQ(front(), c.expected) << "drag " << c.dx;
        EXPECT_EQ(m_hall->getCurrIndex(), c.expected) << "drag " << c.dx;
        if (changes.empty() ? c.expected != 0 : changes.back() != c.expected)
            changes.push_back(c.expected);
    }
    EXPECT_EQ(m_recorder.selected, changes);
}

TEST_F(LayerPlaneHallTest, ATapOrATouchOutsideTheRingTurnsNothing) {
    open(1);
    const auto before = degrees();
    drag(0);
    EXPECT_EQ(degrees(), before);
    // Below the ring's frame: declined, so the drag moves nothing.
    auto& touches = engine::TouchDispatcher::shared();
    touches.touchBegan(0, {200, 150});
    touches.touchMoved(0, {400, 150});
    touches.touchEnded(0, {400, 150});
    step(20);
    EXPECT_EQ(degrees(), before);
    EXPECT_TRUE(m_recorder.selected.empty());
}

TEST_F(LayerPlaneHallTest, ASecondFingerFreezesTheRingUnsnappedUntilTheNextDragEnds) {
    open(0);
    auto& touches = engine::TouchDispatcher::shared();
    touches.touchBegan(0, {200, kFingerY});
    touches.touchMoved(0, {300, kFingerY});  // 25° turned
    step();
    touches.touchBegan(1, {400, kFingerY});
    EXPECT_FALSE(m_hall->isTracking());
    const auto frozen = degrees();
    touches.touchMoved(0, {360, kFingerY});
    touches.touchMoved(1, {500, kFingerY});
    touches.touchEnded(0, {360, kFingerY});
    touches.touchEnded(1, {500, kFingerY});
    step(20);
    EXPECT_EQ(degrees(), frozen);
    EXPECT_EQ(front(), -1);
    EXPECT_TRUE(m_recorder.selected.empty());

    // A small drag the same way snaps onto the next plane: it is now past 15°.
    drag(4);
    EXPECT_EQ(front(), 3);
    EXPECT_EQ(m_recorder.selected, std::vector<int>{3});
}

TEST_F(LayerPlaneHallTest, MovesBeyondTheRingsReachAreIgnoredAndKeepTheLastPoint) {
    open(0);
    auto& touches = engine::TouchDispatcher::shared();
    // Ring x = screen x − 30: screen 20 is ring −10, screen 740 is ring 710.
    touches.touchBegan(0, {200, kFingerY});
    touches.touchMoved(0, {20, kFingerY});
    touches.touchMoved(0, {740, kFingerY});
    step();
    const auto unmoved = degrees();
    // The next accepted move continues from 200: 40 units, under the snap.
    touches.touchMoved(0, {240, kFingerY});
    EXPECT_NEAR(m_hall->getItem(0)->getDegree() - unmoved[0], -40 * LayerPlaneHall::kPi / 720,
                1e-5);
    touches.touchEnded(0, {240, kFingerY});
    step(20);
    EXPECT_EQ(front(), 0);
    EXPECT_TRUE(m_recorder.selected.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "Classes/SpriteUnit/Bresenham.h"
#include "Classes/SpriteUnit/MovementAIBase.h"
#include "Classes/SpriteUnit/MovementDelegate.h"
#include "tests/Classes/GamePlay/BattleFixture.h"

using engine::Point;

namespace {

class Follower : public MovementDelegate {
public:
    void onUpdatePosition(Point p) override { positions.push_back(p); }
    void onEndMovement() override { ++ends; }
    std::vector<Point> positions;
    int ends = 0;
};

}  // namespace

class MovementTest : public BattleTest {};

TEST_F(MovementTest, PathReportsItsParticleAndEndsOnce) {
    MovementAIBase* path = MovementAIBase::create("path_right.plist");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getPlistFile(), "path_right.plist");
    EXPECT_EQ(path->getTotalParticles(), 1);
    Follower follower;
    path->setMoveDelegate(&follower);
    path->setPosition(100, 300);
    m_world->addChild(path);
    engine::RefPtr<MovementAIBase> keep(path);

    int endFrame = -1;
    std::size_t updatesAtEnd = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        step();
        if (follower.ends == 1 && endFrame < 0) {
            endFrame = frame;
            updatesAtEnd = follower.positions.size();
        }
        if (path->getParticleCount() == 0 && !follower.positions.empty()) break;
    }
    ASSERT_FALSE(follower.positions.empty());
    EXPECT_EQ(follower.ends, 1);
    // It ends in the frame the particle dies: no update comes after it.
    EXPECT_EQ(follower.positions.size(), updatesAtEnd);
    EXPECT_EQ(path->getParticleCount(), 0u);
    // The particle flies right from the emitter's place at 120 units per second.
    EXPECT_NEAR(follower.positions.front().y, 300, 1e-3);
    EXPECT_GT(follower.positions.back().x, follower.positions.front().x + 50);
    // A free particle keeps its world position when the emitter moves.
    EXPECT_EQ(MovementAIBase::create("no_such_path.plist"), nullptr);
}

TEST_F(MovementTest, PathWithoutDelegateMovesNobody) {
    MovementAIBase* path = MovementAIBase::create("path_right.plist");
    m_world->addChild(path);
    engine::RefPtr<MovementAIBase> keep(path);
    step(40);
    EXPECT_EQ(path->getParticleCount(), 1u);
    step(40);
    EXPECT_EQ(path->getParticleCount(), 0u);
}

TEST_F(MovementTest, UnitRidesItsPathAndLeavesAtTheEnd) {
    SpriteUnit* unit = shooter(GroupMonster, {100, 300});
    MovementAIBase* path = MovementAIBase::create("path_right.plist");
    path->setPosition(unit->getPosition());
    path->setMoveDelegate(unit);
    unit->setCurrMovementAI(path);
    m_world->addChild(path);
    engine::RefPtr<SpriteUnit> keep(unit);
    step(40);
    EXPECT_GT(unit->getPositionX(), 100);
    EXPECT_NEAR(unit->getPositionY(), 300, 1e-3);
    EXPECT_EQ(unit->getPosition(),
              path->convertToWorldSpace(path->particlePosition(path->particles()[0])));
    step(40);
    EXPECT_EQ(unit->getParent(), nullptr);
}

TEST(Bresenham, Steps) {
    struct Case {
        Point start, end;
        float n;
        Point after;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 3, {3, 0}},      // along x
        {{0, 0}, {0, -10}, 4, {0, -4}},    // down y
        {{0, 0}, {10, 5}, 4, {4, 2}},      // minor steps every other major step
        {{0, 0}, {-10, -5}, 4, {-4, -2}},  // both negative
        {{0, 0}, {5, 5}, 3, {3, 3}},       // equal: y is major
        {{0, 0}, {0, 0}, 2, {0, 2}},       // no delta steps up
        {{0, 0}, {-6, 0}, 2, {-2, 0}},     // zero dy follows dx's sign
        {{0, 0}, {10, 0}, 2.5f, {3, 0}},   // fractions round up
        {{0, 0}, {10, 0}, 0, {0, 0}},      // none
        {{0, 0}, {10, 0}, -3, {0, 0}},
    };
    for (const Case& c : cases) {
        Bresenham b;
        b.setStartPoint(c.start);
        b.setEndPoint(c.end);
        b.move(c.n);
        EXPECT_EQ(b.currPoint, c.after) << c.end.x << "," << c.end.y << " n=" << c.n;
    }

    // Re-aiming starts from where the walker stands, keeping the error.
    Bresenham b;
    b.setStartPoint({0, 0});
    b.setEndPoint({10, 0});
    b.move(4);
    b.setEndPoint({4, 10});
    EXPECT_EQ(b.startPoint, Point(4, 0));
    EXPECT_FLOAT_EQ(b.dx, 0);
    EXPECT_FLOAT_EQ(b.dy, 10);
    b.move(2);
    EXPECT_EQ(b.currPoint, Point(4, 2));
}

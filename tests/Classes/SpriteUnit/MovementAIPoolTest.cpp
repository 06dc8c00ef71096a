#include "Classes/SpriteUnit/MovementAIPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/SpriteUnit/MovementAIBase.h"
#include "Classes/SpriteUnit/MovementDelegate.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Random.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

const std::string kPath = "path/wave8.plist";  // longer than a string holds inline

// What a path tells its unit, frame by frame.
struct Flight : MovementDelegate {
    std::vector<engine::Point> positions;
    int ends = 0;
    void onUpdatePosition(engine::Point p) override { positions.push_back(p); }
    void onEndMovement() override { ++ends; }
};

class MovementAIPoolTest : public BattleFixtureTablesTest {
protected:
    // Starts `path` as an enemy's step does and flies it for `frames`.
    Flight fly(MovementAIBase* path, int frames) {
        Flight flight;
        engine::Random::shared().seed(7);
        path->setMoveDelegate(&flight);
        path->setPosition({200, 800});
        path->setSpeed(100);
        path->setAngle(-90);
        path->setLife(0.5f);
        m_layer->addChild(path, 0);
        step(frames);
        flightDraws = engine::Random::shared().draws();
        firstId = path->particles().empty() ? 0 : path->particles()[0].id;
        path->setMoveDelegate(nullptr);
        path->removeFromParentAndCleanup(true);
        return flight;
    }

    std::uint64_t flightDraws = 0;
    std::uint32_t firstId = 0;
};

// The same path object serves one enemy after another, allocating nothing, and flies
// each time exactly as a path made new: same positions, same end, same random draws and
// particle ids starting over.
TEST_F(MovementAIPoolTest, AReusedPathAllocatesNothingAndFliesLikeANewOne) {
    engine::RefPtr<MovementAIBase> fresh(MovementAIBase::create(kPath.c_str()));
    ASSERT_NE(fresh.get(), nullptr);
    const Flight expected = fly(fresh.get(), 40);  // ends at 0.5 s; later frames emit again
    const std::uint64_t expectedDraws = flightDraws;
    const std::uint32_t expectedId = firstId;
    ASSERT_EQ(expected.ends, 1);

    MovementAIPool pool;
    MovementAIBase* first = pool.obtain(kPath);
    ASSERT_NE(first, nullptr);
    fly(first, 70);  // longer: its counters and ids are well past a new path's
    pool.giveBack(first);
    step();

    const std::uint64_t before = engine::allocationsOnThisThread();
    MovementAIBase* again = pool.obtain(kPath);
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_EQ(again->getMoveDelegate(), nullptr);
    EXPECT_EQ(again->getParticleCount(), 0u);

    const Flight reused = fly(again, 40);
    EXPECT_EQ(reused.positions, expected.positions);
    EXPECT_EQ(reused.ends, 1);
    EXPECT_EQ(flightDraws, expectedDraws);
    EXPECT_EQ(firstId, expectedId);
}

// A path waits while anything but the pool still holds it or while its frame lasts (it
// may be ending inside its own update); a path the pool did not make is not taken in.
TEST_F(MovementAIPoolTest, APathIsReusedOnlyOnceNothingElseCanStillBeUsingIt) {
    MovementAIPool pool;
    MovementAIBase* path = pool.obtain(kPath);
    ASSERT_NE(path, nullptr);
    pool.giveBack(path);
    EXPECT_NE(pool.obtain(kPath), path);  // given back in this very frame
    EXPECT_EQ(pool.size(), 2u);
    step();

    path->retain();  // still held elsewhere
    EXPECT_NE(pool.obtain(kPath), path);
    path->release();
    pool.giveBack(path);
    step();
    EXPECT_EQ(pool.obtain(kPath), path);

    MovementAIBase* stranger = MovementAIBase::create(kPath.c_str());
    pool.giveBack(stranger);
    step();  // the stranger, held by nobody, is gone
    EXPECT_NE(pool.obtain(kPath), nullptr);
    EXPECT_EQ(pool.obtain("path/nowhere.plist"), nullptr);
}

}  // namespace

// Paths made ahead are handed out without allocating and fly as a new one; a file that
// runs out makes half as many again as it has, and one that cannot be read makes none.
TEST_F(MovementAIPoolTest, PathsMadeAheadFlyLikeNewOnesAndARunOutFileGrowsByHalf) {
    engine::RefPtr<MovementAIBase> fresh(MovementAIBase::create(kPath.c_str()));
    ASSERT_NE(fresh.get(), nullptr);
    const Flight expected = fly(fresh.get(), 40);
    const std::uint64_t expectedDraws = flightDraws;

    MovementAIPool pool;
    pool.reserve(kPath, 4);
    pool.reserve(kPath, 2);
    pool.reserve("path/no_such_path.plist", 2);
    EXPECT_EQ(pool.size(), 4u);

    std::vector<MovementAIBase*> taken;
    taken.reserve(4);
    const std::uint64_t before = engine::allocationsOnThisThread();
    for (int i = 0; i < 4; ++i) taken.push_back(pool.obtain(kPath));
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(pool.size(), 4u);
    const Flight ahead = fly(taken[0], 40);
    EXPECT_EQ(ahead.positions, expected.positions);
    EXPECT_EQ(ahead.ends, 1);
    EXPECT_EQ(flightDraws, expectedDraws);

    // Given back, they serve again without growing the idle list.
    for (MovementAIBase* path : taken) pool.giveBack(path);
    step();
    const std::uint64_t back = engine::allocationsOnThisThread();
    for (int i = 0; i < 4; ++i) EXPECT_NE(pool.obtain(kPath), nullptr);
    EXPECT_EQ(engine::allocationsOnThisThread() - back, 0u);
    EXPECT_NE(pool.obtain(kPath), nullptr);
    EXPECT_EQ(pool.size(), 7u);  // the fifth, and two ahead
}

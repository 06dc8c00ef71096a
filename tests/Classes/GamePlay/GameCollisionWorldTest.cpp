/*
 * Exercises the battle's collision world in three ways: shape against shape with no world at all,
 * single bullets through checkCollisionWithParticle, and contacts between units through the pass
 * that a stepped frame runs. The small builders make shapes by value, and the fixture tests spawn
 * probe units that record hits, damage and who touched them, so the checks read those records
 * afterwards. Bullet tests act at once, while unit contacts appear only after step(). Registry
 * order matters in both, because it decides which unit takes a bullet and in what order touches
 * are reported.
 */
#include "Classes/GamePlay/GameCollisionWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/core/Random.h"
#include "tests/Classes/GamePlay/BattleFixture.h"

using engine::Point;
using engine::Rect;

namespace {

// Only the fields a circle needs are set; rect and angle keep the struct's defaults.
tCollisionParticle circle(Point p, float r) {
    tCollisionParticle s;
    s.position = p;
    s.shapeType = ShapeCircle;
    s.radius = r;
    return s;
}

// The rect is relative to the position: a box at (20, 0) with rect {-10, -10, 20, 20} covers x
// from 10 to 30. The angle is in radians.
tCollisionParticle box(Point p, Rect r, float angle = 0) {
    tCollisionParticle s;
    s.position = p;
    s.shapeType = ShapeRect;
    s.rect = r;
    s.angle = angle;
    return s;
}

// The group is the side that fires, so a GroupHero bullet looks for monsters and a GroupMonster
// bullet for the player's side. The damage of 3 is what a struck probe unit must report.
tCollisionParticle bullet(int group, Point p, float r) {
    tCollisionParticle s = circle(p, r);
    s.unitGroup = group;
    s.damage = 3;
    return s;
}

}  // namespace

// Contact has to be a real overlap. Radii 10 and 20 at a distance of 30 only touch and miss, while
// 29.9 hits. The turned box is 2 wide and 40 high; a quarter turn makes it span x from -20 to 20,
// which reaches the small box starting at x 13, where unturned it would end at x 1.
TEST(CollisionShapes, PairsOfShapes) {
    struct Case {
        const char* name;
        tCollisionParticle a, b;
        bool hit;
    };
    // The radius of 50 puts this shape right over its partner, so its unknown type is the one
    // reason left for a miss. It is tried as first and as second argument, since either side could
    // be the one that is not recognised.
    tCollisionParticle odd = circle({0, 0}, 50);
    odd.shapeType = 7;
    const Case cases[] = {
        {"circles touching exactly", circle({0, 0}, 10), circle({30, 0}, 20), false},
        {"circles overlapping", circle({0, 0}, 10), circle({29.9f, 0}, 20), true},
        {"circle beside a box", circle({0, 0}, 5), box({20, 0}, {-10, -10, 20, 20}), false},
        {"circle into a box", circle({0, 0}, 5), box({14, 0}, {-10, -10, 20, 20}), true},
        {"box into a circle", box({14, 0}, {-10, -10, 20, 20}), circle({0, 0}, 5), true},
        {"boxes crossing", box({0, 0}, {-5, -5, 10, 10}), box({6, 0}, {-5, -5, 10, 10}), true},
        {"boxes apart", box({0, 0}, {-5, -5, 10, 10}), box({11, 0}, {-5, -5, 10, 10}), false},
        {"a turned box reaches", box({0, 0}, {-1, -20, 2, 40}, 1.5707963f),
         box({15, 0}, {-2, -2, 4, 4}), true},
        {"unknown shape never hits", odd, circle({0, 0}, 50), false},
        {"nor is hit", circle({0, 0}, 50), odd, false},
    };
    // The case name goes into the failure message, because all cases share one check.
    for (const Case& c : cases) {
        EXPECT_EQ(GameCollisionWorld::collisionPraticleCheck(c.a, c.b), c.hit) << c.name;
    }
}

class CollisionWorldTest : public BattleTest {};

TEST_F(CollisionWorldTest, RegistrationKeepsOneEntryAndFollowsTheBoss) {
    ProbeUnit* enemy = ProbeUnit::spawn(m_world, GroupMonster, {100, 100}, 10);
    // spawn has registered the unit already, so this second call must leave a single entry in the
    // group.
    m_world->addChildCollisionNode(enemy);
    EXPECT_EQ(m_world->getGroupUnits(GroupMonster)->count(), 1u);
    EXPECT_EQ(enemy->getCollisionWorld(), m_world);

    ProbeUnit* boss = ProbeUnit::create();
    boss->setUnitGroup(GroupMonster);
    // The side and the boss flag are in place before the unit is added, and the add alone then has
    // to file it under its side and make it the world's boss.
    boss->setIsBoss(true);
    m_world->addChildCollisionNode(boss);
    EXPECT_EQ(m_world->getBossUnit(), boss);
    EXPECT_EQ(m_world->getGroupUnits(GroupMonster)->objectAtIndex(1), boss);

    // Changing sides takes the unit out of its old group's list but not out of the world.
    m_world->changeChildGroup(enemy, GroupItem);
    EXPECT_FALSE(m_world->getGroupUnits(GroupMonster)->containsObject(enemy));
    EXPECT_TRUE(m_world->isHaveChild(enemy));

    // Removal has to clear both directions: the world's pointer to its boss and the node's pointer
    // back to the world. Either one left behind would refer to a link that no longer exists.
    m_world->removeChildCollisionNode(boss);
    EXPECT_EQ(m_world->getBossUnit(), nullptr);
    EXPECT_EQ(boss->getCollisionWorld(), nullptr);
    EXPECT_FALSE(m_world->isHaveChild(boss));
}

// All three units overlap the bullet at (102, 100), and both enemies have their centres 2 units
// from it. Distance therefore cannot pick the victim; the order of registration does, and the
// player's unit is spared because it is on the bullet's own side.
TEST_F(CollisionWorldTest, BulletHitsOnlyTheFirstNodeInRegistryOrder) {
    ProbeUnit* first = ProbeUnit::spawn(m_world, GroupMonster, {100, 100}, 0, {-12, -10, 24, 20});
    ProbeUnit* second = ProbeUnit::spawn(m_world, GroupMonster, {104, 100}, 10);
    ProbeUnit* player = ProbeUnit::spawn(m_world, GroupHero, {104, 100}, 10);

    EXPECT_TRUE(m_world->checkCollisionWithParticle(bullet(GroupHero, {102, 100}, 4)));
    EXPECT_EQ(first->hits, 1);
    EXPECT_FLOAT_EQ(first->damage, 3);
    EXPECT_EQ(second->hits, 0);
    EXPECT_EQ(player->hits, 0);

    // Registering again moves the node to the end of the order.
    m_world->addChildCollisionNode(first);
    // The same shot now lands on the other enemy, although neither of them has moved.
    EXPECT_TRUE(m_world->checkCollisionWithParticle(bullet(GroupHero, {102, 100}, 4)));
    EXPECT_EQ(second->hits, 1);

    // Enemy bullets hit the player's side; pickups' shapes hit nobody.
    EXPECT_TRUE(m_world->checkCollisionWithParticle(bullet(GroupMonster, {102, 100}, 4)));
    EXPECT_EQ(player->hits, 1);
    EXPECT_FALSE(m_world->checkCollisionWithParticle(bullet(GroupItem, {102, 100}, 4)));
}

// No frame runs between a change and the next shot, so whatever the world remembers about its
// targets must be brought up to date by the bullet test itself. A setter whose effect went
// unnoticed would make one of these expectations fail. The shot stays at (300, 300) with radius 4
// throughout.
TEST_F(CollisionWorldTest, BulletTestSeesEveryChangeOfTheTargets) {
    ProbeUnit* enemy = ProbeUnit::spawn(m_world, GroupMonster, {100, 100}, 10);
    const tCollisionParticle shot = bullet(GroupHero, {300, 300}, 4);
    EXPECT_FALSE(m_world->checkCollisionWithParticle(shot));

    enemy->setPosition(300, 310);  // within 14
    EXPECT_TRUE(m_world->checkCollisionWithParticle(shot));
    enemy->setCollisionCenterOffset({0, 10});  // now 20 away
    EXPECT_FALSE(m_world->checkCollisionWithParticle(shot));
    // The reach becomes 17 + 4 = 21, just over the distance of 20 that missed a moment ago.
    enemy->setCollisionRadius(17);
    EXPECT_TRUE(m_world->checkCollisionWithParticle(shot));
    enemy->setCollisonable(false);
    EXPECT_FALSE(m_world->checkCollisionWithParticle(shot));
    enemy->setCollisonable(true);
    enemy->setCollisionShapeType(ShapeRect);
    // The radius is still 17, which hit as a circle, so a miss here shows that the box has taken
    // over. The box's lower edge is above y 304, where the bullet ends; the larger box below
    // extends down past that.
    enemy->setCollisionRect({-2, -2, 4, 4});
    EXPECT_FALSE(m_world->checkCollisionWithParticle(shot));
    enemy->setCollisionRect({-20, -20, 40, 40});
    EXPECT_TRUE(m_world->checkCollisionWithParticle(shot));
    m_world->removeChildCollisionNode(enemy);
    EXPECT_FALSE(m_world->checkCollisionWithParticle(shot));
    // One hit each for the move, the larger radius and the larger box; shots that return false
    // must not have reached the unit.
    EXPECT_EQ(enemy->hits, 3);

    // The player's side follows its plane too.
    ProbeUnit* plane = ProbeUnit::spawn(m_world, GroupHero, {100, 100}, 20);
    const tCollisionParticle enemyShot = bullet(GroupMonster, {200, 100}, 10);
    EXPECT_FALSE(m_world->checkCollisionWithParticle(enemyShot));
    // The radii add up to 30. At x 171 the plane is 29 away and is hit.
    plane->setPosition(171, 100);
    EXPECT_TRUE(m_world->checkCollisionWithParticle(enemyShot));
    plane->setPosition(170, 100);  // exactly the sum of the radii away
    EXPECT_FALSE(m_world->checkCollisionWithParticle(enemyShot));
}

// The first look (BulletTargetCache::mayHit) may only turn away bullets that hit nothing.
TEST_F(CollisionWorldTest, BulletTestAgreesWithAPlainWalkOfTheRegistry) {
    // The fixed seed repeats the same field and the same shots on each run, so the index printed
    // by a failing check leads back to the same case.
    engine::Random rng(77);
    auto range = [&rng](float lo, float hi) { return lo + (hi - lo) * rng.next01(); };
    std::vector<ProbeUnit*> enemies;
    // The field mixes what the bullet test must tell apart: kinds below 5 become boxes, kind 5
    // gets a shape type of value 3, kind 6 cannot be hit, and the rest keep the shape they were
    // spawned with. Some also carry an offset centre. Positions run beyond the area that the shots
    // cover.
    for (int i = 0; i < 150; ++i) {
        ProbeUnit* enemy = ProbeUnit::spawn(m_world, GroupMonster,
                                            {range(-100, 640), range(-100, 1060)}, range(0, 40));
        const int kind = rng.nextInt(0, 9);
        if (kind < 5) {
            enemy->setCollisionShapeType(ShapeRect);
            enemy->setCollisionRect({range(-60, 0), range(-60, 0), range(1, 120), range(1, 120)});
        } else if (kind == 5) {
            enemy->setCollisionShapeType(static_cast<CollisionShapeType>(3));
        } else if (kind == 6) {
            enemy->setCollisonable(false);
        }
        if (rng.nextInt(0, 3) == 0)
            enemy->setCollisionCenterOffset({range(-30, 30), range(-30, 30)});
        enemies.push_back(enemy);
    }
    int hitsSeen = 0, turnedAway = 0;
    for (int i = 0; i < 4000; ++i) {
        tCollisionParticle shot =
            bullet(GroupHero, {range(-50, 590), range(-50, 1010)}, range(0, 20));
        if (rng.nextInt(0, 1) == 1) {
            shot.shapeType = ShapeRect;
            shot.rect = {range(-15, 0), range(-25, 0), range(1, 30), range(1, 50)};
            // Some boxes stay unturned and the others take angles beyond a full turn (about 6.28)
            // in both directions.
            shot.angle = rng.nextInt(0, 2) == 0 ? 0 : range(-7, 7);
        }
        // The reference answer comes from a plain loop: the first collidable enemy in registry
        // order whose shape overlaps the shot. It has to be found before the real test runs,
        // because its hit count is read as the starting value.
        ProbeUnit* expected = nullptr;
        for (engine::Ref* ref : *m_world->getGroupUnits(GroupMonster)) {
            auto* node = static_cast<ProbeUnit*>(ref);
            if (node->getCollisonable() && GameCollisionWorld::collisionPraticleCheck(
                                               shot, GameCollisionWorld::bulletTargetShape(node))) {
                expected = node;
                break;
            }
        }
        const bool round = shot.shapeType == ShapeCircle;
        // The first look takes a circle around the shot. For a box that is half the diagonal, so a
        // 30 by 40 box gives 25, which encloses it at whatever angle it is turned about its
        // middle.
        const float reach =
            round ? shot.radius : std::hypot(shot.rect.size.width, shot.rect.size.height) / 2;
        const Point centre = round ? shot.position
                                   : shot.position + shot.rect.origin +
                                         Point(shot.rect.size.width, shot.rect.size.height) / 2;
        const BulletTargetCache* targets = m_world->prepareBulletTargets(GroupHero, reach);
        // The check goes one way only. A "may hit" that finds nothing merely costs time, but a
        // refusal while the loop found a target would lose a hit.
        ASSERT_TRUE(targets->mayHit(centre, reach) || !expected) << i;
        turnedAway += !targets->mayHit(centre, reach);
        // Hits are summed over all enemies, so a second victim shows up in the total; the expected
        // enemy's own count then proves that the right one was struck.
        int before = 0, expectedBefore = expected ? expected->hits : 0;
        for (ProbeUnit* e : enemies) before += e->hits;
        ASSERT_EQ(m_world->checkCollisionWithParticle(shot), expected != nullptr) << i;
        int after = 0;
        for (ProbeUnit* e : enemies) after += e->hits;
        ASSERT_EQ(after - before, expected ? 1 : 0) << i;
        if (expected) {
            ASSERT_EQ(expected->hits, expectedBefore + 1) << i;
        }
        hitsSeen += expected != nullptr;
        // Now and then the field changes under the bullets.
        if (i % 500 == 499) enemies[static_cast<std::size_t>(i / 500)]->setPosition(270, 480);
    }
    // These floors keep the comparison from passing emptily. Out of 4000 shots more than a tenth
    // must hit, and more than a tenth must be refused by the first look.
    EXPECT_GT(hitsSeen, 400);
    EXPECT_GT(turnedAway, 400);
}

// A side's targets grow in number over a battle: once its grid has been built, rebuilding
// it for more and more targets (up to a busy battle's) allocates nothing.
TEST_F(CollisionWorldTest, TargetsGrowingInNumberRebuildWithoutAllocating) {
    engine::Random rng(5);
    std::vector<ProbeUnit*> enemies;
    for (int i = 0; i < 200; ++i) {
        ProbeUnit* enemy =
            ProbeUnit::spawn(m_world, GroupMonster, {rng.next01() * 540, rng.next01() * 960},
                             10 + rng.next01() * 30);
        // All units are created and registered before counting starts, but none counts as a target
        // yet. Switching them on later then changes the number of targets without the cost of
        // spawning.
        enemy->setCollisonable(false);
        enemies.push_back(enemy);
    }
    // This first build happens with no collidable enemy at all and must still return a cache.
    ASSERT_NE(m_world->prepareBulletTargets(GroupHero, 10), nullptr);
    const std::uint64_t before = engine::allocationsOnThisThread();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        enemies[i]->setCollisonable(true);
        // Twenty rebuilds follow, for 10, 20 and so on up to 200 targets.
        if (i % 10 == 9) m_world->prepareBulletTargets(GroupHero, 10);
    }
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    // The rebuilt grid also has to work: each enemy has a radius of at least 10, so a shot centred
    // on one must land.
    const tCollisionParticle shot = bullet(GroupHero, enemies.back()->getPosition(), 2);
    EXPECT_TRUE(m_world->checkCollisionWithParticle(shot));
}

TEST_F(CollisionWorldTest, UnitPassNotifiesBySideAndFlags) {
    ProbeUnit* player = ProbeUnit::spawn(m_world, GroupHero, {200, 200}, 20);
    ProbeUnit* enemy = ProbeUnit::spawn(m_world, GroupMonster, {210, 200}, 20);
    ProbeUnit* harmless = ProbeUnit::spawn(m_world, GroupMonster, {190, 200}, 20);
    harmless->setImpact(false);
    ProbeUnit* coin = ProbeUnit::spawn(m_world, GroupItem, {200, 190}, 5);
    ProbeUnit* farEnemy = ProbeUnit::spawn(m_world, GroupMonster, {400, 400}, 20);
    // This enemy registers after the coin, yet the player must hear of it before the coin. The
    // pass therefore goes through the enemies first, whatever the order across the sides.
    ProbeUnit* otherEnemy = ProbeUnit::spawn(m_world, GroupMonster, {212, 200}, 20);

    step();
    // The player first hears from each enemy that hurts, in registry order, then the coin.
    EXPECT_EQ(player->touchedBy, (std::vector<CollisionNode*>{enemy, otherEnemy, coin}));
    EXPECT_EQ(enemy->touchedBy, (std::vector<CollisionNode*>{player}));
    EXPECT_EQ(harmless->touchedBy, (std::vector<CollisionNode*>{player}));
    EXPECT_EQ(coin->touchedBy, (std::vector<CollisionNode*>{player}));
    EXPECT_TRUE(farEnemy->touchedBy.empty());
    // Enemies never test each other.
    EXPECT_EQ(otherEnemy->touchedBy, (std::vector<CollisionNode*>{player}));

    // With both switches off, the coin and the player hear nothing new. The enemy's count still
    // rises to 2, because the player's switch stops what the player hears from enemies, not what
    // they hear from it.
    player->setMagnetable(false);
    player->setCollisonable(false);
    step();
    EXPECT_EQ(coin->touchedBy.size(), 1u);
    EXPECT_EQ(player->touchedBy.size(), 3u);
    EXPECT_EQ(enemy->touchedBy.size(), 2u);
}

TEST_F(CollisionWorldTest, NodeRemovedDuringThePassIsStillVisited) {
    ProbeUnit* player = ProbeUnit::spawn(m_world, GroupHero, {200, 200}, 20);
    ProbeUnit* first = ProbeUnit::spawn(m_world, GroupMonster, {205, 200}, 20);
    ProbeUnit* second = ProbeUnit::spawn(m_world, GroupMonster, {195, 200}, 20);
    // Touching the first enemy takes the second out of the world and the scene.
    first->onTouch = [&](CollisionNode*) { second->removeFromCollisionWorld(); };
    // The removal takes the unit from both the world and the scene, so this reference keeps it
    // alive for the checks after the step.
    engine::RefPtr<ProbeUnit> watch(second);
    step();
    // The player meets the second enemy although that one left while the first was being handled,
    // so the pass must not depend on the live group list staying unchanged.
    EXPECT_EQ(player->touchedBy, (std::vector<CollisionNode*>{first, second}));
    EXPECT_EQ(second->touchedBy.size(), 1u);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(m_world->getGroupUnits(GroupMonster)->count(), 1u);
}

// A field without registered enemies is reported once per frame, hence three calls for three
// steps. The loose unit is a child of the world and lies right on the player, but only
// registration makes a unit count.
TEST_F(CollisionWorldTest, ClearFieldReportsAndTestsNothing) {
    ProbeUnit* player = ProbeUnit::spawn(m_world, GroupHero, {200, 200}, 20);
    ProbeUnit* loose = ProbeUnit::create();  // overlaps, but is not registered
    loose->setUnitGroup(GroupMonster);
    loose->setPosition(200, 200);
    m_world->addChild(loose);
    step(3);
    EXPECT_EQ(m_world->clearCalls, 3);
    EXPECT_TRUE(player->touchedBy.empty());

    // A running wave keeps the field busy.
    engine::RefPtr<engine::Node> wave = engine::Node::create();
    // A registered wave blocks the report even while it has no unit on the field, so a pause
    // between two spawns does not pass for a finished fight.
    m_world->addMonsterGroup(wave.get());
    step();
    EXPECT_EQ(m_world->clearCalls, 3);
    m_world->removeMonsterGroup(wave.get());
    step();
    EXPECT_EQ(m_world->clearCalls, 4);

    // Out of the running scene the pass stops.
    engine::RefPtr<CountingWorld> keep(m_world);
    // The world is taken out without cleanup, because the same object goes back into the scene
    // below and must resume its reports.
    m_world->removeFromParentAndCleanup(false);
    step(2);
    EXPECT_EQ(m_world->clearCalls, 4);
    scene()->addChild(m_world);
    step();
    EXPECT_EQ(m_world->clearCalls, 5);
}

TEST_F(CollisionWorldTest, NextTargetIsTheNearestLaterOneAmongEquals) {
    ProbeUnit* player = ProbeUnit::spawn(m_world, GroupHero, {100, 100}, 10);
    EXPECT_EQ(m_world->getNextTarget(player), nullptr);
    ProbeUnit* left = ProbeUnit::spawn(m_world, GroupMonster, {50, 100}, 10);
    ProbeUnit* right = ProbeUnit::spawn(m_world, GroupMonster, {150, 100}, 10);
    ProbeUnit* far = ProbeUnit::spawn(m_world, GroupMonster, {100, 400}, 10);
    // Left and right are both 50 away, and the one registered later wins the tie. The far one, at
    // 300, is chosen only once both of them are no longer targetable.
    EXPECT_EQ(m_world->getNextTarget(player), right);
    right->setTargetable(false);
    EXPECT_EQ(m_world->getNextTarget(player), left);
    left->setTargetable(false);
    EXPECT_EQ(m_world->getNextTarget(player), far);
    far->setTargetable(false);
    EXPECT_EQ(m_world->getNextTarget(player), nullptr);
    // Enemies look for the player's side; pickups have no other side.
    EXPECT_EQ(m_world->getNextTarget(far), player);
    ProbeUnit* coin = ProbeUnit::spawn(m_world, GroupItem, {100, 100}, 10);
    EXPECT_EQ(m_world->getNextTarget(coin), nullptr);
}

TEST_F(CollisionWorldTest, ClearBattleFieldKeepsTheScene) {
    ProbeUnit* enemy = ProbeUnit::spawn(m_world, GroupMonster, {100, 100}, 10);
    ProbeUnit::spawn(m_world, GroupItem, {100, 100}, 10);
    m_world->clearBattleFiled();
    EXPECT_TRUE(m_world->isBattleFiledClear());
    // Clearing empties the registry but leaves the units where they are in the scene. The shot
    // below, aimed at the enemy's centre, must find nothing, so no remembered target may outlive
    // the clearing either.
    EXPECT_EQ(enemy->getParent(), m_world);
    EXPECT_FALSE(m_world->checkCollisionWithParticle(bullet(GroupHero, {100, 100}, 4)));
}

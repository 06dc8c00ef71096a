#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/VolleyPool.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "tests/Classes/GamePlay/BattleFixture.h"

using engine::Point;

namespace {

// Converts seconds into the frame counts that step() takes.
constexpr int kFramesPerSecond = 60;

}  // namespace

// What a volley did, frame by frame from its start until its controller and emitter had
// ended, and what the frames and the start allocated.
struct VolleyRecord {
    std::vector<std::vector<Point>> bullets;
    std::uint64_t allocations = 0;
    SkillAIBase* controller = nullptr;
    SkillEffectBase* emitter = nullptr;
    std::uint32_t nextDraw = 0;  // of the gameplay stream, after the volley
};

class SkillFiringTest : public BattleTest {
protected:
    // `unit` fires `skill` once, on the gameplay stream seeded 4242, until the volley ends.
    VolleyRecord volley(SpriteUnit* unit, FightSkill* skill) {
        VolleyRecord run;
        engine::Random::shared().seed(4242);
        std::uint64_t mark = engine::allocationsOnThisThread();
        run.controller = unit->startFightSkillAI(skill);
        run.allocations += engine::allocationsOnThisThread() - mark;
        for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
            mark = engine::allocationsOnThisThread();
            step();
            run.allocations += engine::allocationsOnThisThread() - mark;
            if (!run.emitter && run.controller->getSkillEffect()->count() > 0) {
                run.emitter = run.controller->getSkillEffect()->at<SkillEffectBase>(0);
            }
            run.bullets.push_back(bulletPositions());
            if (unit->getSkillAIBaseVec().empty() && emitters().empty()) break;
        }
        run.nextDraw = engine::Random::shared().nextU32();
        return run;
    }
};

TEST_F(SkillFiringTest, StartDelayHoldsFireForTwoSeconds) {
    Skill* skill = makeSkill("stream", 100);
    SpriteUnit* unit = shooter(GroupHero, {270, 200});
    unit->startFightSkillAI(fight(skill, 2.0f));
    // 119 frames, one short of the two-second delay, so neither a bullet nor an emitter may exist
    // yet.
    step(2 * kFramesPerSecond - 1);
    EXPECT_EQ(bulletCount(), 0u);
    EXPECT_TRUE(emitters().empty());
    step(kFramesPerSecond);
    EXPECT_GT(bulletCount(), 0u);
}

TEST_F(SkillFiringTest, AimedFireWithoutTargetGoesStraightAheadForEachSide) {
    struct Case {
        UnitGroup group;
        float angle;
        float dy;  // sign of the bullets' climb
    };
    for (const Case& c : {Case{GroupHero, 90, 1}, Case{GroupMonster, -90, -1}}) {
        Skill* skill = makeSkill("stream", 200, 0);
        // Shoot type 1 is aimed fire. The angle 0 given to makeSkill must be replaced by the
        // side's own direction: 90 for heroes, -90 for monsters.
        skill->setShootType(1);
        SpriteUnit* unit = shooter(c.group, {270, 480});
        unit->startFightSkillAI(fight(skill));
        step(40);
        EXPECT_FLOAT_EQ(skill->getAccAngle(), c.angle);
        // Without this the loop below would pass on an empty list.
        ASSERT_FALSE(bulletPositions().empty());
        for (const Point& p : bulletPositions()) {
            EXPECT_NEAR(p.x, 270, 0.01f);
            // Multiplying by dy lets one check serve both sides: a monster's bullet at y 470 gives
            // (470 - 480) * -1 = 10, which is above 0.
            EXPECT_GT((p.y - 480) * c.dy, 0);
        }
        unit->stopAllSkill();
        // The hero of the first round must be gone before the second, or the monster would have a
        // target to aim at.
        unit->removeFromCollisionWorld();
        step(kFramesPerSecond * 5);  // the bullets leave the screen and the emitters go
        ASSERT_TRUE(emitters().empty());
    }
}

TEST_F(SkillFiringTest, AimedSkillAimsAtTheTargetAndIsSharedByItsUsers) {
    Skill* skill = makeSkill("stream", 200, 0);
    skill->setShootType(1);
    // The target lies 100 below both shooters and 100 to the side of each, which gives -45 degrees
    // from the left one and -135 from the right one.
    ProbeUnit::spawn(m_world, GroupHero, {270, 100}, 20);
    SpriteUnit* left = shooter(GroupMonster, {170, 200});
    SpriteUnit* right = shooter(GroupMonster, {370, 200});
    SkillAIBase* a = left->startFightSkillAI(fight(skill));
    SkillAIBase* b = right->startFightSkillAI(fight(skill));
    step(2);
    // Setting the release position aims again and writes the angle into the shared skill record,
    // so this result has to be read before the other controller does the same. The remainder by
    // 360 accepts -45 and 315 alike.
    a->setReleasePos(left->getPosition());
    // Down and to the right; the skill record holds the angle for every user.
    EXPECT_NEAR(std::remainder(skill->getAccAngle() + 45, 360.0f), 0, 1e-3);
    b->setReleasePos(right->getPosition());
    EXPECT_NEAR(std::remainder(skill->getAccAngle() + 135, 360.0f), 0, 1e-3);
    // The emitter has the angle as well, so its bullets follow the aim and not just the record.
    auto* rightEmitter = b->getSkillEffect()->at<SkillEffectBase>(0);
    EXPECT_NEAR(std::remainder(rightEmitter->getAngle() + 135, 360.0f), 0, 1e-3);
}

// Sounds are counted by their ids: playEffect hands out consecutive numbers, so the gap between
// two probe sounds tells how many others were played in between.
TEST_F(SkillFiringTest, FiringSoundKeepsItsPeriodFromCreation) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Sound::reset();
    auto& audio = engine::AudioEngine::shared();
    const unsigned before = audio.playEffect("mp3/shot.mp3");
    if (before == 0) GTEST_SKIP() << "no audio device";
    audio.stopAllEffects();

    Skill* skill = makeSkill("stream", 100);
    skill->setSkillSound("shot");
    skill->setSkillCercle(0.5f);
    SpriteUnit* unit = shooter(GroupHero, {270, 200});
    unit->startFightSkillAI(fight(skill, 2.0f));
    // 118 frames are just under 2 s: long enough for the sounds at 0.5, 1.0 and 1.5 s, too short
    // for a fourth one or for the first bullet.
    step(kFramesPerSecond * 2 - 2);
    EXPECT_EQ(bulletCount(), 0u);
    audio.stopAllEffects();
    const unsigned after = audio.playEffect("mp3/shot.mp3");
    audio.stopAllEffects();
    // Played at 0.5, 1.0 and 1.5 s, before the first bullet.
    EXPECT_EQ(after - before - 1, 3u);

    // This skill has a sound but is given no period, and it is expected to stay silent.
    Skill* silent = makeSkill("stream", 100);
    silent->setSkillSound("shot");
    shooter(GroupHero, {100, 200})->startFightSkillAI(fight(silent));
    const unsigned mark = audio.playEffect("mp3/shot.mp3");
    // The first unit still sounds every half second; it is stopped so that only the second skill
    // could use up an id.
    unit->stopAllSkill();
    step(kFramesPerSecond);
    // The very next id after mark, so nothing was played during that second.
    EXPECT_EQ(audio.playEffect("mp3/shot.mp3"), mark + 1);
    audio.stopAllEffects();
}

TEST_F(SkillFiringTest, StoppedSkillsBulletsFlyOnAndHit) {
    Skill* skill = makeSkill("stream", 300);
    skill->setAttackDamage(2.5f);
    ProbeUnit* target = ProbeUnit::spawn(m_world, GroupMonster, {270, 700}, 20);
    SpriteUnit* unit = shooter(GroupHero, {270, 200});
    // Held by a reference because stopAllSkill detaches the controller, and its parent is read
    // afterwards.
    engine::RefPtr<SkillAIBase> controller = unit->startFightSkillAI(fight(skill));
    step(40);  // one bullet on its way, none arrived
    ASSERT_EQ(bulletCount(), 1u);
    EXPECT_EQ(target->hits, 0);
    // Fetched before the stop, while the controller still lists its emitter, and held because the
    // emitter removes itself later.
    engine::RefPtr<SkillEffectBase> emitter = controller->getSkillEffect()->at<SkillEffectBase>(0);
    unit->stopAllSkill();
    EXPECT_TRUE(unit->getSkillAIBaseVec().empty());
    EXPECT_EQ(controller->getParent(), nullptr);
    // The target's edge is 480 away from the shooter, 1.6 s at speed 300, so two more seconds
    // bring the bullet there.
    step(kFramesPerSecond * 2);
    EXPECT_EQ(target->hits, 1);
    EXPECT_FLOAT_EQ(target->damage, 2.5f);
    // No new bullet came, and the emitter went with its last one.
    EXPECT_EQ(bulletCount(), 0u);
    EXPECT_EQ(emitter->getParent(), nullptr);
}

TEST_F(SkillFiringTest, ControllerEndsItselfAfterItsLastEmitter) {
    Skill* skill = makeSkill("volley", 50);
    SpriteUnit* unit = shooter(GroupHero, {270, 200});
    engine::RefPtr<SkillAIBase> controller = unit->startFightSkillAI(fight(skill));
    // 10 frames are about 0.17 s: the emitter has stopped releasing but its bullet is still alive,
    // so the controller must still be listed.
    step(10);
    ASSERT_GE(bulletCount(), 1u);
    EXPECT_EQ(unit->getSkillAIBaseVec().size(), 1u);
    step(kFramesPerSecond);  // the bullet lives half a second, the emitter stops at 0.1 s
    EXPECT_TRUE(emitters().empty());
    EXPECT_TRUE(unit->getSkillAIBaseVec().empty());
    EXPECT_EQ(controller->getParent(), nullptr);
}

TEST_F(SkillFiringTest, BulletsEndAsSoonAsTheirSquareLeavesTheScreen) {
    // Bullets of size 8 standing still: the square reaches 4 beyond its centre.
    struct Case {
        Point at;
        bool alive;
    };
    // The screen is 540 by 960. At x -3.9 the square still reaches 0.1 into it, at -4.1 it ends
    // 0.1 outside; on the right 543.9 - 4 = 539.9 is in and 544.1 - 4 = 540.1 is out. The last row
    // is off centre in both directions and still touches the corner.
    const Case cases[] = {
        {{-3.9f, 480}, true},    {{-4.1f, 480}, false}, {{543.9f, 480}, true},
        {{544.1f, 480}, false},  {{270, -3.9f}, true},  {{270, 964.1f}, false},
        {{-3.9f, 963.9f}, true},
    };
    for (const Case& c : cases) {
        Skill* skill = makeSkill("stream", 0);
        SpriteUnit* unit = shooter(GroupHero, c.at);
        unit->startFightSkillAI(fight(skill));
        step(35);  // the first bullet comes after half a second
        EXPECT_EQ(bulletCount(), c.alive ? 1u : 0u) << c.at.x << "," << c.at.y;
        unit->stopAllSkill();
        unit->removeFromCollisionWorld();
        // Bullets that stand still would never leave by themselves and would be counted in the
        // next round, so they go with their emitters.
        for (SkillEffectBase* e : emitters()) e->removeFromParentAndCleanup(true);
    }
}

// Contact needs a distance strictly below 10 + 20: 29.9 is a hit and uses up the bullet, while
// 30.0 is a miss and leaves it in place.
TEST_F(SkillFiringTest, CircleBulletAgainstThePlaneHitsBelowTheSumOfSizes) {
    // An enemy bullet of size 10 counts with radius 10; the plane is a circle of 20.
    for (float distance : {29.9f, 30.0f}) {
        Skill* skill = makeSkill("stream", 0);
        skill->getEffects()[0]->setStartSize(10);
        ProbeUnit* plane = ProbeUnit::spawn(m_world, GroupHero, {200 + distance, 300}, 20);
        SpriteUnit* enemy = shooter(GroupMonster, {200, 300});
        enemy->startFightSkillAI(fight(skill));
        step(35);
        EXPECT_EQ(plane->hits, distance < 30 ? 1 : 0) << distance;
        EXPECT_EQ(bulletCount(), distance < 30 ? 0u : 1u) << distance;
        enemy->stopAllSkill();
        enemy->removeFromCollisionWorld();
        // A plane left at 229.9 would catch the bullet of the second round, which has to miss.
        plane->removeFromCollisionWorld();
        for (SkillEffectBase* e : emitters()) e->removeFromParentAndCleanup(true);
    }
}

TEST_F(SkillFiringTest, HitEffectAppearsAtTheNoseOnlyWhenNamed) {
    for (const char* hit : {"spark", ""}) {
        Effect* effect = nullptr;
        Skill* skill = makeSkill("stream", 1, 90, &effect);  // creeping up, so facing up
        effect->setHitEffect(hit);
        effect->setCollisionShapeType(ShapeRect);
        // The box reaches 6 above the bullet's centre, so the nose is at 300 + 6 = 306. The enemy
        // at 305 with radius 4 begins at 301 and is touched as soon as the bullet appears.
        effect->setCollisionRect({-2, -6, 4, 12});
        ProbeUnit* enemy = ProbeUnit::spawn(m_world, GroupMonster, {100, 305}, 4);
        SpriteUnit* unit = shooter(GroupHero, {100, 300});
        unit->startFightSkillAI(fight(skill));
        step(35);
        // The hit itself counts in both rounds; only the effect depends on the name.
        EXPECT_EQ(enemy->hits, 1);
        std::vector<engine::ParticleEmitter*> sparks;
        for (engine::Node* child : m_world->getChildren()) {
            auto* e = dynamic_cast<engine::ParticleEmitter*>(child);
            // Bullet emitters are particle emitters too, so they are sorted out to leave the hit
            // effects.
            if (e && !dynamic_cast<SkillEffectBase*>(e)) sparks.push_back(e);
        }
        // No later hit may play the effect again (effects are reused once they finish).
        unit->stopAllSkill();
        if (*hit) {
            ASSERT_EQ(sparks.size(), 1u);
            // The finished effect takes itself out of the world, and the reference keeps it
            // readable for the parent check.
            engine::RefPtr<engine::ParticleEmitter> spark = sparks[0];
            // The bullet points up; its nose is half its box's height above it.
            EXPECT_NEAR(sparks[0]->getPositionX(), 100, 1e-3);
            EXPECT_NEAR(sparks[0]->getPositionY(), 306, 0.05);
            step(kFramesPerSecond);
            EXPECT_EQ(spark->getParent(), nullptr);
        } else {
            EXPECT_TRUE(sparks.empty());
        }
        unit->removeFromCollisionWorld();
        enemy->removeFromCollisionWorld();
        for (SkillEffectBase* e : emitters()) e->removeFromParentAndCleanup(true);
    }
}

TEST_F(SkillFiringTest, StoppingAnEmitterStillInItsDelayRemovesItQuietly) {
    Effect* effect = nullptr;
    Skill* skill = makeSkill("stream", 100, 0, &effect);
    // A delay of the emitter itself, apart from the skill's start delay: after two frames the
    // emitter exists but has released nothing.
    effect->setDelayTime(1.0f);
    SpriteUnit* unit = shooter(GroupHero, {270, 200});
    SkillAIBase* controller = unit->startFightSkillAI(fight(skill));
    step(2);
    ASSERT_EQ(emitters().size(), 1u);
    engine::RefPtr<SkillEffectBase> emitter = emitters()[0];
    emitter->stopReleaseEffect();
    step();
    EXPECT_EQ(emitter->getParent(), nullptr);
    EXPECT_EQ(emitter->getParentSkillNode(), nullptr);
    // The controller was not told: it still runs and is still listed.
    EXPECT_EQ(controller->getParent(), unit);
    EXPECT_EQ(unit->getSkillAIBaseVec().size(), 1u);
    // Two seconds run well past the one-second delay, so a stopped emitter that still fired would
    // show up here.
    step(kFramesPerSecond * 2);
    EXPECT_EQ(emitter->getParticleCount(), 0u);
}

TEST_F(SkillFiringTest, ShieldTurnsEnemyBulletsIntoCoins) {
    // Creating the layer sets the global pointer to it. The test swaps the layer in for the
    // fixture's plain world, so the enemy and its bullets belong to the layer that does the
    // conversion.
    engine::RefPtr<MainGameLayer> layer = MainGameLayer::create();
    ASSERT_EQ(MainGameLayer::g_CurrMainGameLayer, layer.get());
    m_world->removeFromParentAndCleanup(true);
    scene()->addChild(layer.get());
    Skill* skill = makeSkill("stream", 60);
    skill->setShootType(0);
    SpriteUnit* enemy = SpriteUnit::create("unit.png");
    enemy->setUnitGroup(GroupMonster);
    enemy->setPosition(270, 800);
    enemy->setCollisionWorld(layer.get());
    layer->addChild(enemy);
    enemy->startFightSkillAI(fight(skill));
    step(kFramesPerSecond * 2);
    // The positions are copied in world coordinates before the conversion, since the bullets are
    // gone afterwards. In 2 s at speed 60 a bullet flies at most 120, so none has left the screen
    // from (270, 800).
    std::vector<Point> bullets;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* e = dynamic_cast<SkillEffectBase*>(child)) {
            for (const engine::Particle& p : e->particles())
                bullets.push_back(e->convertToWorldSpace(e->particlePosition(p)));
        }
    }
    ASSERT_GE(bullets.size(), 3u);
    layer->turnMonsterFireToGold();
    engine::Array* items = layer->getGroupUnits(GroupItem);
    ASSERT_EQ(items->count(), bullets.size());
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        // Coins are made in the order the emitters and their particles are walked, so coin i
        // belongs to bullet i.
        auto* coin = items->at<SpriteUnit>(i);
        EXPECT_EQ(coin->getParent(), layer.get());
        EXPECT_NEAR(coin->getPositionX(), bullets[i].x, 1e-3);
        EXPECT_NEAR(coin->getPositionY(), bullets[i].y, 1e-3);
    }
    step();
    std::size_t left = 0;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* e = dynamic_cast<SkillEffectBase*>(child)) left += e->getParticleCount();
    }
    EXPECT_LE(left, 1u);  // at most one new bullet since
    layer->removeFromParentAndCleanup(true);
    // Drops the test's own reference after the scene has let go; destroying the layer clears the
    // global pointer.
    layer = nullptr;
    EXPECT_EQ(MainGameLayer::g_CurrMainGameLayer, nullptr);
}

// Both units use the same skill of bullet kind 1. The one with an attach node gets its emitter
// inside that node, the other falls back to kind 0 with the emitter in the world, and the
// controller reports the kind that took effect.
TEST_F(SkillFiringTest, RidingBulletsNeedSomethingToRideOn) {
    Skill* skill = makeSkill("stream", 100, 90);
    skill->setBulletKind(1);
    SpriteUnit* rider = shooter(GroupHero, {100, 200});
    engine::Sprite* attach = engine::Sprite::create();
    attach->setPosition(rider->getPosition());
    m_world->addChild(attach, 91);
    rider->m_AttachNode = attach;
    SkillAIBase* riding = rider->startFightSkillAI(fight(skill));
    SpriteUnit* walker = shooter(GroupHero, {400, 200});
    SkillAIBase* fallback = walker->startFightSkillAI(fight(skill));
    step(40);
    ASSERT_EQ(riding->getSkillEffect()->count(), 1u);
    ASSERT_EQ(fallback->getSkillEffect()->count(), 1u);
    auto* onRider = riding->getSkillEffect()->at<SkillEffectBase>(0);
    auto* onWalker = fallback->getSkillEffect()->at<SkillEffectBase>(0);
    EXPECT_EQ(onRider->getParent(), attach);
    // Relative to the attach node at x 100, which puts the bullet at 102 in the world.
    EXPECT_FLOAT_EQ(onRider->getPositionX(), 2);
    EXPECT_EQ(riding->getEffectiveBulletKind(), 1);
    EXPECT_EQ(onWalker->getParent(), m_world);
    EXPECT_EQ(fallback->getEffectiveBulletKind(), 0);
    // Riding bullets move with the unit.
    auto riderBullet = [onRider] {
        return onRider->convertToWorldSpace(onRider->particlePosition(onRider->particles()[0]));
    };
    ASSERT_EQ(onRider->getParticleCount(), 1u);
    const Point before = riderBullet();
    EXPECT_NEAR(before.x, 102, 1e-3);
    // Moving the unit has to carry the attach node along: 150 + 2 = 152. The bullet flies straight
    // up, so its flight does not disturb x.
    rider->onUpdatePosition({150, 200});
    step();
    EXPECT_NEAR(riderBullet().x, 152, 1e-3);
    rider->stopAllSkill();
    rider->m_AttachNode = nullptr;
}

// A volley after the first, once that has ended, takes the first's controller and emitter
// back from the world's pool and fires exactly what the first did with new ones: the same
// draws of the gameplay stream and the same bullets on every frame. Once warm (the second
// volley may still grow the engine's two alternating autorelease lists) it allocates
// nothing. A unit that dies while firing gives its controller back too, and its emitter
// comes back after its last bullet. Any of them serves any skill.
TEST_F(SkillFiringTest, VolleysAfterTheFirstReuseItsControllerAndEmitterAndFireTheSame) {
    Skill* skill = makeSkill("spread", 150);
    FightSkill* weapon = fight(skill);
    SpriteUnit* unit = shooter(GroupHero, {270, 300});
    auto fire = [&](FightSkill* which) { return volley(unit, which); };
    const VolleyRecord first = fire(weapon);
    ASSERT_NE(first.emitter, nullptr);
    ASSERT_TRUE(unit->getSkillAIBaseVec().empty());
    ASSERT_GE(first.bullets.size(), 20u);
    EXPECT_GT(first.allocations, 0u);  // new ones
    EXPECT_EQ(m_world->getVolleys().idleControllers(), 1u);
    EXPECT_EQ(m_world->getVolleys().idleEmitters(), 1u);

    for (int volley = 2; volley <= 3; ++volley) {
        const VolleyRecord again = fire(weapon);
        EXPECT_EQ(again.controller, first.controller) << volley;
        EXPECT_EQ(again.emitter, first.emitter) << volley;
        if (volley == 3) {
            EXPECT_EQ(again.allocations, 0u);
        }
        EXPECT_EQ(again.nextDraw, first.nextDraw) << volley;
        ASSERT_EQ(again.bullets.size(), first.bullets.size()) << volley;
        for (std::size_t f = 0; f < first.bullets.size(); ++f) {
            ASSERT_EQ(again.bullets[f].size(), first.bullets[f].size()) << "frame " << f;
            for (std::size_t i = 0; i < first.bullets[f].size(); ++i) {
                EXPECT_EQ(again.bullets[f][i].x, first.bullets[f][i].x) << "frame " << f;
                EXPECT_EQ(again.bullets[f][i].y, first.bullets[f][i].y) << "frame " << f;
            }
        }
    }

    SpriteUnit* doomed = shooter(GroupHero, {100, 300});
    doomed->startFightSkillAI(weapon);
    step(5);
    ASSERT_EQ(m_world->getVolleys().idleControllers(), 0u);
    doomed->removeFromCollisionWorld();  // as an enemy leaving the screen: it dies
    step();
    EXPECT_EQ(m_world->getVolleys().idleControllers(), 1u);
    EXPECT_EQ(m_world->getVolleys().idleEmitters(), 0u);
    step(kFramesPerSecond);
    EXPECT_TRUE(emitters().empty());
    EXPECT_EQ(m_world->getVolleys().idleEmitters(), 1u);

    // Any idle controller and emitter serve any skill: once another skill has fired (its
    // files looked up), the two take turns on the same two objects without allocating.
    FightSkill* other = fight(makeSkill("volley", 200));
    fire(other);
    for (FightSkill* which : {weapon, other, weapon}) {
        const VolleyRecord turn = fire(which);
        EXPECT_EQ(turn.controller, first.controller);
        EXPECT_EQ(turn.emitter, first.emitter);
        EXPECT_EQ(turn.allocations, 0u);
    }
}

// A pool made ready ahead of the battle serves the battle's volleys with controllers and
// emitters made beforehand and files looked up beforehand: they fire exactly what new ones
// fire, and even the first volley of a skill allocates nothing.
TEST_F(SkillFiringTest, AReadyPoolFiresAsNewOnesWithoutMakingAnythingInTheFight) {
    FightSkill* weapon = fight(makeSkill("spread", 150));
    Skill* sounding = makeSkill("volley", 200);
    // Its firing sound's file name is longer than a string holds without the heap.
    sounding->setSkillSound("shot_pulse_long");
    sounding->setSkillCercle(0.1f);
    FightSkill* other = fight(sounding);
    SpriteUnit* unit = shooter(GroupHero, {270, 300});
    auto fire = [&](FightSkill* which) { return volley(unit, which); };
    // The reference, fired by new ones; held here, they are not handed out again.
    const VolleyRecord made = fire(weapon);
    engine::RefPtr<SkillAIBase> heldController(made.controller);
    engine::RefPtr<SkillEffectBase> heldEmitter(made.emitter);

    VolleyPool& pool = m_world->getVolleys();
    pool.makeReadyFor({weapon->getSkill(), other->getSkill(), nullptr});
    EXPECT_EQ(pool.idleControllers(), VolleyPool::kControllersReady);
    EXPECT_EQ(pool.idleEmitters(), VolleyPool::kEmittersReady);

    const VolleyRecord ready = fire(weapon);
    EXPECT_NE(ready.controller, made.controller);
    EXPECT_NE(ready.emitter, made.emitter);
    EXPECT_EQ(ready.nextDraw, made.nextDraw);
    EXPECT_EQ(ready.bullets, made.bullets);

    Sound::preloadmp3("mp3/shot_pulse_long.mp3");  // as the battle's preload does
    const VolleyRecord first = fire(other);
    EXPECT_NE(first.emitter, made.emitter);
    EXPECT_EQ(first.allocations, 0u);
    EXPECT_LE(pool.idleEmitters(), VolleyPool::kEmittersReady);
}

/*
 * Flies a player plane in a test battle and checks how it takes hits, spends shields and bombs,
 * changes weapons and enters and leaves super mode. Each test sets the counters it needs in the
 * shared game data, adds a plane to the battle layer, calls it directly and moves time on with run
 * or step. What happened is read back from the plane, the layer, the shared data and the saved
 * store. Weapons are checked through the plane's list of skill controllers, and the tests that
 * promise no allocation compare the thread's allocation counter before and after the call.
 */
#include <functional>

#include "Classes/GameConstants.h"
#include "Classes/GamePlay/VolleyPool.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteItemNew.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/armature/Armature.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/input/NotificationCenter.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Layer.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

class SpriteHeroTest : public Battle2Test {
protected:
    // Counts matches between the plane's running controllers and the given skills, by pointer. A
    // result equal to the list's size stands for a weapon level that is fully running, and 0 for
    // one that is fully stopped. A skill started twice adds 2, so a doubled start shows up as too
    // many.
    int controllersOf(SpriteHero* hero, std::vector<FightSkill*>& skills) {
        int n = 0;
        for (SkillAIBase* c : hero->getSkillAIBaseVec()) {
            for (FightSkill* s : skills) n += c->getCurrFightSkill() == s;
        }
        return n;
    }
};

// One row for each reason to ignore a hit. The other values in a row would let the hit count, so a
// failure points at one rule: the invulnerable plane, for example, has life 1 and takes 5.
struct IgnoredHit {
    const char* name;
    bool unbeatable;
    float life;
    float damage;
};

TEST_F(SpriteHeroTest, HitsWhileInvulnerableDeadOrHarmlessChangeNothing) {
    const IgnoredHit cases[] = {
        {"invulnerable", true, 1, 5},
        {"already dead", false, 0, 5},
        {"damage 0", false, 1, 0},
        {"negative damage", false, 1, -1},
    };
    for (const IgnoredHit& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared data outlives the plane, so the count is set again for each row. Having
        // shields in stock matters: a hit that was wrongly accepted could spend one and leave the
        // life untouched, which the life check alone would miss.
        g_GlobalAppData.setSheild(2);
        SpriteHero* hero = addHero({270, 200});
        hero->setUnBeatable(c.unbeatable);
        hero->setCurrLife(c.life);
        hero->BeAttacked(c.damage);
        EXPECT_EQ(hero->getCurrLife(), c.life);
        EXPECT_EQ(g_GlobalAppData.getSheild(), 2);
        EXPECT_FALSE(m_layer->getIsPlayerDead());
        hero->removeFromCollisionWorld();
    }
}

TEST_F(SpriteHeroTest, ShieldPictureIsCentredOnThePlane) {
    // The plane's own picture is swapped for a small blank one: the shield is laid out
    // around that one, so it sits where the plane's body (the armature) is drawn.
    for (int heroId : {1000, 1100, 1200, 1300}) {
        SCOPED_TRACE(heroId);
        SpriteHero* hero = addHero({270, 200}, false, heroId);
        ASSERT_NE(hero, nullptr);
        // The shield's position is relative to the plane, so it is converted to the world before
        // it is compared with the spot where the plane was put.
        const engine::Point shield =
            hero->convertToWorldSpace(hero->getShieldSprite()->getPosition());
        EXPECT_NEAR(shield.x, 270, 0.5f);
        EXPECT_NEAR(shield.y, 200, 0.5f);
        // Not each plane needs a body. Where there is one, it shares the shield's parent, so the
        // two local positions can be compared directly.
        if (engine::Armature* body = hero->getArmature()) {
            EXPECT_EQ(body->getPosition(), hero->getShieldSprite()->getPosition());
        }
        hero->removeFromCollisionWorld();
    }
}

TEST_F(SpriteHeroTest, ShieldAbsorbsTheHitAndTurnsEnemyBulletsIntoCoins) {
    g_GlobalAppData.setSheild(1);
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // The count in play and the saved total are separate values and both start at 1. After the hit
    // the first is 0 at once while the second stays 1 until a frame has run.
    SaveKeys::kTotalSheild.write(store, 1);
    SpriteHero* hero = addHero({270, 200});
    run(0.1f);
    hero->BeAttacked(1);
    EXPECT_EQ(hero->getCurrLife(), hero->getConfigLife());
    EXPECT_EQ(g_GlobalAppData.getSheild(), 0);
    // Hits arrive in the middle of a frame: the spent shield is saved at its end.
    EXPECT_EQ(SaveKeys::kTotalSheild.read(store), 1);
    run(1.0f / 60);
    EXPECT_EQ(SaveKeys::kTotalSheild.read(store), 0);
    EXPECT_TRUE(hero->getUnBeatable());
    EXPECT_TRUE(hero->getShieldSprite()->isVisible());
    // With the frame above this makes about 2.92 s, just inside the shield's three seconds. The
    // 0.2 s that follow lead to about 3.12 s, just past them.
    run(2.9f);
    EXPECT_TRUE(hero->getUnBeatable());
    run(0.2f);
    EXPECT_FALSE(hero->getUnBeatable());
    EXPECT_FALSE(hero->getShieldSprite()->isVisible());

    // Without a shield the same hit is the end of the plane.
    hero->BeAttacked(1);
    // Death takes effect inside the hit itself: no frame runs before these checks, and the layer
    // already gives out no player unit.
    EXPECT_TRUE(m_layer->getIsPlayerDead());
    EXPECT_EQ(m_layer->getPlaySpriteUnit(), nullptr);
}

// The short shield's bubble is made with the plane: a shield spent in the fight (the first
// one too) shows it without allocating, on the plane for the shield's three seconds, and
// each time it plays from its start, posed as a bubble made at that moment is.
TEST_F(SpriteHeroTest, ASpentShieldShowsTheKeptBubbleWithoutAllocating) {
    g_GlobalAppData.setSheild(2);
    Statistics::onBegan(1);  // as the battle does when it starts
    SpriteHero* hero = addHero({270, 200});
    run(0.1f);
    engine::Armature* bubble = hero->getShieldBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getParent(), nullptr);
    const engine::Size& size = hero->getContentSize();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The mark is taken right before the hit and read right after it, so the comparison bubble
        // created further down stays out of the count.
        const std::uint64_t before = engine::allocationsOnThisThread();
        hero->BeAttacked(1);
        EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
        ASSERT_EQ(bubble->getParent(), hero);
        EXPECT_EQ(hero->getChildren().back(), bubble);
        EXPECT_EQ(bubble->getPosition(), engine::Point(size.width / 2, size.height / 2));
        EXPECT_EQ(bubble->getAnimation()->getCurrentMovementID(), "shield");
        EXPECT_EQ(bubble->getAnimation()->getCurrentFrame(), 0);

        // A bubble made now and started at the same moment is the reference. Both run through the
        // same 1.3 s, so their bones must agree exactly. In the second round this fails if the
        // kept bubble resumes where it stopped instead of starting over.
        engine::Armature* fresh = engine::Armature::create("dun");
        hero->addChild(fresh);
        fresh->getAnimation()->playByIndex(0);
        run(1.3f);
        ASSERT_EQ(bubble->getBones().size(), fresh->getBones().size());
        for (std::size_t i = 0; i < fresh->getBones().size(); ++i) {
            EXPECT_EQ(bubble->getBones()[i].world, fresh->getBones()[i].world) << i;
            EXPECT_EQ(bubble->getBones()[i].displayIndex, fresh->getBones()[i].displayIndex);
        }
        fresh->removeFromParentAndCleanup(true);
        // 1.3 s and 1.6 s make 2.9 s, with the bubble still on the plane; 0.2 s more takes it off.
        // The invulnerability has to be over by then too, or the next round's hit would be ignored
        // and its shield not spent.
        run(1.6f);
        EXPECT_EQ(bubble->getParent(), hero);
        run(0.2f);
        EXPECT_EQ(bubble->getParent(), nullptr);
        EXPECT_FALSE(hero->getUnBeatable());
    }
}

// A plane's weapons change all through a fight. Once the battle's volley pool is warm, a
// new plane (a revive makes one) goes to the top fire level and into super mode without
// allocating: its controller list and its children have room from the start.
TEST_F(SpriteHeroTest, ANewPlaneChangesItsWeaponsWithoutAllocatingOnceThePoolIsWarm) {
    // Goes through the whole change in one call. The finish callback is called by hand because no
    // frame runs in here to play the body's animation, which keeps firing and movement out of the
    // measured stretch.
    auto topAndSuper = [](SpriteHero* hero) {
        hero->setCurrMainSkillLevel(5);
        hero->exeSkillMain();
        hero->exeSkillAuxiliary();
        hero->exeSkillSuper();
        // As its body's change ends.
        hero->onSuperTransformFinish(hero->getArmature(), engine::MovementEventType::Complete, "");
    };
    m_layer->getVolleys().makeReadyFor(g_GlobalAppData.getSkillList());  // as a battle does
    // The first plane makes the change and fires for half a second to warm the pool, then leaves.
    // The second is created and reborn before the mark, so only its weapon change is measured.
    SpriteHero* first = addHero({270, 200});
    topAndSuper(first);
    run(0.5f);
    first->removeFromCollisionWorld();
    run(0.1f);
    SpriteHero* hero = addHero({270, 200});
    hero->onReborn();  // as the level's start and a revive do
    run(0.1f);
    const std::uint64_t before = engine::allocationsOnThisThread();
    topAndSuper(hero);
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_TRUE(hero->getIsSuperMode());
    // With an empty list the next check would compare 0 with 0 and prove nothing.
    ASSERT_FALSE(hero->m_SuperSkills.empty());
    EXPECT_EQ(controllersOf(hero, hero->m_SuperSkills),
              static_cast<int>(hero->m_SuperSkills.size()));
    EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[5]), 0);
}

TEST_F(SpriteHeroTest, TutorialLayerMakesHitsAndBombsFree) {
    g_GlobalAppData.setSheild(3);
    g_GlobalAppData.setBomb(2);
    SpriteHero* hero = addHero({270, 200});
    // The tutorial is recognised by a child of the battle layer with this tag. While it is there,
    // a hit costs no shield and a bomb does not lower the count.
    m_layer->addChild(engine::Layer::create(), 130, kTutorialLayerTag);
    hero->BeAttacked(1);
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_EQ(g_GlobalAppData.getSheild(), 3);
    hero->releaseBomb();
    EXPECT_EQ(g_GlobalAppData.getBomb(), 2);

    m_layer->removeChildByTag(kTutorialLayerTag);
    // Leaves time for a 5 s bomb to run out before the next release, which has to be paid for: 2
    // becomes 1.
    run(6);
    hero->releaseBomb();
    EXPECT_EQ(g_GlobalAppData.getBomb(), 1);
}

TEST_F(SpriteHeroTest, PowerUpsRaiseTheLevelUpToFiveThenStartSuperMode) {
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE(level);
        SpriteHero* hero = addHero({270, 200});
        hero->setCurrMainSkillLevel(level);
        hero->exeSkillMain();
        // The caller raises the level first and upgradeSkillMain then acts on it. From 4 the level
        // becomes 5 and the weapons of 5 replace those of 4. From 5 it is set to 6, brought back
        // to 5, and super mode starts instead.
        hero->setCurrMainSkillLevel(level + 1);
        hero->upgradeSkillMain();
        EXPECT_EQ(hero->getCurrMainSkillLevel(), std::min(level + 1, 5));
        EXPECT_EQ(hero->getIsSuperMode(), level == 5);
        // At level 5 there is no next weapon list to look at, so reading level + 1 would go past
        // the last one.
        if (level < 5) {
            EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[level + 1]),
                      static_cast<int>(hero->m_MainSkills[level + 1].size()));
            EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[level]), 0);
        }
        hero->removeFromCollisionWorld();
    }
}

TEST_F(SpriteHeroTest, PowerUpsOnceWarmAllocateNothingAndTheAttachNodeComesBackAsNew) {
    SpriteHero* hero = addHero({270, 200});
    hero->setCurrMainSkillLevel(1);
    hero->exeSkillMain();
    engine::Node* attach = hero->getAttachNode();
    ASSERT_NE(attach, nullptr);
    const std::size_t firstChildren = attach->getChildrenCount();
    const int firstZ = attach->getZOrder();
    // Up to 2 and back to 1 (as a revive does), then the same again, measured.
    auto upAndBack = [&] {
        hero->setCurrMainSkillLevel(2);
        hero->upgradeSkillMain();
        hero->stopSkillMain();
        // The plane moves while its main weapon is stopped. The attach node must come back at the
        // new position, not at the one it was put away with.
        hero->setPosition({300, 240});
        hero->onUpdatePosition({300, 240});
        hero->setCurrMainSkillLevel(1);
        hero->exeSkillMain();
    };
    upAndBack();
    run(0.5f);
    const std::uint64_t before = engine::allocationsOnThisThread();
    upAndBack();
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);

    // The same node has to return, not an equal one. The child count and the z order taken at the
    // start show that reuse neither piles up children nor leaves settings of level 2 behind.
    ASSERT_EQ(hero->getAttachNode(), attach);
    EXPECT_EQ(attach->getParent(), hero->getParent());
    EXPECT_EQ(attach->getChildrenCount(), firstChildren);
    EXPECT_EQ(attach->getZOrder(), firstZ);
    EXPECT_EQ(attach->getPosition(), hero->getPosition());
    EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[1]),
              static_cast<int>(hero->m_MainSkills[1].size()));
    EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[2]), 0);
}

TEST_F(SpriteHeroTest, LevelsOutOfRangeFireTheNearestLevel) {
    SpriteHero* hero = addHero({270, 200});
    // Only the choice of weapon is bounded: 9 fires list 5 and -3 fires list 0.
    hero->setCurrMainSkillLevel(9);
    hero->exeSkillMain();
    EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[5]),
              static_cast<int>(hero->m_MainSkills[5].size()));
    hero->setCurrMainSkillLevel(-3);
    hero->exeSkillMain();
    EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[0]),
              static_cast<int>(hero->m_MainSkills[0].size()));
    // The stored level is not corrected by firing, and a step down from below the bottom leaves it
    // at -3.
    hero->downgradeSkillMain();
    EXPECT_EQ(hero->getCurrMainSkillLevel(), -3);
}

TEST_F(SpriteHeroTest, StopAuxiliaryStopsOnlyTheCurrentLevelWhileStopMainStopsAll) {
    SpriteHero* hero = addHero({270, 200});
    hero->setAuxiliarySkillLevel(1);
    hero->exeSkillAuxiliary();
    hero->setAuxiliarySkillLevel(2);
    hero->exeSkillAuxiliary();
    // Stopping goes by the level set at the moment of the call, so the order matters: a caller
    // that changes the level before stopping stops the new level's weapons, not the old one's.
    hero->setAuxiliarySkillLevel(1);
    hero->stopSkillAuxiliary();
    EXPECT_EQ(controllersOf(hero, hero->m_AuxiliarySkills[1]), 0);
    EXPECT_GT(controllersOf(hero, hero->m_AuxiliarySkills[2]), 0);

    for (int level : {0, 3}) {
        // Starts skills of two levels directly, past exeSkillMain, so that weapons outside the
        // current level are running when stopSkillMain is called.
        for (FightSkill* s : hero->m_MainSkills[level]) hero->startFightSkillAI(s);
    }
    hero->stopSkillMain();
    for (auto& level : hero->m_MainSkills) EXPECT_EQ(controllersOf(hero, level), 0);
    EXPECT_EQ(hero->getAttachNode(), nullptr);
}

TEST_F(SpriteHeroTest, SuperModeWithoutArmatureSwitchesWeaponsAndBack) {
    SpriteHero* hero = addHero({270, 200});
    hero->getArmature()->removeFromParentAndCleanup(true);
    // The plane's pointer is cleared along with the removal, so it does not go on using a body
    // that has left. Without a body there is no change animation to wait for, and the super
    // weapons are in place as soon as exeSkillSuper returns.
    hero->setArmature(nullptr);
    hero->setSuperSkillTime(2);
    hero->exeSkillMain();
    hero->exeSkillSuper();
    EXPECT_EQ(controllersOf(hero, hero->m_SuperSkills),
              static_cast<int>(hero->m_SuperSkills.size()));
    EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[0]), 0);
    // The super time is set to 2 s: the weapons are still there at 1.9 s, and at 2.1 s the main
    // ones of level 0 are back.
    run(1.9f);
    EXPECT_GT(controllersOf(hero, hero->m_SuperSkills), 0);
    run(0.2f);
    EXPECT_FALSE(hero->getIsSuperMode());
    EXPECT_EQ(controllersOf(hero, hero->m_SuperSkills), 0);
    EXPECT_EQ(controllersOf(hero, hero->m_MainSkills[0]),
              static_cast<int>(hero->m_MainSkills[0].size()));
}

TEST_F(SpriteHeroTest, BombInvulnerabilityOutlastsTheBlink) {
    g_GlobalAppData.setBomb(1);
    SpriteHero* hero = addHero({270, 200});
    hero->releaseBomb();  // fengbao 0: 5 s
    EXPECT_EQ(g_GlobalAppData.getBomb(), 0);
    // A shorter invulnerability is asked for while the bomb's is running. At 1.5 s the blink's 1 s
    // is over but the plane must still be protected; at 5.1 s the bomb's 5 s are over and both
    // states end. The end of one must not cut the other short.
    hero->setUnCollisonableForTime(1);
    run(1.5f);
    EXPECT_TRUE(hero->getUnBeatable());
    EXPECT_TRUE(hero->getIsBombing());
    run(3.6f);
    EXPECT_FALSE(hero->getIsBombing());
    EXPECT_FALSE(hero->getUnBeatable());
}

class SpriteHeroTablesTest : public BattleFixtureTablesTest {
protected:
    // Live bullets of every emitter in the battle layer.
    std::size_t bullets() const {
        std::size_t n = 0;
        // Held in a std::function so that the lambda can call itself. It goes down into each
        // child, emitter or not, because an emitter may hang below a node that is none.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* e = dynamic_cast<SkillEffectBase*>(child)) n += e->getParticleCount();
                walk(child);
            }
        };
        walk(m_layer);
        return n;
    }
};

TEST_F(SpriteHeroTablesTest, ASpentShieldTurnsEveryEnemyBulletIntoACoin) {
    g_GlobalAppData.setSheild(1);
    SpriteHero* hero = addHero({60, 100});
    enemy(103, {400, 900});
    run(1.5f);
    const std::size_t flying = bullets();
    // The later checks compare coins with bullets, so there must be some in the air. With 6
    // flying, for example, 6 or 7 coins are accepted.
    ASSERT_GT(flying, 2u);
    EXPECT_EQ(units(GroupItem), 0u);
    hero->BeAttacked(1);
    EXPECT_TRUE(hero->IsAlive());
    // On the next frame (one more bullet may have left the gun meanwhile).
    step(2);
    EXPECT_LE(bullets(), 1u);
    EXPECT_GE(units(GroupItem), flying);
    EXPECT_LE(units(GroupItem), flying + 1);
    for (engine::Ref* ref : *m_layer->getGroupUnits(GroupItem)) {
        EXPECT_EQ(static_cast<SpriteItemNew*>(ref)->getItemName(), "coin_01");
    }
    // The enemy goes on firing.
    run(1);
    EXPECT_GT(bullets(), 0u);
}

TEST_F(SpriteHeroTablesTest, ThePlaneKeepsTheCollisionRadiusOfItsDefinition) {
    // Its picture is 40 × 30; the definition says 8.
    SpriteHero* hero = addHero({270, 200});
    EXPECT_FLOAT_EQ(hero->getCollisionRadius(), 8);
    // The default plane has no body in these tables, which is why the super mode tests below ask
    // for planes 1100 and 1200.
    EXPECT_EQ(hero->getArmature(), nullptr);
}

// Counts "baozou" (the super mode's banner).
class FuryListener : public engine::Ref {
public:
    FuryListener() {
        engine::NotificationCenter::shared().addObserver(
            this, engine::callfuncO_selector(&FuryListener::heard), kBaoZou);
    }
    // The notification center is shared and outlives the test, while the listener is a local
    // object. Left registered, it would be called after its end by a later "baozou".
    ~FuryListener() override { engine::NotificationCenter::shared().removeAllObservers(this); }
    void heard(engine::Ref*) { ++count; }
    int count = 0;
};

TEST_F(SpriteHeroTablesTest, SuperModeChangesThroughItsAnimationsAndBack) {
    FuryListener fury;
    SpriteHero* hero = addHero({270, 200}, false, 1100);
    engine::ArmatureAnimation* animation = hero->getArmature()->getAnimation();
    EXPECT_EQ(animation->getCurrentMovementID(), "unit");
    // The change starts with "super_in", and the banner is announced only when that movement has
    // ended, so the count is still 0 right after the call.
    hero->exeSkillSuper();
    EXPECT_EQ(animation->getCurrentMovementID(), "super_in");
    EXPECT_EQ(fury.count, 0);
    run(0.5f);
    EXPECT_EQ(fury.count, 1);
    EXPECT_TRUE(hero->getIsSuperMode());
    EXPECT_EQ(animation->getCurrentMovementID(), "super_loop");
    // This leads to 3.5 s after the start, with the loop still playing. At 6.3 s the way out is
    // playing, and super mode counts as over once "super_out" has finished and "unit" is back.
    run(3);
    EXPECT_EQ(animation->getCurrentMovementID(), "super_loop");
    run(2.8f);  // the super time (baoji 0) is 6 s from the end of "super_in"
    EXPECT_EQ(animation->getCurrentMovementID(), "super_out");
    run(0.5f);
    EXPECT_FALSE(hero->getIsSuperMode());
    EXPECT_EQ(animation->getCurrentMovementID(), "unit");
}

TEST_F(SpriteHeroTablesTest, ABodyWithoutTheChangeMovementsStillEntersAndLeavesSuperMode) {
    FuryListener fury;
    SpriteHero* hero = addHero({270, 200}, false, 1200);
    // Unlike the plane without an armature, this one has a body, but one that cannot play the
    // change. Nothing has to be waited for, so the banner is announced within the call and the 1 s
    // of super time is over by 1.2 s.
    ASSERT_NE(hero->getArmature(), nullptr);
    hero->setSuperSkillTime(1);
    hero->exeSkillSuper();
    EXPECT_EQ(fury.count, 1);
    run(1.2f);
    EXPECT_FALSE(hero->getIsSuperMode());
    // And a later power-up at the top level starts it again.
    hero->exeSkillSuper();
    EXPECT_EQ(fury.count, 2);
}

}  // namespace

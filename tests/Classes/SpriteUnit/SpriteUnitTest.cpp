/*
 * Drives a unit through creation, banking, moving, firing, pausing and its destruction effect,
 * calling its methods directly and then stepping the world frame by frame. A weapon starts as a
 * FightSkill record; starting it gives a controller that is a child of the unit, and the
 * controller's emitters follow the unit's position. Scene entry and exit tie this together: they
 * register and unregister the unit with its world and start and stop its default weapon, so the
 * world is set before the unit is added. Two tests also count allocations, each after a first
 * round that has filled the caches.
 */
#include "Classes/SpriteUnit/SpriteUnit.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/text/LabelTTF.h"
#include "tests/Classes/GamePlay/BattleFixture.h"

using engine::Point;

namespace {
constexpr int kFrames = 60;
}  // namespace

class SpriteUnitTest : public BattleTest {
protected:
    engine::Texture2D* picture(const char* name) {
        return engine::TextureCache::shared().addImage(name);
    }
    // A moving unit of `model` ("<stem>.png"), whose four banking pictures are loaded.
    SpriteUnit* banker(const std::string& model = "unit.png") {
        // Cuts the four characters of ".png": "unit.png" gives "unit", and from it "unit_30.png"
        // and the rest.
        const std::string stem = model.substr(0, model.size() - 4);
        for (const char* suffix : {"", "_30", "_60", "_120", "_150"}) {
            picture((stem + suffix + ".png").c_str());
        }
        SpriteUnit* unit = shooter(GroupMonster, {270, 480});
        unit->setModelName(model);
        // Banking depends on this setting: with 0 a moving unit changes its position but keeps its
        // plain picture.
        unit->setMoveAct(1);
        return unit;
    }
};

TEST_F(SpriteUnitTest, InitFromAPictureSetsUpTheUnit) {
    SpriteUnit* unit = SpriteUnit::create("unit.png");
    ASSERT_NE(unit, nullptr);
    EXPECT_FLOAT_EQ(unit->getCollisionRadius(), 30);  // the smaller side of 40 × 30
    EXPECT_FALSE(unit->getIsFire());
    EXPECT_TRUE(unit->getIsStartFire());
    ASSERT_NE(unit->getDebugLabel(), nullptr);
    EXPECT_FALSE(unit->getDebugLabel()->isVisible());
    ASSERT_NE(unit->getDefaultSkill(), nullptr);
    EXPECT_EQ(SpriteUnit::create("missing.png"), nullptr);

    // Entering the running scene with a world set registers it; leaving unregisters.
    unit->setCollisionWorld(m_world);
    m_world->addChild(unit);
    EXPECT_TRUE(m_world->isHaveChild(unit));
    // Keeps the unit alive once the world lets go of it, so that it can still be queried below.
    engine::RefPtr<SpriteUnit> keep(unit);
    unit->removeFromCollisionWorld();
    EXPECT_FALSE(m_world->isHaveChild(unit));
    EXPECT_EQ(unit->getParent(), nullptr);
}

TEST_F(SpriteUnitTest, BankingPicturesByDirection) {
    SpriteUnit* unit = banker();
    struct Case {
        float angle;
        const char* picture;
    };
    // The lower half circle mirrors the upper one: 240 acts as 360 - 240 = 120, and 300 as 60.
    // Angles outside the circle wrap first, so -60 becomes 300 and then 60, and 420 becomes 60.
    // The limits 60 and 120 still bank, while 61 and 119 show the plain picture.
    const Case cases[] = {
        {0, "unit_30.png"},    {30, "unit_30.png"},   {31, "unit_60.png"},   {60, "unit_60.png"},
        {61, "unit.png"},      {90, "unit.png"},      {119, "unit.png"},     {120, "unit_120.png"},
        {150, "unit_150.png"}, {180, "unit_150.png"}, {240, "unit_120.png"}, {270, "unit.png"},
        {300, "unit_60.png"},  {-60, "unit_60.png"},  {-360, "unit_30.png"}, {420, "unit_60.png"},
    };
    for (const Case& c : cases) {
        unit->showAngleStyle(c.angle);
        EXPECT_EQ(unit->getTexture(), picture(c.picture)) << c.angle;
    }
    unit->showNormalStyle();
    EXPECT_EQ(unit->getTexture(), picture("unit.png"));

    // Once a unit of a model has banked, the next ones bank without building picture
    // names (a name too long to be stored inside its string would allocate).
    const std::string model = "plane_with_a_long_name.png";
    // The first unit of this model banks once to get the names built; the count then covers only
    // calls on the second unit, made and loaded beforehand.
    banker(model)->showAngleStyle(0);
    SpriteUnit* next = banker(model);
    const std::uint64_t before = engine::allocationsOnThisThread();
    for (const Case& c : cases) next->showAngleStyle(c.angle);
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(next->getTexture(), picture("plane_with_a_long_name_60.png"));
}

TEST_F(SpriteUnitTest, MovingBanksAndSettlesHalfASecondAfterTheLastMove) {
    SpriteUnit* unit = banker();
    unit->setLastPos({270, 480});
    unit->onUpdatePosition({280, 480});  // to the right
    EXPECT_EQ(unit->getTexture(), picture("unit_30.png"));
    step(20);
    // Left is judged against 280, which the previous call stored as the last position.
    unit->onUpdatePosition({270, 480});  // to the left
    EXPECT_EQ(unit->getTexture(), picture("unit_150.png"));
    // By the end of this step 45 frames, 0.75 s, have passed since the first move, yet the unit is
    // still banked: the second move started the half second again. Ten more frames make 35 since
    // that move, about 0.58 s, and the plain picture returns.
    step(25);  // 0.42 s after the last move
    EXPECT_EQ(unit->getTexture(), picture("unit_150.png"));
    step(10);
    EXPECT_EQ(unit->getTexture(), picture("unit.png"));

    SpriteUnit* still = banker();
    still->setMoveAct(0);
    still->onUpdatePosition({400, 480});
    EXPECT_EQ(still->getTexture(), picture("unit.png"));
    EXPECT_EQ(still->getPosition(), Point(400, 480));
}

TEST_F(SpriteUnitTest, DeadUnitNeitherMovesNorReaims) {
    Skill* skill = makeSkill("stream", 100);
    SpriteUnit* unit = shooter(GroupMonster, {100, 100});
    unit->setConfigLife(5);
    unit->updateInitElement();
    engine::Sprite* attach = engine::Sprite::create();
    m_world->addChild(attach);
    unit->m_AttachNode = attach;
    SkillAIBase* controller = unit->startFightSkillAI(fight(skill));
    step(2);
    auto* emitter = controller->getSkillEffect()->at<SkillEffectBase>(0);
    unit->onUpdatePosition({150, 150});
    EXPECT_EQ(emitter->getSourcePosition(), Point(150, 150));
    EXPECT_EQ(attach->getPosition(), Point(150, 150));

    // The hit equals the configured life of 5, so the unit is dead from here on and the move to
    // (200, 200) must leave unit, emitter and attached sprite at (150, 150).
    unit->onDamage(5);
    unit->onUpdatePosition({200, 200});
    EXPECT_EQ(unit->getPosition(), Point(150, 150));
    EXPECT_EQ(emitter->getSourcePosition(), Point(150, 150));
    EXPECT_EQ(attach->getPosition(), Point(150, 150));
    unit->stopAllSkill();
    unit->m_AttachNode = nullptr;
}

TEST_F(SpriteUnitTest, StopFightSkillEndsOnlyTheFirstController) {
    Skill* skill = makeSkill("stream", 100);
    FightSkill* weapon = fight(skill);
    SpriteUnit* unit = shooter(GroupHero, {270, 200});
    // Both controllers come from the same FightSkill, so stopping by that record could mean either
    // and takes the earlier one. The references keep both readable after they are removed.
    engine::RefPtr<SkillAIBase> first = unit->startFightSkillAI(weapon);
    engine::RefPtr<SkillAIBase> second = unit->startFightSkillAI(weapon);
    step(2);
    unit->stopFightSkillAI(weapon);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), unit);
    step(kFrames);
    // The second one still fires.
    EXPECT_GT(second->getSkillEffect()->at<SkillEffectBase>(0)->getParticleCount(), 0u);
    EXPECT_EQ(first->getSkillEffect()->count(), 0u);
}

TEST_F(SpriteUnitTest, DefaultWeaponStartsStopsAndFollowsTheScene) {
    Skill* skill = makeSkill("stream", 100);
    SpriteUnit* idle = shooter(GroupHero, {100, 200});
    idle->stopFire();  // never fired: only the flag changes
    EXPECT_FALSE(idle->getIsFire());
    EXPECT_TRUE(idle->getSkillAIBaseVec().empty());

    SpriteUnit* unit = SpriteUnit::create("unit.png");
    unit->getDefaultSkill()->setSkill(skill);
    unit->setUnitGroup(GroupHero);
    unit->setCollisionWorld(m_world);
    unit->startFire();  // not running yet: waits for the scene
    EXPECT_TRUE(unit->getIsFire());
    EXPECT_TRUE(unit->getSkillAIBaseVec().empty());
    // The weapon is listed although no controller exists yet; the controller appears as soon as
    // the unit is added to the world.
    EXPECT_EQ(unit->m_Skills, (std::vector<FightSkill*>{unit->getDefaultSkill()}));
    m_world->addChild(unit);
    ASSERT_EQ(unit->getSkillAIBaseVec().size(), 1u);
    // The controller sits at the unit's centre, above it.
    EXPECT_EQ(unit->getSkillAIBaseVec()[0]->getPosition(), Point(20, 15));
    EXPECT_EQ(unit->getSkillAIBaseVec()[0]->getZOrder(), SpriteUnit::kSkillZOrder);

    engine::RefPtr<SpriteUnit> keep(unit);
    unit->removeFromParentAndCleanup(false);  // leaving stops the weapon
    EXPECT_TRUE(unit->getSkillAIBaseVec().empty());
    m_world->addChild(unit);  // and entering starts it again
    EXPECT_EQ(unit->getSkillAIBaseVec().size(), 1u);
    unit->stopFire();
    EXPECT_TRUE(unit->getSkillAIBaseVec().empty());
    EXPECT_FALSE(unit->getIsFire());

    // Stopping everything empties the skill list and hands the records to the caller.
    auto* extra = new FightSkill(skill, 0);
    unit->addSkill(extra);
    ASSERT_NE(unit->startFightSkillAI(extra), nullptr);
    unit->stopAllSkill();
    EXPECT_TRUE(unit->m_Skills.empty());
    EXPECT_TRUE(unit->getSkillAIBaseVec().empty());
    // The unit no longer lists the record, so its creator may delete it; doing so before
    // stopAllSkill would leave a dangling pointer in m_Skills.
    delete extra;
}

TEST_F(SpriteUnitTest, PauseFreezesTheWeaponAndResumeGoesOn) {
    Skill* skill = makeSkill("stream", 100);
    SpriteUnit* unit = shooter(GroupHero, {270, 200});
    unit->startFightSkillAI(fight(skill, 0.5f));
    unit->onPauseGame(true);
    // Two seconds are four times the weapon's 0.5 s delay, so an empty list shows that the delay
    // stands still too. After resuming, the same span is enough for the delay to pass and bullets
    // to appear.
    step(kFrames * 2);
    EXPECT_TRUE(emitters().empty());
    unit->onPauseGame(false);
    step(kFrames * 2);
    EXPECT_GT(bulletCount(), 0u);
}

TEST_F(SpriteUnitTest, DestructionEffectOnlyWhenNamedWithTheLayersBesideIt) {
    SpriteUnit* unit = shooter(GroupMonster, {120, 340});
    auto effects = [this] {
        std::size_t n = 0;
        for (engine::Node* child : m_world->getChildren())
            n += dynamic_cast<engine::ParticleEmitter*>(child) != nullptr;
        return n;
    };
    unit->onDestroyEffect();
    EXPECT_EQ(effects(), 0u);
    unit->setDestroyEffect("spark");
    unit->onDestroyEffect();
    ASSERT_EQ(effects(), 1u);
    EXPECT_EQ(m_world->getChildren().front()->getPosition(), Point(120, 340));
    step(kFrames);
    EXPECT_EQ(effects(), 0u);
    // "boom" has a shock-ring file beside it: both play at the unit, and a layer the content
    // lacks ("boom_flash", "boom_debris") adds nothing.
    unit->setDestroyEffect("boom");
    unit->onDestroyEffect();
    ASSERT_EQ(effects(), 2u);
    for (engine::Node* child : m_world->getChildren())
        EXPECT_EQ(child->getPosition(), Point(120, 340));
    step(kFrames);
    EXPECT_EQ(effects(), 0u);
    // The world keeps the finished effects: the next kill plays them again, allocating
    // nothing.
    const std::size_t made = m_world->getHitEffects().size();
    // One emitter for "spark" and two for "boom" and its ring; the two missing layers leave no
    // entry behind.
    EXPECT_EQ(made, 3u);
    const std::uint64_t before = engine::allocationsOnThisThread();
    unit->onDestroyEffect();
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(effects(), 2u);
    EXPECT_EQ(m_world->getHitEffects().size(), made);
}

/*
 * Pins down what a FightObject starts with, how it takes damage and how it keeps its skill list.
 * The damage test works on a bare object, while the skill test first loads a data set, since
 * skills are looked up by id in g_GlobalAppData. The list is changed through the methods and also
 * directly, to reach a state that addSkill refuses to build.
 */
#include "Classes/SpriteUnit/FightObject.h"

#include <gtest/gtest.h>

#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/Boss.h"
#include "Classes/SpriteUnit/Hero.h"
#include "Classes/SpriteUnit/Monster.h"
#include "tests/Classes/DataFixture.h"

namespace {

// The shape of the boss sprite: a Monster and a Boss over one FightObject.
class BossLike : public Monster, public Boss {};

}  // namespace

TEST(FightObject, FreshDefaultsPerKind) {
    FightObject plain;
    EXPECT_EQ(plain.getUnitGroup(), GroupItem);
    EXPECT_TRUE(plain.getCollisonable());
    EXPECT_TRUE(plain.getImpact());
    EXPECT_TRUE(plain.getTargetable());
    EXPECT_TRUE(plain.getMagnetable());
    EXPECT_FALSE(plain.getIsBoss());
    EXPECT_FALSE(plain.getUnBeatable());
    EXPECT_FLOAT_EQ(plain.getAttackDamage(), 0);
    EXPECT_EQ(plain.getCollisionShapeType(), ShapeCircle);
    EXPECT_EQ(plain.getNormalAction(), nullptr);
    EXPECT_EQ(plain.toString(), "");
    EXPECT_FLOAT_EQ(plain.getBounsFactor(), 1);
    EXPECT_EQ(plain.getFireLevel(), 1);
    EXPECT_FLOAT_EQ(plain.getDefence(), 1);
    EXPECT_FLOAT_EQ(plain.getDamageReduceFactor(), 0);

    Hero hero;
    EXPECT_EQ(hero.getUnitGroup(), GroupHero);
    EXPECT_FLOAT_EQ(hero.getAttackDamage(), 0);
    Monster monster;
    EXPECT_EQ(monster.getUnitGroup(), GroupMonster);
    EXPECT_FLOAT_EQ(monster.getAttackDamage(), 1.0f);

    BossLike boss;
    FightObject* viaMonster = static_cast<Monster*>(&boss);
    FightObject* viaBoss = static_cast<Boss*>(&boss);
    // Equal addresses mean that Monster and Boss share one virtual FightObject base. With two
    // copies the casts would land on different objects, and life and group would exist twice.
    EXPECT_EQ(viaMonster, viaBoss);
    EXPECT_EQ(boss.getUnitGroup(), GroupMonster);
}

TEST(FightObject, DamageAndLife) {
    FightObject unit;
    unit.setConfigLife(10);
    // Puts the configured life into the current life: 10, then 6 after the hit of 4, then 0 after
    // the hit of 6.
    unit.updateInitElement();
    EXPECT_TRUE(unit.IsAlive());
    EXPECT_TRUE(unit.onDamage(4));
    EXPECT_FLOAT_EQ(unit.getCurrLife(), 6);
    EXPECT_FALSE(unit.onDamage(6));  // exactly 0 is dead
    EXPECT_FALSE(unit.IsAlive());
    EXPECT_FALSE(unit.OnDamaged(100));

    unit.setUnBeatable(true);
    EXPECT_TRUE(unit.onDamage(1000));  // ignored, reported alive even at 0
    EXPECT_FLOAT_EQ(unit.getCurrLife(), 0);
    unit.setUnBeatable(false);
    // Life is still 0 here, because the ignored 1000 changed nothing; the heal lifts it above 0
    // and the unit counts as alive again.
    EXPECT_TRUE(unit.onDamage(-5));  // a negative hit heals
}

class FightObjectSkills : public DataFixture {};

TEST_F(FightObjectSkills, AddRemoveAndOwnership) {
    useDataSet("catalogue");
    FightObject unit;
    auto* first = new FightSkill(g_GlobalAppData.getSkillById("shot"), 2);
    unit.addSkill(first);
    // A second add of the same record and a null are both dropped, so the size stays 1.
    unit.addSkill(first);
    unit.addSkill(nullptr);
    ASSERT_EQ(unit.m_Skills.size(), 1u);

    unit.addSkillByID("shot", 9);  // already held: keeps the existing entry and delay
    ASSERT_EQ(unit.m_Skills.size(), 1u);
    EXPECT_FLOAT_EQ(unit.m_Skills[0]->getSkillDelayTime(), 2);

    unit.addSkillByID("hero_laser", 0.5f);
    ASSERT_EQ(unit.m_Skills.size(), 2u);
    EXPECT_EQ(unit.m_Skills[1]->getSkill(), g_GlobalAppData.getSkillById("hero_laser"));
    EXPECT_FLOAT_EQ(unit.m_Skills[1]->getSkillDelayTime(), 0.5f);

    unit.addSkillByID("no_such_skill", 1);
    EXPECT_EQ(unit.m_Skills.size(), 2u);

    // Pushed straight into the list, past the duplicate check. It now holds first, hero_laser,
    // first, and the removal has to take out both copies.
    unit.m_Skills.push_back(first);  // a duplicate that crept in
    unit.removeFightSkill(first);
    ASSERT_EQ(unit.m_Skills.size(), 1u);
    EXPECT_EQ(unit.m_Skills[0]->getSkill()->getSkillName(), "hero_laser");
    delete first;  // removed records belong to the caller
}

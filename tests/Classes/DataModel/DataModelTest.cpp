/*
 * Loads small JSON data sets through DataModel and checks the records that come out, mostly by way
 * of the lookups on g_GlobalAppData. The first two tests exercise the text and JSON helpers alone
 * and need no data. The others call useDataSet first, which rebuilds the catalogue, so pointers
 * taken from an earlier catalogue must not be kept across that call. The "catalogue" set covers
 * normal records, defaults and name lookups, while "broken" covers unreadable files, values of the
 * wrong kind and numbers out of range.
 */
#include "Classes/DataModel/DataModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/DataModel/JsonRead.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/Hero.h"
#include "Classes/SpriteUnit/Monster.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "tests/Classes/DataFixture.h"

using engine::Point;
using engine::Rect;

namespace {

// DataModel::parse appends to its output, so the helper hands it a fresh vector each time.
std::vector<std::string> split(const std::string& text, const char* delimiter) {
    std::vector<std::string> out;
    DataModel::parse(text, delimiter, out);
    return out;
}

}  // namespace

// Each delimiter closes one piece, even an empty one, and what follows the last delimiter counts
// only if it is not empty. So ";;" gives two empty pieces and not three, and "1,,2," keeps the gap
// in the middle but gains nothing at its end.
TEST(DataModelParse, DropsOnlyAnEmptyRemainder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(split("10,20;", ";"), V{"10,20"});
    EXPECT_EQ(split("10,20;30", ";"), (V{"10,20", "30"}));
    EXPECT_EQ(split("1,,2,", ","), (V{"1", "", "2"}));
    EXPECT_EQ(split(";;", ";"), (V{"", ""}));
    EXPECT_EQ(split("", ","), V{});
    EXPECT_EQ(split("alone", ","), V{"alone"});

    // The pointer form also adds to what is there: "x" stays in front of the new pieces. A null
    // output is accepted, and that last call passes simply by returning.
    std::vector<std::string> viaPointer{"x"};
    DataModel::parse("a,b", ",", &viaPointer);
    EXPECT_EQ(viaPointer, (V{"x", "a", "b"}));
    DataModel::parse("a,b", ",", static_cast<std::vector<std::string>*>(nullptr));
}

TEST(DataModelJson, RootMemberWithCommentsOrNull) {
    // One comment stands before the root and one inside it, so both places have to be tolerated by
    // the reader.
    const std::string text = "// leading\n{ /* inner */ \"a\": [1, 2], \"b\": \"x\" }";
    EXPECT_EQ(DataModel::getJsonValue(text, "a").size(), 2u);
    EXPECT_EQ(DataModel::getJsonValue(text, "b").asString(), "x");
    EXPECT_TRUE(DataModel::getJsonValue(text, "missing").isNull());
    // Text that breaks off, a root that is an array and a null string all give a null value, the
    // same answer as a missing member. A caller cannot tell these cases apart from the result.
    EXPECT_TRUE(DataModel::getJsonValue("{\"a\": ", "a").isNull());
    EXPECT_TRUE(DataModel::getJsonValue("[1, 2]", "a").isNull());
    EXPECT_TRUE(DataModel::getJsonValue(static_cast<const engine::String*>(nullptr), "a").isNull());
}

class DataModelTest : public DataFixture {};

TEST_F(DataModelTest, SkillFilesFeedOneListAndEarliestNameWins) {
    useDataSet("catalogue");
    auto& skills = g_GlobalAppData.getSkillList();
    // skill.json: shot, dup, unnamed (null dropped); skill_hero.json: dup, hero_laser;
    // skill_monster.json: dup, enemy_shot.
    ASSERT_EQ(skills.size(), 7u);
    // The order matters as much as the names: records stand in file order, one file after the
    // other, and repeated names stay in the list. The lookup by name depends on this order.
    std::vector<std::string> names;
    names.reserve(skills.size());
    for (Skill* s : skills) names.push_back(s->getSkillName());
    EXPECT_EQ(names, (std::vector<std::string>{"shot", "dup", "", "dup", "hero_laser", "dup",
                                               "enemy_shot"}));
    // Three records are called "dup". A damage of 1 identifies the one from skill.json, which
    // stands first in the list.
    Skill* dup = g_GlobalAppData.getSkillById("dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_FLOAT_EQ(dup->getAttackDamage(), 1);
    // An empty name is an ordinary key and finds the unnamed record, whereas a null name finds
    // nothing. The lookup also respects case, so "Shot" does not find "shot".
    Skill* unnamed = g_GlobalAppData.getSkillById("");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_FLOAT_EQ(unnamed->getAttackDamage(), 7);
    EXPECT_EQ(g_GlobalAppData.getSkillById("Shot"), nullptr);
    EXPECT_EQ(g_GlobalAppData.getSkillById(nullptr), nullptr);
}

TEST_F(DataModelTest, SkillAndBulletFields) {
    useDataSet("catalogue");
    Skill* shot = g_GlobalAppData.getSkillById("shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getShootType(), 2);
    EXPECT_EQ(shot->getShootTypeVar(), 3);  // 3.9 truncated
    EXPECT_EQ(shot->getTrackBullet(), 1);
    EXPECT_FLOAT_EQ(shot->getTrackDelay(), 0.25f);
    EXPECT_EQ(shot->getTrackSpeed(), 300);
    EXPECT_FLOAT_EQ(shot->getAccAngle(), 0);
    EXPECT_FLOAT_EQ(shot->getAttackDamage(), 12.5f);
    EXPECT_EQ(shot->getBulletKind(), 4);
    EXPECT_EQ(shot->getSkillSound(), "fire");
    EXPECT_FLOAT_EQ(shot->getSkillCercle(), 0.5f);

    ASSERT_EQ(shot->getEffects().size(), 2u);  // the null bullet gives no record
    Effect* circle = shot->getEffects()[0];
    EXPECT_EQ(circle->getModelName(), "b1.png");
    EXPECT_EQ(circle->getEffectResPath(), "bullet_a");
    EXPECT_FLOAT_EQ(circle->getDelayTime(), 0.1f);
    EXPECT_FLOAT_EQ(circle->getStartSpeed(), 500);
    EXPECT_FLOAT_EQ(circle->getStartAngle(), 90);
    EXPECT_EQ(circle->getStartPos(), Point(3, -4));
    EXPECT_EQ(circle->getStartSize(), 16);
    EXPECT_EQ(circle->getHitEffect(), "spark");
    // "sx" without "sy": a circle, and the box stays zero.
    EXPECT_EQ(circle->getCollisionShapeType(), ShapeCircle);
    EXPECT_EQ(circle->getCollisionRect(), Rect());
    EXPECT_FLOAT_EQ(circle->getCollisionRadius(), 0);

    // The expected corner is minus half the size: a box 20 wide and 10 high starts at (-10, -5)
    // and is therefore centred on the origin.
    Effect* box = shot->getEffects()[1];
    EXPECT_EQ(box->getCollisionShapeType(), ShapeRect);
    EXPECT_EQ(box->getCollisionRect(), Rect(-10, -5, 20, 10));

    // A skill without bullets is still a usable record; its effect list is just empty.
    EXPECT_TRUE(g_GlobalAppData.getSkillById("dup")->getEffects().empty());
}

TEST_F(DataModelTest, HeroRecords) {
    useDataSet("catalogue");
    ASSERT_EQ(g_GlobalAppData.getHeroList().size(), 3u);
    Hero* hero = g_GlobalAppData.getHeroById(1000);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getModelName(), "plane0.png");
    EXPECT_FLOAT_EQ(hero->getDataScale(), 1);  // default
    EXPECT_EQ(hero->getConfigLevel(), 2);
    EXPECT_FLOAT_EQ(hero->getConfigLife(), 100);
    EXPECT_FLOAT_EQ(hero->getCurrLife(), 100);
    EXPECT_FLOAT_EQ(hero->getCollisionRadius(), 12);  // read as an int
    EXPECT_EQ(hero->getDestroyEffect(), "destroy_04");
    EXPECT_EQ(hero->getCollisionShapeType(), ShapeCircle);
    EXPECT_EQ(hero->getUnitGroup(), GroupHero);

    // The index is the number in the member's name: slot 3 is empty because "lv3" is absent, and
    // the later levels do not move up to fill it. With six slots, 0 to 5, there is no place for
    // "lv6".
    const size_t mainSizes[6] = {1, 2, 1, 0, 1, 2};  // no "lv3"; "lv6" ignored
    for (int level = 0; level < 6; ++level) {
        EXPECT_EQ(hero->m_MainSkills[level].size(), mainSizes[level]) << "level " << level;
    }
    // Names are resolved to the catalogue's own Skill objects, so comparing pointers is enough.
    // For "dup" this is the same first record that the lookup by name returns.
    EXPECT_EQ(hero->m_MainSkills[1][1]->getSkill(), g_GlobalAppData.getSkillById("dup"));
    EXPECT_FLOAT_EQ(hero->m_MainSkills[1][1]->getSkillDelayTime(), 0);
    EXPECT_EQ(hero->m_AuxiliarySkills[0][0]->getSkill()->getSkillName(), "enemy_shot");
    // A skill name that cannot be found does not remove the entry. The record stays in its slot
    // with a null skill, so code that walks these lists has to check for null.
    ASSERT_EQ(hero->m_AuxiliarySkills[5].size(), 1u);
    EXPECT_EQ(hero->m_AuxiliarySkills[5][0]->getSkill(), nullptr);  // unknown name
    ASSERT_EQ(hero->m_SuperSkills.size(), 1u);
    EXPECT_EQ(hero->m_SuperSkills[0]->getSkill()->getSkillName(), "hero_laser");

    EXPECT_EQ(hero->getTransArmatureFile(), "plane0.ExportJson");
    // The names are taken by position: to the super form, the super loop, then back to normal.
    // With two names the third action is null, so it must be checked before use.
    ASSERT_NE(hero->getTransformSuper(), nullptr);
    EXPECT_EQ(hero->getTransformSuper()->getActionName(), "to_super");
    EXPECT_EQ(hero->getSuperAction()->getActionName(), "super_loop");
    EXPECT_EQ(hero->getTransformNormal(), nullptr);  // only two names given

    Hero* second = g_GlobalAppData.getHeroById(1200);
    EXPECT_EQ(second->getModelName(), "first.png");  // the first of two alike ids
    EXPECT_EQ(second->getDestroyEffect(), "boom");
    EXPECT_FLOAT_EQ(second->getDataScale(), 0.5f);
    EXPECT_EQ(second->getTransformNormal()->getActionName(), "c");  // the fourth is ignored

    // The unknown name is also recorded together with the hero that used it, so the null skill
    // above can be traced back to its data.
    const auto& unresolved = DataModel::sharedInstance()->getUnresolvedNames();
    EXPECT_NE(std::find(unresolved.begin(), unresolved.end(), "hero 1000: skill \"no_such_skill\""),
              unresolved.end());
}

TEST_F(DataModelTest, MonsterRecords) {
    useDataSet("catalogue");
    Monster* monster = g_GlobalAppData.getMonsterById(1);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getUnitGroup(), GroupMonster);
    EXPECT_FLOAT_EQ(monster->getAttackDamage(), 1.0f);
    EXPECT_EQ(monster->getModelKind(), 1);
    EXPECT_FLOAT_EQ(monster->getDataScale(), 0.75f);
    EXPECT_EQ(monster->getMoveAct(), 1);
    EXPECT_EQ(monster->getModelName(), "enemy1.png");
    EXPECT_EQ(monster->getConfigLevel(), 3);  // 3.9 truncated
    EXPECT_FLOAT_EQ(monster->getConfigLife(), 40.5f);
    EXPECT_FLOAT_EQ(monster->getCurrLife(), 40.5f);
    EXPECT_EQ(monster->getScore(), 150);
    EXPECT_FALSE(monster->getImpact());
    EXPECT_EQ(monster->getCollisionShapeType(), ShapeRect);
    // As with bullets, the corner is minus half the size, here 40 by 60. The centre offset is kept
    // apart and is not added into the box: its 10 does not show in the -30.
    EXPECT_EQ(monster->getCollisionRect(), Rect(-20, -30, 40, 60));
    EXPECT_EQ(monster->getCollisionCenterOffset(), Point(0, 10));
    EXPECT_EQ(monster->getNormalAction()->getActionName(), "idle");
    EXPECT_EQ(monster->getTransformAction()->getActionName(), "morph");
    EXPECT_EQ(monster->getDestroySound(), "boom1");
    EXPECT_EQ(monster->getDestroyEffect(), "");  // no replacement for monsters

    // A step with both a skill name and an action is a skill step only.
    ASSERT_EQ(monster->m_Skills.size(), 3u);
    EXPECT_EQ(monster->m_Skills[0]->getSkill()->getSkillName(), "enemy_shot");
    EXPECT_FLOAT_EQ(monster->m_Skills[0]->getSkillDelayTime(), 1.5f);
    EXPECT_EQ(monster->m_Skills[1]->getSkill(), g_GlobalAppData.getSkillById("dup"));
    // A negative delay in a monster's step is kept as it is, unlike the wave delays in the last
    // test, which are held to 0 or more.
    EXPECT_FLOAT_EQ(monster->m_Skills[1]->getSkillDelayTime(), -0.5f);
    EXPECT_EQ(monster->m_Skills[2]->getSkill(), nullptr);
    // A step with only an action goes into a list of its own, with its own delay, and does not
    // take a slot among the skills.
    ASSERT_EQ(monster->m_ActionSteps.size(), 1u);
    EXPECT_EQ(monster->m_ActionSteps[0]->getActionName(), "roll");
    EXPECT_FLOAT_EQ(monster->m_ActionSteps[0]->getActionDelayTime(), 2);

    Monster* boss = g_GlobalAppData.getMonsterById(4000);
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->getDataScale(), 1);
    EXPECT_TRUE(boss->getImpact() == false);  // "impact" absent reads 0
    EXPECT_EQ(boss->getCollisionRect(), Rect());
    EXPECT_EQ(g_GlobalAppData.getMonsterById(2), nullptr);
}

TEST_F(DataModelTest, InitByIdCopiesAndShares) {
    useDataSet("catalogue");
    DataModel* data = DataModel::sharedInstance();
    Hero* source = g_GlobalAppData.getHeroById(1000);
    {
        Hero copy;
        // The return value is the catalogue's record, not the object that was filled in. Changing
        // it would change the source of later copies.
        EXPECT_EQ(data->initHeroById(1000, &copy), source);
        EXPECT_EQ(copy.getModelName(), "plane0.png");
        EXPECT_FLOAT_EQ(copy.getCollisionRadius(), 12);
        EXPECT_FLOAT_EQ(copy.getConfigLife(), 100);
        ASSERT_EQ(copy.m_MainSkills[5].size(), 2u);
        // The copy gets its own step records, so a delay changed in one leaves the catalogue
        // alone. The Skill behind a step and the transform actions are the same objects in both,
        // so a change to those shows everywhere.
        EXPECT_NE(copy.m_MainSkills[5][0], source->m_MainSkills[5][0]);  // a new record
        EXPECT_EQ(copy.m_MainSkills[5][0]->getSkill(), source->m_MainSkills[5][0]->getSkill());
        EXPECT_EQ(copy.getTransformSuper(), source->getTransformSuper());  // shared
        EXPECT_EQ(copy.getUnitGroup(), GroupHero);

        Hero untouched;
        untouched.setModelName("mine");
        // An unknown id returns null and leaves the target as it was, so the earlier model name
        // survives.
        EXPECT_EQ(data->initHeroById(4242, &untouched), nullptr);
        EXPECT_EQ(untouched.getModelName(), "mine");
    }
    Monster* catalogue = g_GlobalAppData.getMonsterById(1);
    Monster copy;
    // Both values differ on purpose from the catalogue's GroupMonster and 1.0, so the last two
    // checks can show that the copy leaves these fields alone.
    copy.setUnitGroup(GroupItem);
    copy.setAttackDamage(9);
    data->initMonsterById(1, &copy);
    EXPECT_EQ(copy.getObjectID(), 1);
    EXPECT_EQ(copy.getScore(), 150);
    EXPECT_EQ(copy.getCollisionRect(), Rect(-20, -30, 40, 60));
    EXPECT_EQ(copy.getCollisionCenterOffset(), Point(0, 10));
    EXPECT_EQ(copy.getDestroySound(), "boom1");
    EXPECT_EQ(copy.getNormalAction(), catalogue->getNormalAction());
    ASSERT_EQ(copy.m_Skills.size(), 3u);
    EXPECT_NE(copy.m_Skills[0], catalogue->m_Skills[0]);
    EXPECT_FLOAT_EQ(copy.m_Skills[0]->getSkillDelayTime(), 1.5f);
    ASSERT_EQ(copy.m_ActionSteps.size(), 1u);
    EXPECT_NE(copy.m_ActionSteps[0], catalogue->m_ActionSteps[0]);
    EXPECT_EQ(copy.m_ActionSteps[0]->getActionName(), "roll");
    EXPECT_EQ(copy.getUnitGroup(), GroupItem);  // not copied
    EXPECT_FLOAT_EQ(copy.getAttackDamage(), 9);
}

TEST_F(DataModelTest, GateLayoutTables) {
    useDataSet("catalogue");
    DataModel* data = DataModel::sharedInstance();
    // Each entry is cut at ";" into pairs and each pair at "," into x and y, so three pairs give
    // three points. An entry without points stays as an empty list, which keeps the index of those
    // after it.
    auto points = data->getGateBasePoint();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], std::vector<Point>{Point(10, 20)});  // the lone 30 is skipped
    EXPECT_EQ(points[1], std::vector<Point>{Point(10, 20)});  // trailing ";" dropped
    EXPECT_EQ(points[2], (std::vector<Point>{Point(1, 2), Point(3, 4), Point(5, 6)}));
    EXPECT_TRUE(points[3].empty());
    // There are two scales and two descriptions here but four point lists. The tables are filled
    // independently, so the size of one is no bound for an index into another.
    EXPECT_EQ(data->getGateScale(), (std::vector<float>{0.5f, 1.25f}));
    EXPECT_EQ(data->getGateDesc(), (std::vector<std::string>{"First gate", "Second gate"}));
}

TEST_F(DataModelTest, ScoringBackgroundAndUpgradeTables) {
    useDataSet("catalogue");
    DataModel* data = DataModel::sharedInstance();
    PassMapBase pass = data->getPassMapBase("Map_01");
    EXPECT_EQ(pass.number, 1);
    EXPECT_EQ(pass.name, "Meadow");
    // The 0 keeps its place in the list, so the four limits still line up by index with the four
    // rates below.
    EXPECT_EQ(pass.ScoreLv, (std::vector<int>{100, 200, 0, 300}));
    EXPECT_EQ(pass.ScoreRate, (std::vector<int>{10, 20, 30, 40}));
    PassMapBase partial = data->getPassMapBase("Map_02");
    EXPECT_EQ(partial.number, 2);
    EXPECT_TRUE(partial.ScoreLv.empty());
    // An unknown map gives a record of defaults and no error. The number 0 and the empty name are
    // what tell it from "Map_02", which exists but lacks its score lists.
    PassMapBase missing = data->getPassMapBase("Map_09");
    EXPECT_EQ(missing.number, 0);
    EXPECT_EQ(missing.name, "");
    EXPECT_TRUE(missing.ScoreLv.empty() && missing.ScoreRate.empty());

    auto bg = data->getMapBg("bg_1");
    ASSERT_EQ(bg.size(), 2u);
    EXPECT_EQ(bg[0].name, "cloud.png");
    EXPECT_FLOAT_EQ(bg[0].x, 1.5f);
    EXPECT_FLOAT_EQ(bg[1].y, 900);
    EXPECT_TRUE(data->getMapBg("bg_9").empty());

    auto diamond = data->getShuZhi(ShuZhiDiamond);
    ASSERT_EQ(diamond.size(), 3u);
    EXPECT_EQ(diamond[1].type, ShuZhiDiamond);
    EXPECT_EQ(diamond[1].Value, 10);  // 10.9 truncated
    EXPECT_EQ(diamond[1].Price, 200);
    EXPECT_EQ(diamond[2].Value, -3);  // toward zero
    EXPECT_EQ(data->getShuZhi(ShuZhiGongji).size(), 6u);
    // A kind without data and a value outside the named kinds, here 9, both give an empty list, so
    // the argument is not used as an unchecked index.
    EXPECT_TRUE(data->getShuZhi(ShuZhiHudun).empty());
    EXPECT_TRUE(data->getShuZhi(static_cast<ShuZhiType>(9)).empty());
}

TEST_F(DataModelTest, TutorialScripts) {
    useDataSet("catalogue");
    auto steps = DataModel::sharedInstance()->getBaseNovice("gateMap_1");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FLOAT_EQ(steps[0].getTime(), 1.5f);
    EXPECT_FLOAT_EQ(steps[0].getAfter(), 2);
    EXPECT_FALSE(steps[0].getFinish());
    // Each step carries the key of the script it belongs to, not a name of its own.
    EXPECT_EQ(steps[0].getName(), "gateMap_1");
    ASSERT_EQ(steps[0].getDialogs().size(), 2u);
    EXPECT_EQ(steps[0].getDialogs()[1].getRoleId(), 2);
    EXPECT_EQ(steps[0].getDialogs()[1].getContent(), "Hi");
    EXPECT_EQ(steps[0].getEvent(), "show_bomb");
    EXPECT_TRUE(steps[1].getFinish());
    EXPECT_EQ(steps[1].getEvent(), "");
    // An unknown key and a null key both give an empty script, so a caller can loop over the
    // result without a check.
    EXPECT_TRUE(DataModel::sharedInstance()->getBaseNovice("gateMap_9").empty());
    EXPECT_TRUE(DataModel::sharedInstance()->getBaseNovice(nullptr).empty());
}

TEST_F(DataModelTest, BrokenAndMissingFilesLeaveTheirListsEmpty) {
    useDataSet("broken");
    DataModel* data = DataModel::sharedInstance();
    EXPECT_TRUE(g_GlobalAppData.getSkillList().empty());
    EXPECT_TRUE(g_GlobalAppData.getHeroList().empty());
    EXPECT_EQ(g_GlobalAppData.getHeroById(1000), nullptr);
    // A monster whose members have the wrong kinds still loads, with the defaults.
    ASSERT_EQ(g_GlobalAppData.getMonsterList().size(), 2u);
    Monster* monster = g_GlobalAppData.getMonsterList()[0];
    EXPECT_EQ(monster->getObjectID(), 0);
    EXPECT_FLOAT_EQ(monster->getConfigLife(), 0);
    // A number where text is expected is turned into text, while text where a number is expected
    // falls back to 0, as the id and life above show.
    EXPECT_EQ(monster->getModelName(), "12");
    EXPECT_TRUE(monster->m_Skills.empty());

    // The task list still loads, so a broken file costs only its own records and does not stop the
    // rest.
    EXPECT_EQ(data->getTaskList().size(), 1u);
    EXPECT_TRUE(data->getGateBasePoint().empty());  // "point" is no list
    // The middle entry reads as 0 instead of being dropped, so the 2 keeps its index.
    EXPECT_EQ(data->getGateScale(), (std::vector<float>{1, 0, 2}));
    EXPECT_TRUE(data->getGateDesc().empty());
    EXPECT_TRUE(data->getShuZhi(ShuZhiGongji).empty());
    EXPECT_EQ(data->getPassMapBase("Map_01").number, 0);
    EXPECT_TRUE(data->getBaseNovice("gateMap_1").empty());

    const auto& problems = data->getLoadProblems();
    // Compares whole messages, so a change of wording or file name in a report fails here.
    auto has = [&](const std::string& text) {
        return std::find(problems.begin(), problems.end(), text) != problems.end();
    };
    // Three kinds of failure have their own wording: text that does not parse, a file that parses
    // but lacks its main member, and a file that cannot be read.
    EXPECT_TRUE(has("test/skill.json is not valid JSON"));
    EXPECT_TRUE(has("test/skill_monster.json has no member \"skill\""));
    EXPECT_TRUE(has("cannot read test/hero.json"));
    EXPECT_TRUE(has("cannot read base/level.json"));
    // Values of the wrong kind are reported with their file.
    EXPECT_TRUE(
        has("test/monster.json: \"monsterID\" is text where a number is expected; using "
            "the default"));
    EXPECT_TRUE(
        has("test/monster.json: \"monster_life\" is text where a number is expected; "
            "using the default"));
    EXPECT_FLOAT_EQ(g_GlobalAppData.getMonsterById(8)->getConfigLife(), 0);
}

// Numbers that would size a battle or make it wait forever are held to their bounds.
TEST_F(DataModelTest, OutOfRangeCountsAndTimesAreBoundedAndReported) {
    useDataSet("broken");
    std::vector<std::string> problems;
    GameMap* map = nullptr;
    {
        // The gate's problems are collected while it is being read, so the sink has to exist
        // before the lookup. It puts "gate 1" in front of each message, and the block ends its
        // life before the results are checked.
        JsonRead::ProblemSink sink(problems, "gate 1");
        map = g_GlobalAppData.getGameMapById(1);
    }
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getFightGroups().size(), 1u);
    FightObjectGroup* wave = map->getFightGroups()[0];
    EXPECT_EQ(wave->getMonsterNum(), 1000);
    // The file says 1e+308, which is far beyond the range of a float, so the limit has to be
    // applied before the value is narrowed.
    EXPECT_FLOAT_EQ(wave->getDelayTime(), 3600);
    ASSERT_EQ(wave->getMovements().size(), 1u);
    EXPECT_FLOAT_EQ(wave->getMovements()[0]->getDelayTime(), 0);
    // Comparing the whole list also fixes the order, the wave's own members before those of its
    // movement, and shows that nothing else was reported.
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "gate 1: \"monster_number\" is 2000000000, outside 0 to 1000; using 1000",
                  "gate 1: \"time_0\" is 1e+308, outside 0 to 3600; using 3600",
                  "gate 1: \"delay\" is -4, outside 0 to 3600; using 0"}));
}

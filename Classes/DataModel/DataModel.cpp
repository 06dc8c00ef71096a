/*
 * Loads the game's JSON tables into memory and answers look-ups from them. init() reads the files
 * in a fixed order: skills come before heroes and monsters, whose records are linked to skills by
 * name, and tasks come before the stored progress that is laid over them. Skill, hero and monster
 * records go into the shared lists of g_GlobalAppData, while tasks, gate data and tutorial scripts
 * stay in the object. Three tables are kept as raw text and parsed again at each look-up. Units in
 * play are not the catalogue records themselves: initHeroById() and initMonsterById() copy a
 * record into a target, which shares its Skill and some action objects with the catalogue.
 */
#include "Classes/DataModel/DataModel.h"

#include "Classes/Common.h"
#include "Classes/DataModel/DropItem.h"
#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/DataModel/JsonRead.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/SpriteUnit/Hero.h"
#include "Classes/SpriteUnit/Monster.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "engine/core/Format.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

using namespace JsonRead;

namespace {

// Owned here: made by sharedInstance() and deleted by purgeSharedInstance(). Neither function
// takes a lock, so first use and purge must not run on two threads at once.
DataModel* g_sharedDataModel = nullptr;

// Bounds for numbers that size what a battle allocates or how long it waits: well beyond
// any content (at most 9 monsters a wave, 17 minutes a level, 24000 life), so only a
// broken table meets them.
constexpr int kMaxWaveMembers = 1000;
// Upper bound for the delays read from the tables. The lower bound is 0 except for the steps of a
// monster, which may go down to minus this value.
constexpr float kMaxSeconds = 3600;
constexpr float kMaxLife = 1e9f;

// Indexed by ShuZhiType in getShuZhi(), so the order must match the enumerators; a new type needs
// its key at the same position.
const char* const kShuZhiKeys[kShuZhiTypeCount] = {"diamond", "shenyi", "gongji",
                                                   "baoji",   "hudun",  "fengbao"};

// Uses the member parse(), so a trailing comma adds no number: "100,200," gives 100 and 200, and
// an empty text gives an empty list.
std::vector<int> intList(const std::string& text) {
    std::vector<std::string> fields;
    DataModel::parse(text, ",", fields);
    std::vector<int> out;
    out.reserve(fields.size());
    for (const auto& field : fields) out.push_back(textToInt(field));
    return out;
}

// Makes a new record on each call; the hero that receives it through a setter holds the pointer.
UnitAction* actionFrom(const Json::Value& name, float delay) {
    return new UnitAction(asString(name), delay);
}

}  // namespace

DataModel* DataModel::sharedInstance() {
    if (!g_sharedDataModel) {
        // The pointer is set before init() runs, so a call of sharedInstance() during loading gets
        // this same object, partly filled, instead of starting a second load.
        g_sharedDataModel = new DataModel();
        g_sharedDataModel->init();
    }
    return g_sharedDataModel;
}

// Works without a catalogue too, since deleting null does nothing. References to the old object,
// and record pointers taken from g_GlobalAppData, must not be used after this call.
void DataModel::purgeSharedInstance() {
    delete g_sharedDataModel;
    g_sharedDataModel = nullptr;
    g_GlobalAppData.clearCatalogue();
}

DataModel::~DataModel() = default;

// The lists are emptied first because the loaders below append to them; without that, a second
// init() would double the skills, heroes and monsters and repeat old problems in the report. A
// table that fails to load does not change the result, which is true in any case: callers learn of
// failures from getLoadProblems().
bool DataModel::init() {
    g_GlobalAppData.clearCatalogue();
    m_loadProblems.clear();
    m_unresolvedNames.clear();

    m_levelText = readText("base/level.json");
    // What the tables hold of the wrong kind or out of range goes into the load report.
    ProblemSink catalogue(m_loadProblems, "catalogue");

    // The three files feed one skill list. The root member is "skill" in the first and third file
    // but "skill_hero" in the second. They must be loaded before the units, because a name is
    // looked up once, while its unit is built.
    loadSkills("test/skill.json", "skill");
    loadSkills("test/skill_hero.json", "skill_hero");
    loadSkills("test/skill_monster.json", "skill");

    {
        const Json::Value heroes = readTable("test/hero.json", "hero");
        // The braces end this sink before the monsters are read, so it covers the hero records
        // alone.
        ProblemSink problems(m_loadProblems, "test/hero.json");
        for (unsigned i = 0; i < arraySize(heroes); ++i) {
            if (Hero* hero = getHeroFromParseArray(element(heroes, i))) {
                g_GlobalAppData.getHeroList().push_back(hero);
            }
        }
    }
    {
        const Json::Value monsters = readTable("test/monster.json", "monster");
        ProblemSink problems(m_loadProblems, "test/monster.json");
        for (unsigned i = 0; i < arraySize(monsters); ++i) {
            if (Monster* monster = getMonsterFromParseArray(element(monsters, i))) {
                g_GlobalAppData.getMonsterList().push_back(monster);
            }
        }
    }

    // The order matters: restoreTaskProgress() changes tasks already in the list and creates none,
    // so run before loadTasks() it would find nothing to restore.
    loadTasks();
    restoreTaskProgress();
    loadGatePoints();

    m_novice = readTable("base/Novice.json", "novice");

    // An entry is added for each element of the table, whatever it holds, so the index of a text
    // stays the index of its element.
    const Json::Value descs = readTable("base/gateDesc.json", "desc");
    m_gateDescs.clear();
    for (unsigned i = 0; i < arraySize(descs); ++i)
        m_gateDescs.push_back(asString(element(descs, i)));

    m_mapText = readText("test/Map.json");
    m_mapBgText = readText("base/mapBg.json");
    return true;
}

// Does not check the content. Broken JSON in such a text shows up later, when getJsonValue()
// returns null for a look-up, and is not put into the load report here.
std::string DataModel::readText(const char* file) {
    auto data = engine::FileUtils::shared().getFileData(file);
    if (!data) {
        ROOKLOG("DataModel: cannot read %s; its table stays empty", file);
        m_loadProblems.push_back(engine::format("cannot read %s", file));
        return std::string();
    }
    return *data;
}

// The three failures, an unreadable file, invalid JSON and a missing member, are each logged and
// recorded, and each gives a null value. The loaders then have no elements to loop over and leave
// their lists empty.
Json::Value DataModel::readTable(const char* file, const char* key) {
    auto data = engine::FileUtils::shared().getFileData(file);
    if (!data) {
        ROOKLOG("DataModel: cannot read %s; its table stays empty", file);
        m_loadProblems.push_back(engine::format("cannot read %s", file));
        return Json::Value();
    }
    Json::Value root;
    std::string errors;
    // The parser's own message goes to the log only; the load report gets the shorter text below.
    if (!parseDocument(*data, root, &errors)) {
        ROOKLOG("DataModel: %s is not valid JSON (%s); its table stays empty", file,
                errors.c_str());
        m_loadProblems.push_back(engine::format("%s is not valid JSON", file));
        return Json::Value();
    }
    if (!hasMember(root, key)) {
        ROOKLOG("DataModel: %s has no member \"%s\"", file, key);
        m_loadProblems.push_back(engine::format("%s has no member \"%s\"", file, key));
        return Json::Value();
    }
    return member(root, key);
}

Json::Value DataModel::getJsonValue(const engine::String* text, const std::string& key) {
    return text ? getJsonValue(text->getString(), key) : Json::Value();
}

// Parses the whole text on each call, so a caller that needs several members of a large text
// should not call this in a loop. Unlike readTable(), it neither logs nor records a failure:
// invalid JSON and an absent key look alike to the caller.
Json::Value DataModel::getJsonValue(const std::string& text, const std::string& key) {
    Json::Value root;
    if (!parseDocument(text, root)) return Json::Value();
    // Returned by value because root is destroyed when the function ends; a reference to its
    // member would dangle.
    return member(root, key.c_str());
}

void DataModel::parse(const std::string& text, const char* delimiter,
                      std::vector<std::string>& out) {
    // As the free parse, but an empty last field is not kept.
    ::parse(text, delimiter, out);
    // Relies on the free parse having appended at least one field, since back() needs a vector
    // that is not empty. One field at most is removed: "a,," leaves "a" and one empty field.
    if (out.back().empty()) out.pop_back();
}

// A null `out` makes the call do nothing.
void DataModel::parse(const std::string& text, const char* delimiter,
                      std::vector<std::string>* out) {
    if (out) parse(text, delimiter, *out);
}

// Kept apart from m_loadProblems: here the table itself was readable, but a name in it led
// nowhere.
void DataModel::noteUnresolved(const std::string& what) {
    ROOKLOG("DataModel: %s matches no record", what.c_str());
    m_unresolvedNames.push_back(what);
}

// Appends without clearing, which lets init() call it once per file to build a single list. Null
// elements are skipped.
void DataModel::loadSkills(const char* file, const char* key) {
    const Json::Value skills = readTable(file, key);
    ProblemSink problems(m_loadProblems, file);
    for (unsigned i = 0; i < arraySize(skills); ++i) {
        if (Skill* skill = getSkillFromParseArray(element(skills, i))) {
            g_GlobalAppData.getSkillList().push_back(skill);
        }
    }
}

// Ownership of the new record goes to the caller; loadSkills() hands it to the catalogue's list.
// The effects keep the order they have under "main".
Skill* DataModel::getSkillFromParseArray(const Json::Value& value) {
    if (value.isNull()) return nullptr;
    auto* skill = new Skill();
    skill->setSkillName(readString(value, "name"));
    skill->setShootType(readInt(value, "shoot_kind"));
    skill->setShootTypeVar(readInt(value, "shoot_kind_var"));
    skill->setTrackBullet(readInt(value, "track_bullet"));
    skill->setTrackDelay(readFloatIn(value, "track_delay", 0, kMaxSeconds));
    skill->setTrackSpeed(readInt(value, "track_speed"));
    // Not read from the table: a record starts with 0 here.
    skill->setAccAngle(0);
    skill->setAttackDamage(readFloat(value, "attack"));
    skill->setBulletKind(readInt(value, "bullet_kind"));
    skill->setSkillSound(readString(value, "skill_sound"));
    skill->setSkillCercle(readFloat(value, "sound_cercle"));
    const Json::Value& effects = member(value, "main");
    for (unsigned i = 0; i < arraySize(effects); ++i) {
        if (Effect* effect = getEffectFromParseArray(element(effects, i))) {
            skill->getEffects().push_back(effect);
        }
    }
    return skill;
}

// The collision shape is not named in the table but follows from the two sizes "sx" and "sy".
Effect* DataModel::getEffectFromParseArray(const Json::Value& value) {
    if (value.isNull()) return nullptr;
    auto* effect = new Effect();
    effect->setModelName(readString(value, "modle"));
    effect->setEffectResPath(readString(value, "plist"));
    effect->setDelayTime(readFloatIn(value, "time", 0, kMaxSeconds));
    effect->setStartSpeed(readFloat(value, "speed"));
    effect->setStartAngle(readFloat(value, "angle"));
    effect->setStartPos(engine::Point(readFloat(value, "px"), readFloat(value, "py")));
    effect->setStartSize(readInt(value, "startsize"));
    float sx = readFloat(value, "sx");
    float sy = readFloat(value, "sy");
    // Both sizes must be non-zero for a rectangle, which is centred on the effect's own origin: sx
    // 20 and sy 10 give a Rect at (-10, -5) that is 20 wide and 10 high. If either is 0, the shape
    // is a circle and the other size is ignored.
    if (sx != 0 && sy != 0) {
        effect->setCollisionShapeType(ShapeRect);
        effect->setCollisionRect(engine::Rect(-sx / 2, -sy / 2, sx, sy));
    } else {
        effect->setCollisionShapeType(ShapeCircle);
    }
    // Set for both shapes, as no radius is read from the table.
    effect->setCollisionRadius(0);
    effect->setHitEffect(readString(value, "hit"));
    return effect;
}

Movement* DataModel::getMovementFromJson(const Json::Value& value) {
    if (value.isNull()) return nullptr;
    auto* movement = new Movement();
    movement->setDelayTime(readFloatIn(value, "delay", 0, kMaxSeconds));
    movement->setStartSpeed(readFloat(value, "speed"));
    movement->setStartAngle(readFloat(value, "angle"));
    movement->setPlistName(readString(value, "plist"));
    return movement;
}

// Adds one entry per name, even when the name is unknown: the FightSkill then holds a null skill.
// This keeps positions in `out` equal to those in the table, so code that uses the lists must
// expect null from getSkill(). With names "a" and "b" and no record for "b", two entries are
// added, the second with null, and "b" is noted under `owner`.
void DataModel::fillSkillNames(const Json::Value& names, std::vector<FightSkill*>& out,
                               const std::string& owner) {
    for (unsigned i = 0; i < arraySize(names); ++i) {
        std::string name = asString(element(names, i));
        Skill* skill = g_GlobalAppData.getSkillById(name.c_str());
        if (!skill) noteUnresolved(engine::format("%s: skill \"%s\"", owner.c_str(), name.c_str()));
        out.push_back(new FightSkill(skill, 0));
    }
}

// The skills must already be in g_GlobalAppData, since their names are turned into pointers here
// and not looked up again.
Hero* DataModel::getHeroFromParseArray(const Json::Value& value) {
    if (value.isNull()) return nullptr;
    auto* hero = new Hero();
    hero->setObjectID(readInt(value, "heroID"));
    hero->setModelName(readString(value, "hero_moddle"));
    hero->setDataScale(readFloat(value, "data_size", 1));
    hero->setConfigLevel(readInt(value, "hero_lv"));
    hero->setConfigLife(readFloatIn(value, "hero_life", 0, kMaxLife));
    // The horizontal size serves directly as the radius of the circle and is not halved.
    hero->setCollisionRadius(static_cast<float>(readInt(value, "hero_size_x")));
    std::string destroy = readString(value, "destroy");
    hero->setDestroyEffect(destroy.empty() ? "destroy_04" : destroy);
    hero->setCollisionShapeType(ShapeCircle);

    const std::string owner = engine::format("hero %d", hero->getObjectID());
    const Json::Value& mainSkills = member(value, "skill_main");
    const Json::Value& auxSkills = member(value, "skill_auxiliary");
    // The keys start at zero: "lv0" fills index 0, up to kLevelCount - 1. Main and auxiliary
    // skills have a list per level, while the super skills below have one list for the whole hero.
    for (int level = 0; level < Hero::kLevelCount; ++level) {
        std::string key = engine::format("lv%d", level);
        fillSkillNames(member(mainSkills, key.c_str()), hero->m_MainSkills[level], owner);
        fillSkillNames(member(auxSkills, key.c_str()), hero->m_AuxiliarySkills[level], owner);
    }
    fillSkillNames(member(value, "skill_super"), hero->m_SuperSkills, owner);

    hero->setTransArmatureFile(readString(value, "hero_chang_form"));
    const Json::Value& acts = member(value, "hero_chang_form_act");
    // The position in the list decides the role: first the change into the super form, then the
    // action of that form, then the change back to normal. A shorter list leaves the remaining
    // actions as the Hero constructor set them.
    unsigned actCount = arraySize(acts);
    if (actCount > 0) hero->setTransformSuper(actionFrom(element(acts, 0), 0));
    if (actCount > 1) hero->setSuperAction(actionFrom(element(acts, 1), 0));
    if (actCount > 2) hero->setTransformNormal(actionFrom(element(acts, 2), 0));
    hero->updateInitElement();
    return hero;
}

// As with heroes, the skills must be loaded first. The "skill" list of the table mixes attacks and
// animations, which are sorted here into m_Skills and m_ActionSteps.
Monster* DataModel::getMonsterFromParseArray(const Json::Value& value) {
    if (value.isNull()) return nullptr;
    auto* monster = new Monster();
    monster->setObjectID(readInt(value, "monsterID"));
    monster->setModelKind(readInt(value, "moddle_kind"));
    monster->setDataScale(readFloat(value, "data_size", 1));
    monster->setMoveAct(readInt(value, "move_act"));
    monster->setModelName(readString(value, "monster_moddle"));
    monster->setConfigLevel(readInt(value, "monster_lv"));
    monster->setConfigLife(readFloatIn(value, "monster_life", 0, kMaxLife));
    monster->setScore(readInt(value, "monster_score"));
    float w = readFloat(value, "monster_size_x");
    float h = readFloat(value, "monster_size_y");
    monster->setCollisionCenterOffset(
        engine::Point(readFloat(value, "size_x_var"), readFloat(value, "size_y_var")));
    monster->setImpact(readInt(value, "impact") != 0);
    monster->setDestroyEffect(readString(value, "destroy"));
    monster->setNormalAction(new UnitAction(readString(value, "actnormal"), 0));
    monster->setTransformAction(new UnitAction(readString(value, "change_form_act"), 0));
    monster->setCollisionShapeType(ShapeRect);
    // Centred on the origin: 40 by 30 gives a Rect at (-20, -15). A shift of the body is not
    // worked into it but kept separately as the collision centre offset.
    monster->setCollisionRect(engine::Rect(-w / 2, -h / 2, w, h));

    const std::string owner = engine::format("monster %d", monster->getObjectID());
    const Json::Value& steps = member(value, "skill");
    for (unsigned i = 0; i < arraySize(steps); ++i) {
        const Json::Value& step = element(steps, i);
        // The one time in these tables whose range reaches below zero, so code that uses step
        // delays must accept negative values.
        float time = readFloatIn(step, "time", -kMaxSeconds, kMaxSeconds);
        std::string skillName = readString(step, "skill_name");
        // A step with a skill name counts as an attack, and an "act" beside it is not read. Both
        // lists keep the order of the table, but how attacks and actions alternated can be told
        // only from their times.
        if (!skillName.empty()) {
            Skill* skill = g_GlobalAppData.getSkillById(skillName.c_str());
            if (!skill) {
                // As for heroes, the entry is still added below, with a null skill, so the number
                // and times of the attacks stay as in the table.
                noteUnresolved(
                    engine::format("%s: skill \"%s\"", owner.c_str(), skillName.c_str()));
            }
            monster->m_Skills.push_back(new FightSkill(skill, time));
        } else {
            monster->m_ActionSteps.push_back(new UnitAction(readString(step, "act"), time));
        }
    }
    monster->setDestroySound(readString(value, "destroy_sound"));
    monster->updateInitElement();
    return monster;
}

// With a null `target` this is a plain look-up that returns the catalogue record. The skill lists
// are appended to, not replaced, so the target should come with empty lists; filling the same
// target twice would give it each skill twice.
Hero* DataModel::initHeroById(int id, Hero* target) {
    Hero* source = g_GlobalAppData.getHeroById(id);
    if (!source || !target) return source;
    target->setObjectID(source->getObjectID());
    target->setModelName(source->modelName());
    target->setDataScale(source->getDataScale());
    target->setConfigLevel(source->getConfigLevel());
    target->setConfigLife(source->getConfigLife());
    target->setCollisionShapeType(source->getCollisionShapeType());
    target->setCollisionRadius(source->getCollisionRadius());
    target->setCollisionRect(source->getCollisionRect());
    target->setDestroyEffect(source->getDestroyEffect());
    // Each target gets FightSkill objects of its own with a delay of 0, but they point to the
    // catalogue's Skill, so a change to that Skill reaches all units using it.
    auto copyList = [](const std::vector<FightSkill*>& from, std::vector<FightSkill*>& to) {
        for (FightSkill* skill : from) to.push_back(new FightSkill(skill->getSkill(), 0));
    };
    for (int level = 0; level < Hero::kLevelCount; ++level) {
        copyList(source->m_MainSkills[level], target->m_MainSkills[level]);
    }
    for (int level = 0; level < Hero::kLevelCount; ++level) {
        copyList(source->m_AuxiliarySkills[level], target->m_AuxiliarySkills[level]);
    }
    copyList(source->m_SuperSkills, target->m_SuperSkills);
    target->setTransArmatureFile(source->getTransArmatureFile());
    // These three hand over the pointer itself, so source and target use the same UnitAction
    // objects and a change through one is seen through the other.
    target->setTransformSuper(source->getTransformSuper());
    target->setSuperAction(source->getSuperAction());
    target->setTransformNormal(source->getTransformNormal());
    return source;
}

// Does nothing when the id is unknown or `target` is null, and gives no sign of it, unlike
// initHeroById(), which returns the record.
void DataModel::initMonsterById(int id, Monster* target) {
    Monster* source = g_GlobalAppData.getMonsterById(id);
    if (!source || !target) return;
    target->setObjectID(source->getObjectID());
    target->setModelKind(source->getModelKind());
    target->setDataScale(source->getDataScale());
    target->setMoveAct(source->getMoveAct());
    target->setModelName(source->modelName());
    target->setConfigLevel(source->getConfigLevel());
    target->setConfigLife(source->getConfigLife());
    target->setScore(source->getScore());
    target->setImpact(source->getImpact());
    target->setCollisionShapeType(source->getCollisionShapeType());
    target->setCollisionRadius(source->getCollisionRadius());
    target->setCollisionRect(source->getCollisionRect());
    target->setCollisionCenterOffset(source->getCollisionCenterOffset());
    target->setDestroyEffect(source->getDestroyEffect());
    // The normal and transform actions are shared with the catalogue, whereas the timed steps
    // further down become the target's own copies.
    target->setNormalAction(source->getNormalAction());
    target->setTransformAction(source->getTransformAction());
    // A target holding as many records as the definition is an enemy of it taken back by
    // its pool: they are set again in place instead of made anew.
    if (target->m_Skills.size() == source->m_Skills.size()) {
        for (std::size_t i = 0; i < source->m_Skills.size(); ++i) {
            target->m_Skills[i]->setSkill(source->m_Skills[i]->getSkill());
            target->m_Skills[i]->setSkillDelayTime(source->m_Skills[i]->getSkillDelayTime());
        }
    } else {
        // Appends behind whatever the target holds, so this branch is meant for a new target: 3
        // records in the definition and none in the target give 3 new ones.
        target->m_Skills.reserve(target->m_Skills.size() + source->m_Skills.size());
        for (FightSkill* skill : source->m_Skills) {
            target->m_Skills.push_back(
                new FightSkill(skill->getSkill(), skill->getSkillDelayTime()));
        }
    }
    // Decided separately from the skills, so one list may be reused while the other is filled
    // anew.
    if (target->m_ActionSteps.size() == source->m_ActionSteps.size()) {
        for (std::size_t i = 0; i < source->m_ActionSteps.size(); ++i) {
            target->m_ActionSteps[i]->setActionName(source->m_ActionSteps[i]->getActionName());
            target->m_ActionSteps[i]->setActionDelayTime(
                source->m_ActionSteps[i]->getActionDelayTime());
        }
    } else {
        target->m_ActionSteps.reserve(target->m_ActionSteps.size() + source->m_ActionSteps.size());
        for (UnitAction* step : source->m_ActionSteps) {
            target->m_ActionSteps.push_back(
                new UnitAction(step->getActionName(), step->getActionDelayTime()));
        }
    }
    target->setDestroySound(source->getDestroySound());
}

// Builds one wave of a level with its drops and movements. The monster is kept as an id and not
// looked up here, so an unknown id is not noticed at this point.
FightObjectGroup* DataModel::getFightGroupFromJson(const Json::Value& value) {
    if (value.isNull()) return nullptr;
    auto* group = new FightObjectGroup();
    group->setRun(readInt(value, "run"));
    group->setMonsterNum(readIntIn(value, "monster_number", 0, kMaxWaveMembers));
    group->setMonsterID(readInt(value, "monsterID"));
    group->setMonsterLevel(readInt(value, "monster_lv"));
    group->setKind(readInt(value, "kind"));
    group->setDelayTime(readFloatIn(value, "time_0", 0, kMaxSeconds));
    group->setStartPosition(engine::Point(static_cast<float>(readInt(value, "position_x")),
                                          static_cast<float>(readInt(value, "position_y"))));
    group->setScore(readInt(value, "score"));
    group->setisFinish(readBool(value, "win_key"));
    group->setSpecial(readString(value, "Modification"));
    const Json::Value& drop = member(value, "drop");
    // "drop" maps item names to amounts, as in {"b": 2, "a": 1}, which gives the items a with 1
    // and b with 2. The check is needed because getMemberNames() accepts only an object or null
    // and fails on any other kind.
    if (drop.isObject()) {
        // getMemberNames lists the names in ascending byte order.
        for (const std::string& name : drop.getMemberNames()) {
            auto* item = new DropItem();
            item->setName(name);
            item->setDropNum(asInt(member(drop, name.c_str())));
            group->getDropItems().push_back(item);
        }
    }
    const Json::Value& movements = member(value, "main");
    for (unsigned i = 0; i < arraySize(movements); ++i) {
        if (Movement* movement = getMovementFromJson(element(movements, i))) {
            group->getMovements().push_back(movement);
        }
    }
    return group;
}

// Only a null value gives null. A value of another wrong kind is logged and still gives a map, so
// a caller cannot tell from the pointer alone that the level has waves.
GameMap* DataModel::getGameMapFromJson(const Json::Value& value) {
    if (value.isNull()) return nullptr;
    auto* map = new GameMap();
    if (!value.isArray()) ROOKLOG("DataModel: a level map is not a list of waves");
    for (unsigned i = 0; i < arraySize(value); ++i) {
        if (FightObjectGroup* group = getFightGroupFromJson(element(value, i))) {
            map->getFightGroups().push_back(group);
        }
    }
    return map;
}

// Sets each task to open with progress 0; what the player has reached comes afterwards from
// restoreTaskProgress().
void DataModel::loadTasks() {
    const Json::Value tasks = readTable("base/task.json", "task");
    m_taskList.clear();
    for (unsigned i = 0; i < arraySize(tasks); ++i) {
        const Json::Value& value = element(tasks, i);
        if (value.isNull()) continue;
        Task task;
        task.setId(readInt(value, "id"));
        task.setType(static_cast<TaskType>(readInt(value, "type")));
        task.setNeed(readInt(value, "need"));
        task.setReward(intList(readString(value, "reward")));
        task.setTitle(readString(value, "title"));
        task.setDesc(readString(value, "desc"));
        task.setState(Task::kStateOpen);
        task.setProgress(0);
        m_taskList.push_back(task);
    }
}

// Reads what saveTask() wrote: records "id,progress,state" separated by ";". A record "12,5,S"
// gives task 12 the progress 5 and the state S. Tasks without a record stay open at 0, and a
// record whose id is no longer in the table is dropped silently.
void DataModel::restoreTaskProgress() {
    std::string stored = SaveKeys::kTaskProcess.read(engine::KeyValueStore::shared());
    if (stored.empty()) return;
    std::vector<std::string> records;
    parse(stored, ";", records);
    for (const auto& record : records) {
        std::vector<std::string> fields;
        parse(record, ",", fields);
        // A record cut short is skipped; fields after the third are ignored.
        if (fields.size() < 3) continue;
        int id = textToInt(fields[0]);
        int state = textToInt(fields[2]);
        // The test relies on the state constants being numbered from open, the lowest, to claimed,
        // the highest. A new state must lie between them or its stored records are rejected.
        if (state < Task::kStateOpen || state > Task::kStateClaimed) {
            ROOKLOG("DataModel: stored task %d has state %d; record ignored", id, state);
            continue;
        }
        for (Task& task : m_taskList) {
            if (task.getId() != id) continue;
            task.setProgress(textToInt(fields[1]));
            task.setState(state);
            // The first task with this id takes the record; ids are expected to be unique.
            break;
        }
    }
}

// Each element of "point" is one string for one gate: "10,20;30,40;" gives the points (10, 20) and
// (30, 40).
void DataModel::loadGatePoints() {
    const Json::Value points = readTable("base/gatePoint.json", "point");
    m_gateBasePoints.clear();
    for (unsigned i = 0; i < arraySize(points); ++i) {
        std::vector<std::string> pieces;
        parse(asString(element(points, i)), ";", pieces);
        std::vector<engine::Point> gate;
        for (const auto& piece : pieces) {
            std::vector<std::string> fields;
            parse(piece, ",", fields);
            // A piece without both coordinates is left out, which shifts later points of the same
            // gate forward.
            if (fields.size() < 2) continue;
            gate.emplace_back(static_cast<float>(textToInt(fields[0])),
                              static_cast<float>(textToInt(fields[1])));
        }
        // Added even when no point was usable, so the index of a gate stays equal to its index in
        // the table.
        m_gateBasePoints.push_back(gate);
    }
    // The file is read and parsed a second time for its other member, so if it cannot be read, the
    // load report names it twice.
    const Json::Value scales = readTable("base/gatePoint.json", "scale");
    m_gateScales.clear();
    for (unsigned i = 0; i < arraySize(scales); ++i)
        m_gateScales.push_back(asFloat(element(scales, i)));
}

// Returns a copy: changing a task in it does not change the catalogue. Use finishTask() and
// getTaskReward() for that, and fetch the list again afterwards.
std::vector<Task> DataModel::getTaskList() const {
    return m_taskList;
}

// Progress stops at the need: with need 10 and progress 8, a value of 5 gives 13, which is set
// back to 10, and the task becomes completed. From then on the state test above skips it. One call
// can complete several tasks of the same type.
void DataModel::finishTask(TaskType type, int value) {
    bool changed = false;
    for (Task& task : m_taskList) {
        if (task.getType() != type || task.getState() != Task::kStateOpen) continue;
        task.setProgress(task.getProgress() + value);
        changed = true;
        if (task.getProgress() >= task.getNeed()) {
            task.setProgress(task.getNeed());
            task.setState(Task::kStateCompleted);
        }
    }
    if (changed) saveTask();
}

// The previous state is not examined and the progress is left alone, so the caller must make sure
// that the task is completed. Saves even if no task has this id.
void DataModel::getTaskReward(int id) {
    for (Task& task : m_taskList) {
        if (task.getId() == id) task.setState(Task::kStateClaimed);
    }
    saveTask();
}

void DataModel::saveTask() {
    std::string text;
    for (const Task& task : m_taskList) {
        // Progress of a task that is still open is not written, so it lasts only as long as this
        // object; after a new load the task starts again at 0.
        if (task.getState() == Task::kStateOpen) continue;
        text += engine::format("%d,%d,%d;", task.getId(), task.getProgress(), task.getState());
    }
    // With nothing to store, the old text under the key is left as it is, not erased.
    if (text.empty()) return;
    // Drops the ";" after the last record, so "1,5,S;2,9,S;" is stored without its final
    // character.
    text.pop_back();
    auto& store = engine::KeyValueStore::shared();
    SaveKeys::kTaskProcess.write(store, text);
    store.flush();
}

// Builds the steps anew from m_novice on each call, so the caller may change them freely. A null
// name or a script that is not in the table gives an empty list.
std::vector<Novice> DataModel::getBaseNovice(const char* name) const {
    std::vector<Novice> out;
    if (!name) return out;
    const Json::Value& steps = member(m_novice, name);
    for (unsigned i = 0; i < arraySize(steps); ++i) {
        const Json::Value& value = element(steps, i);
        Novice step;
        step.setTime(readFloat(value, "time"));
        step.setAfter(readFloat(value, "after"));
        // Read as a number, where any value other than 0 means true; reading it as a double keeps
        // a fraction such as 0.5 from counting as 0.
        step.setFinish(readDouble(value, "finish") != 0);
        step.setName(name);
        std::vector<Novice::Dialog> dialogs;
        const Json::Value& content = member(value, "content");
        for (unsigned j = 0; j < arraySize(content); ++j) {
            const Json::Value& line = element(content, j);
            Novice::Dialog dialog;
            dialog.setRoleId(readInt(line, "roleid"));
            dialog.setContent(readString(line, "content"));
            dialogs.push_back(dialog);
        }
        step.setDialogs(dialogs);
        const Json::Value& event = member(value, "event");
        // The event is optional: without a string here, the step keeps the event its constructor
        // gave it.
        if (event.isString()) step.setEvent(event.asString());
        out.push_back(step);
    }
    return out;
}

// A null name is looked up as an empty key, because a std::string must not be built from a null
// pointer. If the entry is absent, the fields get what the readers return for a missing member,
// and nothing is logged.
PassMapBase DataModel::getPassMapBase(const char* name) const {
    PassMapBase out;
    const Json::Value entry = getJsonValue(m_mapText, name ? name : "");
    out.number = readInt(entry, "number");
    out.name = readString(entry, "name");
    // Both score lists are comma-separated texts, so "100,200,300" becomes three numbers. Their
    // lengths are not compared here.
    out.ScoreLv = intList(readString(entry, "score_lv"));
    out.ScoreRate = intList(readString(entry, "score_rate"));
    return out;
}

// The pieces come in the order of the table; an unknown name gives an empty list without a log
// line.
std::vector<MapBg> DataModel::getMapBg(const std::string& name) const {
    std::vector<MapBg> out;
    const Json::Value pieces = getJsonValue(m_mapBgText, name);
    for (unsigned i = 0; i < arraySize(pieces); ++i) {
        const Json::Value& value = element(pieces, i);
        MapBg piece;
        piece.name = readString(value, "name");
        piece.x = readFloat(value, "x");
        piece.y = readFloat(value, "y");
        out.push_back(piece);
    }
    return out;
}

std::vector<ShuZhi> DataModel::getShuZhi(ShuZhiType type) const {
    std::vector<ShuZhi> out;
    // Protects the index into kShuZhiKeys below: a number cast to ShuZhiType can lie outside the
    // array, and kShuZhiTypeCount itself is not a valid type.
    if (type < 0 || type >= kShuZhiTypeCount) {
        ROOKLOG("DataModel: no upgrade attribute %d", static_cast<int>(type));
        return out;
    }
    const Json::Value rows = getJsonValue(m_levelText, kShuZhiKeys[type]);
    for (unsigned i = 0; i < arraySize(rows); ++i) {
        const Json::Value& row = element(rows, i);
        ShuZhi entry;
        entry.type = type;
        // A row is a list whose positions count: [5, 100] means Value 5 at Price 100. Rows keep
        // their order, so the index in the result is the index of the row in the table.
        entry.Value = asInt(element(row, 0));
        entry.Price = asInt(element(row, 1));
        out.push_back(entry);
    }
    return out;
}

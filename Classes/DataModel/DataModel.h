#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "Classes/DataModel/MapBg.h"
#include "Classes/DataModel/Novice.h"
#include "Classes/DataModel/PassMapBase.h"
#include "Classes/DataModel/ShuZhi.h"
#include "Classes/DataModel/Task.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Geometry.h"
#include "engine/core/String.h"

class Effect;
class FightSkill;
class FightObjectGroup;
class GameMap;
class Hero;
class Monster;
class Movement;
class Skill;
namespace engine {
class Dictionary;
class MenuItem;
class Node;
}  // namespace engine

// The data catalogue: reads every JSON table once, at start-up, through the file
// utilities' search paths. Skill, hero and monster records go into the lists of
// g_GlobalAppData; the rest is kept here as parsed values or raw text for later look-ups.
//
// A table that is missing or is not valid JSON is logged and leaves its list empty;
// loading carries on with the next table.
class DataModel {
public:
    // The catalogue, created and loaded on the first call. Never null.
    static DataModel* sharedInstance();
    // Drops the catalogue and the records it put into g_GlobalAppData, so the next
    // sharedInstance() loads again (for tools and tests that switch data sets).
    static void purgeSharedInstance();

    virtual ~DataModel();
    DataModel(const DataModel&) = delete;
    DataModel& operator=(const DataModel&) = delete;

    // Loads every table in dependency order (skills before the units that name them).
    virtual bool init();

    // Parses `text` as one document (comments allowed) and returns its root member `key`;
    // null when the member is absent or the text is not valid JSON.
    static Json::Value getJsonValue(const engine::String* text, const std::string& key);
    static Json::Value getJsonValue(const std::string& text, const std::string& key);

    // Splits at each occurrence of `delimiter`, appending every field including empty
    // ones between delimiters; the remainder after the last delimiter is appended only
    // when it is not empty ("10,20;" gives one field).
    static void parse(const std::string& text, const char* delimiter,
                      std::vector<std::string>& out);
    static void parse(const std::string& text, const char* delimiter,
                      std::vector<std::string>* out);

    // Tasks and tutorial scripts.
    std::vector<Task> getTaskList() const;
    // Advances every open task of `type` by `value`; completed and claimed tasks stay.
    void finishTask(TaskType type, int value);
    // Marks the tasks with that id as claimed and stores the progress. Paying out is the
    // caller's job.
    void getTaskReward(int id);
    // Stores the progress of every task that is not open under "taskProcess".
    void saveTask();
    std::vector<Novice> getBaseNovice(const char* name) const;

    // Level-select layout and texts, and the per-gate tables.
    std::vector<std::vector<engine::Point>> getGateBasePoint() const { return m_gateBasePoints; }
    std::vector<float> getGateScale() const { return m_gateScales; }
    std::vector<std::string> getGateDesc() const { return m_gateDescs; }
    PassMapBase getPassMapBase(const char* name) const;
    std::vector<MapBg> getMapBg(const std::string& name) const;
    std::vector<ShuZhi> getShuZhi(ShuZhiType type) const;

    // Record builders; each returns a new record, or null for a null value.
    Hero* getHeroFromParseArray(const Json::Value& value);
    Monster* getMonsterFromParseArray(const Json::Value& value);
    Skill* getSkillFromParseArray(const Json::Value& value);
    Effect* getEffectFromParseArray(const Json::Value& value);
    Movement* getMovementFromJson(const Json::Value& value);
    FightObjectGroup* getFightGroupFromJson(const Json::Value& value);
    GameMap* getGameMapFromJson(const Json::Value& value);

    // Copies the catalogue hero `id` into `target` (new FightSkill records, shared
    // actions) and returns the catalogue record; null, target untouched, when unknown.
    Hero* initHeroById(int id, Hero* target);
    // The same for monsters; UnitGroup and AttackDamage of the target stay its own.
    void initMonsterById(int id, Monster* target);

    // Files that could not be read or parsed, and names a table used that matched no
    // record ("hero 1000: skill \"laser\""), in load order. For the data checker.
    const std::vector<std::string>& getLoadProblems() const { return m_loadProblems; }
    const std::vector<std::string>& getUnresolvedNames() const { return m_unresolvedNames; }

    // Builds the sprites, progress bars and buttons of the UI animation script `fileName`
    // on `node` and starts their actions. Every button calls `callback` on `target` with
    // itself as the sender and carries the tag the script gives it; the buttons go into
    // one menu at (0, 0) on `node` and are returned, in script order (empty when the
    // script made none). Particle descriptions in the script emit on `node` at their
    // interval. A missing or broken script, or an element whose picture cannot be loaded,
    // is logged and adds nothing; the other elements keep their places.
    std::vector<engine::MenuItem*> playAnimate(engine::Node* node, engine::Ref* target,
                                               engine::SEL_MenuHandler callback,
                                               const char* fileName);
    // Adds one emitter made from `description` at its "x", "y" to `node` (z-order 200,
    // removed when finished) and does it again every "interval" seconds for as long as
    // `node` runs its actions, which keep the description alive meanwhile.
    static void particleInterval(engine::Node* node, engine::Dictionary* description);

    // Reads a whole data file along the search paths and returns its root member `key`;
    // logs (and records) a missing file, invalid JSON or a missing member.
    Json::Value readTable(const char* file, const char* key);

protected:
    DataModel() = default;

private:
    void loadSkills(const char* file, const char* key);
    void loadTasks();
    void restoreTaskProgress();
    void loadGatePoints();
    std::string readText(const char* file);
    void fillSkillNames(const Json::Value& names, std::vector<FightSkill*>& out,
                        const std::string& owner);
    void noteUnresolved(const std::string& what);

    std::vector<Task> m_taskList;
    std::vector<std::vector<engine::Point>> m_gateBasePoints;
    std::vector<float> m_gateScales;
    std::vector<std::string> m_gateDescs;
    // Whole texts, parsed again on each look-up.
    std::string m_levelText;
    std::string m_mapText;
    std::string m_mapBgText;
    Json::Value m_novice;
    std::vector<std::string> m_loadProblems;
    std::vector<std::string> m_unresolvedNames;
};

/*
 * Loads the game's catalogue from one directory, then walks it and follows the names and numbers
 * its records use. load() must come before check(), which reads the shared DataModel and
 * g_GlobalAppData and not the files directly, though maps are requested only during the check.
 * Findings gather in two lists that load() clears and report() prints, so they outlive unload().
 * Counts go straight to the output while the checks run, ahead of the findings.
 */
#include "tools/check-data/DataChecker.h"

#include "Classes/DataModel/DataModel.h"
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
#include "engine/core/Format.h"
#include "engine/platform/FileUtils.h"

using engine::format;

namespace {

constexpr int kGateCount = 6;
constexpr int kDifficultyCount = 3;
constexpr int kPlaneCount = 4;
// Indexed by the ShuZhiType value, so the order must follow that enum, or rows are reported under
// the wrong key.
const char* const kShuZhiKeys[kShuZhiTypeCount] = {"diamond", "shenyi", "gongji",
                                                   "baoji",   "hudun",  "fengbao"};

}  // namespace

DataChecker::DataChecker(std::string dataDir) : m_dataDir(std::move(dataDir)) {
    // File names are appended straight to this root, so it needs its closing slash; an empty
    // directory stays empty and does not become "/".
    if (!m_dataDir.empty() && m_dataDir.back() != '/') m_dataDir += '/';
}

int DataChecker::run(std::ostream& out) {
    load();
    check(out);
    report(out);
    unload();
    return static_cast<int>(m_problems.size());
}

void DataChecker::load() {
    m_problems.clear();
    m_warnings.clear();
    auto& files = engine::FileUtils::shared();
    files.setResourceRoot(m_dataDir);
    // The game's own order, without the writable directory.
    files.setSearchPaths({"test", "", "assets/"});
    // A catalogue loaded earlier is dropped after the paths are set, so the next one is built from
    // this directory.
    DataModel::purgeSharedInstance();
    DataModel* data = DataModel::sharedInstance();
    for (const auto& text : data->getLoadProblems()) problem(text);
    for (const auto& text : data->getUnresolvedNames()) problem(text);
}

void DataChecker::check(std::ostream& out) {
    DataModel* data = DataModel::sharedInstance();
    out << "data: " << m_dataDir << "\n";
    out << "skills: " << g_GlobalAppData.getSkillList().size() << "\n";
    out << "heroes: " << g_GlobalAppData.getHeroList().size() << "\n";
    out << "monsters: " << g_GlobalAppData.getMonsterList().size() << "\n";
    out << "tasks: " << data->getTaskList().size() << "\n";
    out << "gates: " << data->getGateBasePoint().size() << " point lists, "
        << data->getGateScale().size() << " scales, " << data->getGateDesc().size()
        << " descriptions\n";

    checkSkills();
    checkUnits();
    checkTables(out);
    checkMaps(out);
}

void DataChecker::report(std::ostream& out) const {
    out << "warnings: " << m_warnings.size() << "\n";
    for (const auto& text : m_warnings) out << "  " << text << "\n";
    out << "problems: " << m_problems.size() << "\n";
    for (const auto& text : m_problems) out << "  " << text << "\n";
}

void DataChecker::unload() {
    DataModel::purgeSharedInstance();
}

// Turns a stem into a file name and passes it on. With a handler set, existence is not tested here
// and a missing file adds nothing to the problem count; that becomes the handler's job.
void DataChecker::checkParticle(const std::string& stem, const std::string& owner,
                                ParticleUse use) {
    // An empty stem means no effect was named, which is allowed here. Callers that require one
    // test for it themselves.
    if (stem.empty()) return;
    std::string file = stem + ".plist";
    if (m_particleHandler) {
        m_particleHandler(file, owner, use);
    } else if (!engine::FileUtils::shared().isFileExist(file)) {
        problem(format("%s: particle file \"%s\"", owner.c_str(), file.c_str()));
    }
}

void DataChecker::checkSkills() {
    for (Skill* skill : g_GlobalAppData.getSkillList()) {
        std::string owner = format("skill \"%s\"", skill->getSkillName().c_str());
        // Only a warning, so a skill without bullets does not change the returned count.
        if (skill->getEffects().empty()) warning(owner + ": no bullets");
        int index = 0;
        for (Effect* effect : skill->getEffects()) {
            // Bullets are numbered from 0 by their position in the skill's list.
            std::string bullet = format("%s bullet %d", owner.c_str(), index++);
            if (effect->getEffectResPath().empty()) {
                problem(bullet + ": no particle file");
            } else {
                checkParticle(effect->getEffectResPath(), bullet, ParticleUse::Bullet);
            }
            // The hit effect is optional, unlike the bullet's own particle file above.
            checkParticle(effect->getHitEffect(), bullet + " hit", ParticleUse::OneShot);
        }
    }
}

void DataChecker::checkUnits() {
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        // Hero ids step by 100 for each plane: planes 0 to 3 need 1000, 1100, 1200 and 1300.
        int id = 1000 + 100 * plane;
        if (!g_GlobalAppData.getHeroById(id)) problem(format("plane %d: hero %d", plane, id));
    }
    for (Hero* hero : g_GlobalAppData.getHeroList()) {
        std::string owner = format("hero %d", hero->getObjectID());
        // Looking the id up again exposes duplicates: the look-up returns another object when an
        // earlier record has the same id. The shadowed record is reported once and its contents
        // are skipped.
        if (g_GlobalAppData.getHeroById(hero->getObjectID()) != hero) {
            problem(owner + ": defined again; look-ups always return the first");
            continue;
        }
        checkParticle(hero->getDestroyEffect(), owner + " destroy", ParticleUse::OneShot);
        // Each level needs its own list of main skills, so one hero can add several problems.
        for (int level = 0; level < Hero::kLevelCount; ++level) {
            if (hero->m_MainSkills[level].empty()) {
                problem(format("%s: no main skills at level %d", owner.c_str(), level));
            }
        }
    }
    for (int gate = 1; gate <= kGateCount; ++gate) {
        // Gates count from 1 but boss ids from 4000, so gate 1 needs 4000 and gate 6 needs 4005.
        int id = 4000 + gate - 1;
        if (!g_GlobalAppData.getMonsterById(id)) problem(format("gate %d: boss %d", gate, id));
    }
    for (Monster* monster : g_GlobalAppData.getMonsterList()) {
        std::string owner = format("monster %d", monster->getObjectID());
        if (g_GlobalAppData.getMonsterById(monster->getObjectID()) != monster) {
            problem(owner + ": defined again; look-ups always return the first");
            continue;
        }
        checkParticle(monster->getDestroyEffect(), owner + " destroy", ParticleUse::OneShot);
    }
}

void DataChecker::checkTables(std::ostream& out) {
    DataModel* data = DataModel::sharedInstance();
    out << "upgrade rows:";
    for (int type = 0; type < kShuZhiTypeCount; ++type) {
        auto rows = data->getShuZhi(static_cast<ShuZhiType>(type));
        out << " " << kShuZhiKeys[type] << " " << rows.size();
        // Levels 0 to 5 take six rows; five rows are a problem, and extra rows are accepted.
        if (rows.size() < 6) {
            problem(format("base/level.json \"%s\": %zu rows for levels 0 to 5", kShuZhiKeys[type],
                           rows.size()));
        }
    }
    out << "\n";
    // Scripts the battle tutorial asks for; a missing one just plays no dialogue.
    std::vector<std::string> scripts{"gateMap_0", "playDesc"};
    for (int gate = 1; gate <= kGateCount; ++gate) {
        scripts.push_back(format("gateMap_%d", gate));
        scripts.push_back(format("gateMap_%d_end", gate));
    }
    out << "dialogue steps:";
    for (const auto& name : scripts) {
        out << " " << name << " " << data->getBaseNovice(name.c_str()).size();
    }
    out << "\n";
    for (int gate = 1; gate <= kGateCount; ++gate) {
        std::string name = format("Map_0%d", gate);
        PassMapBase pass = data->getPassMapBase(name.c_str());
        // Each score threshold needs a rate: three thresholds with two rates fail, while three
        // with four pass. An empty threshold list fails too.
        if (pass.ScoreLv.empty() || pass.ScoreRate.size() < pass.ScoreLv.size()) {
            problem(format("test/Map.json \"%s\": %zu thresholds, %zu rates", name.c_str(),
                           pass.ScoreLv.size(), pass.ScoreRate.size()));
        }
    }
}

void DataChecker::checkMaps(std::ostream& out) {
    // Maps are read when a battle asks for them, so what their tables hold of the wrong
    // kind or out of range is collected here.
    auto loaded = [&](const std::string& where, auto load) {
        std::vector<std::string> found;
        GameMap* map = nullptr;
        {
            // The inner block ends the sink's life before the list is read, and keeps it from
            // covering later loads.
            JsonRead::ProblemSink sink(found, where);
            map = load();
        }
        for (const auto& text : found) problem(text);
        return map;
    };
    // Adds a map's faults to the problem list and returns only the short text for the gate's
    // output line, such as "12 waves" or "missing".
    auto checkMap = [&](GameMap* map, const std::string& where) {
        if (!map) {
            problem(where + ": no map");
            return std::string("missing");
        }
        int index = 0;
        for (FightObjectGroup* wave : map->getFightGroups()) {
            std::string owner = format("%s wave %d", where.c_str(), index++);
            if (!g_GlobalAppData.getMonsterById(wave->getMonsterID())) {
                problem(format("%s: monster %d", owner.c_str(), wave->getMonsterID()));
            }
            if (wave->getMovements().empty()) problem(owner + ": no entry path");
            int step = 0;
            for (Movement* movement : wave->getMovements()) {
                // The step advances even for a leg that names no particle, so the number in a
                // message is the leg's position in the wave's list.
                checkParticle(movement->getPlistName(), format("%s path %d", owner.c_str(), step++),
                              ParticleUse::Path);
            }
            checkParticle(wave->getSpecial(), owner + " aura", ParticleUse::Lasting);
        }
        return format("%zu waves", map->getFightGroups().size());
    };

    out << "maps:\n";
    for (int gate = 1; gate <= kGateCount; ++gate) {
        std::string where = format("test/Map_monsters_%02d.json", gate);
        GameMap* map = loaded(where, [&] { return g_GlobalAppData.getGameMapById(gate); });
        out << "  gate " << gate << ": " << checkMap(map, where);
        for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty) {
            // The label joins file and record: gate 2 at difficulty 1 gives "test/Map_02_boss.json
            // map_02_boss_01".
            std::string boss =
                format("test/Map_%02d_boss.json map_%02d_boss_%02d", gate, gate, difficulty);
            GameMap* bossMap =
                loaded(boss, [&] { return g_GlobalAppData.getBossGameMapById(gate, difficulty); });
            out << "; boss " << difficulty << ": " << checkMap(bossMap, boss);
        }
        out << "\n";
    }
    GameMap* tutorial =
        loaded("test/Map_teach.json", [] { return g_GlobalAppData.getNoviceMap(); });
    out << "  tutorial: " << checkMap(tutorial, "test/Map_teach.json") << "\n";
}

// libFuzzer entry point for the game's JSON data tables read through the catalogue: the
// same bytes stand for every table file, so one input can reach every reader. Any bytes
// must load (as records, defaults or nothing) without a crash, a sanitizer report or a
// hang, and the level maps, upgrade table and tutorial scripts must then read too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/GlobalAppData.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const char* const kTables[] = {
    "base/level.json",
    "test/skill.json",
    "test/skill_hero.json",
    "test/skill_monster.json",
    "test/hero.json",
    "test/monster.json",
    "base/task.json",
    "base/gatePoint.json",
    "base/Novice.json",
    "base/gateDesc.json",
    "test/Map.json",
    "base/mapBg.json",
    "test/Map_monsters_01.json",
    "test/Map_01_boss.json",
    "test/Map_teach.json",
};

void useScratchData() {
    static const bool ready = [] {
        const std::string root = fuzz::scratchFolder() + "data/";
        std::filesystem::create_directories(root + "base");
        std::filesystem::create_directories(root + "test");
        auto& files = engine::FileUtils::shared();
        files.setSearchPaths({root});
        files.setWritablePath(fuzz::scratchFolder());
        return true;
    }();
    (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    useScratchData();
    for (const char* table : kTables) fuzz::writeScratch(std::string("data/") + table, data, size);
    DataModel::purgeSharedInstance();
    DataModel* catalogue = DataModel::sharedInstance();
    // Each look-up replaces the map before it, so each is checked at once.
    auto check = [](GameMap* map) {
        if (!map) return;
        for (FightObjectGroup* wave : map->getFightGroups()) {
            if (wave->getMonsterNum() < 0 || wave->getMonsterNum() > 1000) __builtin_trap();
            if (!(wave->getDelayTime() >= 0 && wave->getDelayTime() <= 3600)) __builtin_trap();
        }
    };
    check(g_GlobalAppData.getGameMapById(1));
    check(g_GlobalAppData.getBossGameMapById(1, 0));
    check(g_GlobalAppData.getNoviceMap());
    for (int type = 0; type < kShuZhiTypeCount; ++type)
        catalogue->getShuZhi(static_cast<ShuZhiType>(type));
    catalogue->getPassMapBase("Map_01");
    catalogue->getMapBg("map_01");
    catalogue->getBaseNovice("gateMap_1");
    engine::AutoreleasePool::shared().drain();
    return 0;
}

// Plays the results of battle after battle into the player's store, forever, printing the
// number of battles committed after each commit has returned. The crash test kills it at
// random moments and checks that the store always holds the state after a whole number of
// battles.
//
// usage: battle_writer <data folder> <save folder>

#include <cstdio>

#include "Classes/DataModel/DataModel.h"
#include "Classes/GlobalAppData.h"
#include "engine/platform/FileUtils.h"
#include "tests/programs/game/BattleScript.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: battle_writer <data folder> <save folder>\n");
        return 2;
    }
    engine::FileUtils::shared().setSearchPaths({argv[1]});
    engine::FileUtils::shared().setWritablePath(argv[2]);
    DataModel::sharedInstance();
    g_GlobalAppData.loadAllSaveData();
    for (int battle = g_GlobalAppData.getKillNum() + 1;; ++battle) {
        if (!playBattle(g_GlobalAppData, battle)) return 1;
        std::printf("%d\n", battle);
        std::fflush(stdout);
    }
}

#include "host/BattlePreviewScene.h"

#include <cstdio>

#include "Classes/DataModel/DataModel.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/Sound.h"
#include "dev/BattleAutopilot.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

namespace host {

namespace {

constexpr int kPreviewShields = 999;

}  // namespace

engine::Scene* makeBattlePreviewScene(int gate) {
    if (gate < 1 || gate > 6) {
        std::fprintf(stderr, "zephyrix: --battle-preview takes a gate from 1 to 6, not %d\n", gate);
        return nullptr;
    }
    auto& files = engine::FileUtils::shared();
    files.setSearchPaths({files.getWritablePath(), "test", "", "assets/"});
    DataModel::sharedInstance();
    if (!g_GlobalAppData.getGameMapById(gate)) {
        std::fprintf(stderr, "zephyrix: gate %d has no level script\n", gate);
        return nullptr;
    }
    g_GlobalAppData.setGameMode(0);
    g_GlobalAppData.setGateIndex(gate);
    g_GlobalAppData.setFinishNovice(false);
    g_GlobalAppData.setTempNovice(false);
    g_GlobalAppData.setSheild(kPreviewShields);
    // The main menu, skipped here, is what names the battle's short-named sounds.
    Sound::roadSound();

    engine::Scene* scene = MainGameLayer::scene();
    if (!scene) return nullptr;
    MainGameLayer::g_CurrMainGameLayer->onLoadResComplete();
    scene->addChild(BattleAutopilot::create());
    return scene;
}

}  // namespace host

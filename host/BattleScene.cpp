#include "host/BattleScene.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "Classes/AppDelegate.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/Sound.h"
#include "dev/BattleAutopilot.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "host/BattleControls.h"
#include "host/BattleState.h"
#include "host/Focus.h"
#include "host/JavaSide.h"

namespace host {

namespace {

// Simulated seconds a headless result screen stays up, and the longest a headless battle
// may run before it is given up.
constexpr long kResultFrames = 120;
constexpr long kHeadlessFrameCap = 60L * 60 * 30;

// Every enemy the level script names, the boss's stages included.
int configuredEnemies() {
    GameMap* map = g_GlobalAppData.getCurrGameMap();
    if (!map) return 0;
    int total = 0;
    for (const FightObjectGroup* group : map->getFightGroups()) total += group->getMonsterNum();
    return total;
}

// Whether the battle on screen is in its steady state: under way, with no loading screen,
// no overlay pausing it (the pause menu and its countdown, a dialogue, the revive offer
// and its countdown) and no result yet. Asked by the director at each frame's start and
// end, for the frame statistics; allocates nothing.
bool battleIsRunning() {
    const MainGameLayer* battle = BattleControls::battle();
    return battle && !battle->isMissionOver() && !battle->getIsGamePause() &&
           !battle->getChildByTag(kLoadingLayerTag);
}

// Watches the battle of its scene: counts its frames, prints the RESULT line once the
// result is decided and, headless, leaves the battle a moment later.
class BattleWatcher : public engine::Node {
public:
    static BattleWatcher* create(bool headless) {
        BattleWatcher* watcher = engine::createWithInit<BattleWatcher>();
        if (watcher) watcher->m_headless = headless;
        return watcher;
    }
    void onEnter() override {
        engine::Node::onEnter();
        // Ahead of the battle's own updates, so a frame is counted before it runs.
        scheduleUpdateWithPriority(-1);
    }
    void onExit() override {
        // A result decided in the battle's last frame (the tutorial pops its scene at once).
        report();
        unscheduleUpdate();
        engine::Node::onExit();
    }
    void update(float) override {
        MainGameLayer* battle = ownBattle();
        if (!battle) return;
        if (battle->isMissionOver()) {
            report();
            if (m_headless && ++m_afterResult == kResultFrames) {
                engine::Director::shared().popScene();
            }
            return;
        }
        if (battle->getChildByTag(kLoadingLayerTag)) return;
        // The frame statistics start with the battle: how long the loading screen ran
        // depends on the loader thread, the battle's frames do not.
        if (m_frames == 0) engine::Director::shared().getFrameStats().clear();
        if (++m_frames == kHeadlessFrameCap && m_headless) {
            std::fprintf(stderr, "zephyrix: the battle did not end in %ld frames\n", m_frames);
            engine::Director::shared().end();
        }
    }

private:
    // The battle layer of this watcher's scene. Not the current one: "restart" makes the
    // next battle current while this scene still runs out its frame.
    MainGameLayer* ownBattle() const {
        if (!getParent()) return nullptr;
        for (engine::Node* child : getParent()->getChildren()) {
            if (auto* battle = dynamic_cast<MainGameLayer*>(child)) return battle;
        }
        return nullptr;
    }

    void report() {
        MainGameLayer* battle = ownBattle();
        if (m_reported || !battle || !battle->isMissionOver()) return;
        m_reported = true;
        std::printf(
            "RESULT gate=%d mode=%s won=%d stars=%d score=%d coins=%d kills=%d "
            "revives=%d hits=%d picked=%d appeared=%d configured=%d frames=%ld state=%016" PRIx64
            "\n",
            g_GlobalAppData.getGateIndex(), g_GlobalAppData.getGameMode() == 1 ? "boss" : "mission",
            battle->isMissionWon() ? 1 : 0, battle->getResultStars(),
            g_GlobalAppData.getCurrScore(), battle->getResultCoins(),
            g_GlobalAppData.getCurrKillNum(), battle->getReviveCount(), battle->tally().hitsTaken,
            battle->tally().coinsPickedUp, battle->tally().enemiesAppeared, configuredEnemies(),
            m_frames, BattleState::capture(battle).hash());
        std::fflush(stdout);
    }

    bool m_headless = false;
    bool m_reported = false;
    long m_frames = 0;
    long m_afterResult = 0;
};

// What watches and flies every battle of the run: "restart" on the result screen puts a new
// battle scene in place of the one makeBattleScene built.
BattleSetup& runSetup() {
    static BattleSetup setup;
    return setup;
}

void watch(engine::Scene* scene, const BattleSetup& setup) {
    scene->addChild(BattleWatcher::create(setup.headless));
    if (setup.autopilot) scene->addChild(BattleAutopilot::create(setup.autopilotSkill, setup.seed));
}

// At a frame's start (the scene that replaced the last one is running by then, its first
// update still to come), a battle scene of the run without its watcher gets one.
void watchRestartedBattles() {
    static const bool hooked = [] {
        engine::Director::shared().addFrameStartHook([] {
            MainGameLayer* battle = BattleControls::battle();
            engine::Scene* scene = engine::Director::shared().getRunningScene();
            if (!battle || !scene) return;
            for (engine::Node* child : scene->getChildren()) {
                if (dynamic_cast<BattleWatcher*>(child)) return;
            }
            watch(scene, runSetup());
        });
        return true;
    }();
    (void)hooked;
}

}  // namespace

engine::Scene* makeBattleScene(const BattleSetup& setup) {
    AppDelegate::setGameSearchPaths();
    auto& files = engine::FileUtils::shared();
    DataModel::sharedInstance();
    // The loading screen reads the asset folders' lists as the Java side hands them over.
    JavaSide::listResources(files.getResourceRoot());
    g_GlobalAppData.loadAllSaveData();
    if (setup.plane >= 0) g_GlobalAppData.setCurrUsedPlaneID(setup.plane);
    g_GlobalAppData.setGameMode(setup.mode);
    g_GlobalAppData.setGateIndex(setup.gate);
    g_GlobalAppData.setBossDifficulty(setup.difficulty);
    // Gate 0 replays the tutorial; any other gate is that gate's own level.
    g_GlobalAppData.setTempNovice(setup.gate == 0);
    g_GlobalAppData.setFinishNovice(false);
    if (setup.shields >= 0) g_GlobalAppData.setSheild(setup.shields);
    if (setup.upgrades >= 0) {
        for (int type = 0; type < kShuZhiTypeCount; ++type) {
            g_GlobalAppData.setLevelData(static_cast<ShuZhiType>(type), setup.upgrades);
        }
    }
    // The main menu, skipped here, is what names the battle's short-named sounds.
    Sound::roadSound();

    engine::Scene* scene = MainGameLayer::scene();
    if (!scene) {
        std::fprintf(stderr, "zephyrix: the battle of gate %d cannot be built\n", setup.gate);
        return nullptr;
    }
    // Without the application object the window's minimising reaches the battle directly:
    // the battle pauses, as a phone's does in the background, and so does its music.
    setVisibilityHandler([](bool visible) {
        if (visible) {
            Sound::resumeMusic();
            return;
        }
        if (MainGameLayer* battle = MainGameLayer::g_CurrMainGameLayer) battle->pressPause();
        Sound::isPauseMusic(true);
    });
    runSetup() = setup;
    engine::Director::shared().setSteadyStateProbe(battleIsRunning);
    watch(scene, setup);
    watchRestartedBattles();
    return scene;
}

}  // namespace host

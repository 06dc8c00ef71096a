/*
 * Runs one battle from loading to result. `init` preloads the level and leads, directly or through
 * the loading screen, to `onLoadResComplete`; the plane flies in and `loadEnemy` starts the waves.
 * The level ends through `readyToNovice` and `readyFinish`, or through `missionFailed`, and both
 * ways meet in `calcResult`. Flags such as m_IsLoadEnemy, m_finishing and m_missionOver keep late
 * or repeated calls from doing a step twice. `onPauseGame` stops the children and the units but
 * not this layer's own timers, so the timed steps check the battle's state themselves.
 */
#include "Classes/GamePlay/MainGameLayer.h"

#include <algorithm>

#include "Classes/CustomUI/ResourceLoadingLayer.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/PassMapBase.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/BattlePreload.h"
#include "Classes/GamePlay/GameBG.h"
#include "Classes/GamePlay/NoviceLayer.h"
#include "Classes/GamePlay/PauseMenuLayer.h"
#include "Classes/GamePlay/ResultLayer.h"
#include "Classes/GamePlay/ReviceLayer.h"
#include "Classes/GamePlay/UserOperationLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/DropItemFactory.h"
#include "Classes/SpriteUnit/GameMapControler.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/core/Array.h"
#include "engine/core/Format.h"
#include "engine/director/Director.h"
#include "engine/input/NotificationCenter.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"

namespace {

constexpr int kMaxGate = 6;
// Enemies on the screen when a shield is spent, with room to spare (about 150 units at
// the busiest).
constexpr std::size_t kGoldTurnersKept = 256;
constexpr int kBossMode = 1;
// Below the screen: the plane enters by sliding 400 units up to its station, both at the start and
// after a revive.
const engine::Point kHeroSpawn(kDesignWidth / 2, -200);
const engine::Point kHeroStation(kDesignWidth / 2, 200);
// How often a level end that is due looks again while the battle is paused or the plane
// is down.
constexpr float kFinishRetry = 0.5f;

// A snapshot of a registry: units join and leave while callbacks run.
std::vector<engine::RefPtr<SpriteUnit>> unitsOf(engine::Array* registry) {
    std::vector<engine::RefPtr<SpriteUnit>> out;
    if (!registry) return out;
    for (engine::Ref* ref : *registry) {
        auto* unit = dynamic_cast<SpriteUnit*>(ref);
        if (!unit) break;
        out.emplace_back(unit);
    }
    return out;
}

bool isBossMode() {
    return g_GlobalAppData.getGameMode() == kBossMode;
}

}  // namespace

MainGameLayer* MainGameLayer::g_CurrMainGameLayer = nullptr;

BattleLayerInterface* BattleLayerInterface::current() {
    return MainGameLayer::g_CurrMainGameLayer;
}

engine::Scene* MainGameLayer::scene() {
    MainGameLayer* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer, kBattleLayerZOrder);
    return scene;
}

MainGameLayer* MainGameLayer::create() {
    return engine::createWithInit<MainGameLayer>();
}

MainGameLayer::~MainGameLayer() {
    engine::NotificationCenter::shared().removeAllObservers(this);
    // `continuePlay` builds the next battle while this one still exists, so the pointer may
    // already name the new layer; clearing it unchecked would leave that battle without a current
    // layer.
    if (g_CurrMainGameLayer == this) g_CurrMainGameLayer = nullptr;
}

bool MainGameLayer::init() {
    if (!GameTouchWorld::init()) return false;
    m_GameBg = nullptr;
    m_UserOperationLayer = nullptr;
    m_CurrGameMapControler = nullptr;
    m_IsBattleBegin = false;
    m_IsLoadEnemy = false;
    // Room taken here spares `turnMonsterFireToGold` an allocation in the middle of the fight.
    m_goldTurners.reserve(kGoldTurnersKept);
    m_IsFinishScheduled = false;
    m_IsNoviceMap = false;
    m_IsPlayerDead = false;
    m_CurrNoviceLayer = nullptr;
    m_ReviveCount = 0;
    g_CurrMainGameLayer = this;
    setKeypadEnabled(true);
    setZOrder(kBattleLayerZOrder);
    auto& centre = engine::NotificationCenter::shared();
    centre.addObserver(this, engine::callfuncO_selector(&MainGameLayer::pauseFireAll),
                       kBossTransformMove);
    centre.addObserver(this, engine::callfuncO_selector(&MainGameLayer::resumeFireAll),
                       kBossTransformEnd);
    centre.addObserver(this, engine::callfuncO_selector(&MainGameLayer::missionFailed),
                       kBossEndAllMove);
    g_GlobalAppData.saveItem();
    // Behind the loading screen (or before a second battle's first frame), so that no
    // first appearance in the battle reads a file.
    preloadLevel();

    ResourceLoadingLayer* loading = ResourceLoadingLayer::create();
    if (!loading) {
        onLoadResComplete();
        return true;
    }
    // The target has to be set before the loading starts, because with nothing to load the
    // completion call comes from inside `loadFolderList`.
    loading->setLoadCompleteTarget(this,
                                   engine::callfunc_selector(&MainGameLayer::onLoadResComplete));
    loading->loadFolderList(kResourceFolders);
    // With nothing left to load the battle has started already; the screen is not shown.
    if (loading->getPictureCount() != -1) addChild(loading, kOverlayZOrder);
    return true;
}

void MainGameLayer::keyBackClicked() {
    pressPause();
}

// --- start ---

void MainGameLayer::onLoadResComplete() {
    g_GlobalAppData.onStartNewGame();
    setIsGamePause(false);
    g_GlobalAppData.setCurrScore(0);
    m_IsBattleBegin = false;
    // Every battle and every replay starts on the battle's own music; the boss brings
    // its own when it enters.
    Sound::playMp3Music(Sound::kBattleMusic);
    // The HUD must exist before `gameStart`, which shows it.
    replaceBackgroundAndHud();
    gameStart();
}

// Removes the previous pair, if there is one, before making the new. Either pointer is null when
// its `create` fails, which is why the users of the HUD test it first.
void MainGameLayer::replaceBackgroundAndHud() {
    if (m_GameBg) m_GameBg->removeFromParentAndCleanup(true);
    m_GameBg = GameBG::create();
    if (m_GameBg) {
        m_GameBg->setBGIndex(g_GlobalAppData.getGateIndex());
        m_GameBg->setPosition(engine::Point());
        addChild(m_GameBg, 0);
    }
    if (m_UserOperationLayer) m_UserOperationLayer->removeFromParentAndCleanup(true);
    m_UserOperationLayer = UserOperationLayer::create();
    if (m_UserOperationLayer) {
        m_UserOperationLayer->setPosition(engine::Point());
        // The HUD takes no touches while the plane flies in; `loadEnemy` turns them on.
        m_UserOperationLayer->setTouchEnabled(false);
        addChild(m_UserOperationLayer, kHudZOrder);
    }
}

// Puts a new plane below the screen, holding its fire, and makes it the steered one. The caller
// moves it to its station. When the plane cannot be made the steered plane is null, a case the
// other methods have to allow for.
void MainGameLayer::addHero() {
    SpriteHero* hero = SpriteHero::create(g_GlobalAppData.getCurrUsedPlaneID());
    if (!hero) {
        ROOKLOG("no plane %d: the battle runs without one", g_GlobalAppData.getCurrUsedPlaneID());
        setPlaySpriteUnit(nullptr);
        return;
    }
    hero->setPosition(kHeroSpawn);
    hero->setIsStartFire(false);
    hero->setCollisionWorld(this);
    addChild(hero, kHeroZOrder);
    setPlaySpriteUnit(hero);
}

void MainGameLayer::gameStart() {
    addHero();
    Sound::playEffect("sprint");
    skillButtonEnableAndShow(true);
    // Without a plane (no hero records at all) there is nothing to fight with: the level
    // does not start.
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) return;
    engine::SEL_CallFunc next = isBossMode()
                                    ? engine::callfunc_selector(&MainGameLayer::loadEnemy)
                                    : engine::callfunc_selector(&MainGameLayer::loadNovice);
    // The level is loaded 1.5 s after the start: 0.5 s of flight and 1 s of waiting. The sequence
    // runs on the plane, so a pause that stops the plane's actions holds the call back too. Boss
    // mode goes straight to `loadEnemy` and so has no briefing.
    hero->runAction(engine::Sequence::create({engine::MoveTo::create(0.5f, kHeroStation),
                                              engine::DelayTime::create(1.0f),
                                              engine::CallFunc::create(this, next)}));
}

void MainGameLayer::loadEnemy() {
    // A pause during the intro loads the level already; the intro's own call then must
    // not start it a second time.
    if (m_IsLoadEnemy) return;
    // Set before the rest, because in boss mode the last line comes back through `onResumeGame`,
    // which calls `loadEnemy` again while this flag is off.
    m_IsLoadEnemy = true;
    if (SpriteHero* hero = getPlaySpriteUnit()) hero->onReborn();
    if (m_UserOperationLayer) m_UserOperationLayer->setTouchEnabled(true);
    skillButtonEnableAndShow(true);
    Statistics::onBegan(g_GlobalAppData.getGateIndex());
    if (g_GlobalAppData.getGateIndex() > kMaxGate) g_GlobalAppData.setGateIndex(kMaxGate);
    const int gate = g_GlobalAppData.getGateIndex();
    // Read before the temporary novice flag is cleared below; afterwards the same call could
    // answer Gate for a novice level.
    const GlobalAppData::MapKind kind = levelKind();
    GameMap* map = g_GlobalAppData.getMap(kind, gate, g_GlobalAppData.getBossDifficulty());
    if (kind == GlobalAppData::MapKind::Novice) {
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        SaveKeys::kNovice.write(store, false);
        store.flush();
        m_IsNoviceMap = true;
    }
    g_GlobalAppData.setTempNovice(false);
    if (map) {
        // The pools are filled before the controller exists, so its waves draw on emitters, paths
        // and enemies that are ready.
        makeReadyFor(*map);
        m_CurrGameMapControler = GameMapControler::create(map, this);
        if (m_CurrGameMapControler) addChild(m_CurrGameMapControler, 0);
    }
    if (!m_CurrGameMapControler) {
        // Nothing to fight: the level ends as if its last wave had left, so the battle
        // still reaches its result instead of running for ever.
        ROOKLOG("no level script for gate %d, mode %d: the level ends at once", gate,
                g_GlobalAppData.getGameMode());
        // Takes the ordinary route to the end: `readyToNovice` follows after kFinishDelay.
        onMonsterGroupFinish();
    }
    engine::Director::shared().getScheduler().setTimeScale(1.0f);
    m_IsBattleBegin = true;
    if (SpriteHero* hero = getPlaySpriteUnit()) {
        if (hero->getAttachNode()) hero->getAttachNode()->setPosition(hero->getPosition());
    }
    // No briefing stands between the player and a boss fight, so the collision pass is started
    // here, by way of `onResumeGame`.
    if (isBossMode()) openPassGate(false);
}

// Boss mode outranks the novice flags; outside it, either flag alone is enough for the novice
// level. The answer changes during a battle, as `loadEnemy` clears one flag and `readyFinish` the
// other, so ask before they do.
GlobalAppData::MapKind MainGameLayer::levelKind() const {
    using Kind = GlobalAppData::MapKind;
    if (isBossMode()) return Kind::Boss;
    return g_GlobalAppData.getFinishNovice() || g_GlobalAppData.getTempNovice() ? Kind::Novice
                                                                                : Kind::Gate;
}

void MainGameLayer::preloadLevel() const {
    // The gate as loadEnemy will have it. The battle before a restart still plays the
    // current map, so this one is read aside.
    const int gate = std::min(g_GlobalAppData.getGateIndex(), kMaxGate);
    // The map is read for this call and not stored in the layer; `loadEnemy` asks for its own with
    // `getMap`. Both lower the gate in the same way, 8 becoming 6 for instance, so what is
    // preloaded matches what is played.
    preloadBattle(
        g_GlobalAppData.readMap(levelKind(), gate, g_GlobalAppData.getBossDifficulty()).get());
}

void MainGameLayer::loadNovice() {
    loadEnemy();
    // Only one briefing per battle, also when a pause during the intro started the level.
    if (m_CurrNoviceLayer || m_missionOver) return;
    addNoviceLayer(false);
}

// Shows the opening briefing or, with `closing`, the final dialogue. When no layer can be made
// m_CurrNoviceLayer is null, and `readyToNovice` takes that as the sign to go on without one.
void MainGameLayer::addNoviceLayer(bool closing) {
    NoviceLayer* layer = NoviceLayer::create(this, closing);
    m_CurrNoviceLayer = layer;
    if (!layer) return;
    if (closing) layer->finish();
    addChild(layer, kOverlayZOrder);
}

// --- pause ---

void MainGameLayer::onPauseGame(bool pause) {
    // The flag is set first, so whatever the calls below reach already sees the new state. Pausing
    // works in layers: the collision pass, this layer's children, the registered units with their
    // own handling, and last the children of the plane's attach node.
    setIsGamePause(pause);
    if (m_UserOperationLayer) m_UserOperationLayer->onPause(pause);
    if (pause) {
        stopAutoCheck();
    } else {
        startAutoCheck();
    }
    // Walks a copy of the list, so a child that comes or goes during the calls does not upset the
    // loop.
    for (engine::Node* child :
         std::vector<engine::Node*>(getChildren().begin(), getChildren().end())) {
        child->setSchedulerAndActionsPaused(pause);
    }
    for (int group : {GroupMonster, GroupHero, GroupItem}) {
        for (auto& unit : unitsOf(getGroupUnits(group))) unit->onPauseGame(pause);
    }
    if (SpriteHero* hero = getPlaySpriteUnit()) {
        if (engine::Node* attach = hero->getAttachNode()) {
            for (engine::Node* child : attach->getChildren()) {
                child->setSchedulerAndActionsPaused(pause);
            }
        }
    }
}

// Does nothing without a living plane or when the battle is already paused, so a second press does
// not stack a second menu. The menu is added after the pause because `onPauseGame` freezes the
// children present at that moment, and the menu has to keep running.
void MainGameLayer::pressPause() {
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero || !hero->IsAlive() || getIsGamePause()) return;
    onPauseGame(true);
    if (PauseMenuLayer* menu = PauseMenuLayer::create()) addChild(menu, kPauseMenuZOrder);
}

void MainGameLayer::onResumeGame() {
    // Reached when the player pauses during the fly-in. Loading comes before the pause is lifted,
    // so the new map controller is among the children that are set running.
    if (!m_IsLoadEnemy) loadEnemy();
    onPauseGame(false);
}

// Ignores its argument: opening the gate is the same as resuming.
void MainGameLayer::openPassGate(bool) {
    onResumeGame();
}

// Hiding the HUD also stops its timers and actions, and showing it sets them going again.
void MainGameLayer::skillButtonEnableAndShow(bool show) {
    if (!m_UserOperationLayer) return;
    m_UserOperationLayer->setSchedulerAndActionsPaused(!show);
    m_UserOperationLayer->setVisible(show);
}

// --- shield ---

void MainGameLayer::turnMonsterFireToGold() {
    engine::Array* enemies = getGroupUnits(GroupMonster);
    if (!enemies) return;
    // Grows past the need to avoid growing again soon: 300 enemies against room for 256 reserve
    // 600.
    if (m_goldTurners.capacity() < enemies->count()) m_goldTurners.reserve(2 * enemies->count());
    for (engine::Ref* ref : *enemies) {
        auto* unit = dynamic_cast<SpriteUnit*>(ref);
        if (!unit) break;
        m_goldTurners.emplace_back(unit);
    }
    // The calls run over the copied list, so a unit that leaves the registry meanwhile does not
    // disturb the loop.
    for (auto& unit : m_goldTurners) unit->turnEffectIntoGold();
    // Empties the list but keeps its room for the next shield.
    m_goldTurners.clear();
}

// The form the scheduler calls; the elapsed time is not needed.
void MainGameLayer::turnMonsterFireToGold(float) {
    turnMonsterFireToGold();
}

// Hands the work to the scheduler, so that it does not run inside the caller.
void MainGameLayer::turnMonsterFireToGoldNextFrame() {
    scheduleOnce(engine::schedule_selector(&MainGameLayer::turnMonsterFireToGold), 0);
}

// The level goes up at once, but the weapon is rebuilt from the plane's own scheduler and not
// inside the pickup's call. Being the plane's timer, it belongs to that plane and not to one
// brought in later.
void MainGameLayer::onPowerUpPickedUp() {
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) return;
    hero->setCurrMainSkillLevel(hero->getCurrMainSkillLevel() + 1);
    hero->scheduleOnce(engine::schedule_selector(&SpriteHero::upgradeSkillMain), 0);
}

bool MainGameLayer::isDialogueShowing() const {
    return getChildByTag(kTutorialLayerTag) != nullptr;
}

// --- death and revive ---

void MainGameLayer::playDiedEffect() {
    SpriteHero* hero = getPlaySpriteUnit();
    setTouchEnabled(false);
    m_IsPlayerDead = true;
    if (!hero) return;
    // Leaving the collision world and the scene may drop the last other reference; this one keeps
    // the plane valid until the function returns.
    engine::RefPtr<SpriteHero> keep(hero);
    hero->setVisible(false);
    hero->onDestroyEffect();
    // Has to come before the steered plane is cleared below, as it reads the level and the
    // position from it.
    makeLevelAndSheild();
    hero->removeFromCollisionWorld();
    setPlaySpriteUnit(nullptr);
    scheduleOnce(engine::schedule_selector(&MainGameLayer::OnPlayerDied), kDeathDelay);
}

// Scatters what the plane carried as pickups at the place where it fell. A plane of level 3 with 2
// bombs leaves three kItemUp and two kItemBomb. Level and bomb count are remembered for the
// revive.
void MainGameLayer::makeLevelAndSheild() {
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) return;
    m_DiedFireLevel = hero->getCurrMainSkillLevel();
    auto drop = [this, hero](const char* name) {
        SpriteUnit* item = createDropItem(*this, name);
        if (!item) return;
        item->setPosition(hero->getPosition());
        // Both calls are needed: the first makes the pickup collectable, the second puts it in the
        // scene.
        addChildCollisionNode(item);
        addChild(item, 0);
        item->setUnBeatable(true);
    };
    for (int i = 0; i < m_DiedFireLevel; ++i) drop(kItemUp);
    // A negative stock counts as none. The stock itself is left alone here; `onReviveAccepted`
    // takes these bombs off it, since they now lie on the field as pickups.
    m_DroppedBombCount = std::max(g_GlobalAppData.getBomb(), 0);
    for (int i = 0; i < m_DroppedBombCount; ++i) drop(kItemBomb);
}

void MainGameLayer::OnPlayerDied() {
    // The battle may have ended meanwhile (the boss escaped while the plane was falling).
    if (m_missionOver) return;
    // Everything stops, then the pickups are set going again, so the dropped ones keep moving
    // behind the offer. The offer is added last and so escapes the pause.
    onPauseGame(true);
    for (auto& unit : unitsOf(getGroupUnits(GroupItem))) unit->onPauseGame(false);
    if (ReviceLayer* offer = ReviceLayer::create()) addChild(offer, kDialogZOrder);
}

void MainGameLayer::OnPlayerDied(float) {
    OnPlayerDied();
}

// Works once per death: the dead flag is cleared first, so a second call returns before bombs are
// deducted or the revive is counted again.
void MainGameLayer::onReviveAccepted(float) {
    if (!m_IsPlayerDead || m_missionOver) return;
    m_IsPlayerDead = false;
    removeChildByTag(kReviveTag, true);
    g_GlobalAppData.addBombNum(-m_DroppedBombCount);
    ++m_ReviveCount;
    Statistics::onUseItem(
        "复活", 1, "",
        engine::format("第%d关使用了%d个复活", g_GlobalAppData.getGateIndex(), m_ReviveCount)
            .c_str());
    // The pause menu serves as a countdown here and calls `OnPlayerReborn` through its target.
    // Without it the battle resumes and the plane returns immediately.
    if (PauseMenuLayer* countdown = PauseMenuLayer::create()) {
        countdown->setTarget(this, engine::callfuncN_selector(&MainGameLayer::OnPlayerReborn));
        addChild(countdown, kDialogZOrder);
        countdown->cancelPauseInTime(kReviveCountdown);
    } else {
        onResumeGame();
        OnPlayerReborn();
    }
    setTouchEnabled(true);
}

void MainGameLayer::OnPlayerReborn(engine::Node*) {
    OnPlayerReborn();
}

// Clears the steering state and the enemy fire before the new plane enters, then gives it the
// weapon level the old one had. The level must be set before `upgradeSkillMain`, which puts it
// into effect.
void MainGameLayer::OnPlayerReborn() {
    OnTouchEnded(engine::Point());
    turnMonsterFireToGold();
    addHero();
    if (SpriteHero* hero = getPlaySpriteUnit()) {
        hero->setCurrMainSkillLevel(m_DiedFireLevel);
        hero->upgradeSkillMain();
        // Outlasts the half second of flight, leaving about 2.5 s of protection at the station.
        hero->setUnbeatableForTime(3.0f);
        hero->runAction(engine::MoveTo::create(0.5f, kHeroStation));
    }
    setTouchEnabled(true);
}

// --- end of level ---

void MainGameLayer::onMonsterGroupFinish() {
    // The flag is reset in `init` alone, so a battle schedules its end once however often this is
    // called.
    if (m_IsFinishScheduled || m_missionOver) return;
    m_IsFinishScheduled = true;
    scheduleOnce(engine::schedule_selector(&MainGameLayer::readyToNovice), kFinishDelay);
}

// Clears the pointer before the removal, so that a call coming back in the meantime finds nothing
// to remove, and holds a reference so the controller lives until the removal is done.
void MainGameLayer::removeMapControler() {
    if (!m_CurrGameMapControler) return;
    engine::RefPtr<GameMapControler> keep(m_CurrGameMapControler);
    m_CurrGameMapControler = nullptr;
    keep->removeFromParentAndCleanup(true);
}

void MainGameLayer::onMapControlerFinish() {
    removeMapControler();
}

void MainGameLayer::readyToNovice(float) {
    if (m_missionOver) return;
    // The layer's own timers run on through a pause: the level's end waits for the pause
    // menu, a dialogue or the revive offer to go.
    if (getIsGamePause() || m_IsPlayerDead) {
        // Asks again every kFinishRetry until the way is free; the level end is put off, not lost.
        scheduleOnce(engine::schedule_selector(&MainGameLayer::readyToNovice), kFinishRetry);
        return;
    }
    if (g_GlobalAppData.getGateIndex() == 0) Statistics::onEvent("完成新手引导");
    if (isBossMode()) {
        readyFinish();
        return;
    }
    addNoviceLayer(true);
    // Without a closing dialogue the plane flies off at once.
    if (!m_CurrNoviceLayer) readyFinish();
}

// Starts the won plane's exit. From here on a second call is ignored and `missionFailed` no longer
// counts. Without a plane there is no flight to wait for, so the mission completes at once.
void MainGameLayer::readyFinish() {
    if (m_finishing || m_missionOver) return;
    m_finishing = true;
    setTouchEnabled(false);
    g_GlobalAppData.setFinishNovice(false);
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) {
        missionComplete();
        return;
    }
    hero->setCollisonable(false);
    hero->stopSkillMain();
    hero->stopSkillAuxiliary();
    // `missionComplete` comes 5 s later: 3 s of waiting and 2 s of flight. Rising by a full screen
    // height takes the plane past the top edge from wherever on the screen it stands.
    hero->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.0f),
         engine::CallFunc::create(this,
                                  engine::callfunc_selector(&MainGameLayer::playFinishMoveSound)),
         engine::MoveBy::create(2.0f, engine::Point(0, kDesignHeight)),
         engine::CallFunc::create(this,
                                  engine::callfunc_selector(&MainGameLayer::missionComplete))}));
    hero->stopFire();
}

void MainGameLayer::playFinishMoveSound() {
    Sound::playEffect("sprint");
}

// Pauses before `calcResult` adds the result screen, which would otherwise be frozen with the
// rest.
void MainGameLayer::missionComplete() {
    if (m_missionOver) return;
    onPauseGame(true);
    removeMapControler();
    Statistics::onComplete(g_GlobalAppData.getGateIndex());
    calcResult(true);
}

void MainGameLayer::missionFailed() {
    // The plane is already flying off with the level won: a boss leaving now changes
    // nothing. Before that the failure stands and the pending level end is dropped.
    if (m_missionOver || m_finishing) return;
    // Without this the waiting timer would still fire, though m_missionOver would turn it away.
    unschedule(engine::schedule_selector(&MainGameLayer::readyToNovice));
    onPauseGame(true);
    removeMapControler();
    Statistics::onFaild(g_GlobalAppData.getGateIndex(), "");
    calcResult(false);
}

// This form suits a timer, the next one the kBossEndAllMove notification that `init` subscribes
// to.
void MainGameLayer::missionFailed(float) {
    missionFailed();
}

void MainGameLayer::missionFailed(engine::Ref*) {
    missionFailed();
}

// Settles the battle. m_missionOver goes up first and closes the other ways of ending or reviving.
// A loss yields no stars and no coins, a novice win one star and no coins; other wins are rated by
// score.
void MainGameLayer::calcResult(bool win) {
    m_missionOver = true;
    m_missionWon = win;
    const int gate = g_GlobalAppData.getGateIndex();
    const int score = g_GlobalAppData.getCurrScore();
    int stars = 0;
    int coins = 0;
    if (win && m_IsNoviceMap) {
        stars = 1;
    } else if (win && gate != 0) {
        const PassMapBase pass =
            DataModel::sharedInstance()->getPassMapBase(engine::format("Map_0%d", gate).c_str());
        // Counts the thresholds reached, stopping at the first one missed, so they need to be in
        // ascending order. With 1000, 2000 and 3000, a score of 2500 earns 2 stars; a score equal
        // to a threshold reaches it.
        for (int threshold : pass.ScoreLv) {
            if (score < threshold) break;
            ++stars;
        }
        // A win is worth at least one star, which also keeps `stars - 1` below from going
        // negative.
        stars = std::max(stars, 1);
        // A rate list shorter than the thresholds pays the best rate it has.
        if (!pass.ScoreRate.empty()) {
            const std::size_t index =
                std::min(static_cast<std::size_t>(stars - 1), pass.ScoreRate.size() - 1);
            // Rates are percentages of the score, and the fraction is cut off: a rate of 15 on a
            // score of 2510 pays 376 coins.
            coins = static_cast<int>(pass.ScoreRate[index] / 100.0 * score);
        } else {
            ROOKLOG("gate %d has no coin rates: the win pays no coins", gate);
        }
    }
    m_resultStars = stars;
    m_resultCoins = coins;
    ROOKLOG("battle over: %s, score %d, %d stars, %d coins", win ? "won" : "lost", score, stars,
            coins);
    // The battle's whole result (gates, tasks, coins, totals) is saved in one commit: by
    // the result screen, which pays the coins, or here when there is none.
    if (gate == 0 || m_IsNoviceMap) {
        // The tutorial levels have no result screen: the result is saved here and the scene left
        // directly.
        g_GlobalAppData.saveBattleResult(win, coins);
        engine::Director::shared().popScene();
        return;
    }
    if (ResultLayer* result = ResultLayer::create(win, stars, score, coins)) {
        addChild(result, kDialogZOrder);
    } else {
        g_GlobalAppData.saveBattleResult(win, coins, stars);
    }
}

// --- boss transformation ---

void MainGameLayer::pauseFireAll(engine::Ref*) {
    // Called when the boss begins its transformation. Besides stopping the weapons it bars the
    // super skill until `resumeFireAll`.
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) return;
    hero->stopSkillMain();
    hero->stopSkillAuxiliary();
    hero->stopSkillSuper();
    hero->setCanSuper(false);
}

void MainGameLayer::resumeFireAll(engine::Ref*) {
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) return;
    // The super skill is allowed again but not started, unlike the main and auxiliary weapons.
    hero->setCanSuper(true);
    hero->exeSkillMain();
    hero->exeSkillAuxiliary();
}

// --- leaving ---

void MainGameLayer::onEndGame() {
    Sound::playEffect("game_over");
    Sound::playMp3Music(Sound::kMenuMusic);
    engine::Director::shared().popScene();
}

void MainGameLayer::continuePlay() {
    // In place of the battle scene, as popping it and pushing the new one would leave the
    // stack; and a battle that is the only scene does not end the program on the way.
    if (engine::Scene* next = scene()) {
        engine::Director::shared().replaceScene(next);
    } else {
        engine::Director::shared().popScene();
    }
}

// Takes the waves and the ordinary enemies off the field and leaves bosses in place. It needs an
// initialised world, as the wave list is used without a null test.
void MainGameLayer::clearEnemy() {
    std::vector<engine::RefPtr<engine::Node>> waves;
    for (engine::Ref* ref : *getMonsterGroups()) {
        if (auto* node = dynamic_cast<engine::Node*>(ref)) waves.emplace_back(node);
    }
    // Works on held copies, because a wave leaving the scene may change the list it was taken
    // from.
    for (auto& wave : waves) wave->removeFromParentAndCleanup(true);
    getMonsterGroups()->removeAllObjects();
    for (auto& unit : unitsOf(getGroupUnits(GroupMonster))) {
        if (!unit->getIsBoss()) unit->removeFromCollisionWorld();
    }
}

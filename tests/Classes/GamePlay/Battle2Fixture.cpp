/*
 * Builds a bare battlefield for the battle tests and offers helpers that put heroes, enemies and
 * waves on it. SetUp points files and stored values at a temporary directory, reloads the
 * DataModel, resets the global game state and only then creates the layer; TearDown takes this
 * apart and restores the paths. The helpers give new units the layer as their collision world as
 * well as their parent.
 */
#include "tests/Classes/GamePlay/Battle2Fixture.h"

#include <cmath>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/GameBG.h"
#include "Classes/GamePlay/UserOperationLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "Classes/SpriteUnit/SpriteMonsterGroup.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/core/Array.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

void Battle2Test::SetUp() {
    SceneTest::SetUp();
    auto& files = engine::FileUtils::shared();
    m_savedSearchPaths = files.getSearchPaths();
    m_savedWritablePath = files.getWritablePath();
    // Pending values are written while the old path still holds. The store is reset only after the
    // switch, so its successor opens in the temporary directory.
    engine::KeyValueStore::shared().flush();
    files.setWritablePath(engine::testing::makeTempDir("battle2"));
    engine::KeyValueStore::resetShared();
    // Must come before the DataModel is created again, since that is when it loads its tables from
    // these paths.
    files.setSearchPaths(searchPaths());
    DataModel::purgeSharedInstance();
    DataModel::sharedInstance();
    // g_GlobalAppData outlives a single test, so leftovers of an earlier battle are cleared here,
    // before the layer starts a new one.
    g_GlobalAppData.setGameMode(0);
    g_GlobalAppData.setGateIndex(1);
    g_GlobalAppData.setFinishNovice(false);
    g_GlobalAppData.setTempNovice(false);
    g_GlobalAppData.setSheild(0);
    g_GlobalAppData.setBomb(0);
    g_GlobalAppData.setGold(0);
    g_GlobalAppData.setCurrScore(0);
    g_GlobalAppData.setCurrKillNum(0);
    for (int t = 0; t < kShuZhiTypeCount; ++t) {
        g_GlobalAppData.setLevelData(static_cast<ShuZhiType>(t), 0);
    }
    // With nothing left to load the battle starts as the layer is made; the tests here
    // want the bare battlefield, so what the start made goes again.
    m_layer = MainGameLayer::create();
    clearBattleStart(m_layer);
    scene()->addChild(m_layer);
    step();
}

void Battle2Test::clearBattleStart(MainGameLayer* layer) {
    if (SpriteHero* hero = layer->getPlaySpriteUnit()) {
        // The collision world is left first, while the layer can still be asked for the hero.
        hero->removeFromCollisionWorld();
        layer->setPlaySpriteUnit(nullptr);
    }
    for (engine::Node* part : {static_cast<engine::Node*>(layer->getUserOperationLayer()),
                               static_cast<engine::Node*>(layer->getGameBg())}) {
        if (part) part->removeFromParentAndCleanup(true);
    }
    // The layer keeps these pointers apart from its list of children, so they are cleared too, or
    // they could outlast the removed nodes.
    layer->setUserOperationLayer(nullptr);
    layer->setGameBg(nullptr);
}

void Battle2Test::TearDown() {
    SceneTest::TearDown();
    // Releases what the scene left in the pool while the DataModel still exists.
    engine::AutoreleasePool::shared().drain();
    m_layer = nullptr;
    // Battles report usage events; they go to this test's directory, not the next test's.
    Statistics::beforeEnd();
    DataModel::purgeSharedInstance();
    // Dropped before the old paths return, so the next store is opened under the restored one.
    engine::KeyValueStore::resetShared();
    auto& files = engine::FileUtils::shared();
    files.setSearchPaths(m_savedSearchPaths);
    files.setWritablePath(m_savedWritablePath);
}

std::vector<std::string> Battle2Test::searchPaths() const {
    return {engine::testing::sourcePath("assets/test/"), engine::testing::sourcePath("assets/")};
}

SpriteHero* Battle2Test::addHero(engine::Point pos, bool fire, int heroId) {
    SpriteHero* hero = SpriteHero::create(heroId);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and null goes back to the caller.
    EXPECT_NE(hero, nullptr);
    if (!hero) return nullptr;
    hero->setPosition(pos);
    hero->setIsStartFire(fire);
    hero->setCollisionWorld(m_layer);
    m_layer->addChild(hero, kHeroZOrder);
    m_layer->setPlaySpriteUnit(hero);
    return hero;
}

void Battle2Test::run(float seconds) {
    // Rounds instead of cutting off: 0.33 s is 19.8 frames and runs 20, where a plain cast would
    // run 19.
    step(static_cast<int>(std::lround(seconds * 60)));
}

std::size_t Battle2Test::units(int group) const {
    engine::Array* registry = m_layer->getGroupUnits(group);
    // A group without a registry counts as empty.
    return registry ? registry->count() : 0;
}

std::vector<std::string> BattleFixtureTablesTest::searchPaths() const {
    return {engine::testing::sourcePath("tests/fixtures/battle2/")};
}

FightObjectGroup* BattleFixtureTablesTest::group(
    int monsterId, int count, float delay, engine::Point start,
    const std::vector<std::pair<float, std::string>>& steps) {
    auto config = std::make_unique<FightObjectGroup>();
    config->setMonsterID(monsterId);
    config->setMonsterNum(count);
    config->setDelayTime(delay);
    config->setStartPosition(start);
    for (const auto& [seconds, path] : steps) {
        auto* movement = new Movement();
        movement->setDelayTime(seconds);
        // Speed and angle are the same for all steps; a test varies only the time and the path.
        movement->setStartSpeed(100);
        movement->setStartAngle(-90);
        movement->setPlistName(path);
        config->getMovements().push_back(movement);
    }
    // The fixture keeps ownership and the caller gets a borrowed pointer. It stays valid when the
    // vector grows, because only the unique_ptr moves, not the object.
    m_groups.push_back(std::move(config));
    return m_groups.back().get();
}

GameMap* BattleFixtureTablesTest::map() {
    auto level = std::make_unique<GameMap>();
    // Hands the configs over to the level in the order group made them. The emptied entries are
    // then cleared, so a further map starts without waves.
    for (auto& config : m_groups) level->getFightGroups().push_back(config.release());
    m_groups.clear();
    m_maps.push_back(std::move(level));
    return m_maps.back().get();
}

SpriteMonster* BattleFixtureTablesTest::enemy(int monsterId, engine::Point pos) {
    SpriteMonster* unit = SpriteMonster::create(monsterId);
    EXPECT_NE(unit, nullptr) << monsterId;
    if (!unit) return nullptr;
    unit->setPosition(pos);
    unit->setCollisionWorld(m_layer);
    m_layer->addChild(unit, 0);
    return unit;
}

SpriteMonsterGroup* BattleFixtureTablesTest::wave(FightObjectGroup* config) {
    SpriteMonsterGroup* w = SpriteMonsterGroup::create(config);
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    w->setCollisionWorld(m_layer);
    // The wave goes both into the layer's own list of groups and, below, into its children. Its
    // config is not taken over: one made by group still belongs to m_groups.
    m_layer->addMonsterGroup(w);
    m_layer->addChild(w, 0);
    return w;
}

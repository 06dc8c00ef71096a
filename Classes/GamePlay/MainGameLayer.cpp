#include "Classes/GamePlay/MainGameLayer.h"

#include <algorithm>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/PassMapBase.h"
#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/GameMapControler.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteItemNew.h"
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
const engine::Point kHeroSpawn(270, -200);
const engine::Point kHeroStation(270, 200);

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
    if (g_CurrMainGameLayer == this) g_CurrMainGameLayer = nullptr;
}

bool MainGameLayer::init() {
    if (!GameTouchWorld::init()) return false;
    m_CurrGameMapControler = nullptr;
    m_IsBattleBegin = false;
    m_IsLoadEnemy = false;
    m_IsFinishScheduled = false;
    m_IsNoviceMap = false;
    m_IsPlayerDead = false;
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
    return true;
}

// --- start ---

void MainGameLayer::onLoadResComplete() {
    g_GlobalAppData.onStartNewGame();
    setIsGamePause(false);
    g_GlobalAppData.setCurrScore(0);
    m_IsBattleBegin = false;
    gameStart();
}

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
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) return;
    engine::SEL_CallFunc next = g_GlobalAppData.getGameMode() == 1
                                    ? engine::callfunc_selector(&MainGameLayer::loadEnemy)
                                    : engine::callfunc_selector(&MainGameLayer::loadNovice);
    hero->runAction(engine::Sequence::create({engine::MoveTo::create(0.5f, kHeroStation),
                                              engine::DelayTime::create(1.0f),
                                              engine::CallFunc::create(this, next)}));
}

void MainGameLayer::loadEnemy() {
    // A pause during the intro loads the level already; the intro's own call then
    // must not start it a second time.
    if (m_IsLoadEnemy) return;
    m_IsLoadEnemy = true;
    if (SpriteHero* hero = getPlaySpriteUnit()) hero->onReborn();
    Statistics::onBegan(g_GlobalAppData.getGateIndex());
    if (g_GlobalAppData.getGateIndex() > kMaxGate) g_GlobalAppData.setGateIndex(kMaxGate);
    const int gate = g_GlobalAppData.getGateIndex();
    GameMap* map = nullptr;
    if (g_GlobalAppData.getGameMode() == 1) {
        map = g_GlobalAppData.getBossGameMapById(gate, g_GlobalAppData.getBossDifficulty());
    } else if (g_GlobalAppData.getFinishNovice() || g_GlobalAppData.getTempNovice()) {
        map = g_GlobalAppData.getNoviceMap();
        SaveKeys::kNovice.write(engine::KeyValueStore::shared(), false);
        engine::KeyValueStore::shared().flush();
        m_IsNoviceMap = true;
    } else {
        map = g_GlobalAppData.getGameMapById(gate);
    }
    g_GlobalAppData.setTempNovice(false);
    if (map) {
        m_CurrGameMapControler = GameMapControler::create(map, this);
        if (m_CurrGameMapControler) addChild(m_CurrGameMapControler, 0);
    } else {
        ROOKLOG("no level script for gate %d, mode %d", gate, g_GlobalAppData.getGameMode());
    }
    engine::Director::shared().getScheduler().setTimeScale(1.0f);
    m_IsBattleBegin = true;
    if (SpriteHero* hero = getPlaySpriteUnit()) {
        if (hero->getAttachNode()) hero->getAttachNode()->setPosition(hero->getPosition());
    }
    if (g_GlobalAppData.getGameMode() == 1) onResumeGame();
}

void MainGameLayer::loadNovice() {
    loadEnemy();
}

// --- pause ---

void MainGameLayer::onPauseGame(bool pause) {
    setIsGamePause(pause);
    if (pause) {
        stopAutoCheck();
    } else {
        startAutoCheck();
    }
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

void MainGameLayer::onResumeGame() {
    if (!m_IsLoadEnemy) loadEnemy();
    onPauseGame(false);
}

// --- shield ---

void MainGameLayer::turnMonsterFireToGold() {
    for (auto& unit : unitsOf(getGroupUnits(GroupMonster))) unit->turnEffectIntoGold();
}

void MainGameLayer::turnMonsterFireToGold(float) {
    turnMonsterFireToGold();
}

void MainGameLayer::turnMonsterFireToGoldNextFrame() {
    scheduleOnce(engine::schedule_selector(&MainGameLayer::turnMonsterFireToGold), 0);
}

void MainGameLayer::onPowerUpPickedUp() {
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) return;
    hero->setCurrMainSkillLevel(hero->getCurrMainSkillLevel() + 1);
    hero->scheduleOnce(engine::schedule_selector(&SpriteHero::upgradeSkillMain), 0);
}

bool MainGameLayer::isDialogueShowing() const {
    return getChildByTag(kTutorialLayerTag) != nullptr;
}

// --- death ---

void MainGameLayer::playDiedEffect() {
    SpriteHero* hero = getPlaySpriteUnit();
    setTouchEnabled(false);
    m_IsPlayerDead = true;
    if (!hero) return;
    engine::RefPtr<SpriteHero> keep(hero);
    hero->setVisible(false);
    hero->onDestroyEffect();
    makeLevelAndSheild();
    hero->removeFromCollisionWorld();
    setPlaySpriteUnit(nullptr);
    scheduleOnce(engine::schedule_selector(&MainGameLayer::OnPlayerDied), kDeathDelay);
}

void MainGameLayer::makeLevelAndSheild() {
    SpriteHero* hero = getPlaySpriteUnit();
    if (!hero) return;
    m_DiedFireLevel = hero->getCurrMainSkillLevel();
    auto drop = [this, hero](const char* name) {
        SpriteItemNew* item = SpriteItemNew::create(name);
        if (!item) return;
        item->setPosition(hero->getPosition());
        addChildCollisionNode(item);
        addChild(item, 0);
        item->setUnBeatable(true);
    };
    for (int i = 0; i < m_DiedFireLevel; ++i) drop(kItemUp);
    m_DroppedBombCount = g_GlobalAppData.getBomb();
    for (int i = 0; i < m_DroppedBombCount; ++i) drop(kItemBomb);
}

void MainGameLayer::OnPlayerDied() {
    onPauseGame(true);
    for (auto& unit : unitsOf(getGroupUnits(GroupItem))) unit->onPauseGame(false);
    ROOKLOG("the plane is down: the battle waits for the revive offer");
}

void MainGameLayer::OnPlayerDied(float) {
    OnPlayerDied();
}

void MainGameLayer::OnPlayerReborn() {
    OnTouchEnded(engine::Point());
    turnMonsterFireToGold();
    m_IsPlayerDead = false;
    addHero();
    SpriteHero* hero = getPlaySpriteUnit();
    if (hero) {
        hero->setCurrMainSkillLevel(m_DiedFireLevel);
        hero->upgradeSkillMain();
        hero->setUnbeatableForTime(3.0f);
        hero->runAction(engine::MoveTo::create(0.5f, kHeroStation));
    }
    setTouchEnabled(true);
}

// --- end of level ---

void MainGameLayer::onMonsterGroupFinish() {
    if (m_IsFinishScheduled) return;
    m_IsFinishScheduled = true;
    scheduleOnce(engine::schedule_selector(&MainGameLayer::readyToNovice), kFinishDelay);
}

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
    if (g_GlobalAppData.getGateIndex() == 0) Statistics::onEvent("完成新手引导");
    // The closing dialogue of mission mode belongs to the tutorial layer; without one the
    // hero flies off at once.
    readyFinish();
}

void MainGameLayer::readyFinish() {
    setTouchEnabled(false);
    SpriteHero* hero = getPlaySpriteUnit();
    g_GlobalAppData.setFinishNovice(false);
    if (!hero) {
        missionComplete();
        return;
    }
    hero->setCollisonable(false);
    hero->stopSkillMain();
    hero->stopSkillAuxiliary();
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

void MainGameLayer::missionComplete() {
    if (m_missionOver) return;
    onPauseGame(true);
    removeMapControler();
    if (g_GlobalAppData.getGameMode() == 0) g_GlobalAppData.saveGameResultToLocal();
    Statistics::onComplete(g_GlobalAppData.getGateIndex());
    calcResult(true);
}

void MainGameLayer::missionFailed() {
    if (m_missionOver) return;
    onPauseGame(true);
    removeMapControler();
    Statistics::onFaild(g_GlobalAppData.getGateIndex(), "");
    calcResult(false);
}

void MainGameLayer::missionFailed(engine::Ref*) {
    missionFailed();
}

void MainGameLayer::calcResult(bool win) {
    m_missionOver = true;
    const int gate = g_GlobalAppData.getGateIndex();
    const int score = g_GlobalAppData.getCurrScore();
    int stars = 0;
    int coins = 0;
    if (win && m_IsNoviceMap) {
        stars = 1;
    } else if (win && gate != 0) {
        const PassMapBase pass =
            DataModel::sharedInstance()->getPassMapBase(engine::format("Map_0%d", gate).c_str());
        for (int threshold : pass.ScoreLv) {
            if (score < threshold) break;
            ++stars;
        }
        stars = std::max(stars, 1);
        const std::size_t index = static_cast<std::size_t>(stars - 1);
        if (index < pass.ScoreRate.size()) {
            coins = static_cast<int>(pass.ScoreRate[index] / 100.0 * score);
        } else {
            ROOKLOG("gate %d pays no coins for %d stars: its rate list is too short", gate, stars);
        }
    }
    m_resultStars = stars;
    m_resultCoins = coins;
    ROOKLOG("battle over: %s, score %d, %d stars, %d coins", win ? "won" : "lost", score, stars,
            coins);
}

// --- boss transformation ---

void MainGameLayer::pauseFireAll(engine::Ref*) {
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
    hero->setCanSuper(true);
    hero->exeSkillMain();
    hero->exeSkillAuxiliary();
}

void MainGameLayer::clearEnemy() {
    std::vector<engine::RefPtr<engine::Node>> waves;
    for (engine::Ref* ref : *getMonsterGroups()) {
        if (auto* node = dynamic_cast<engine::Node*>(ref)) waves.emplace_back(node);
    }
    for (auto& wave : waves) wave->removeFromParentAndCleanup(true);
    getMonsterGroups()->removeAllObjects();
    for (auto& unit : unitsOf(getGroupUnits(GroupMonster))) {
        if (!unit->getIsBoss()) unit->removeFromCollisionWorld();
    }
}

/*
 * Launches a map's enemy groups one after another through a chain of one-shot timers. The first
 * group's delay starts nextEnemyGroup, which launches the group at m_CurrMoveStep and schedules
 * onEnemyGroupFinish; that moves the index on and arms the next launch, until the index runs off
 * the list and the battle is told. A notification can launch a later boss group ahead of its timer
 * and feeds into the same chain. Wave objects are pooled in m_waves, where a reference count of
 * one marks a wave as ready for reuse.
 */
#include "Classes/SpriteUnit/GameMapControler.h"

#include <algorithm>

#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/BattleLayerInterface.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/RookLog.h"
#include "Classes/SpriteUnit/SpriteMonsterGroup.h"
#include "engine/input/NotificationCenter.h"
#include "engine/particles/EmitterConfigCache.h"

namespace {
// Waves made with the level: more than a busy level has on screen at once.
constexpr std::size_t kWavesReady = 16;
}  // namespace

GameMapControler* GameMapControler::create(GameMap* map, GameCollisionWorld* world) {
    return engine::createWithInit<GameMapControler>(map, world);
}

GameMapControler::~GameMapControler() {
    engine::NotificationCenter::shared().removeAllObservers(this);
}

bool GameMapControler::init(GameMap* map, GameCollisionWorld* world) {
    if (!map || !world || !engine::Node::init()) return false;
    m_CollisionWorld = world;
    m_currGameMap = map;
    m_CurrMoveStep = 0;
    // The pool is filled before the first launch is scheduled, and needs m_currGameMap already
    // set.
    makeWavesReady();
    startEnemyGroup();
    return true;
}

void GameMapControler::onEnter() {
    engine::Node::onEnter();
    engine::NotificationCenter::shared().addObserver(
        this, engine::callfuncO_selector(&GameMapControler::nextEndBoss), kBossTransformMove);
}

void GameMapControler::onExit() {
    const int removed = engine::NotificationCenter::shared().removeAllObservers(this);
    ROOKLOG("map controller leaves at group %d (%d observers removed)", m_CurrMoveStep, removed);
    engine::Node::onExit();
}

bool GameMapControler::validIndex(int index) const {
    return m_currGameMap && index >= 0 &&
           index < static_cast<int>(m_currGameMap->getFightGroups().size());
}

void GameMapControler::startEnemyGroup() {
    // Scheduled, not called directly, because init is still running here: the battle hears of the
    // end only after this node has been set up. nextEnemyGroup finds the index invalid and reports
    // it.
    if (!validIndex(m_CurrMoveStep)) {
        // An empty level: nothing to launch, so the list is through at once.
        scheduleOnce(engine::schedule_selector(&GameMapControler::nextEnemyGroup), 0);
        return;
    }
    scheduleOnce(engine::schedule_selector(&GameMapControler::nextEnemyGroup),
                 m_currGameMap->getFightGroups()[m_CurrMoveStep]->getDelayTime());
}

void GameMapControler::makeWavesReady() {
    const std::vector<FightObjectGroup*>& groups = m_currGameMap->getFightGroups();
    // Room for the particles of the largest entry path (the cache has read them ahead).
    int mostParticles = 0;
    // Only the first movement of each group counts towards the room; groups without one, or whose
    // file does not load, leave the maximum as it is.
    for (FightObjectGroup* group : groups) {
        if (!group || group->getMovements().empty() || !group->getMovements().front()) continue;
        if (auto entry = engine::EmitterConfigCache::shared().load(
                group->getMovements().front()->getPlistFile())) {
            mostParticles = std::max(mostParticles, entry->maxParticles);
        }
    }
    // A map of 5 groups gets 5 waves, one of 40 gets 16; waveFor adds more when none of them is
    // idle.
    const std::size_t ready = std::min(groups.size(), kWavesReady);
    m_waves.reserve(kWavesReady);
    while (m_waves.size() < ready) {
        auto* wave = new SpriteMonsterGroup();
        wave->reserveParticles(static_cast<std::size_t>(mostParticles));
        m_waves.emplace_back(wave);
        wave->release();  // the list's reference is the only one, as for an ended wave
    }
}

SpriteMonsterGroup* GameMapControler::waveFor(FightObjectGroup* group) {
    for (const engine::RefPtr<SpriteMonsterGroup>& kept : m_waves) {
        SpriteMonsterGroup* wave = kept.get();
        // A count of one means that no world or parent holds the wave any more. Setting up a wave
        // still held elsewhere would change it in the middle of its run.
        if (wave->retainCount() != 1 || !wave->resetForReuse()) continue;
        // A failed init leaves it idle for the next group.
        return wave->init(group) ? wave : nullptr;
    }
    SpriteMonsterGroup* wave = SpriteMonsterGroup::create(group);
    if (wave) m_waves.emplace_back(wave);
    return wave;
}

void GameMapControler::launch(int index) {
    FightObjectGroup* group = m_currGameMap->getFightGroups()[index];
    SpriteMonsterGroup* wave = waveFor(group);
    if (!wave) {
        ROOKLOG("group %d (monster %d) cannot start", index, group->getMonsterID());
        // No wave exists to report the end of this group, so a finishing group is reported from
        // here.
        if (group->getisFinish()) reportToBattle(&BattleLayerInterface::onMonsterGroupFinish);
        return;
    }
    wave->setCollisionWorld(m_CollisionWorld);
    m_CollisionWorld->addMonsterGroup(wave);
    m_CollisionWorld->addChild(wave, 0);
}

void GameMapControler::nextEnemyGroup(float) {
    // onEnemyGroupFinish also calls this directly, so timers still pending are dropped first. A
    // leftover one could launch a group twice or move the index on twice, skipping a group.
    unschedule(engine::schedule_selector(&GameMapControler::nextEnemyGroup));
    unschedule(engine::schedule_selector(&GameMapControler::onEnemyGroupFinish));
    if (!validIndex(m_CurrMoveStep)) {
        onAllGroupFinish();
        return;
    }
    launch(m_CurrMoveStep);
    scheduleOnce(engine::schedule_selector(&GameMapControler::onEnemyGroupFinish), 0);
}

void GameMapControler::onEnemyGroupFinish(float) {
    // Delays count from the start of the level, so the wait is the difference between neighbours,
    // and the old delay must be read before the index moves. With delays 2, 5 and 5, the second
    // group waits 3 seconds and the third gets a gap of 0.
    const float launched = validIndex(m_CurrMoveStep)
                               ? m_currGameMap->getFightGroups()[m_CurrMoveStep]->getDelayTime()
                               : 0;
    ++m_CurrMoveStep;
    if (validIndex(m_CurrMoveStep)) {
        const float gap =
            m_currGameMap->getFightGroups()[m_CurrMoveStep]->getDelayTime() - launched;
        // A group due at the same time as the last one comes on this frame, not one
        // more frame later, so groups of one moment enter a frame apart each.
        if (gap <= 0) {
            nextEnemyGroup(0);
        } else {
            scheduleOnce(engine::schedule_selector(&GameMapControler::nextEnemyGroup), gap);
        }
    } else {
        onAllGroupFinish();
    }
}

void GameMapControler::reportToBattle(void (BattleLayerInterface::*event)()) {
    if (BattleLayerInterface* battle = BattleLayerInterface::current()) (battle->*event)();
}

void GameMapControler::onAllGroupFinish() {
    // Holds a reference during the callback, so the controller outlives the call even if the
    // battle lets go of it in response.
    engine::RefPtr<GameMapControler> keep(this);
    reportToBattle(&BattleLayerInterface::onMapControlerFinish);
}

void GameMapControler::nextEndBoss(engine::Ref*) {
    if (!m_currGameMap) return;
    auto& groups = m_currGameMap->getFightGroups();
    // The search starts at the current index, so groups already passed are not launched again. The
    // launch leaves m_CurrMoveStep alone; the onEnemyGroupFinish scheduled after it moves the
    // index on by one.
    for (int i = std::max(m_CurrMoveStep, 0); i < static_cast<int>(groups.size()); ++i) {
        if (groups[i]->getMonsterID() > 4000) {
            launch(i);
            scheduleOnce(engine::schedule_selector(&GameMapControler::onEnemyGroupFinish), 0);
            return;
        }
    }
}

engine::Point GameMapControler::getNextGroupPos() {
    // Once the list is through the answer is (0, 0), whatever groups the map has. Before that the
    // search runs from the first group, not the current one, and its bound is higher than in
    // nextEndBoss: a group with 4050 can be launched there but is passed over here.
    if (!validIndex(m_CurrMoveStep)) return engine::Point();
    for (FightObjectGroup* group : m_currGameMap->getFightGroups()) {
        if (group->getMonsterID() > 4099) return group->getStartPosition();
    }
    return engine::Point();
}

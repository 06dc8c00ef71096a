/*
 * Flies a wave of enemies as a particle system: during the entry leg, particles bring the enemies
 * in and steer them through updateParticle. When that leg's time is up, exeNextStep stops the
 * emitter and gives the enemies still listed a path for each further movement step, with
 * finishStep timing it, until endWave sends the rest away. m_monsters holds the enemies that
 * belong to the wave, and m_FirstRoundFinish marks the change from particles to paths. Kills
 * arrive through onChildMonsterDied, and a wave leaving the tree goes through onExit, which clears
 * out remaining enemies and reports to the battle.
 */
#include "Classes/SpriteUnit/SpriteMonsterGroup.h"

#include <memory>
#include <vector>

#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/BattleLayerInterface.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/RookLog.h"
#include "Classes/SpriteUnit/SpriteBoss.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "engine/core/Array.h"
#include "engine/core/Random.h"
#include "engine/input/NotificationCenter.h"
#include "engine/render/Texture2D.h"

namespace {

// Room in the enemy list of a wave from the start: more than any wave of the game has.
constexpr std::size_t kEnemiesKept = 16;

// Both ends are included: 4199 is one, 4200 is not. A wave with such an id waits for
// kBossTransformEnd before it starts, and its spawns post kBossNewCreate.
bool isLaterBossStage(int id) {
    return id >= 4100 && id <= 4199;
}

// The wave's enemies, copied into a list kept for the next time (a new list at every wave
// step allocated); a use nested in another (an enemy leaving can end another wave) takes
// a list of its own. Held, each enemy is retained until the snapshot goes and released
// first to last, as a list of RefPtr would.
class Snapshot {
public:
    // s_depth is the number of snapshots alive: the first takes list 0, one made inside its loop
    // takes list 1. They have to end in the reverse order of their making, as locals and loop
    // temporaries do.
    Snapshot(engine::Array* array, bool hold) : m_hold(hold) {
        std::vector<std::unique_ptr<std::vector<SpriteMonster*>>>& all = lists();
        if (s_depth == all.size()) addList();
        m_list = all[s_depth++].get();
        m_list->clear();
        for (engine::Ref* ref : *array) {
            m_list->push_back(static_cast<SpriteMonster*>(ref));
            if (m_hold) ref->retain();
        }
    }
    // Releasing an enemy can run code that takes another snapshot, so s_depth goes down only after
    // the releases; lowered earlier, the nested one would be given this list and clear it during
    // the loop.
    ~Snapshot() {
        if (m_hold) {
            for (SpriteMonster* enemy : *m_list) enemy->release();
        }
        m_list->clear();
        --s_depth;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    std::vector<SpriteMonster*>::const_iterator begin() const { return m_list->begin(); }
    std::vector<SpriteMonster*>::const_iterator end() const { return m_list->end(); }

    // Lists for the depths a battle reaches (a wave's step ending the wave, which leaves
    // its parent), each with room for a large wave, made before any is taken.
    static void makeReady() {
        while (lists().size() < kDepthsKept) addList();
    }

private:
    static constexpr std::size_t kDepthsKept = 4;
    static constexpr std::size_t kEnemiesKept = 64;
    // By nesting depth; held by pointer, so a growing list of lists moves none in use.
    static std::vector<std::unique_ptr<std::vector<SpriteMonster*>>>& lists() {
        static std::vector<std::unique_ptr<std::vector<SpriteMonster*>>> all;
        return all;
    }
    static void addList() {
        lists().push_back(std::make_unique<std::vector<SpriteMonster*>>());
        lists().back()->reserve(kEnemiesKept);
    }
    static inline std::size_t s_depth = 0;
    std::vector<SpriteMonster*>* m_list;
    bool m_hold;
};

}  // namespace

SpriteMonsterGroup::SpriteMonsterGroup()
    : m_monsters(engine::Array::createWithCapacity(kEnemiesKept)) {
    // The array arrives autoreleased; this reference belongs to the wave and is given back in the
    // destructor.
    m_monsters->retain();
    Snapshot::makeReady();
}

SpriteMonsterGroup* SpriteMonsterGroup::create(FightObjectGroup* config) {
    return engine::createWithInit<SpriteMonsterGroup>(config);
}

SpriteMonsterGroup::~SpriteMonsterGroup() {
    // A registered observer has to be taken off before the wave is gone, or a later notification
    // would call a destroyed object.
    if (m_observing) engine::NotificationCenter::shared().removeAllObservers(this);
    m_monsters->release();
}

bool SpriteMonsterGroup::init(FightObjectGroup* config) {
    if (!config) return false;
    m_GroupConfig = config;
    // Checked before front() below, which has no meaning on an empty list.
    if (config->getMovements().empty()) {
        ROOKLOG("group of monster %d at %.1f s has no movement step: it is left out",
                config->getMonsterID(), config->getDelayTime());
        return false;
    }
    Movement* entry = config->getMovements().front();
    if (!initWithFile(entry->getPlistFile())) {
        ROOKLOG("group of monster %d: no entry path %s", config->getMonsterID(),
                entry->getPlistName().c_str());
        return false;
    }
    setRandom(&engine::Random::shared());
    setStartSize(1.0f);
    setEndSize(1.0f);
    m_CreateNum = 0;
    m_CurrMoveStep = 0;
    m_FirstRoundFinish = false;
    m_CollisionWorld = nullptr;
    setPosition(config->getStartPosition());
    setSpeed(entry->getStartSpeed());
    setAngle(entry->getStartAngle());
    // The same time is the life of the particles and the wait before exeNextStep. With 4 s, a
    // particle born at the start lasts the whole entry leg; one born at 1 s would last until 5 s,
    // but its enemy is moved to a path at 4 s.
    m_CurrDelayTime = entry->getDelayTime();
    setLife(m_CurrDelayTime);
    if (isLaterBossStage(config->getMonsterID())) {
        // Nothing is emitted and no step timer runs until the notification arrives; startMovement
        // then does both.
        stopSystem();
        engine::NotificationCenter::shared().addObserver(
            this, engine::callfuncO_selector(&SpriteMonsterGroup::startMovement),
            kBossTransformEnd);
        m_observing = true;
    } else {
        scheduleOnce(engine::schedule_selector(&SpriteMonsterGroup::exeNextStep), m_CurrDelayTime);
    }
    return true;
}

// Takes the wave back to its state before init but keeps the array and its room. init has to run
// again before particles are updated, since updateParticle reads m_GroupConfig.
bool SpriteMonsterGroup::resetForReuse() {
    if (!ParticleEmitter::resetForReuse()) return false;
    if (m_observing) engine::NotificationCenter::shared().removeAllObservers(this);
    m_observing = false;
    m_monsters->removeAllObjects();
    m_CurrDelayTime = 0;
    m_CreateNum = 0;
    m_CurrMoveStep = 0;
    m_GroupConfig = nullptr;
    m_CollisionWorld = nullptr;
    m_FirstRoundFinish = false;
    m_Special.clear();
    return true;
}

void SpriteMonsterGroup::startMovement() {
    resetSystem();
    // Counted from here, not from init, so a wave that had to wait still gets its full entry leg.
    scheduleOnce(engine::schedule_selector(&SpriteMonsterGroup::exeNextStep), m_CurrDelayTime);
}

void SpriteMonsterGroup::startMovement(engine::Ref*) {
    // One transformation starts the wave once.
    engine::NotificationCenter::shared().removeObserver(this, kBossTransformEnd);
    startMovement();
}

bool SpriteMonsterGroup::hasNextStep() const {
    // With three movements this holds at steps 0 and 1 and no longer at step 2.
    return m_GroupConfig &&
           m_CurrMoveStep + 1 < static_cast<int>(m_GroupConfig->getMovements().size());
}

SpriteMonster* SpriteMonsterGroup::carrierOf(std::uint32_t particleId) const {
    // An enemy that rides no particle has the value 0, so without this check id 0 would find the
    // first such enemy.
    if (particleId == 0) return nullptr;
    for (engine::Ref* ref : *m_monsters) {
        auto* enemy = static_cast<SpriteMonster*>(ref);
        if (enemy->getParticle() == particleId) return enemy;
    }
    return nullptr;
}

void SpriteMonsterGroup::updateParticle(engine::Particle& p, const engine::Point& drawPos) {
    // After the entry leg the enemies follow their own paths, and particles still alive must not
    // pull them back or bring in new ones.
    if (m_FirstRoundFinish) return;
    const engine::Point world = frameToWorld(drawPos);
    if (SpriteMonster* enemy = carrierOf(p.id)) {
        enemy->onUpdatePosition(world);
        return;
    }
    // Particles beyond the wave's number fly on empty: with 5 enemies to bring in, a sixth
    // particle gets none.
    if (m_CreateNum >= m_GroupConfig->getMonsterNum()) return;
    spawnOn(p, world);
}

void SpriteMonsterGroup::spawnOn(engine::Particle& p, const engine::Point& world) {
    // Counted before the enemy is made, so a failure uses up its place. Otherwise a missing
    // definition would be tried again at every update of every particle.
    ++m_CreateNum;
    const int id = m_GroupConfig->getMonsterID();
    SpriteMonster* enemy = nullptr;
    if (id >= SpriteMonster::kFirstBossId) {
        SpriteBoss* boss = m_CollisionWorld ? m_CollisionWorld->getEnemies().obtainBoss(id)
                                            : SpriteBoss::create(id);
        if (boss) boss->enterBattle();
        enemy = boss;
    } else {
        enemy = m_CollisionWorld ? m_CollisionWorld->getEnemies().obtain(id)
                                 : SpriteMonster::create(id);
    }
    if (isLaterBossStage(id)) engine::NotificationCenter::shared().postNotification(kBossNewCreate);
    if (!enemy) {
        ROOKLOG("wave of monster %d: the enemy cannot be made", id);
        return;
    }
    if (BattleLayerInterface* battle = BattleLayerInterface::current()) {
        ++battle->tally().enemiesAppeared;
    }
    enemy->setMoveMode(1);
    enemy->setMoveGroup(this);
    enemy->addSpecial(m_GroupConfig->getSpecial());
    if (engine::Texture2D* texture = getTexture()) {
        // The radius is the full pixel width of the path's texture: 32 pixels wide gives a radius
        // of 32.
        enemy->setCollisionRadius(static_cast<float>(texture->getPixelsWide()));
    }
    enemy->setParticle(p.id);
    // Has to be set before addChild, because entering the tree is what starts the weapons and the
    // skeletal body.
    enemy->setCollisionWorld(m_CollisionWorld);
    // The same point is passed to onUpdatePosition at the end, so the first move has no length.
    enemy->setLastPos(world);
    if (m_CollisionWorld) {
        m_CollisionWorld->addChild(enemy, 0);
        m_CollisionWorld->addChildCollisionNode(enemy);
        engine::Sprite* attach = m_CollisionWorld->getEnemies().obtainCarrier();
        attach->setPosition(getPosition());
        m_CollisionWorld->addChild(attach, kWaveAttachZOrder);
        enemy->m_AttachNode = attach;
    }
    m_monsters->addObject(enemy);
    enemy->onUpdatePosition(world);
}

void SpriteMonsterGroup::onParticleEnd(engine::Particle& p) {
    // The enemy outlives its particle: it stays in the wave, and nothing here moves it until the
    // next step gives it a path.
    if (SpriteMonster* enemy = carrierOf(p.id)) enemy->setParticle(0);
}

void SpriteMonsterGroup::exeNextStep(float) {
    // endWave takes the wave out of its parent, which can drop the last reference while this
    // method is still running.
    engine::RefPtr<SpriteMonsterGroup> keep(this);
    stopSystem();
    // Read before the flag is set, so it is true only for the call that ends the entry leg.
    const bool entryLeg = !m_FirstRoundFinish;
    m_FirstRoundFinish = true;
    // Every enemy that entered was shot down while the others were still to come.
    if (entryLeg && m_monsters->empty() && m_CreateNum > 0) {
        endWave();
        return;
    }
    // With movement times of 3, 2 and 4 s this method runs at about 3, 5 and 9 s: the first two
    // calls start steps 1 and 2, the third finds no further step and ends the wave.
    if (hasNextStep()) {
        ++m_CurrMoveStep;
        Movement* step = m_GroupConfig->getMovements()[m_CurrMoveStep];
        for (SpriteMonster* enemy : Snapshot(m_monsters, false)) {
            enemy->setParticle(0);
            enemy->exeMovementAI(step);
        }
        scheduleOnce(engine::schedule_selector(&SpriteMonsterGroup::finishStep), 0);
        return;
    }
    endWave();
}

void SpriteMonsterGroup::endWave() {
    const Snapshot enemies(m_monsters, true);
    // Emptied before anyone leaves, so that onExit, set off by the removal below, does not send
    // the same enemies away again. The snapshot's references keep them alive through the loop.
    m_monsters->removeAllObjects();
    for (SpriteMonster* enemy : enemies) {
        enemy->setParticle(0);
        enemy->onEndAllMovementAI();
    }
    removeFromParentAndCleanup(true);
}

void SpriteMonsterGroup::finishStep(float) {
    if (!m_GroupConfig ||
        m_CurrMoveStep >= static_cast<int>(m_GroupConfig->getMovements().size())) {
        return;
    }
    // Reads the time of the step just started, so exeNextStep has to raise m_CurrMoveStep before
    // it sets this timer.
    scheduleOnce(engine::schedule_selector(&SpriteMonsterGroup::exeNextStep),
                 m_GroupConfig->getMovements()[m_CurrMoveStep]->getDelayTime());
}

void SpriteMonsterGroup::onChildMonsterDied(SpriteMonster* enemy) {
    if (!enemy) return;
    engine::RefPtr<SpriteMonsterGroup> keep(this);
    if (enemy->getParticle()) {
        // The particle has to end with its enemy. Left alive without a carrier, it would make
        // updateParticle bring in another enemy at the place of the kill.
        if (auto p = findParticle(enemy->getParticle())) p->timeToLive = 0;
    }
    m_monsters->removeObject(enemy);
    // While the entry leg still has enemies to bring in, the wave stays: its first enemy
    // shot down at the top edge must not take the rest of the wave with it.
    if (stillEntering()) return;
    if (m_monsters->empty() || !hasNextStep()) removeFromParentAndCleanup(true);
}

bool SpriteMonsterGroup::stillEntering() const {
    // Counts enemies brought in, not those alive: with 5 planned and 2 in, both shot down, this is
    // still true.
    return !m_FirstRoundFinish && m_GroupConfig && m_CreateNum < m_GroupConfig->getMonsterNum();
}

void SpriteMonsterGroup::onExit() {
    // Taking the wave off the world's list at the end can drop its last reference.
    engine::RefPtr<SpriteMonsterGroup> keep(this);
    ParticleEmitter::onExit();
    unschedule(engine::schedule_selector(&SpriteMonsterGroup::exeNextStep));
    const Snapshot enemies(m_monsters, true);
    // The list is emptied first and the enemies are held by the snapshot, so whatever their
    // leaving sets off finds no one left in this wave.
    m_monsters->removeAllObjects();
    for (SpriteMonster* enemy : enemies) {
        enemy->setParticle(0);
        enemy->removeFromCollisionWorld();
    }
    // Reported after the enemies are gone, and only by a wave whose definition is marked for it.
    if (m_GroupConfig && m_GroupConfig->getisFinish()) {
        if (BattleLayerInterface* battle = BattleLayerInterface::current()) {
            battle->onMonsterGroupFinish();
        }
    }
    // Comes last, since the world may let go of the wave here and the lines above still use its
    // fields.
    if (m_CollisionWorld) m_CollisionWorld->removeMonsterGroup(this);
}

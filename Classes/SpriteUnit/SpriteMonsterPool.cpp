/*
 * Lends out enemies, carrier sprites, auras and bosses from lists of idle nodes, so that a spawn
 * seldom has to build one. Before a fight makeReadyFor fills the lists; during it the obtain calls
 * take the first usable entry, or make a new object when there is none. Enemies, carriers and
 * auras come back stamped with the next frame's number, while a boss leaves its list for good.
 * Each listed node carries one reference that belongs to the pool, and obtaining it passes that
 * reference to the autorelease mechanism. Enemies and carriers find their way back through a weak
 * link, so the pool must be owned by a shared_ptr when it makes them.
 */
#include "Classes/SpriteUnit/SpriteMonsterPool.h"

#include <algorithm>

#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/SpriteUnit/SpriteBoss.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Sprite.h"

namespace {

std::uint64_t thisFrame() {
    return engine::Director::shared().getTotalFrames();
}

}  // namespace

// What a wave's enemy carries: an empty sprite that goes back to its pool when its last
// reference goes, taken apart as ~Sprite would and put back as engine::Sprite::create
// makes one.
class PooledCarrier : public engine::Sprite {
public:
    // Weak, so carriers do not keep the pool alive; once the pool is gone the lock fails and the
    // carrier is deleted normally.
    std::weak_ptr<SpriteMonsterPool> m_pool;

protected:
    // True means the pool now holds the object; false lets the release go on and delete it.
    bool keepOnLastRelease() override {
        std::shared_ptr<SpriteMonsterPool> pool = m_pool.lock();
        if (!pool || isRunning()) return false;
        SpriteMonsterPool::letGoAsDestroyed(*this);
        // If either step fails the carrier is deleted, so a half-reset one never reaches the list.
        if (!engine::Node::resetForReuse() || !init()) return false;
        m_flipX = m_flipY = false;
        m_blend = {};
        pool->takeBack(this);
        return true;
    }
};

void SpriteMonsterPool::letGoAsDestroyed(engine::Sprite& node) {
    node.setTexture(nullptr);
    engine::Director& director = engine::Director::shared();
    director.getScheduler().unscheduleAllForTarget(&node);
    director.getActionManager().removeAllActionsFromTarget(&node);
    // One by one from the front: the order ~Node lets them go in, and the list keeps its room.
    while (!node.getChildren().empty()) node.removeChild(node.getChildren().front(), false);
    node.setUserObject(nullptr);
}

SpriteMonsterPool::~SpriteMonsterPool() {
    // Whatever is kept is deleted: its pool link is cut first, so its release deletes it.
    for (Kind& kind : m_kinds) {
        for (Idle& idle : kind.idle) {
            static_cast<SpriteMonster*>(idle.node)->m_pool.reset();
            idle.node->release();
        }
    }
    for (Idle& idle : m_carriers) {
        static_cast<PooledCarrier*>(idle.node)->m_pool.reset();
        idle.node->release();
    }
    for (Aura& aura : m_auras) {
        for (Idle& idle : aura.idle) idle.node->release();
    }
    for (SpriteBoss* boss : m_bosses) boss->release();
}

// Adds an empty entry on the first ask. The returned reference holds only until another new id is
// added, because m_kinds may then move its elements.
SpriteMonsterPool::Kind& SpriteMonsterPool::kindOf(int monsterId) {
    for (Kind& kind : m_kinds) {
        if (kind.monsterId == monsterId) return kind;
    }
    m_kinds.push_back({monsterId, {}});
    m_kinds.back().idle.reserve(kEnemiesReady);
    return m_kinds.back();
}

SpriteMonsterPool::Aura& SpriteMonsterPool::auraOf(const std::string& name) {
    for (Aura& aura : m_auras) {
        if (aura.name == name) return aura;
    }
    // The file name is built once and kept: "glow" is stored with "glow.plist".
    m_auras.push_back({name, name + ".plist", {}});
    m_auras.back().idle.reserve(kEnemiesReady);
    return m_auras.back();
}

// The caller takes over the pool's reference to the returned node; null means nothing is usable
// yet.
engine::Node* SpriteMonsterPool::takeReady(std::vector<Idle>& idle) {
    const std::uint64_t now = thisFrame();
    // The first ready one in the order they came back.
    auto it = std::find_if(idle.begin(), idle.end(), [now](const Idle& i) {
        // A node taken back in frame 100 has readyFrom 101, so a spawn later in frame 100 passes
        // it over. A count of 1 means that only the pool still holds it.
        return i.readyFrom <= now && i.node->retainCount() == 1;
    });
    if (it == idle.end()) return nullptr;
    engine::Node* node = it->node;
    idle.erase(it);
    return node;
}

SpriteMonster* SpriteMonsterPool::make(int monsterId) {
    auto* enemy = new SpriteMonster();
    if (!enemy->init(monsterId)) {
        // Deleted directly: the pool link is set only after init succeeds.
        delete enemy;
        return nullptr;
    }
    enemy->prepareForPool(weak_from_this(), monsterId);
    return enemy;
}

engine::Sprite* SpriteMonsterPool::makeCarrier() {
    auto* carrier = new PooledCarrier();
    carrier->init();
    // The bullets that ride on the enemy are its children (a boss fires several at once).
    carrier->reserveChildren(kCarriedEmittersRoom);
    carrier->m_pool = weak_from_this();
    return carrier;
}

SpriteMonster* SpriteMonsterPool::obtain(int monsterId) {
    Kind& kind = kindOf(monsterId);
    engine::Node* node = takeReady(kind.idle);
    auto* enemy = node ? static_cast<SpriteMonster*>(node) : make(monsterId);
    if (enemy) enemy->autorelease();
    return enemy;
}

engine::Sprite* SpriteMonsterPool::obtainCarrier() {
    auto* carrier = static_cast<engine::Sprite*>(takeReady(m_carriers));
    if (!carrier) carrier = makeCarrier();
    carrier->autorelease();
    return carrier;
}

engine::ParticleEmitter* SpriteMonsterPool::obtainAura(const std::string& name) {
    Aura& aura = auraOf(name);
    auto* emitter = static_cast<engine::ParticleEmitter*>(takeReady(aura.idle));
    // Set up from its file again, as a new one is.
    if (emitter && !emitter->initWithFile(aura.file)) {
        emitter->release();
        emitter = nullptr;
    }
    // Returned as it is, because create already gives an autoreleased emitter; the autorelease
    // below is only for one taken from the list.
    if (!emitter) return engine::ParticleEmitter::create(aura.file);
    emitter->autorelease();
    return emitter;
}

SpriteBoss* SpriteMonsterPool::obtainBoss(int monsterId) {
    auto it = std::find_if(m_bosses.begin(), m_bosses.end(),
                           [monsterId](SpriteBoss* b) { return b->getObjectID() == monsterId; });
    if (it == m_bosses.end()) return SpriteBoss::create(monsterId);
    SpriteBoss* boss = *it;
    m_bosses.erase(it);
    boss->autorelease();
    return boss;
}

void SpriteMonsterPool::takeBackAura(engine::ParticleEmitter* aura, const std::string& name) {
    // The count is tested first, so an aura that something else still holds is not reset under it.
    if (aura->retainCount() != 1 || !aura->resetForReuse()) {
        aura->release();
        return;
    }
    auraOf(name).idle.push_back({aura, thisFrame() + 1});
}

void SpriteMonsterPool::makeReadyFor(GameMap& map) {
    // Every wave of a definition alive at once is the most the map can have of it.
    std::vector<std::pair<int, std::size_t>> most;
    for (const FightObjectGroup* wave : map.getFightGroups()) {
        if (wave && wave->getMonsterID() >= SpriteMonster::kFirstBossId) {
            for (int i = 0; i < wave->getMonsterNum(); ++i) {
                auto* boss = new SpriteBoss();
                if (!boss->init(wave->getMonsterID())) {
                    delete boss;
                    // Another boss of the same id would fail in the same way, so the rest of this
                    // wave is skipped.
                    break;
                }
                boss->makeReadyForFight();
                m_bosses.push_back(boss);
            }
        }
        if (!wave || wave->getMonsterID() >= SpriteMonster::kFirstBossId) continue;
        const int id = wave->getMonsterID();
        auto it =
            std::find_if(most.begin(), most.end(), [id](const auto& m) { return m.first == id; });
        if (it == most.end()) it = most.insert(most.end(), {id, 0});
        // Waves of one definition add up: 10 and 20 enemies give 30, which is later capped at 24.
        // A negative number counts as 0.
        it->second += static_cast<std::size_t>(std::max(wave->getMonsterNum(), 0));
    }
    std::size_t carriers = 0;
    for (const auto& [id, count] : most) {
        Kind& kind = kindOf(id);
        const std::size_t wanted = std::min(count, kEnemiesReady);
        // Tops up rather than adds: with 24 wanted and 5 already idle, 19 are made.
        while (kind.idle.size() < wanted) {
            SpriteMonster* enemy = make(id);
            if (!enemy) break;
            // A readyFrom of 0 lets the enemy be handed out in this same frame.
            kind.idle.push_back({enemy, 0});
        }
        // Counts the enemies really in the list, so a definition that failed to load asks for no
        // carriers.
        carriers += kind.idle.size();
    }
    m_carriers.reserve(std::max(carriers, m_carriers.capacity()));
    while (m_carriers.size() < carriers) m_carriers.push_back({makeCarrier(), 0});
    // Counted by effect name, so different enemy definitions that share an aura share one list.
    std::vector<std::pair<std::string, std::size_t>> auras;
    for (const FightObjectGroup* wave : map.getFightGroups()) {
        if (!wave || wave->getMonsterID() >= SpriteMonster::kFirstBossId) continue;
        const std::string name = wave->getSpecial();
        if (name.empty()) continue;
        auto it = std::find_if(auras.begin(), auras.end(),
                               [&name](const auto& a) { return a.first == name; });
        if (it == auras.end()) it = auras.insert(auras.end(), {name, 0});
        it->second += static_cast<std::size_t>(std::max(wave->getMonsterNum(), 0));
    }
    for (const auto& [name, count] : auras) {
        Aura& aura = auraOf(name);
        while (aura.idle.size() < std::min(count, kEnemiesReady)) {
            engine::ParticleEmitter* emitter = engine::ParticleEmitter::create(aura.file);
            if (!emitter) break;
            // The pool's own reference. Until the autorelease one is dropped the count is 2, and
            // takeReady passes the emitter over.
            emitter->retain();
            aura.idle.push_back({emitter, 0});
        }
    }
}

// Searches without kindOf, so asking about an unknown id adds no entry. Enemies waiting for the
// next frame are counted too.
std::size_t SpriteMonsterPool::idleCount(int monsterId) const {
    for (const Kind& kind : m_kinds) {
        if (kind.monsterId == monsterId) return kind.idle.size();
    }
    return 0;
}

void SpriteMonsterPool::takeBack(SpriteMonster* enemy, int monsterId) {
    kindOf(monsterId).idle.push_back({enemy, thisFrame() + 1});
}

// Carriers are all alike, so one list without a key serves every enemy definition.
void SpriteMonsterPool::takeBack(engine::Sprite* carrier) {
    m_carriers.push_back({carrier, thisFrame() + 1});
}

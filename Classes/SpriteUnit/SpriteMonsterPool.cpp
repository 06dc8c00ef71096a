#include "Classes/SpriteUnit/SpriteMonsterPool.h"

#include <algorithm>

#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "engine/director/Director.h"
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
    std::weak_ptr<SpriteMonsterPool> m_pool;

protected:
    bool keepOnLastRelease() override {
        std::shared_ptr<SpriteMonsterPool> pool = m_pool.lock();
        if (!pool || isRunning()) return false;
        SpriteMonsterPool::letGoAsDestroyed(*this);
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
}

SpriteMonsterPool::Kind& SpriteMonsterPool::kindOf(int monsterId) {
    for (Kind& kind : m_kinds) {
        if (kind.monsterId == monsterId) return kind;
    }
    m_kinds.push_back({monsterId, {}});
    m_kinds.back().idle.reserve(kEnemiesReady);
    return m_kinds.back();
}

engine::Sprite* SpriteMonsterPool::takeReady(std::vector<Idle>& idle) {
    const std::uint64_t now = thisFrame();
    // The first ready one in the order they came back.
    auto it = std::find_if(idle.begin(), idle.end(), [now](const Idle& i) {
        return i.readyFrom <= now && i.node->retainCount() == 1;
    });
    if (it == idle.end()) return nullptr;
    engine::Sprite* node = it->node;
    idle.erase(it);
    return node;
}

SpriteMonster* SpriteMonsterPool::make(int monsterId) {
    auto* enemy = new SpriteMonster();
    if (!enemy->init(monsterId)) {
        delete enemy;
        return nullptr;
    }
    enemy->prepareForPool(weak_from_this(), monsterId);
    return enemy;
}

engine::Sprite* SpriteMonsterPool::makeCarrier() {
    auto* carrier = new PooledCarrier();
    carrier->init();
    carrier->m_pool = weak_from_this();
    return carrier;
}

SpriteMonster* SpriteMonsterPool::obtain(int monsterId) {
    Kind& kind = kindOf(monsterId);
    engine::Sprite* node = takeReady(kind.idle);
    auto* enemy = node ? static_cast<SpriteMonster*>(node) : make(monsterId);
    if (enemy) enemy->autorelease();
    return enemy;
}

engine::Sprite* SpriteMonsterPool::obtainCarrier() {
    engine::Sprite* carrier = takeReady(m_carriers);
    if (!carrier) carrier = makeCarrier();
    carrier->autorelease();
    return carrier;
}

void SpriteMonsterPool::makeReadyFor(GameMap& map) {
    // Every wave of a definition alive at once is the most the map can have of it.
    std::vector<std::pair<int, std::size_t>> most;
    for (const FightObjectGroup* wave : map.getFightGroups()) {
        if (!wave || wave->getMonsterID() >= SpriteMonster::kFirstBossId) continue;
        const int id = wave->getMonsterID();
        auto it =
            std::find_if(most.begin(), most.end(), [id](const auto& m) { return m.first == id; });
        if (it == most.end()) it = most.insert(most.end(), {id, 0});
        it->second += static_cast<std::size_t>(std::max(wave->getMonsterNum(), 0));
    }
    std::size_t carriers = 0;
    for (const auto& [id, count] : most) {
        Kind& kind = kindOf(id);
        const std::size_t wanted = std::min(count, kEnemiesReady);
        while (kind.idle.size() < wanted) {
            SpriteMonster* enemy = make(id);
            if (!enemy) break;
            kind.idle.push_back({enemy, 0});
        }
        carriers += kind.idle.size();
    }
    m_carriers.reserve(std::max(carriers, m_carriers.capacity()));
    while (m_carriers.size() < carriers) m_carriers.push_back({makeCarrier(), 0});
}

std::size_t SpriteMonsterPool::idleCount(int monsterId) const {
    for (const Kind& kind : m_kinds) {
        if (kind.monsterId == monsterId) return kind.idle.size();
    }
    return 0;
}

void SpriteMonsterPool::takeBack(SpriteMonster* enemy, int monsterId) {
    kindOf(monsterId).idle.push_back({enemy, thisFrame() + 1});
}

void SpriteMonsterPool::takeBack(engine::Sprite* carrier) {
    m_carriers.push_back({carrier, thisFrame() + 1});
}

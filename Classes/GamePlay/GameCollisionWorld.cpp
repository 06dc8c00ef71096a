/*
 * Keeps the battle's units in one registry per group and finds out who touches whom, in two ways.
 * The unit pass, scheduled while the layer is on stage, copies the registries into retained
 * snapshots and tests heroes against enemies and items. Bullets arrive as plain shapes and are
 * tested against the opposing group through a cache that registry and shape changes mark stale and
 * the next query rebuilds. A node's current unit group picks the registry it is added to, removed
 * from or looked up in. Effects, paths and volleys are stocked ahead from the map, the skill list
 * and the heroes already registered.
 */
#include "Classes/GamePlay/GameCollisionWorld.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Classes/Common.h"
#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GamePlay/CollisionNode.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/Hero.h"
#include "Classes/SpriteUnit/Monster.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/core/Array.h"
#include "engine/core/Callbacks.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/platform/FileUtils.h"

using engine::Array;

GameCollisionWorld::GameCollisionWorld() {
    // The arrays are held by hand: each retain here is matched by a release in the destructor.
    for (auto*& registry : m_units) {
        registry = Array::createWithCapacity(kUnitsKept);
        registry->retain();
    }
    m_monsterGroups = Array::create();
    m_monsterGroups->retain();
    // Room for a busy battle's units (about 150 at once, registries above), made while the
    // battle loads.
    for (std::vector<CollisionNode*>& snapshot : m_snapshots) snapshot.reserve(kUnitsKept);
    reserveChildren(kChildrenKept);
    m_linked.reserve(kUnitsKept);
    m_spareLinks.reserve(kUnitsKept);
    // Each turn makes one set node by inserting null and taking it out again, so the set is empty
    // after the loop and null is never left as a member. linkNode later fills these spares instead
    // of allocating.
    while (m_spareLinks.size() < kUnitsKept) {
        m_linked.insert(nullptr);
        m_spareLinks.push_back(m_linked.extract(nullptr));
    }
}

GameCollisionWorld::~GameCollisionWorld() {
    // Nodes still pointing here (children die after this) must not call a dead world.
    for (CollisionNode* node : m_linked) node->forgetCollisionWorld();
    m_linked.clear();
    // Comes after the nodes have dropped their world pointer, because a release may free the last
    // reference to a node and run its destructor.
    for (Array* registry : m_units) registry->release();
    m_monsterGroups->release();
}

GameCollisionWorld* GameCollisionWorld::create() {
    return engine::createWithInit<GameCollisionWorld>();
}

bool GameCollisionWorld::init() {
    if (!KeyPadCCLayer::init()) return false;
    m_IsGamePause = false;
    m_BossUnit = nullptr;
    return true;
}

void GameCollisionWorld::onEnter() {
    KeyPadCCLayer::onEnter();
    startAutoCheck();
}

void GameCollisionWorld::onExit() {
    stopAutoCheck();
    KeyPadCCLayer::onExit();
}

// Collects each destruction effect with the number of copies wanted, then turns these into
// reservations for the effect and its layers, and finally stocks the hit effects. The plane's
// share is read from the hero registry, so a plane not yet registered adds no destruction effect
// and its hit effects get only the general count.
void GameCollisionWorld::makeReadyFor(GameMap& map) {
    m_dropItems.reserveFor(map);
    m_monsterGroups->reserve(map.getFightGroups().size());  // the most on screen at once
    // Of each destruction effect, one for each enemy of the largest wave that plays it (a
    // wave's enemies fall close together) and two more, up to kKillEffectsReady; of each
    // path, kPathsReady.
    std::vector<std::pair<std::string, std::size_t>> kills;
    for (FightObjectGroup* wave : map.getFightGroups()) {
        if (!wave) continue;
        const std::vector<Movement*>& steps = wave->getMovements();
        // The first is the wave's own entry; its enemies fly the others.
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (steps[i]) m_paths.reserve(steps[i]->getPlistFile(), kPathsReady);
        }
        const Monster* enemy = g_GlobalAppData.getMonsterById(wave->getMonsterID());
        if (!enemy || enemy->getDestroyEffect().empty()) continue;
        auto kill = std::find_if(kills.begin(), kills.end(), [enemy](const auto& k) {
            return k.first == enemy->getDestroyEffect();
        });
        // A new effect starts at 0 and is raised to the largest wave, not the sum: waves of 5 and
        // 8 enemies sharing one effect give 8. A wave that states no enemies counts as 1.
        if (kill == kills.end()) kill = kills.insert(kills.end(), {enemy->getDestroyEffect(), 0});
        kill->second =
            std::max(kill->second, static_cast<std::size_t>(std::max(wave->getMonsterNum(), 1)));
    }
    // The plane falls once at a time; its own weapons hit the most.
    std::vector<std::string> planeHits;
    auto noteHits = [&planeHits](const std::vector<FightSkill*>& skills) {
        for (FightSkill* fight : skills) {
            Skill* skill = fight ? fight->getSkill() : nullptr;
            if (!skill) continue;
            for (Effect* effect : skill->getEffects()) {
                if (effect && !effect->getHitEffect().empty()) {
                    planeHits.push_back(effect->getHitEffect());
                }
            }
        }
    };
    for (engine::Ref* ref : *m_units[GroupHero]) {
        auto* plane = dynamic_cast<SpriteUnit*>(ref);
        const std::string effect = plane ? plane->getDestroyEffect() : std::string();
        if (!effect.empty()) kills.emplace_back(effect, 1);
        if (auto* weapons = dynamic_cast<Hero*>(ref)) {
            for (const std::vector<FightSkill*>& level : weapons->m_MainSkills) noteHits(level);
            for (const std::vector<FightSkill*>& level : weapons->m_AuxiliarySkills) {
                noteHits(level);
            }
            noteHits(weapons->m_SuperSkills);
        }
    }
    std::vector<std::string> parts;
    for (const auto& [effect, enemies] : kills) {
        // The effect and the layers the content has, and the particles of one explosion.
        parts.assign(1, effect);
        for (const char* part : SpriteUnit::kDestroyEffectLayers) {
            std::string layer = effect + part;
            if (engine::FileUtils::shared().isFileExist(layer + ".plist")) {
                parts.push_back(std::move(layer));
            }
        }
        // Sum over the effect and its layers, since one explosion plays them all. A file that does
        // not load adds nothing.
        std::size_t particles = 0;
        for (const std::string& part : parts) {
            auto config = engine::EmitterConfigCache::shared().load(part + ".plist");
            if (config) particles += static_cast<std::size_t>(std::max(config->maxParticles, 0));
        }
        // The next wave may come in while the last one's explosions still play; large
        // explosions are fewer at once, and each holds tens of kilobytes.
        const std::size_t byRoom = std::max<std::size_t>(
            kKillEffectsLeast, kKillParticlesReady / std::max<std::size_t>(particles, 1));
        // For a largest wave of 8 this asks for 10 copies, then takes less if either the fixed cap
        // or the particle room is smaller.
        const std::size_t count = std::min({enemies + 2, kKillEffectsReady, byRoom});
        for (const std::string& part : parts) m_hitEffects.reserve(part, count);
    }
    for (Skill* skill : g_GlobalAppData.getSkillList()) {
        if (!skill) continue;
        for (Effect* effect : skill->getEffects()) {
            if (!effect || effect->getHitEffect().empty()) continue;
            const std::string& hit = effect->getHitEffect();
            const bool planes =
                std::find(planeHits.begin(), planeHits.end(), hit) != planeHits.end();
            m_hitEffects.reserve(hit, planes ? kPlaneHitEffectsReady : kHitEffectsReady);
        }
    }
    m_volleys->makeReadyFor(g_GlobalAppData.getSkillList());
    m_enemies->makeReadyFor(map);
}

// --- registries ---

void GameCollisionWorld::linkNode(CollisionNode* node) {
    // With the spares used up, the set allocates a node of its own; unlinkNode later adds that one
    // to the spares too.
    if (m_spareLinks.empty()) {
        m_linked.insert(node);
        return;
    }
    auto link = std::move(m_spareLinks.back());
    m_spareLinks.pop_back();
    link.value() = node;
    auto placed = m_linked.insert(std::move(link));
    // A node that is already linked is refused by the set, which hands the link back; it returns
    // to the spares so that none is lost.
    if (!placed.inserted) m_spareLinks.push_back(std::move(placed.node));
}

void GameCollisionWorld::unlinkNode(CollisionNode* node) {
    auto it = m_linked.find(node);
    if (it != m_linked.end()) m_spareLinks.push_back(m_linked.extract(it));
}

// Gives null for a group outside 0 to kGroupCount - 1, so callers check before use. The array
// stays owned by the world.
engine::Array* GameCollisionWorld::getGroupUnits(int group) const {
    return group >= 0 && group < kGroupCount ? m_units[group] : nullptr;
}

// Only marks caches stale, so many changes in a row cost one rebuild at the next bullet query.
// Null stands for a change that may concern either side. Nodes of other groups, such as items, are
// no bullet targets and touch no cache.
void GameCollisionWorld::onCollisionShapeChanged(CollisionNode* node) {
    const int group = node ? static_cast<int>(node->getUnitGroup()) : -1;
    if (group == GroupHero || group == GroupMonster) {
        m_bulletTargets[group].invalidate();
    } else if (!node) {
        for (BulletTargetCache& cache : m_bulletTargets) cache.invalidate();
    }
}

// Registering a node again moves it to the end of its registry instead of listing it twice. That
// order matters, as a bullet hits the first matching node in it. The unit group must be set
// beforehand.
void GameCollisionWorld::addChildCollisionNode(CollisionNode* node) {
    if (!node) return;
    Array* registry = getGroupUnits(node->getUnitGroup());
    if (!registry) return;
    node->retain();  // removing it first must not free it
    registry->removeObject(node);
    registry->addObject(node);
    node->release();
    node->setCollisionWorld(this);
    if (node->getIsBoss()) m_BossUnit = node;
    onCollisionShapeChanged(nullptr);
}

void GameCollisionWorld::removeChildCollisionNode(CollisionNode* node) {
    if (!node) return;
    // The registry may hold the last reference, and the node is still used after leaving it.
    engine::RefPtr<CollisionNode> keep(node);
    if (Array* registry = getGroupUnits(node->getUnitGroup())) registry->removeObject(node);
    node->setCollisionWorld(nullptr);
    if (node->getIsBoss() && m_BossUnit == node) m_BossUnit = nullptr;
    onCollisionShapeChanged(nullptr);
}

// The order is fixed: removal finds the registry through the old group, and adding finds it
// through the new one. Changing the group first would leave the node listed in its old registry.
// If the new group has no registry, the node ends up unregistered and without a world.
void GameCollisionWorld::changeChildGroup(CollisionNode* node, UnitGroup group) {
    if (!node) return;
    engine::RefPtr<CollisionNode> keep(node);
    removeChildCollisionNode(node);
    node->setUnitGroup(group);
    addChildCollisionNode(node);
}

bool GameCollisionWorld::isHaveChild(CollisionNode* node) const {
    if (!node) return false;
    Array* registry = getGroupUnits(node->getUnitGroup());
    return registry && registry->containsObject(node);
}

void GameCollisionWorld::addMonsterGroup(engine::Ref* group) {
    if (group) m_monsterGroups->addObject(group);
}

void GameCollisionWorld::removeMonsterGroup(engine::Ref* group) {
    if (group) m_monsterGroups->removeObject(group);
}

void GameCollisionWorld::clearBattleFiled() {
    // Nodes are dropped without a call to setCollisionWorld, so one that someone else still holds
    // keeps its world pointer and its link.
    for (Array* registry : m_units) registry->removeAllObjects();
    m_monsterGroups->removeAllObjects();
    m_BossUnit = nullptr;
    onCollisionShapeChanged(nullptr);
}

bool GameCollisionWorld::isBattleFiledClear() {
    // Heroes do not count. A listed monster group keeps the battle going even while no enemy is
    // registered.
    return m_units[GroupMonster]->empty() && m_units[GroupItem]->empty() &&
           m_monsterGroups->empty();
}

// --- the unit pass ---

void GameCollisionWorld::startAutoCheck() {
    schedule(engine::schedule_selector(&GameCollisionWorld::autoCheckSpriteUnit), 0);
}

void GameCollisionWorld::stopAutoCheck() {
    unschedule(engine::schedule_selector(&GameCollisionWorld::autoCheckSpriteUnit));
}

// Each member is retained here and released at the end of autoCheckSpriteUnit, so a node removed
// by a callback stays alive until then. The cast relies on registries holding nothing but
// CollisionNodes.
void GameCollisionWorld::takeSnapshot(int group) {
    std::vector<CollisionNode*>& snapshot = m_snapshots[group];
    snapshot.clear();
    for (engine::Ref* ref : *m_units[group]) {
        ref->retain();
        snapshot.push_back(static_cast<CollisionNode*>(ref));
    }
}

void GameCollisionWorld::autoCheckSpriteUnit(float) {
    // The callback runs on each pass that finds the field clear, not just the first.
    if (isBattleFiledClear()) {
        onBattleFiledClear();
        return;
    }
    // A callback may drop the last outside reference to the world, whose snapshots are still
    // needed for the releases at the end.
    engine::RefPtr<GameCollisionWorld> keep(this);
    for (int g = 0; g < kGroupCount; ++g) takeSnapshot(g);
    // Callbacks may register or remove nodes; the snapshots keep this pass's members.
    const std::vector<CollisionNode*>& heroes = m_snapshots[GroupHero];
    const std::vector<CollisionNode*>& enemies = m_snapshots[GroupMonster];
    const std::vector<CollisionNode*>& items = m_snapshots[GroupItem];
    for (CollisionNode* a : heroes) {
        for (CollisionNode* b : enemies) {
            if (!collisionNodeCheck(a, b)) continue;
            // Each side is told separately: if only the enemy has impact and both are
            // collisonable, the hero is notified and the enemy is not. The second line reads its
            // flags after the first callback, which may have changed them.
            if (b->getImpact() && a->getCollisonable()) a->OnCollisionedByUnit(b);
            if (a->getImpact() && b->getCollisonable()) b->OnCollisionedByUnit(a);
        }
        // Read after the enemy loop, so a hit in this same pass can already decide whether items
        // are picked up. Items skip the impact and collisonable flags, and both sides are told.
        if (!a->getMagnetable()) continue;
        for (CollisionNode* c : items) {
            if (!collisionNodeCheck(a, c)) continue;
            a->OnCollisionedByUnit(c);
            c->OnCollisionedByUnit(a);
        }
    }
    for (std::vector<CollisionNode*>& snapshot : m_snapshots) {
        for (CollisionNode* node : snapshot) node->release();
        snapshot.clear();
    }
}

// --- shapes ---

tCollisionParticle GameCollisionWorld::unitShape(CollisionNode* node) {
    // Leaves out the centre offset, and the angle keeps its default, so units meet each other
    // around their plain positions.
    tCollisionParticle shape;
    shape.position = node->getPosition();
    shape.shapeType = node->getCollisionShapeType();
    shape.radius = node->getCollisionRadius();
    shape.rect = node->getCollisionRect();
    return shape;
}

// Bullets see the offset that the unit pass ignores: a node at (100, 200) with offset (0, 10) is
// hit around (100, 210) but touches other units around (100, 200).
tCollisionParticle GameCollisionWorld::bulletTargetShape(CollisionNode* node) {
    tCollisionParticle shape = unitShape(node);
    shape.position = shape.position + node->getCollisionCenterOffset();
    return shape;
}

bool GameCollisionWorld::collisionNodeCheck(CollisionNode* a, CollisionNode* b) {
    if (!a || !b) return false;
    return collisionPraticleCheck(unitShape(a), unitShape(b));
}

bool GameCollisionWorld::collisionPraticleCheck(const tCollisionParticle& a,
                                                const tCollisionParticle& b) {
    auto boxOf = [](const tCollisionParticle& s) {
        // The rect's origin is relative to the position: position (100, 50) with origin (-10, -5)
        // puts the box's corner at (90, 45).
        return engine::Rect(s.position + s.rect.origin, s.rect.size);
    };
    const bool circleA = a.shapeType == ShapeCircle, boxA = a.shapeType == ShapeRect;
    const bool circleB = b.shapeType == ShapeCircle, boxB = b.shapeType == ShapeRect;
    if (circleA && circleB) {
        // Circles that just touch do not collide: radii 3 and 4 at distance 7 give false.
        return Common::getDistance(a.position, b.position) < a.radius + b.radius;
    }
    if (circleA && boxB) {
        return Common::IsCircleIntersectRectangle(a.position, a.radius, boxOf(b), b.angle);
    }
    if (boxA && circleB) {
        return Common::IsCircleIntersectRectangle(b.position, b.radius, boxOf(a), a.angle);
    }
    if (boxA && boxB) return Common::IsRectIntersectRect(boxOf(a), a.angle, boxOf(b), b.angle);
    // A shape that is neither circle nor box collides with nothing.
    return false;
}

// Heroes and monsters are each other's targets; the -1 for other groups tells callers there is
// nothing to test.
int GameCollisionWorld::targetGroupOf(int bulletGroup) {
    if (bulletGroup == GroupHero) return GroupMonster;
    if (bulletGroup == GroupMonster) return GroupHero;
    return -1;
}

const BulletTargetCache* GameCollisionWorld::prepareBulletTargets(int bulletGroup, float reach) {
    const int other = targetGroupOf(bulletGroup);
    if (other < 0) return nullptr;
    BulletTargetCache& cache = m_bulletTargets[other];
    // Done before the validity check so that a rebuild on the next line already works with the
    // wider reach.
    cache.coverReach(reach);
    if (!cache.isValid()) cache.rebuild(*m_units[other]);
    return &cache;
}

// Notifies at most one node, the first hit in registry order, and returns whether there was one.
bool GameCollisionWorld::checkCollisionWithParticle(const tCollisionParticle& shape) {
    const int other = targetGroupOf(shape.unitGroup);
    if (other < 0) return false;
    BulletTargetCache& cache = m_bulletTargets[other];
    if (!cache.isValid()) cache.rebuild(*m_units[other]);
    CollisionNode* hit = cache.firstHit(shape);
    if (!hit) return false;
    // The node's handler may remove it from the registry, which could otherwise free it in the
    // middle of its own call.
    engine::RefPtr<CollisionNode> keep(hit);
    hit->OnCollisioned(shape);
    return true;
}

CollisionNode* GameCollisionWorld::getNextTarget(CollisionNode* node) {
    if (!node) return nullptr;
    const int other = targetGroupOf(node->getUnitGroup());
    if (other < 0) return nullptr;
    CollisionNode* best = nullptr;
    float bestDistance = 0;
    for (engine::Ref* ref : *m_units[other]) {
        auto* candidate = static_cast<CollisionNode*>(ref);
        if (!candidate->getTargetable()) continue;
        const float d = Common::getDistance(node->getPosition(), candidate->getPosition());
        // Equal distances go to the later registered candidate: distances 50, 30 and 30 pick the
        // third. Without a targetable candidate the result stays null.
        if (!best || d <= bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

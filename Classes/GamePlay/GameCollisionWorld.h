#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "Classes/CustomUI/KeyPadCCLayer.h"
#include "Classes/GamePlay/BulletTargetCache.h"
#include "Classes/GamePlay/HitEffectPool.h"
#include "Classes/GamePlay/VolleyPool.h"
#include "Classes/GamePlay/tCollisionParticle.h"
#include "Classes/SpriteUnit/DropItemFactory.h"
#include "Classes/SpriteUnit/MovementAIPool.h"
#include "Classes/SpriteUnit/SpriteMonsterPool.h"
#include "Classes/SpriteUnit/UnitGroup.h"
#include "Classes/Synthesize.h"

namespace engine {
class Array;
}
class CollisionNode;
class GameMap;

// The battle layer's base: the registry of every combatant by side, the running enemy
// waves, and the collision rules between them.
//
// Three registries, one per UnitGroup, hold a reference to each member in registration
// order. Once per frame while the world runs (a timer, so after the emitters have moved
// the bullets), `autoCheckSpriteUnit` tests the player's side against the enemies and the
// pickups. Bullets test themselves through `checkCollisionWithParticle`, which hits at
// most one node: the first one in registry order.
//
// Registration does not add a node to the scene, and removal does not take it out.
// Positions are the nodes' positions in their parent, which is this layer (it sits at
// the origin, so these are world positions too).
class GameCollisionWorld : public KeyPadCCLayer {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    GameCollisionWorld();
    static GameCollisionWorld* create();
    ~GameCollisionWorld() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // True when no enemy, no pickup and no wave is left (the player's side is ignored).
    virtual bool isBattleFiledClear();
    // Called instead of the unit pass on every frame the field is clear.
    virtual void onBattleFiledClear() {}
    // Set by the battle layer while the battle is paused; read by touch steering.
    ZX_SYNTHESIZE(bool, IsGamePause)
    // The registered node whose IsBoss is set (borrowed), or null.
    ZX_SYNTHESIZE(CollisionNode*, BossUnit)

public:
    // Registers `node` (retained) in the registry of its UnitGroup, at the end; a node
    // already there moves to the end. Sets its CollisionWorld to this world. A group
    // without a registry registers nothing.
    void addChildCollisionNode(CollisionNode* node);
    // Takes `node` out of its group's registry (released) and clears its CollisionWorld.
    void removeChildCollisionNode(CollisionNode* node);
    void changeChildGroup(CollisionNode* node, UnitGroup group);
    bool isHaveChild(CollisionNode* node) const;
    // The registry of `group` (borrowed), or null for a group without one.
    engine::Array* getGroupUnits(int group) const;

    // The running waves, held by reference.
    void addMonsterGroup(engine::Ref* group);
    void removeMonsterGroup(engine::Ref* group);
    engine::Array* getMonsterGroups() const { return m_monsterGroups; }
    // Empties the registries and the wave list; the nodes stay in the scene.
    void clearBattleFiled();

    // Runs `autoCheckSpriteUnit` on every frame until stopped. The world starts it when it
    // enters the running scene and stops it when it leaves.
    void startAutoCheck();
    void stopAutoCheck();
    void autoCheckSpriteUnit(float dt);

    // Whether two nodes overlap, each at its position (no centre offset). False for null.
    bool collisionNodeCheck(CollisionNode* a, CollisionNode* b);
    // Two circles overlap when closer than the sum of their radii; a circle against a box
    // and two boxes use the overlap helpers of Common. Other shapes never overlap.
    static bool collisionPraticleCheck(const tCollisionParticle& a, const tCollisionParticle& b);
    // Tests a bullet of side 0 against side 1 or of side 1 against side 0: the first
    // collidable node in registry order that it overlaps gets `OnCollisioned` with a copy
    // of `shape`, and the result is true. Nothing else is touched.
    bool checkCollisionWithParticle(const tCollisionParticle& shape);
    // The targets a bullet of `bulletGroup` is tested against, up to date and ready for
    // a first look (BulletTargetCache::mayHit) by bullets reaching up to `reach`; null
    // for a side without targets. The pointer stays valid as long as the world.
    const BulletTargetCache* prepareBulletTargets(int bulletGroup, float reach);
    // The nearest targetable node of the other side (the later one among equals), or
    // null; nodes of group 2 have no other side.
    CollisionNode* getNextTarget(CollisionNode* node);

    // The shape a bullet is tested against: the node's shape at its position plus its
    // CollisionCenterOffset.
    static tCollisionParticle bulletTargetShape(CollisionNode* node);
    // A node's position or shape changed (CollisionNode's setters call it); null: any
    // node of any side.
    void onCollisionShapeChanged(CollisionNode* node);
    // Nodes whose CollisionWorld is this world (CollisionNode keeps these up to date).
    void linkNode(CollisionNode* node);
    // The effects that bullet hits play in this world, reused as they finish.
    HitEffectPool& getHitEffects() { return m_hitEffects; }
    // The pickups dropped in this world, reused once they are gone (createDropItem).
    DropItemFactory& getDropItems() { return m_dropItems; }
    // Before the fight of `map`: makes ready the list of its waves, the pickups it drops,
    // the hit effects of the catalogue's weapons (kHitEffectsReady of each, and
    // kPlaneHitEffectsReady of those the registered plane fires), the
    // destruction effects of its enemies and of the plane, with their layers (one per
    // enemy of the largest wave that plays it and two more, at most kKillEffectsReady of
    // each and as many as kKillParticlesReady particles allow, but kKillEffectsLeast: a
    // large explosion holds 50 KB), the flight paths its waves' enemies take
    // (kPathsReady of each), the volleys of the catalogue's weapons
    // (VolleyPool::makeReadyFor) and the waves' enemies and bosses
    // (SpriteMonsterPool::makeReadyFor). The figures are the gates' high-water marks with room
    // to spare: hits of one kind on screen at once up to 30 (the plane's weapons; the
    // enemies' 9), explosions of one kind 7, paths of one file 17 in flight (a path given
    // back waits a frame or more before it serves again).
    void makeReadyFor(GameMap& map);
    static constexpr std::size_t kHitEffectsReady = 16;
    static constexpr std::size_t kPlaneHitEffectsReady = 32;
    static constexpr std::size_t kKillEffectsReady = 8;
    static constexpr std::size_t kKillEffectsLeast = 2;
    static constexpr std::size_t kKillParticlesReady = 2000;
    static constexpr std::size_t kPathsReady = 32;
    void unlinkNode(CollisionNode* node);
    // The weapons' controllers and bullet emitters of this world, reused as they end.
    VolleyPool& getVolleys() { return *m_volleys; }
    // The enemies' flight paths in this world, reused from one step to the next.
    MovementAIPool& getPaths() { return m_paths; }
    // The waves' enemies (not bosses) and what they carry, reused once gone.
    SpriteMonsterPool& getEnemies() { return *m_enemies; }

private:
    static constexpr int kGroupCount = 3;
    static constexpr std::size_t kUnitsKept = 256;
    // Children of the world at the busiest moments (units, bullet emitters, paths,
    // effects, pickups: about 400).
    static constexpr std::size_t kChildrenKept = 1024;

    static tCollisionParticle unitShape(CollisionNode* node);
    // The registry that bullets of `bulletGroup` are tested against, or -1.
    static int targetGroupOf(int bulletGroup);
    void takeSnapshot(int group);

    engine::Array* m_units[kGroupCount] = {};  // retained
    engine::Array* m_monsterGroups = nullptr;  // retained
    // Bullet-test shapes of the registries that bullets test (0 and 1).
    BulletTargetCache m_bulletTargets[2];
    // Reused by every unit pass; each entry is retained while the pass runs.
    std::vector<CollisionNode*> m_snapshots[kGroupCount];
    HitEffectPool m_hitEffects;
    DropItemFactory m_dropItems;
    // Shared so that what it handed out can tell, as the world goes, that it has gone.
    std::shared_ptr<VolleyPool> m_volleys = std::make_shared<VolleyPool>();
    MovementAIPool m_paths;
    // Shared for the same reason: an enemy let go of after the world finds it gone.
    std::shared_ptr<SpriteMonsterPool> m_enemies = std::make_shared<SpriteMonsterPool>();
    // Borrowed: every node pointing here, registered or not.
    std::unordered_set<CollisionNode*> m_linked;
    // Lines of m_linked kept for the next nodes: units come and go all battle long.
    std::vector<std::unordered_set<CollisionNode*>::node_type> m_spareLinks;
};

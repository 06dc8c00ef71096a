#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class ParticleEmitter;
class Sprite;
}  // namespace engine
class GameMap;
class SpriteBoss;
class SpriteMonster;

// The enemies of a battle world, kept for the next spawn of their definition: a spawn
// otherwise makes the object, its skill and animation records and their lists, its
// children list and controller list, and the empty sprite its wave gives it to carry
// riding bullets.
//
// An enemy (or carried sprite) from the pool goes back to it when its last reference goes,
// instead of being deleted. It is first taken apart exactly as its destructor would have
// done it, at the same moment (its weapons end, its children are let go in order, its
// timers and actions stop), then put back to what a new one is: `obtain` hands it out
// from the next frame on in exactly the state SpriteMonster::create gives. Bosses are not
// pooled. Whatever the pool still keeps when it goes is deleted with it; what is in use
// then is deleted as before when its last reference goes.
class SpriteMonsterPool : public std::enable_shared_from_this<SpriteMonsterPool> {
public:
    SpriteMonsterPool() = default;
    SpriteMonsterPool(const SpriteMonsterPool&) = delete;
    SpriteMonsterPool& operator=(const SpriteMonsterPool&) = delete;
    ~SpriteMonsterPool();

    // An enemy of definition `monsterId` (autoreleased), as SpriteMonster::create makes
    // it, or null when the definition or its picture is missing.
    SpriteMonster* obtain(int monsterId);
    // An empty sprite at the origin (autoreleased), as engine::Sprite::create makes it.
    engine::Sprite* obtainCarrier();
    // The aura effect `name` of a wave's enemy (autoreleased), as ParticleEmitter::create
    // makes it from "<name>.plist", or null when that file cannot be read.
    engine::ParticleEmitter* obtainAura(const std::string& name);
    // The boss `monsterId` (autoreleased) as SpriteBoss::create makes it: the one made
    // ahead for the map's wave when there is one (with its body and wrecks), else a new one.
    // Bosses are not taken back: each stage is made once a battle.
    SpriteBoss* obtainBoss(int monsterId);
    // Before the fight of `map`: for each enemy definition of its waves, as many made
    // ahead as the map may have alive at once (kEnemiesReady at most), a carried sprite for
    // each of them, and likewise the auras of the waves that have one. Made ahead like new ones:
    // the fight takes them as it would have made them. Each of its bosses is made ahead too.
    void makeReadyFor(GameMap& map);
    static constexpr std::size_t kEnemiesReady = 24;
    static constexpr std::size_t kCarriedEmittersRoom = 8;

    // Kept now, not in use (for tests and statistics).
    std::size_t idleCount(int monsterId) const;
    std::size_t idleCarriers() const { return m_carriers.size(); }

private:
    friend class SpriteMonster;
    friend class PooledCarrier;
    struct Idle {
        engine::Node* node;
        std::uint64_t readyFrom;  // the frame it may be handed out on
    };
    struct Kind {
        int monsterId;
        std::vector<Idle> idle;
    };
    struct Aura {
        std::string name;
        std::string file;
        std::vector<Idle> idle;
    };
    Kind& kindOf(int monsterId);
    Aura& auraOf(const std::string& name);
    SpriteMonster* make(int monsterId);
    engine::Sprite* makeCarrier();
    // Its last reference went; it is as new again, and held by the pool.
    void takeBack(SpriteMonster* enemy, int monsterId);
    void takeBack(engine::Sprite* carrier);
    // An enemy's aura, let go of with it: kept (as new) when nothing else holds it; the
    // reference passes to the pool either way.
    void takeBackAura(engine::ParticleEmitter* aura, const std::string& name);
    // What the destructors of a sprite and a node do to it (picture, timers, actions,
    // children let go in order, user object), keeping its children list's storage.
    static void letGoAsDestroyed(engine::Sprite& node);
    static engine::Node* takeReady(std::vector<Idle>& idle);

    std::vector<Kind> m_kinds;
    std::vector<Idle> m_carriers;
    std::vector<Aura> m_auras;
    std::vector<SpriteBoss*> m_bosses;  // made ahead, one reference each
};

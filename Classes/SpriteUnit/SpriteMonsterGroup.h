#pragma once

#include <string>

#include "Classes/Synthesize.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {
class Array;
}
class FightObjectGroup;
class GameCollisionWorld;
class SpriteMonster;

// One enemy wave: an emitter whose particle file is the wave's entry path. Each particle
// it emits carries one new enemy (up to MonsterNum; later particles fly empty), so the
// enemies enter one after another along the same path. When the entry leg is over the
// wave walks its survivors through its further movement steps together, each on its own
// one-particle path, and after the last step sends them off without score.
//
// The wave ends (leaves its parent) after its last step, when its last enemy dies, or
// when an enemy dies during its last step; leaving withdraws the enemies still held and,
// for the level's finishing group, tells the battle layer. A later boss stage (monster
// ids 4100 to 4199) emits nothing until "boss_transform_end".
//
// A group without any movement step cannot enter: init fails (logged).
//
// GroupConfig and CollisionWorld are borrowed. The wave holds a reference to each enemy
// it carries.
class SpriteMonsterGroup : public engine::ParticleEmitter {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    SpriteMonsterGroup();
    // Autoreleased, or null when the group has no steps or its entry path is missing.
    static SpriteMonsterGroup* create(FightObjectGroup* config);
    ~SpriteMonsterGroup() override;
    using engine::ParticleEmitter::init;  // the plain form stays reachable
    virtual bool init(FightObjectGroup* config);
    // For a wave launched again once it has ended: back to a new wave's state (keeping its
    // lists' and particles' storage), so that init sets it up as it sets up a new one.
    // Refused as ParticleEmitter's is (a wave in a tree).
    bool resetForReuse() override;

    ZX_SYNTHESIZE(float, CurrDelayTime)
    ZX_SYNTHESIZE(int, CreateNum)
    ZX_SYNTHESIZE(int, CurrMoveStep)
    ZX_SYNTHESIZE(FightObjectGroup*, GroupConfig)
    ZX_SYNTHESIZE(GameCollisionWorld*, CollisionWorld)
    ZX_SYNTHESIZE(bool, FirstRoundFinish)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Special)

public:
    // Starts a waiting boss-stage wave.
    void startMovement();
    void startMovement(engine::Ref* notification);
    void exeNextStep(float dt);
    void finishStep(float dt);
    // `enemy` died: its particle ends and it leaves the wave.
    void onChildMonsterDied(SpriteMonster* enemy);
    // The living enemies (borrowed array of SpriteMonster).
    engine::Array* getMonsters() const { return m_monsters; }

    void onExit() override;

protected:
    void updateParticle(engine::Particle& p, const engine::Point& drawPos) override;
    void onParticleEnd(engine::Particle& p) override;

private:
    bool hasNextStep() const;
    // The entry leg runs and has not brought in all of the wave's enemies yet.
    bool stillEntering() const;
    SpriteMonster* carrierOf(std::uint32_t particleId) const;
    void spawnOn(engine::Particle& p, const engine::Point& world);
    void endWave();

    engine::Array* m_monsters = nullptr;  // retained
    bool m_observing = false;
};

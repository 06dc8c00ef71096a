#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/SpriteUnit/UnitGroup.h"
#include "Classes/Synthesize.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Array;
}
class BulletTargetCache;
class Effect;
class GameCollisionWorld;
class Skill;
class SkillAIBase;
class SpriteUnit;
class VolleyPool;

// The bullets of one Effect of a skill: an emitter made from the effect's particle file,
// whose particles are bullets. Every frame each bullet is turned along its flight once
// (gravity emitters), ended when its square has left the screen, and tested against
// the other side: on a hit it ends at once, the unit hit is told (with the skill's
// damage) and the effect's hit effect plays at the bullet's nose.
//
// It starts stopped and begins emitting after the effect's DelayTime. Stopping it sets
// the 10.0 stop marker: it is removed as soon as it has no live bullet. When it finishes
// on its own it tells its controller (ParentSkillNode), which stopping clears.
//
// The per-bullet step is compiled into the emitter's particle loop (updateWith): a
// subclass's updateParticle is not called.
//
// All pointers are borrowed. Owner is only read while the emitter is made (the unit may
// die while its bullets fly on); ParentSkillNode is cleared by the controller before it
// goes away.
//
// In a world (the owner's CollisionWorld) emitters come from the world's VolleyPool and go
// back to it when they finish.
class SkillEffectBase : public engine::ParticleEmitter {
public:
    // What the emitters of one Effect are made from: its particle file's description and
    // its bullet picture.
    struct Files {
        std::shared_ptr<const engine::EmitterConfig> description;  // null: cannot be read
        engine::RefPtr<engine::Texture2D> picture;  // null: the description's own is used
        // Looks both up, logging what is missing.
        static Files lookUp(const Effect& effect);
    };

    // Prefer create(); construction alone leaves the object uninitialised.
    SkillEffectBase() = default;
    // Autoreleased, or null when the effect's particle file cannot be read.
    static SkillEffectBase* create(Effect* effect, SkillAIBase* controller, SpriteUnit* owner);
    ~SkillEffectBase() override;
    using engine::ParticleEmitter::init;  // the plain form stays reachable
    virtual bool init(Effect* effect, SkillAIBase* controller, SpriteUnit* owner);
    // As init, from files looked up beforehand (`files` of `effect`).
    bool initWithFiles(const Files& files, Effect* effect, SkillAIBase* controller,
                       SpriteUnit* owner);
    // For the pool: back to what construction gives (see ParticleEmitter::resetForReuse).
    bool resetForReuse() override;

    ZX_SYNTHESIZE(Effect*, CurrEffect)
    ZX_SYNTHESIZE(Skill*, CurrSkill)
    ZX_SYNTHESIZE(SkillAIBase*, ParentSkillNode)
    ZX_SYNTHESIZE(SpriteUnit*, Owner)
    ZX_SYNTHESIZE(GameCollisionWorld*, CollisionWorld)
    ZX_SYNTHESIZE(UnitGroup, UnitGroup)

public:
    // Last move of the emission point (new minus old).
    const engine::Point& getReleaseOffset() const { return m_ReleaseOffset; }
    // Debug frames (SpriteDebug) of live bullets, held by reference.
    engine::Array* getDebugSprites() const { return m_DebugSprites; }

    // Emission begins (scheduled after DelayTime).
    void startReleaseEffect(float dt);
    // New bullets appear at `p` (emitter space of a node at StartPos) and fly at the
    // skill's aim plus the effect's StartAngle.
    void setReleasePos(engine::Point p);
    // Emission stops for good; live bullets fly on; the controller is no longer told.
    void stopReleaseEffect();
    // Every live bullet ends and leaves a "coin_01" pickup where it was on screen.
    void turnEffectIntoGold();

    void onExit() override;
    void update(float dt) override;

protected:
    void onParticleEnd(engine::Particle& p) override;
    void onFinish() override;
    // Off: bullets keep the emitter's spin instead of turning along their flight.
    void setTurnsAlongFlight(bool on) { m_turnsAlongFlight = on; }

private:
    // Read once per frame instead of once per bullet.
    struct FrameShape {
        int shapeType = 0;
        engine::Rect rect;
        float damage = 0;
        bool gravity = true;
        bool visible = true;
        // The first look at the targets: the box's centre relative to the bullet and how
        // far the box reaches from it at any angle (circles: their size).
        const BulletTargetCache* targets = nullptr;
        engine::Point centreOffset;
        float reach = 0;
        bool circle = false;
        engine::AffineTransform toWorld;  // emitter space to world space
    };
    // The full test of a bullet at `world` against the other side, and its hit.
    void testBullet(engine::Particle& p, const engine::Point& world);
    void showHitEffect(const engine::Particle& p, const engine::Point& world);

    friend class VolleyPool;

    engine::Point m_ReleaseOffset;
    engine::Array* m_DebugSprites = nullptr;  // retained
    FrameShape m_frame;
    bool m_turnsAlongFlight = true;
    std::weak_ptr<VolleyPool> m_pool;  // the pool that handed this out, if one did
};

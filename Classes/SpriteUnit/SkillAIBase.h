#pragma once

#include <memory>
#include <string>

#include "Classes/Synthesize.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Array;
}
class FightSkill;
class GameCollisionWorld;
class SkillEffectBase;
class SpriteUnit;
class VolleyPool;

// Fires one weapon of a unit: an invisible child of the firing unit that, after the
// fight skill's start delay, creates one bullet emitter per Effect of the skill, keeps
// them at the unit's release position and aims them, plays the firing sound at the
// skill's period, and ends itself when its last emitter has finished or when the unit
// stops the skill.
//
// BulletKind 0: emitters sit in the collision world and emit from the release position.
// 1: emitters ride on the unit's AttachNode; a unit without one fires them as kind 0
// (logged). Other kinds stay where they were created and only turn.
//
// CurrFightSkill, Owner and CollisionWorld are borrowed. SkillEffect holds a reference
// to each emitter that has not finished yet.
//
// For an owner in a world, controllers come from the world's VolleyPool and go back to
// it when they end.
class SkillAIBase : public engine::Node {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    SkillAIBase();
    // Autoreleased, or null. The caller adds it as a child of `owner`.
    static SkillAIBase* create(FightSkill* skill, SpriteUnit* owner);
    ~SkillAIBase() override;
    // A null skill, or one without a catalogue skill, ends the controller at once.
    using engine::Node::init;  // the plain form stays reachable
    virtual bool init(FightSkill* skill, SpriteUnit* owner);
    // For the pool: an ended controller back to what construction gives (see
    // Node::resetForReuse); its emitter list keeps its storage.
    bool resetForReuse() override;

    ZX_SYNTHESIZE(FightSkill*, CurrFightSkill)
    ZX_SYNTHESIZE(SpriteUnit*, Owner)
    ZX_SYNTHESIZE(GameCollisionWorld*, CollisionWorld)

public:
    virtual engine::Array* getSkillEffect() const { return m_SkillEffect; }
    // Retained.
    virtual void setSkillEffect(engine::Array* emitters);
    // A sound to stop when the controller ends; -1 when none.
    ZX_SYNTHESIZE(int, SkillSoundID)

public:
    // Creates and places the emitters (scheduled after the start delay).
    void startReleaseEffect(float dt);
    // Aims (at the nearest enemy for aimed skills, else straight ahead for the side) and
    // moves the emitters that follow the release position to `p` (world space).
    void setReleasePos(engine::Point p);
    void playBaseSound(float dt);
    // The emitters stop emitting; bullets in flight go on.
    void stopReleaseEffect();
    void turnEffectIntoGold();
    // `emitter` has finished: forgets it and ends the controller after the last one.
    void onEffectExit(SkillEffectBase* emitter);
    // Stops the emitters, leaves the owner's list and the parent (with cleanup).
    void endWithCleanup();
    void onPauseGame(bool pause);

    // The kind the emitters were placed by (see the class comment).
    int getEffectiveBulletKind() const { return m_effectiveKind; }

private:
    friend class VolleyPool;

    engine::Array* m_SkillEffect = nullptr;  // retained
    int m_effectiveKind = 0;
    std::string m_baseSoundName, m_baseSoundFile;  // the skill's sound and its file
    std::weak_ptr<VolleyPool> m_pool;              // the pool that handed this out, if one did
};

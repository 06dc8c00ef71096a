#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "Classes/SpriteUnit/SkillEffectBase.h"

class Effect;
class FightSkill;
class Skill;
class SkillAIBase;
class SpriteUnit;

// The weapons' controllers and bullet emitters of one world, kept for reuse once they are
// done: every unit that starts firing takes a controller, and every volley an emitter per
// bullet definition; new ones would cost their lists, their particles' storage, their
// files' look-ups and their scheduler entries each time.
//
// A controller comes back when it ends, an emitter when it finishes (each holds a weak
// reference to its pool: one that ends after the pool has gone is freed as before). Either
// is handed out again only once nothing else holds it, and set up exactly as a new one:
// the same settings, the same draws on the gameplay stream in the same order, the same
// scheduling and child order. Each Effect's files (its particle description and bullet picture) are
// looked up once, when its first emitter is made: Effects must outlive the world (the
// catalogue's do). Only the plain classes are kept; subclasses end as before.
class VolleyPool : public std::enable_shared_from_this<VolleyPool> {
public:
    VolleyPool();
    VolleyPool(const VolleyPool&) = delete;
    VolleyPool& operator=(const VolleyPool&) = delete;
    ~VolleyPool();

    // As SkillAIBase::create and SkillEffectBase::create: autoreleased, or null. The pool
    // must be held by a shared_ptr.
    SkillAIBase* obtainController(FightSkill* skill, SpriteUnit* owner);
    SkillEffectBase* obtainEmitter(Effect* effect, SkillAIBase* controller, SpriteUnit* owner);
    // Ahead of a battle: looks up the files of every Effect of `skills` and fills the pool
    // up to kControllersReady idle controllers and kEmittersReady idle emitters, so that
    // its volleys look no file up and make no controller or emitter in the middle of it.
    void makeReadyFor(const std::vector<Skill*>& skills);
    // Above the most that the game's busiest battles keep in use at once (27 and 66).
    static constexpr std::size_t kControllersReady = 32;
    static constexpr std::size_t kEmittersReady = 80;
    // What this pool handed out, retained until handed out again or until the pool goes.
    void giveBack(SkillAIBase* controller);
    void giveBack(SkillEffectBase* emitter);
    // Waiting to be handed out (some may still be held elsewhere for a while).
    std::size_t idleControllers() const { return m_idleControllers.size(); }
    std::size_t idleEmitters() const { return m_idleEmitters.size(); }

private:
    const SkillEffectBase::Files& filesOf(const Effect* effect);
    // A new emitter with the room every emitter of the pool has.
    static SkillEffectBase* newEmitter();

    std::unordered_map<const Effect*, SkillEffectBase::Files> m_files;
    // Any idle emitter serves any Effect (it is set up from the Effect's files); one whose
    // particles' storage is large enough is taken first.
    std::vector<SkillEffectBase*> m_idleEmitters;  // retained
    std::vector<SkillAIBase*> m_idleControllers;   // retained
};

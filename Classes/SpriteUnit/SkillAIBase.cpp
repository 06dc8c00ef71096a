/*
 * Times, places and aims the bullet emitters of one skill and plays its firing sound. init arms
 * two timers: a single one that creates the emitters and a repeating one for the sound. The aim
 * travels through the Skill, where setReleasePos stores it and the emitters read it. Controller
 * and emitters point at each other, so that link is cut before the list lets an emitter go.
 * endWithCleanup undoes the ties to owner, parent and sound, then hands the controller to its pool
 * if it has one.
 */
#include "Classes/SpriteUnit/SkillAIBase.h"

#include <string>

#include "Classes/Common.h"
#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/RookLog.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/core/Array.h"
#include "engine/time/Scheduler.h"

namespace {

constexpr float kAttachedOffsetX = 2;
// Room for a firing sound's file name ("mp3/<name>.mp3"), made with the controller: a
// pooled controller may fire any skill's sound, first in the middle of a fight.
constexpr std::size_t kSoundFileRoom = 48;

Skill* skillOf(FightSkill* fightSkill) {
    return fightSkill ? fightSkill->getSkill() : nullptr;
}

// Empties the list in order like removeAllObjects, but keeps its storage for the next
// volley (removeAllObjects gives it up).
void releaseAll(engine::Array& list) {
    while (!list.empty()) list.removeObjectAtIndex(0);
}

}  // namespace

SkillAIBase::SkillAIBase() {
    m_SkillEffect = engine::Array::create();
    m_SkillEffect->retain();
    m_baseSoundName.reserve(kSoundFileRoom);
    // The fixed parts "mp3/" and ".mp3" take 8 characters, so a name of up to 40 fits the 48
    // reserved.
    m_baseSoundFile.reserve(kSoundFileRoom);
}

SkillAIBase::~SkillAIBase() {
    unschedule(engine::schedule_selector(&SkillAIBase::startReleaseEffect));
    // Must come before the list is released: it cuts each emitter's pointer to this controller,
    // which an emitter still in the scene would otherwise call when it finishes.
    stopReleaseEffect();
    engine::safeRelease(m_SkillEffect);
    if (m_Owner) m_Owner->forgetSkillAIBase(this);
}

SkillAIBase* SkillAIBase::create(FightSkill* skill, SpriteUnit* owner) {
    if (GameCollisionWorld* world = owner ? owner->getCollisionWorld() : nullptr) {
        return world->getVolleys().obtainController(skill, owner);
    }
    return engine::createWithInit<SkillAIBase>(skill, owner);
}

// The sound name and its file name stay, as they still match each other and save a rebuild if the
// next skill sounds the same. init has to follow: it sets SkillSoundID to -1, which endWithCleanup
// takes as nothing to stop.
bool SkillAIBase::resetForReuse() {
    if (!Node::resetForReuse()) return false;
    releaseAll(*m_SkillEffect);
    m_CurrFightSkill = nullptr;
    m_Owner = nullptr;
    m_CollisionWorld = nullptr;
    m_SkillSoundID = 0;
    m_effectiveKind = 0;
    return true;
}

void SkillAIBase::setSkillEffect(engine::Array* emitters) {
    engine::assignRetained(m_SkillEffect, emitters);
}

bool SkillAIBase::init(FightSkill* skill, SpriteUnit* owner) {
    if (!Node::init()) return false;
    m_SkillSoundID = -1;
    m_CurrFightSkill = skill;
    m_Owner = owner;
    m_CollisionWorld = owner ? owner->getCollisionWorld() : nullptr;
    Skill* data = skillOf(skill);
    if (!data || !owner) {
        endWithCleanup();
        // Still true: the caller gets a controller that has already ended, with no timer armed.
        return true;
    }
    owner->addSkillAIBase(this);
    // Room for the emitters now, not when they come: that frame has enough to do.
    m_SkillEffect->reserve(data->getEffects().size());
    scheduleOnce(engine::schedule_selector(&SkillAIBase::startReleaseEffect),
                 skill->getSkillDelayTime());
    const float period = data->getSkillCercle();
    if (period > 0) {
        schedule(engine::schedule_selector(&SkillAIBase::playBaseSound), period,
                 engine::Scheduler::kRepeatForever, period);
    }
    return true;
}

void SkillAIBase::startReleaseEffect(float) {
    Skill* skill = skillOf(m_CurrFightSkill);
    if (!skill || !m_Owner) return;
    // An emitter that dies or finishes calls onEffectExit, which can end the controller; this
    // reference keeps it alive to the end of the method.
    engine::RefPtr<SkillAIBase> keep(this);
    engine::Node* parent = getParent() ? getParent() : m_Owner;
    const bool fromPlayer = m_Owner->getUnitGroup() == GroupHero;
    m_effectiveKind = skill->getBulletKind();
    if (m_effectiveKind == 1 && !m_Owner->m_AttachNode) {
        ROOKLOG("skill %s rides on the unit, but unit %d has nothing to ride on: fired as kind 0",
                skill->getSkillName().c_str(), m_Owner->getObjectID());
        m_effectiveKind = 0;
    }
    engine::Node* world =
        m_CollisionWorld ? static_cast<engine::Node*>(m_CollisionWorld) : m_Owner->getParent();
    for (Effect* effect : skill->getEffects()) {
        SkillEffectBase* emitter = SkillEffectBase::create(effect, this, m_Owner);
        if (!emitter) continue;
        if (m_effectiveKind == 1) {
            // Added to the start position the emitter took from its Effect: (0, 10) becomes (2,
            // 10).
            emitter->setPosition(emitter->getPosition() + engine::Point(kAttachedOffsetX, 0));
            m_Owner->m_AttachNode->addChild(emitter, emitter->getZOrder());
        } else if (world) {
            world->addChild(emitter, fromPlayer ? kHeroEffectZOrder : kEffectZOrder);
        } else {
            ROOKLOG("skill %s: unit %d is in no world; its bullets are dropped",
                    skill->getSkillName().c_str(), m_Owner->getObjectID());
            continue;
        }
        m_SkillEffect->addObject(emitter);
    }
    // Comes last because it aims and places only the emitters already in the list.
    setReleasePos(parent->getPosition());
}

void SkillAIBase::setReleasePos(engine::Point p) {
    Skill* skill = skillOf(m_CurrFightSkill);
    if (!skill || !m_Owner) return;
    float aim = 0;
    if (skill->getShootType() != 0) {
        CollisionNode* target =
            m_CollisionWorld ? m_CollisionWorld->getNextTarget(m_Owner) : nullptr;
        if (target) {
            // The angle is measured from the parent even when p lies elsewhere; p serves only
            // without a parent.
            const engine::Point from = getParent() ? getParent()->getPosition() : p;
            aim = -Common::getAngle(from, target->getPosition());
        } else {
            // With no target and an effect's start angle of 10, a hero's emitter ends up at 90 +
            // 10 = 100.
            aim = m_Owner->getUnitGroup() == GroupHero ? 90.0f : -90.0f;
        }
    }
    // Stored before the loop, because an emitter's own setReleasePos reads the aim back from the
    // Skill.
    skill->setAccAngle(aim);
    for (engine::Ref* ref : *m_SkillEffect) {
        auto* emitter = static_cast<SkillEffectBase*>(ref);
        if (m_effectiveKind == 0) {
            emitter->setReleasePos(p);
        } else if (Effect* effect = emitter->getCurrEffect()) {
            emitter->setAngle(effect->getStartAngle() + skill->getAccAngle());
        }
    }
}

void SkillAIBase::playBaseSound(float) {
    Skill* skill = skillOf(m_CurrFightSkill);
    if (!skill) return;
    const std::string& name = skill->getSkillSound();
    if (name.empty()) return;
    // The file name is made once per sound, not on every shot, and in kept storage.
    if (name != m_baseSoundName) {
        m_baseSoundName = name;
        m_baseSoundFile.assign("mp3/").append(name).append(".mp3");
    }
    Sound::playmp3(m_baseSoundFile.c_str());
}

void SkillAIBase::stopReleaseEffect() {
    if (!m_SkillEffect) return;
    // Stopping may finish an emitter on its next update, never now: the list stays as it is.
    for (std::size_t i = 0; i < m_SkillEffect->count(); ++i) {
        m_SkillEffect->at<SkillEffectBase>(i)->stopReleaseEffect();
    }
}

void SkillAIBase::turnEffectIntoGold() {
    for (engine::Ref* ref : *m_SkillEffect)
        static_cast<SkillEffectBase*>(ref)->turnEffectIntoGold();
}

void SkillAIBase::onEffectExit(SkillEffectBase* emitter) {
    if (!emitter) return;
    engine::RefPtr<SkillAIBase> keep(this);
    // Cut first: if the list holds the last reference, removing the emitter runs its destructor,
    // which would report here a second time.
    emitter->setParentSkillNode(nullptr);
    m_SkillEffect->removeObject(emitter);
    if (m_SkillEffect->empty()) endWithCleanup();
}

void SkillAIBase::endWithCleanup() {
    engine::RefPtr<SkillAIBase> keep(this);
    stopReleaseEffect();
    releaseAll(*m_SkillEffect);
    if (SpriteUnit* owner = m_Owner) {
        // Done with the owner, which may die before this controller is freed.
        m_Owner = nullptr;
        // With m_Owner already null, a call that comes back to this method through the owner
        // passes over this branch.
        owner->removeSkillAI(m_CurrFightSkill);
    }
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    if (m_SkillSoundID != -1) Sound::stopEffect(static_cast<unsigned int>(m_SkillSoundID));
    m_SkillSoundID = -1;
    // Comes last, as the pool may hand the controller out again. One made without a pool skips
    // this.
    if (std::shared_ptr<VolleyPool> pool = m_pool.lock()) pool->giveBack(this);
}

void SkillAIBase::onPauseGame(bool pause) {
    setSchedulerAndActionsPaused(pause);
    // Direct children only: the emitters sit in the world or on the AttachNode, so this call does
    // not reach them.
    for (engine::Node* child : getChildren()) child->setSchedulerAndActionsPaused(pause);
}

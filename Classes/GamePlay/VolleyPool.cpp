#include "Classes/GamePlay/VolleyPool.h"

#include <algorithm>

#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "engine/core/Array.h"

namespace {

// Idle ones kept at first: a busy battle has a few dozen volleys ending at once.
constexpr std::size_t kIdleReserve = 64;
// Room for bullets in every emitter made: more than any bullet file of the game asks for,
// so that any idle emitter fits any Effect.
constexpr std::size_t kBulletRoom = 64;

// The first idle one that only the pool holds and that `fits`, made as new; null when
// there is none.
template <class T, class Fits>
T* takeIdle(std::vector<T*>& idle, Fits fits) {
    for (std::size_t i = 0; i < idle.size();) {
        T* candidate = idle[i];
        if (candidate->retainCount() != 1 || !fits(*candidate)) {
            ++i;
            continue;
        }
        idle[i] = idle.back();
        idle.pop_back();
        if (candidate->resetForReuse()) return candidate;
        candidate->release();
    }
    return nullptr;
}

template <class T>
void keepIdle(std::vector<T*>& idle, T* object) {
    if (std::find(idle.begin(), idle.end(), object) != idle.end()) return;
    object->retain();
    idle.push_back(object);
}

}  // namespace

VolleyPool::VolleyPool() {
    m_idleEmitters.reserve(kIdleReserve);
    m_idleControllers.reserve(kIdleReserve);
}

VolleyPool::~VolleyPool() {
    for (SkillAIBase* controller : m_idleControllers) controller->release();
    for (SkillEffectBase* emitter : m_idleEmitters) emitter->release();
}

SkillAIBase* VolleyPool::obtainController(FightSkill* skill, SpriteUnit* owner) {
    // One whose emitter list holds the skill's emitters without growing, if there is one.
    Skill* data = skill ? skill->getSkill() : nullptr;
    const std::size_t emitters = data ? data->getEffects().size() : 0;
    SkillAIBase* controller = takeIdle(m_idleControllers, [emitters](const SkillAIBase& c) {
        return c.getSkillEffect()->capacity() >= emitters;
    });
    if (!controller)
        controller = takeIdle(m_idleControllers, [](const SkillAIBase&) { return true; });
    if (!controller) controller = new SkillAIBase();
    controller->m_pool = weak_from_this();
    if (!controller->init(skill, owner)) {
        controller->release();
        return nullptr;
    }
    controller->autorelease();
    return controller;
}

SkillEffectBase* VolleyPool::obtainEmitter(Effect* effect, SkillAIBase* controller,
                                           SpriteUnit* owner) {
    if (!effect) return nullptr;
    const SkillEffectBase::Files& files = filesOf(effect);
    if (!files.description) return nullptr;
    const engine::EmitterConfig& description = *files.description;
    SkillEffectBase* emitter = takeIdle(
        m_idleEmitters, [&](const SkillEffectBase& e) { return e.hasRoomFor(description); });
    if (!emitter) emitter = takeIdle(m_idleEmitters, [](const SkillEffectBase&) { return true; });
    if (!emitter) emitter = newEmitter();
    emitter->m_pool = weak_from_this();
    if (!emitter->initWithFiles(files, effect, controller, owner)) {
        emitter->release();
        return nullptr;
    }
    emitter->autorelease();
    return emitter;
}

void VolleyPool::makeReadyFor(const std::vector<Skill*>& skills) {
    std::size_t mostEmitters = 0;
    for (Skill* skill : skills) {
        if (!skill) continue;
        mostEmitters = std::max(mostEmitters, skill->getEffects().size());
        for (const Effect* effect : skill->getEffects()) {
            if (effect) filesOf(effect);
        }
    }
    // Made as obtainController and obtainEmitter make them, so any serves as a new one;
    // each controller's list holds any skill's emitters.
    m_idleControllers.reserve(std::max(kIdleReserve, kControllersReady));
    m_idleEmitters.reserve(std::max(kIdleReserve, kEmittersReady));
    while (m_idleControllers.size() < kControllersReady) {
        auto* controller = new SkillAIBase();
        controller->getSkillEffect()->reserve(mostEmitters);
        m_idleControllers.push_back(controller);
    }
    while (m_idleEmitters.size() < kEmittersReady) m_idleEmitters.push_back(newEmitter());
}

SkillEffectBase* VolleyPool::newEmitter() {
    auto* emitter = new SkillEffectBase();
    emitter->reserveParticles(kBulletRoom);
    // What its first volley would otherwise make.
    engine::assignRetained(emitter->m_DebugSprites, engine::Array::create());
    return emitter;
}

void VolleyPool::giveBack(SkillAIBase* controller) {
    keepIdle(m_idleControllers, controller);
}

void VolleyPool::giveBack(SkillEffectBase* emitter) {
    keepIdle(m_idleEmitters, emitter);
}

const SkillEffectBase::Files& VolleyPool::filesOf(const Effect* effect) {
    auto it = m_files.find(effect);
    if (it == m_files.end()) {
        it = m_files.emplace(effect, SkillEffectBase::Files::lookUp(*effect)).first;
    }
    return it->second;
}

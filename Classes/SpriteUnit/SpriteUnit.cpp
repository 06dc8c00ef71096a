#include "Classes/SpriteUnit/SpriteUnit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Classes/Common.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SpriteUnit/BankingPicture.h"
#include "Classes/SpriteUnit/MovementAIBase.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "engine/core/Format.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/text/LabelTTF.h"

namespace {

// An empty string with room for an effect's layer names, so a longer name than the last
// one does not grow it at a kill.
std::string roomyString() {
    std::string s;
    s.reserve(64);
    return s;
}

// A kill's layer name and file, kept: their storage serves every kill, made at start-up.
std::string g_layerName = roomyString();
std::string g_layerFile = roomyString();

// Brings an angle into the range from 0 up to but not including 360: 725 gives 5 and -30 gives
// 330. The last test is for tiny negative values, where adding 360 rounds to exactly 360.
float reduceDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

FightSkill* newDefaultSkill() {
    // With an empty catalogue the record still exists but has no skill, and startFightSkillAI
    // refuses to fire it.
    std::vector<Skill*>& skills = g_GlobalAppData.getSkillList();
    return new FightSkill(skills.empty() ? nullptr : skills.front(), 0);
}

}  // namespace

SpriteUnit* SpriteUnit::create() {
    return engine::createWithInit<SpriteUnit>();
}

SpriteUnit* SpriteUnit::create(const char* file) {
    return engine::createWithInit<SpriteUnit>(file);
}

SpriteUnit::~SpriteUnit() {
    std::vector<SkillAIBase*> controllers;
    letGoOfWeaponsAndPath(controllers);
}

void SpriteUnit::letGoOfWeaponsAndPath(std::vector<SkillAIBase*>& controllers) {
    // Ends the weapons like stopAllSkill, but the skill list stays with FightObject, which
    // owns (and deletes) its records; only the default skill is ours.
    controllers.swap(m_SkillAIBaseVec);
    for (SkillAIBase* controller : controllers) {
        controller->setOwner(nullptr);
        controller->endWithCleanup();
    }
    // Controllers taken out of the list may still be children; they must not call back.
    for (engine::Node* child : getChildren()) {
        if (auto* controller = dynamic_cast<SkillAIBase*>(child)) controller->setOwner(nullptr);
    }
    controllers.clear();
    m_SkillAIBaseVec.clear();
    if (m_DefaultSkill) {
        removeFightSkill(m_DefaultSkill);
        delete m_DefaultSkill;
        m_DefaultSkill = nullptr;
    }
    if (m_CurrMovementAI) {
        if (m_CurrMovementAI->getMoveDelegate() == this) m_CurrMovementAI->setMoveDelegate(nullptr);
        m_CurrMovementAI->release();
        m_CurrMovementAI = nullptr;
    }
    // A registered unit cannot be dying (its registry holds it), so leaving the world is
    // only forgetting it, which CollisionNode does.
}

void SpriteUnit::resetUnitForReuse() {
    // init(file) sets the rest again.
    m_LastPos = {};
    m_DebugRectSpr = nullptr;
    m_DebugLabel = nullptr;  // gone with the children
}

void SpriteUnit::initCommon() {
    m_IsFire = false;
    m_IsStartFire = true;
    m_AttachNode = nullptr;
    setCollisionWorld(nullptr);
    setCurrMovementAI(nullptr);
    m_SkillAIBaseVec.clear();
}

bool SpriteUnit::init() {
    // Also runs inside init(file) (the sprite's picture set-up calls it), after a
    // definition may have set the collision radius: the radius is left alone.
    if (!engine::Sprite::init()) return false;
    initCommon();
    return true;
}

bool SpriteUnit::init(const char* file) {
    return file && init(std::string(file));
}

bool SpriteUnit::init(const std::string& file) {
    if (!initWithFile(file)) return false;
    initCommon();
    calCollisionShape();
    updateInitElement();
    return true;
}

engine::LabelTTF* SpriteUnit::getDebugLabel() {
    if (!m_DebugLabel) {
        m_DebugLabel = engine::LabelTTF::create("", "", 30);
        if (m_DebugLabel) {
            addChild(m_DebugLabel);
            m_DebugLabel->setVisible(false);
        }
    }
    return m_DebugLabel;
}

FightSkill* SpriteUnit::getDefaultSkill() {
    if (!m_DefaultSkill) m_DefaultSkill = newDefaultSkill();
    return m_DefaultSkill;
}

void SpriteUnit::setCurrMovementAI(MovementAIBase* movement) {
    engine::assignRetained(m_CurrMovementAI, movement);
}

void SpriteUnit::calCollisionShape() {
    const engine::Size& size = getContentSize();
    // The whole shorter side is taken, not half of it: a 64 by 48 picture gives 48.
    setCollisionRadius(std::min(size.width, size.height));
}

void SpriteUnit::OnCollisionedByUnit(CollisionNode* other) {
    ROOKLOG("unit %d touched by unit %d", getObjectID(), other ? other->getObjectID() : -1);
}

void SpriteUnit::onEnter() {
    CollisionNode::onEnter();
    if (m_CollisionWorld) m_CollisionWorld->addChildCollisionNode(this);
    // True when startFire was called before the unit entered, or when onExit only paused the
    // weapon.
    if (m_IsFire) startFireIndeed();
}

void SpriteUnit::onExit() {
    pauseFire();
    CollisionNode::onExit();
}

// --- weapons ---

void SpriteUnit::startFire() {
    addSkill(getDefaultSkill());
    m_IsFire = true;
    if (isRunning()) startFireIndeed();
}

void SpriteUnit::startFireIndeed() {
    startFightSkillAI(getDefaultSkill());
}

// Does not itself put the controller into m_SkillAIBaseVec; addSkillAIBase does that.
// stopFightSkillAI searches only that list, so it cannot find a controller that was never added.
SkillAIBase* SpriteUnit::startFightSkillAI(FightSkill* skill) {
    if (!skill) return nullptr;
    if (!skill->getSkill()) {
        ROOKLOG("unit %d: a fight skill without a catalogue skill does not fire", getObjectID());
        return nullptr;
    }
    SkillAIBase* controller = SkillAIBase::create(skill, this);
    if (!controller) return nullptr;
    const engine::Size& size = getContentSize();
    // A child's position counts from the parent's lower left corner, so half the size is the
    // centre.
    controller->setPosition(size.width / 2, size.height / 2);
    addChild(controller, kSkillZOrder);
    return controller;
}

void SpriteUnit::stopFightSkillAI(FightSkill* skill) {
    auto it = std::find_if(m_SkillAIBaseVec.begin(), m_SkillAIBaseVec.end(),
                           [skill](SkillAIBase* c) { return c->getCurrFightSkill() == skill; });
    if (it == m_SkillAIBaseVec.end()) return;
    SkillAIBase* controller = *it;
    // Erased before the controller ends: a call to forgetSkillAIBase from there would change the
    // vector and make `it` invalid.
    m_SkillAIBaseVec.erase(it);
    controller->endWithCleanup();
}

void SpriteUnit::pauseFire() {
    // Leaves m_IsFire as it is, unlike stopFire, so the next onEnter starts the weapon again.
    stopFightSkillAI(m_DefaultSkill);
}

void SpriteUnit::stopFire() {
    if (m_IsFire) {
        stopFightSkillAI(m_DefaultSkill);
        // The call above ends just the first controller of the skill; this one drops the remaining
        // entries from the list without ending them.
        removeSkillAI(m_DefaultSkill);
    }
    m_IsFire = false;
}

void SpriteUnit::removeSkillAI(FightSkill* skill) {
    std::erase_if(m_SkillAIBaseVec,
                  [skill](SkillAIBase* c) { return c->getCurrFightSkill() == skill; });
}

void SpriteUnit::addSkillAIBase(SkillAIBase* controller) {
    if (controller) m_SkillAIBaseVec.push_back(controller);
}

void SpriteUnit::forgetSkillAIBase(SkillAIBase* controller) {
    std::erase(m_SkillAIBaseVec, controller);
}

void SpriteUnit::stopAllSkill() {
    // Ending a controller may release the unit, and m_Skills is still needed after the loop.
    engine::RefPtr<SpriteUnit> keep(this);
    std::vector<SkillAIBase*> controllers;
    controllers.swap(m_SkillAIBaseVec);
    for (SkillAIBase* controller : controllers) controller->endWithCleanup();
    // m_DefaultSkill keeps its record, so a later startFire can list it again.
    m_Skills.clear();
}

void SpriteUnit::turnEffectIntoGold() {
    // Turning bullets into coins ends no controller, so the list stays as it is.
    for (SkillAIBase* controller : m_SkillAIBaseVec) controller->turnEffectIntoGold();
}

void SpriteUnit::onPauseGame(bool pause) {
    setSchedulerAndActionsPaused(pause);
    for (engine::Node* child : getChildren()) child->setSchedulerAndActionsPaused(pause);
    // Controllers in the list that are also children get both calls: the plain pause above and
    // their own onPauseGame.
    for (SkillAIBase* controller : m_SkillAIBaseVec) controller->onPauseGame(pause);
    if (m_AttachNode) {
        for (engine::Node* child : m_AttachNode->getChildren()) {
            child->setSchedulerAndActionsPaused(pause);
        }
    }
}

// --- movement ---

void SpriteUnit::onUpdatePosition(engine::Point p) {
    if (getCurrLife() <= 0) return;
    setPosition(p);
    // The index is checked against the current size on each pass, so the loop survives a change of
    // the list where an iterator might not.
    for (std::size_t i = 0; i < m_SkillAIBaseVec.size(); ++i) m_SkillAIBaseVec[i]->setReleasePos(p);
    if (getMoveAct() != 0) {
        // Each move cancels the pending return to the normal picture and schedules it afresh, so
        // it appears only after half a second without a move.
        unschedule(engine::schedule_selector(&SpriteUnit::showNormalStyle));
        // The result may be negative; showAngleStyle reduces it, so 90 - 180 = -90 is shown as
        // 270.
        showAngleStyle(Common::getAngle(p, m_LastPos) - 180);
        m_LastPos = p;
        scheduleOnce(engine::schedule_selector(&SpriteUnit::showNormalStyle), kNormalStyleDelay);
    }
    if (m_AttachNode) m_AttachNode->setPosition(p);
}

void SpriteUnit::onEndMovement() {
    removeFromParentAndCleanup(true);
}

void SpriteUnit::removeFromCollisionWorld() {
    // The registry's reference and the parent's may be the last two, and both go below.
    engine::RefPtr<SpriteUnit> keep(this);
    if (m_CollisionWorld) m_CollisionWorld->removeChildCollisionNode(this);
    removeFromParentAndCleanup(true);
}

void SpriteUnit::onDestroyEffect() {
    // The member, not the getter: the getter returns a copy, on every kill.
    const std::string& effect = m_DestroyEffect;
    if (effect.empty()) return;
    engine::Node* host =
        m_CollisionWorld ? static_cast<engine::Node*>(m_CollisionWorld) : getParent();
    if (!host) return;
    // In a battle the world's pool plays them (a kill every few frames would otherwise
    // make and free emitters); elsewhere a one-shot emitter does.
    auto play = [this, host](const std::string& name) {
        engine::ParticleEmitter* fx = nullptr;
        if (m_CollisionWorld) {
            fx = m_CollisionWorld->getHitEffects().obtain(name);
        } else if ((fx = engine::ParticleEmitter::create(name + ".plist"))) {
            fx->setAutoRemoveOnFinish(true);
        }
        if (!fx) return;
        fx->setPosition(getPosition());
        host->addChild(fx, 0);
    };
    play(effect);
    // A particle file holds one emitter, so the flash, shock ring and debris of a kill are
    // files of their own beside the fire ("destroy_03_ring.plist" and so on). Only those the
    // content has are played; a plain effect name stays one emitter.
    std::string& name = g_layerName;
    std::string& file = g_layerFile;
    for (const char* layer : kDestroyEffectLayers) {
        name.assign(effect).append(layer);
        file.assign(name).append(".plist");
        if (engine::FileUtils::shared().isFileExist(file)) play(name);
    }
}

void SpriteUnit::showAngleStyle(float angle) {
    const float reduced = reduceDegrees(angle);
    // A hidden label would be drawn into its texture for nothing on every move.
    if (m_DebugLabel && m_DebugLabel->isVisible()) {
        m_DebugLabel->setString(engine::format("%.0f", reduced));
    }
    // Without a picture for this direction the current one stays.
    if (engine::Texture2D* texture = bankPicture(bankSuffix(reduced))) setTexture(texture);
}

engine::Texture2D* SpriteUnit::bankPicture(const char* suffix) {
    engine::TextureCache& textures = engine::TextureCache::shared();
    BankPictures& known = m_BankPictures;
    // The member, not the getter: the getter returns a copy, on every move.
    if (!known.names || (*known.names)[0] != m_ModelName) {
        known = BankPictures();
        known.names = &bankPictureNames(m_ModelName);
    }
    // Entry 0 is the model's own picture, then one per suffix (compared by text: a
    // literal's address may differ from one object file to the next).
    std::size_t bank = 0;
    for (std::size_t i = 0; suffix && i < kBankSuffixes.size(); ++i) {
        if (std::strcmp(kBankSuffixes[i], suffix) == 0) bank = i + 1;
    }
    BankPictures::Entry& entry = known.banks[bank];
    // A picture not loaded yet is looked for again once the cache has grown; one that
    // no file provides, never.
    if (entry.texture || entry.absent || entry.textureCount == textures.count()) {
        return entry.texture.get();
    }
    const std::string& picture = (*known.names)[bank];
    entry.texture = textures.textureForKey(picture);
    entry.textureCount = textures.count();
    entry.absent = !entry.texture && !engine::FileUtils::shared().isFileExist(picture);
    return entry.texture.get();
}

void SpriteUnit::showNormalStyle() {
    // The member, not the getter: the getter returns a copy, on every spawn.
    if (engine::Texture2D* texture = engine::TextureCache::shared().textureForKey(m_ModelName)) {
        setTexture(texture);
    }
}

void SpriteUnit::showNormalStyle(float) {
    // The call is virtual, so the timer also reaches a subclass's own normal picture.
    showNormalStyle();
}

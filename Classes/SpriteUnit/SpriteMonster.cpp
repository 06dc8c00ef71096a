/*
 * Runs one enemy from spawn to death or departure: it fills itself from its definition, builds its
 * body, starts its weapons, flies paths obtained from the collision world and turns a kill into
 * score and pickups. The collision world has to be set before the enemy is added to the tree,
 * because onEnter starts the weapons and the skeletal body only when there is one. A kill in
 * BeAttacked and a departure in onEndAllMovementAI both end in removeFromCollisionWorld. The last
 * release of a pooled enemy leads to keepOnLastRelease, which strips it, runs init again through
 * resetForReuse and hands it back, so state added to the class has to be restored on that route
 * too.
 */
#include "Classes/SpriteUnit/SpriteMonster.h"

#include <cmath>
#include <unordered_map>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/DropItem.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/BankingPicture.h"
#include "Classes/SpriteUnit/DropItemFactory.h"
#include "Classes/SpriteUnit/MovementAIBase.h"
#include "Classes/SpriteUnit/SpriteMonsterGroup.h"
#include "Classes/SpriteUnit/SpriteMonsterPool.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/TextureCache.h"

SpriteMonster* SpriteMonster::create(int monsterId) {
    return engine::createWithInit<SpriteMonster>(monsterId);
}

SpriteMonster::~SpriteMonster() {
    // The world holds the path as a child, so it can outlive its rider and would then call a
    // destroyed delegate. The comparison leaves alone a path that already serves another enemy.
    if (m_CurrMovementAI && m_CurrMovementAI->getMoveDelegate() == this) {
        m_CurrMovementAI->setMoveDelegate(nullptr);
    }
    for (FightSkill* skill : m_retiredSkills) delete skill;
}

const SpriteMonster::BodyNames& SpriteMonster::bodyNamesOf(const std::string& model) {
    // Node-based: the references handed out stay valid as models are added.
    static std::unordered_map<std::string, BodyNames> known;
    if (auto it = known.find(model); it != known.end()) return it->second;
    BodyNames names;
    names.file = "spine/" + stemOf(model) + ".ExportJson";
    // Only the text up to the first slash is dropped: for "a/b/c.png" the armature name is made
    // from "b/c.png", while the file name above is made from the whole model name.
    const std::size_t slash = model.find('/');
    names.armature = stemOf(slash == std::string::npos ? model : model.substr(slash + 1));
    return known.emplace(model, std::move(names)).first->second;
}

bool SpriteMonster::init(int monsterId) {
    DataModel::sharedInstance()->initMonsterById(monsterId, this);
    // The members, not the getters: the getters return copies, on every spawn.
    const std::string& model = m_ModelName;
    // An empty model name is the sign that the definition is missing.
    if (model.empty()) {
        ROOKLOG("no monster definition %d", monsterId);
        return false;
    }
    const int kind = getModelKind();
    if (kind != 0 && kind != 1) {
        ROOKLOG("monster %d: model kind %d is drawn as a picture", monsterId, kind);
    }
    if (kind == 1) {
        if (!SpriteUnit::init("001.png")) return false;
        const std::string& file = bodyNamesOf(model).file;
        auto& armatures = engine::ArmatureDataManager::shared();
        // Registration is done once per export file; later enemies of the same model find it
        // there.
        if (!armatures.isFileRegistered(file)) armatures.addArmatureFileInfo(file);
    } else if (!SpriteUnit::init(model)) {
        ROOKLOG("monster %d: no picture %s", monsterId, model.c_str());
        return false;
    }
    m_Armature = nullptr;
    m_MoveMode = 0;
    m_MoveGroup = nullptr;
    m_ActionStep = 0;
    if (getMoveAct() != 0) {
        const auto& pictures = bankPictureNames(model);
        // Starts at 1, so entry 0 is not loaded here. The others go into the texture cache now, so
        // that a later change of picture does not have to load a file in flight.
        for (std::size_t i = 1; i < pictures.size(); ++i) {
            engine::TextureCache::shared().addImage(pictures[i]);
        }
    }
    return true;
}

// Has to run after init: the room for the weapons is taken from m_Skills and the body from the
// model name, and both come from the definition.
void SpriteMonster::prepareForPool(std::weak_ptr<SpriteMonsterPool> pool, int monsterId) {
    m_pool = std::move(pool);
    m_pooledId = monsterId;
    // Its weapons' controllers, the body and the aura.
    makeRoomForWeapons(2);
    makeBodyReady();
}

void SpriteMonster::makeRoomForWeapons(std::size_t otherChildren) {
    // One place per weapon plus the others: 3 skills and 2 other children reserve 5. Starting or
    // ending every weapon then needs no allocation in battle.
    reserveChildren(m_Skills.size() + otherChildren);
    m_SkillAIBaseVec.reserve(m_Skills.size());
    m_endingControllers.reserve(m_Skills.size());
    m_retiredSkills.reserve(m_Skills.size());
}

void SpriteMonster::makeBodyReady() {
    // Picture enemies have no body to prepare, and a body already kept is not made twice.
    if (getModelKind() != 1 || m_keptBody) return;
    m_keptBody = engine::Armature::create(bodyNamesOf(m_ModelName).armature);
    // Its pictures go to the GPU with the level, not on the frame it first flies in.
    engine::Director::shared().prepareToDraw(m_keptBody.get());
}

bool SpriteMonster::keepOnLastRelease() {
    // The locked pointer keeps the pool alive until takeBack below, even if its owner lets go of
    // it meanwhile.
    std::shared_ptr<SpriteMonsterPool> pool = m_pool.lock();
    // Records handed over by stopAllSkillKeepingRecords do not go back in their place.
    if (!pool || isRunning() || !m_retiredSkills.empty()) return false;
    // The destructors' work, in their order: ~SpriteMonster, ~SpriteUnit, ~CollisionNode,
    // ~Sprite and ~Node.
    if (m_CurrMovementAI && m_CurrMovementAI->getMoveDelegate() == this) {
        m_CurrMovementAI->setMoveDelegate(nullptr);
    }
    letGoOfWeaponsAndPath(m_endingControllers);
    setCollisionWorld(nullptr);
    // Its pool's aura is held through the children's release; the pool takes this reference.
    auto* aura =
        m_auraName.empty() ? nullptr : static_cast<engine::ParticleEmitter*>(m_specialEffect);
    if (aura) aura->retain();
    SpriteMonsterPool::letGoAsDestroyed(*this);
    // The body and the aura would have gone with the children: they are made as new at the
    // same moment.
    if (m_keptBody && (m_keptBody->retainCount() != 1 || !m_keptBody->resetForReuse())) {
        // A count above 1 means something else still holds the body, so it cannot be reset under
        // that holder. With the pointer cleared, takeBody makes another one when it is needed.
        m_keptBody = nullptr;
    }
    // Has to come before resetForReuse, which clears m_auraName.
    if (aura) pool->takeBackAura(aura, m_auraName);
    if (!resetForReuse()) return false;
    pool->takeBack(this, m_pooledId);
    return true;
}

// The defaults come first and init last, so that the definition has the final word on the values
// it sets. m_pool and m_pooledId are left as they are, since the enemy returns as the same
// definition.
bool SpriteMonster::resetForReuse() {
    if (!engine::Node::resetForReuse()) return false;
    m_flipX = m_flipY = false;
    m_blend = {};
    m_Particle = 0;
    // What the record constructors give and the definition does not set.
    m_IsBoss = false;
    m_CurrLevel = 0;
    m_UnBeatable = false;
    m_Collisonable = true;
    m_Targetable = true;
    m_Magnetable = true;
    m_UnitGroup = GroupMonster;
    m_AttackDamage = 1.0f;
    m_Name.clear();
    m_Story.clear();
    m_Desc.clear();
    m_Blood = 0;
    // An enemy shot down in the middle of its chain leaves paths it never flew; they must not
    // carry over into its next life.
    m_MovementAIVec = PathQueue();
    resetUnitForReuse();
    m_specialEffect = nullptr;
    m_auraName.clear();
    return init(m_pooledId);
}

void SpriteMonster::onEnter() {
    SpriteUnit::onEnter();
    // Without a world the enemy is only a picture, which for model kind 1 is the blank one given
    // in init.
    if (!m_CollisionWorld) return;
    exeSkills();
    if (getModelKind() == 1) loadRes();
}

void SpriteMonster::exeSkills() {
    // By index, not over a copy: a spawn should not copy its list, and nothing started
    // here can make the list move under the loop unnoticed.
    for (std::size_t i = 0; i < m_Skills.size(); ++i) {
        FightSkill* skill = m_Skills[i];
        // Ended before it is started, so that entering the tree again restarts a weapon instead of
        // adding a second controller for it.
        stopFightSkillAI(skill);
        startFightSkillAI(skill);
    }
}

// The records are noted before stopAllSkill takes them out of m_Skills, or nothing would be left
// to delete them by. Once one is noted, keepOnLastRelease refuses the pool and the destructor
// deletes it. The default skill is not noted, so it is not deleted that way.
void SpriteMonster::stopAllSkillKeepingRecords() {
    for (FightSkill* skill : m_Skills) {
        if (skill != m_DefaultSkill) m_retiredSkills.push_back(skill);
    }
    stopAllSkill();
}

// --- animated body ---

void SpriteMonster::loadRes() {
    m_ActionStep = 0;
    // The old body has to leave the tree before takeBody runs: as a child it has a second
    // reference, and takeBody resets the kept body only when its count is 1.
    if (m_Armature) m_Armature->removeFromParentAndCleanup(true);
    m_Armature = takeBody();
    const engine::Size& size = getContentSize();
    m_Armature->setPosition(size.width / 2, size.height / 2);
    m_Armature->setScale(getDataScale());
    addChild(m_Armature);
    m_Armature->getAnimation()->setMovementEventCallFunc(
        this, engine::movementEvent_selector(&SpriteMonster::onActionFinished));
    UnitAction* idle = getNormalAction();
    if (idle && !idle->getActionName().empty()) {
        m_Armature->getAnimation()->play(idle->getActionName());
    }
    if (!m_ActionSteps.empty()) {
        scheduleOnce(engine::schedule_selector(&SpriteMonster::exeAction),
                     m_ActionSteps.front()->getActionDelayTime());
    }
}

engine::Armature* SpriteMonster::takeBody() {
    // Held by nothing else (a body given up by a second loadRes is made as new here).
    if (m_keptBody && m_keptBody->retainCount() == 1 && m_keptBody->resetForReuse()) {
        return m_keptBody.get();
    }
    engine::Armature* body = engine::Armature::create(bodyNamesOf(m_ModelName).armature);
    // Only a pooled enemy keeps a reference of its own; otherwise the body goes when the tree lets
    // go of it.
    if (!m_pool.expired()) m_keptBody = body;
    return body;
}

void SpriteMonster::exeAction() {
    if (m_ActionStep < 0 || m_ActionStep >= static_cast<int>(m_ActionSteps.size())) {
        ROOKLOG("SpriteMonster::exeAction m_actionStep > m_vecAction.size()");
        return;
    }
    UnitAction* step = m_ActionSteps[m_ActionStep];
    // Without a body the step is still counted and the next one timed.
    if (m_Armature) {
        m_Armature->getAnimation()->stop();
        m_Armature->getAnimation()->play(step->getActionName());
    }
    ++m_ActionStep;
    if (m_ActionStep < static_cast<int>(m_ActionSteps.size())) {
        // Step delays count from the loading of the body, so the wait is their difference: steps
        // at 2 s and 5 s give a first timer of 2 s in loadRes and then one of 3 s here. After the
        // last step no timer is set and the timeline ends.
        const float gap =
            m_ActionSteps[m_ActionStep]->getActionDelayTime() - step->getActionDelayTime();
        scheduleOnce(engine::schedule_selector(&SpriteMonster::finishAction), gap);
    }
}

// Timer entry; the elapsed time is not used. Subclasses override the version without an argument.
void SpriteMonster::exeAction(float) {
    exeAction();
}

void SpriteMonster::finishAction() {
    scheduleOnce(engine::schedule_selector(&SpriteMonster::exeAction), 0);
}

void SpriteMonster::finishAction(float) {
    finishAction();
}

void SpriteMonster::onActionFinished(engine::Armature*, engine::MovementEventType type,
                                     const std::string&) {
    // A finished loop counts as an end too, so a step whose movement loops plays one round before
    // the idle movement returns.
    if (type != engine::MovementEventType::Complete &&
        type != engine::MovementEventType::LoopComplete) {
        return;
    }
    UnitAction* idle = getNormalAction();
    if (m_Armature && idle && !idle->getActionName().empty()) {
        m_Armature->getAnimation()->play(idle->getActionName());
    }
}

// --- paths ---

void SpriteMonster::removeCurrMovementAI() {
    if (!m_CurrMovementAI) return;
    // Held because leaving the parent can drop the last reference, and giveBack still needs the
    // path.
    engine::RefPtr<MovementAIBase> path(m_CurrMovementAI);
    // Cleared before the path is removed, so that it cannot report its end to this enemy and make
    // onEndMovement start another path.
    path->setMoveDelegate(nullptr);
    setCurrMovementAI(nullptr);
    path->removeFromParentAndCleanup(true);
    if (m_CollisionWorld) m_CollisionWorld->getPaths().giveBack(path.get());
}

void SpriteMonster::exeMovementAI(Movement* movement) {
    removeCurrMovementAI();
    if (!movement || !m_CollisionWorld) return;
    MovementAIBase* path = m_CollisionWorld->getPaths().obtain(movement->getPlistFile());
    // The old path is already gone here, so the enemy stays in place until its wave gives it the
    // next step. In exeNextMovementAI a missing path makes the enemy leave instead.
    if (!path) {
        ROOKLOG("monster %d: no path %s", getObjectID(), movement->getPlistName().c_str());
        return;
    }
    setCurrMovementAI(path);
    path->setMoveDelegate(this);
    path->setPosition(getPosition());
    // Speed is a setting of gravity emitters; a path in another mode keeps the motion from its
    // file.
    if (path->getEmitterMode() == engine::EmitterMode::Gravity) {
        path->setSpeed(movement->getStartSpeed());
    }
    path->setAngle(movement->getStartAngle());
    path->setLife(movement->getDelayTime());
    m_CollisionWorld->addChild(path, 0);
}

bool SpriteMonster::exeNextMovementAI() {
    removeCurrMovementAI();
    if (m_MovementAIVec.empty() || !m_CollisionWorld) {
        onEndAllMovementAI();
        return false;
    }
    // Taken out before pop destroys the queue's element; the log below still needs the name.
    const std::string file = std::move(m_MovementAIVec.front());
    m_MovementAIVec.pop();
    MovementAIBase* path = m_CollisionWorld->getPaths().obtain(file);
    if (!path) {
        ROOKLOG("monster %d: no path %s", getObjectID(), file.c_str());
        onEndAllMovementAI();
        return false;
    }
    path->setMoveDelegate(this);
    path->setPosition(getPosition());
    setCurrMovementAI(path);
    m_CollisionWorld->addChild(path, 0);
    return true;
}

void SpriteMonster::onEndMovement() {
    // In mode 1 the wave's timer decides when the next path begins, so the end of a path changes
    // nothing here.
    if (m_MoveMode == 0) exeNextMovementAI();
}

void SpriteMonster::onEndAllMovementAI() {
    removeFromCollisionWorld();
}

void SpriteMonster::dropAttachNode() {
    if (!m_AttachNode) return;
    m_AttachNode->removeFromParentAndCleanup(true);
    m_AttachNode = nullptr;
}

void SpriteMonster::removeFromCollisionWorld() {
    // Leaving the world can drop the last reference; the enemy has to live until this method
    // returns.
    engine::RefPtr<SpriteMonster> keep(this);
    // A monster that leaves alive (off the screen, or at the end of a battle) takes its
    // path along: otherwise the path would fly on, updated every frame, for no one.
    removeCurrMovementAI();
    dropAttachNode();
    SpriteUnit::removeFromCollisionWorld();
}

// --- hits ---

void SpriteMonster::calCollisionShape() {
    if (getCollisionShapeType() != ShapeRect) return;
    // With a content height of 100 and a rectangle height of 60 the lift is |50 - 30| = 20. It is
    // added to the offset already set, so a second call would add it again.
    const float lift = std::fabs(getContentSize().height / 2 - getCollisionRect().size.height / 2);
    engine::Point offset = getCollisionCenterOffset();
    offset.y += lift;
    setCollisionCenterOffset(offset);
}

void SpriteMonster::OnCollisioned(tCollisionParticle particle) {
    BeAttacked(particle.damage);
}

void SpriteMonster::OnCollisionedByUnit(CollisionNode* other) {
    if (other) BeAttacked(other->getAttackDamage());
}

void SpriteMonster::BeAttacked(float damage) {
    // Several hits can arrive before a dead enemy is gone; without this check each would score and
    // drop pickups again.
    if (getCurrLife() <= 0) return;
    // onDamage returns true while the enemy survives, so everything below happens once per kill.
    if (onDamage(damage)) return;
    engine::RefPtr<SpriteMonster> keep(this);
    onDestroyEffect();
    if (!getDestroySound().empty()) Sound::playEffect(getDestroySound().c_str());
    g_GlobalAppData.setCurrScore(g_GlobalAppData.getCurrScore() + getScore());
    // Has to come before onChildMonsterDied, which may take the wave out of the tree, and before
    // the enemy leaves the world: the drops are read from the wave and placed in the world.
    OnDropItems();
    removeCurrMovementAI();
    if (m_MoveGroup) m_MoveGroup->onChildMonsterDied(this);
    Sound::playEffect(kKillSound);
    // Stops the body from calling onActionFinished, and so from starting the idle movement, on an
    // enemy that is leaving.
    if (m_Armature) m_Armature->getAnimation()->setMovementEventCallFunc(nullptr, nullptr);
    removeFromCollisionWorld();
    g_GlobalAppData.addKillNum(1);
}

void SpriteMonster::OnDropItems() {
    // An enemy without a wave drops nothing. Entries asking for 2 and 1 pickups give three, all at
    // the enemy's position.
    if (!m_MoveGroup || !m_MoveGroup->getGroupConfig() || !m_CollisionWorld) return;
    for (DropItem* drop : m_MoveGroup->getGroupConfig()->getDropItems()) {
        for (int i = 0; i < drop->getDropNum(); ++i) {
            SpriteUnit* item = createDropItem(*m_CollisionWorld, drop->getName().c_str());
            if (!item) continue;
            item->setPosition(getPosition());
            m_CollisionWorld->addChildCollisionNode(item);
            m_CollisionWorld->addChild(item, kDropZOrder);
        }
    }
}

void SpriteMonster::addSpecial(const std::string& name) {
    if (name.empty()) return;
    // A pooled enemy's comes from its pool and goes back there with it.
    std::shared_ptr<SpriteMonsterPool> pool = m_pool.lock();
    engine::ParticleEmitter* aura =
        pool ? pool->obtainAura(name) : engine::ParticleEmitter::create(name + ".plist");
    if (!aura) return;
    // The name is kept only for an aura that came from the pool; keepOnLastRelease takes an empty
    // name to mean there is none to give back.
    if (pool) m_auraName = name;
    const engine::Size& size = getContentSize();
    aura->setPosition(size.width / 2, size.height / 2);
    addChild(aura);
    m_specialEffect = aura;
}

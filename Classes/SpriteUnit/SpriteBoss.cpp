/*
 * Carries a boss from its arrival to its removal. A stage that ends at half life passes from
 * BeAttacked to FirstDead and onDestroyEffect, then through a timer to MoveToTransform, through
 * the end of the flight to Transform, and through an animation event to onActionFinished.
 * Notifications tell the rest of the game about these steps, and one coming back, kBossNewCreate,
 * takes the finished stage out of the world. The life left decides between stage end and real
 * death in both onDestroyEffect and removeFromCollisionWorld, so it must be set before either
 * runs. Wrecks and actions are kept as members and reused.
 */
#include "Classes/SpriteUnit/SpriteBoss.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/BattleLayerInterface.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/PlatformInterface.h"
#include "Classes/RookLog.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/GameMapControler.h"
#include "Classes/SpriteUnit/SpriteMonsterGroup.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/input/NotificationCenter.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"

namespace {

constexpr int kVibrateMs = 500;

}  // namespace

SpriteBoss* SpriteBoss::create(int monsterId) {
    return engine::createWithInit<SpriteBoss>(monsterId);
}

SpriteBoss::~SpriteBoss() {
    // The notification centre was given this object as a target, so the registration has to go
    // before the memory does. Only a first stage that entered battle ever made one.
    if (m_observing) engine::NotificationCenter::shared().removeAllObservers(this);
}

bool SpriteBoss::init(int monsterId) {
    if (!SpriteMonster::init(monsterId)) return false;
    setIsBoss(true);
    m_IsFirstFailed = false;
    m_IsTransform = false;
    // With a definition life of 1000, id 4100 starts at 500, while id 4050 keeps the life the base
    // init left it with.
    if (!isFirstStage(monsterId)) setCurrLife(getConfigLife() * 0.5f);
    return true;
}

void SpriteBoss::enterBattle() {
    // The m_observing check makes a second call do nothing, so the entry is announced once and the
    // observer is registered once.
    if (!isFirstStage(getObjectID()) || m_observing) return;
    auto& centre = engine::NotificationCenter::shared();
    centre.postNotification(kBossEnter);
    centre.addObserver(this, engine::callfuncO_selector(&SpriteBoss::onNewStageCreated),
                       kBossNewCreate);
    m_observing = true;
}

void SpriteBoss::makeReadyForFight() {
    // Its body and the wreck of its stage's end beside its weapons.
    makeRoomForWeapons(2);
    makeBodyReady();
    engine::ArmatureDataManager::shared().addArmatureFileInfo(kWreckArmatureFile);
    for (auto& wreck : m_wrecks) {
        // Wrecks left from an earlier call are kept. An entry that stays null is no obstacle
        // later, as placeWreck then makes one on the spot.
        if (!wreck) wreck = engine::Armature::create(kWreckArmature);
    }
    makeActionsReady();
    // Its pictures and its wrecks' go to the GPU with the level, not when it arrives.
    engine::Director& director = engine::Director::shared();
    director.prepareToDraw(this);
    for (auto& wreck : m_wrecks) director.prepareToDraw(wreck.get());
}

void SpriteBoss::makeActionsReady() {
    // The flight and the wreck's stay are made together, so finding the first means both exist.
    if (m_flight) return;
    // The point here is only a placeholder: transformFlight gives the move its real target before
    // each run.
    m_flightMove = engine::MoveTo::create(kTransformMoveTime, engine::Point());
    // Through a function, not with the boss as its target: the boss keeps these actions.
    m_flight = engine::Sequence::create(
        {m_flightMove.get(), engine::CallFunc::create([this] { Transform(); })});
    m_wreckStay = engine::Sequence::create(
        {engine::DelayTime::create(kWreckTime), engine::RemoveSelf::create()});
}

engine::Action* SpriteBoss::transformFlight(const engine::Point& target) {
    makeActionsReady();
    // The sequence was built around this same move object, so setting it up again redirects the
    // flight without building a new sequence.
    m_flightMove->init(kTransformMoveTime, target);
    return m_flight.get();
}

void SpriteBoss::placeWreck(engine::Node* parent, const engine::Point& pos, const char* movement) {
    engine::RefPtr<engine::Armature>& ready = m_wrecks[parent == this ? 0 : 1];
    // A wreck that still has a parent cannot be added to a second one, so a fresh armature is made
    // in that case, as when none is ready.
    if (!ready || ready->getParent()) {
        CREATE_SPINE(parent, kWreckArmatureFile, kWreckArmature, pos, movement);
        return;
    }
    ready->setPosition(pos);
    parent->addChild(ready.get());
    ready->getAnimation()->play(movement);
}

void SpriteBoss::onNewStageCreated(engine::Ref*) {
    removeFromCollisionWorld();
}

void SpriteBoss::removeSkillAI(FightSkill* skill) {
    SpriteUnit::removeSkillAI(skill);
    ROOKLOG("boss %d: a skill ended, %zu running", getObjectID(), m_SkillAIBaseVec.size());
    // Skills restart only when the last one has ended on a boss that is still fighting. BeAttacked
    // raises m_IsFirstFailed before it stops the skills, so a list emptied by a death does not
    // start them again.
    if (m_SkillAIBaseVec.empty() && !m_IsFirstFailed && isRunning()) exeSkills();
}

void SpriteBoss::BeAttacked(float damage) {
    if (getUnBeatable()) return;
    BattleLayerInterface* battle = BattleLayerInterface::current();
    if (battle && battle->getIsPlayerDead()) return;
    const float half = getConfigLife() * 0.5f;
    // With a definition life of 1000, a hit of 30 at 520 would leave 490, so the stage ends at
    // 500. At exactly 500 the first test fails, and the same stage cannot end here twice.
    if (getCurrLife() > half && getCurrLife() - damage <= half && isFirstStage(getObjectID())) {
        m_IsFirstFailed = true;
        setCurrLife(half);
        FirstDead();
        return;
    }
    // The base may let go of the boss while it dies, and its life and skills are still used after
    // the call.
    engine::RefPtr<SpriteBoss> keep(this);
    SpriteMonster::BeAttacked(damage);
    if (!IsAlive()) {
        m_IsFirstFailed = true;
        stopAllSkillKeepingRecords();
    }
}

void SpriteBoss::FirstDead() {
    engine::RefPtr<SpriteBoss> keep(this);
    removeCurrMovementAI();
    // The group counts this as a death although the boss node lives on and still has its flight
    // and transformation ahead.
    if (m_MoveGroup) m_MoveGroup->onChildMonsterDied(this);
    stopAllSkillKeepingRecords();
    setUnBeatable(true);
    onDestroyEffect();
}

void SpriteBoss::onDestroyEffect() {
    PlatformInterface::displayVibrate(kVibrateMs);
    const engine::Size& size = getContentSize();
    placeWreck(this, engine::Point(size.width / 2, size.height * 0.6f), "kill_0");
    // FirstDead arrives here with half its life and goes on to the flight. With no life left there
    // is only the wreck and its sound.
    if (getCurrLife() > 0) {
        scheduleOnce(engine::schedule_selector(&SpriteBoss::MoveToTransform), kTransformDelay);
        Sound::playmp3(kFirstStageSound);
    } else {
        Sound::playmp3(kWreckSound);
    }
}

void SpriteBoss::MoveToTransform(float) {
    engine::NotificationCenter::shared().postNotification(kBossTransformMove);
    engine::Point target;
    BattleLayerInterface* battle = BattleLayerInterface::current();
    if (battle && battle->getCurrGameMapControler()) {
        target = battle->getCurrGameMapControler()->getNextGroupPos();
    }
    runAction(transformFlight(target));
}

void SpriteBoss::Transform() {
    if (m_Armature) m_Armature->getAnimation()->stop();
    // Raised before the animation starts and before the direct call below, because
    // onActionFinished hands the event to the base class while this is off.
    m_IsTransform = true;
    Sound::playEffect(kTransformSound);
    UnitAction* action = getTransformAction();
    bool animated = false;
    if (m_Armature && action && !action->getActionName().empty()) {
        engine::ArmatureAnimation* animation = m_Armature->getAnimation();
        animation->play(action->getActionName());
        animated =
            animation->isPlaying() && animation->getCurrentMovementID() == action->getActionName();
    }
    engine::NotificationCenter::shared().postNotification(kBossTransformBegin);
    if (!animated) {
        // Without an animation to wait for (none named, or the body lacks it), the
        // transformation ends at once rather than holding the next stage back for good.
        onActionFinished(m_Armature, engine::MovementEventType::Complete, "");
    }
}

void SpriteBoss::onActionFinished(engine::Armature* armature, engine::MovementEventType type,
                                  const std::string& name) {
    if (!m_IsTransform) {
        SpriteMonster::onActionFinished(armature, type, name);
        return;
    }
    if (type != engine::MovementEventType::Complete &&
        type != engine::MovementEventType::LoopComplete) {
        return;
    }
    // Cleared before the stop and the notification, so the transformation ends once and later
    // events go to the base class again.
    m_IsTransform = false;
    if (m_Armature) m_Armature->getAnimation()->stop();
    engine::NotificationCenter::shared().postNotification(kBossTransformEnd);
}

void SpriteBoss::removeFromCollisionWorld() {
    // A boss already out of the world is left alone, so repeated calls are harmless.
    if (!m_CollisionWorld || !m_CollisionWorld->isHaveChild(this)) return;
    engine::RefPtr<SpriteBoss> keep(this);
    // Copied because the wreck still needs the world after the removal, whatever that does to the
    // member.
    GameCollisionWorld* world = m_CollisionWorld;
    world->removeChildCollisionNode(this);
    dropAttachNode();
    // Without life the boss leaves a wreck and stays until the timed action removes it. A first
    // stage replaced by its successor still has half its life and goes at once.
    if (getCurrLife() <= 0) {
        placeWreck(world, getPosition(), "kill_1");
        makeActionsReady();
        runAction(m_wreckStay.get());
    } else {
        removeFromParentAndCleanup(true);
    }
}

void SpriteBoss::onEndAllMovementAI() {
    scheduleOnce(engine::schedule_selector(&SpriteBoss::onBossEndAllMove), kEscapeDelay);
}

void SpriteBoss::onBossEndAllMove(float) {
    // Removal from the parent may drop the last reference, and the notification comes only after
    // it, so listeners find the boss already gone.
    engine::RefPtr<SpriteBoss> keep(this);
    if (m_CollisionWorld) m_CollisionWorld->removeChildCollisionNode(this);
    dropAttachNode();
    removeFromParentAndCleanup(true);
    engine::NotificationCenter::shared().postNotification(kBossEndAllMove);
}

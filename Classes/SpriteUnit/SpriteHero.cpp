/*
 * Runs the player's plane through a fight: its weapons, super mode, bomb, protection, hits and
 * looks. Weapons are started and stopped as whole lists of skills, and timers decide when one set
 * gives way to another. Super mode is driven by the body's animation: a change plays, its
 * completion event swaps the weapons, and a timer later plays the change back. The body has one
 * movement callback at a time, so each look installs its own and replaces the last. Damage from
 * bullets and units meets in BeAttacked, which spends a shield, takes life or ends the plane's
 * fight. The m_IsSuperMode flag blocks the ordinary looks while it is set.
 */
#include "Classes/SpriteUnit/SpriteHero.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/BattleLayerInterface.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/GlobalAppData.h"
#include "Classes/PlatformInterface.h"
#include "Classes/RookLog.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/BankingPicture.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Format.h"
#include "engine/core/String.h"
#include "engine/director/Director.h"
#include "engine/input/NotificationCenter.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/time/Animation.h"
#include "engine/time/Scheduler.h"

namespace {

constexpr float kShotSoundInterval = 0.12f;
// Protection shorter than this many seconds also shows the bubble; exactly 5 s does not.
constexpr float kShortShieldLimit = 5.0f;
constexpr float kHighlightTime = 5.0f;
// More than the plane's timers at once, with those ended in a tick not yet cleared.
constexpr std::size_t kTimersKept = 16;

bool isCompletion(engine::MovementEventType type) {
    return type == engine::MovementEventType::Complete ||
           type == engine::MovementEventType::LoopComplete;
}

// While a dialogue is showing, the bomb and the shield work without being taken from the player's
// stock.
bool tutorialShowing(const BattleLayerInterface* battle) {
    return battle && battle->isDialogueShowing();
}

// Records `item` spent in this gate ("第3关使用"); spent in the fight, so without a string.
void recordItemSpent(const char* item) {
    // In UTF-8 the fixed text takes 12 bytes and an int at most 11 characters, so with the
    // terminator the longest result is 24 bytes and fits.
    char reason[32];
    std::snprintf(reason, sizeof reason, "第%d关使用", g_GlobalAppData.getGateIndex());
    Statistics::onUseItem(item, 1, "", reason);
}

}  // namespace

SpriteHero* SpriteHero::create(int heroId) {
    return engine::createWithInit<SpriteHero>(heroId);
}

SpriteHero::~SpriteHero() {
    // onExit may have deleted the skill already; it leaves null behind, and deleting null does
    // nothing.
    delete m_BombSkill;
    m_BombSkill = nullptr;
}

bool SpriteHero::init(int heroId) {
    // The definition is loaded into this object first, because the base init below needs the model
    // name that comes from it.
    if (!DataModel::sharedInstance()->initHeroById(heroId, this)) {
        ROOKLOG("no hero definition %d", heroId);
        return false;
    }
    if (!SpriteUnit::init(getModelName().c_str())) return false;

    m_BombFrameCount = 0;
    m_CurrMainSkillLevel = g_GlobalAppData.getLevelData(ShuZhiGongji);
    m_AuxiliarySkillLevel = g_GlobalAppData.getLevelData(ShuZhiShenyi);
    // The length of super mode in seconds grows with its level: level 4 gives 10 s.
    m_SuperSkillTime = static_cast<float>(g_GlobalAppData.getLevelData(ShuZhiBaoji) + 6);
    m_Armature = nullptr;
    m_IsSuperMode = false;
    m_IsSuperEndBegin = false;
    m_IsSuperSkillOn = false;
    m_IsBombing = false;
    m_CanSuper = true;
    m_NeedPlayShutSound = true;
    m_AttachNode = nullptr;
    // Made with the plane, not in the fight: power-ups come all through a battle.
    m_spareAttachNode = engine::Sprite::create();
    // The bullets that ride on the plane are its children: room for them from the start
    // (a plane is made again at each revive).
    m_spareAttachNode->reserveChildren(kRidingEmittersRoom);
    m_furyBannerName = engine::String::create("game/label_fury.png");
    m_levelUpBannerName = engine::String::create("game/lable_addLevel.png");

    // The visible body is the skeletal animation; the sprite keeps a blank picture. What
    // sits on the plane is laid out after the swap, around the blank picture's centre.
    if (engine::Texture2D* blank = engine::TextureCache::shared().addImage("001.png")) {
        setTexture(blank);
    }
    buildShield();

    const std::string armatureFile = getTransArmatureFile();
    if (!armatureFile.empty()) {
        // One stem names both the export file to load and the armature inside it, so the two have
        // to match in the data.
        const std::string stem = stemOf(armatureFile);
        engine::ArmatureDataManager::shared().addArmatureFileInfo(
            engine::format("spine/%s.ExportJson", stem.c_str()));
        m_Armature = engine::Armature::create(stem);
        const engine::Size& size = getContentSize();
        m_Armature->setPosition(size.width / 2, size.height / 2);
        m_Armature->setScale(getDataScale());
        addChild(m_Armature);
        showNormalStyle();
    }

    // Owned by the plane through a plain pointer, and deleted in onExit or the destructor. The
    // room reserved next counts it as one more controller.
    m_BombSkill = new FightSkill(g_GlobalAppData.getSkillById("skill_super"), 0);
    reserveFightRoom();
    return true;
}

void SpriteHero::reserveFightRoom() {
    // Weapons change all through a fight (power-ups, super mode, the bomb): the controller
    // list and the children have room for the most that can run at once from the start.
    std::size_t mostMain = 0;
    // Only one level of each kind fires at a time, so the largest level counts and not the sum.
    // With at most 4 main, 2 auxiliary and 5 super skills plus the bomb, that is 12 controllers
    // and room for 14 more children.
    std::size_t mostAuxiliary = 0;
    for (const auto& level : m_MainSkills) mostMain = std::max(mostMain, level.size());
    for (const auto& level : m_AuxiliarySkills) {
        mostAuxiliary = std::max(mostAuxiliary, level.size());
    }
    const std::size_t controllers = mostMain + mostAuxiliary + m_SuperSkills.size() + 1;
    m_SkillAIBaseVec.reserve(controllers);
    // Beside them: the short shield's bubble and the highlight.
    reserveChildren(getChildrenCount() + controllers + 2);
}

// Everything the shield shows hangs under m_ShieldSprite, so showing or hiding that one sprite is
// enough for the ring and the glow too. It starts hidden, and a missing picture costs only its own
// part.
void SpriteHero::buildShield() {
    const engine::Size& size = getContentSize();
    const engine::Point centre(size.width / 2, size.height / 2);
    m_ShieldSprite = engine::Sprite::create("game/sheild.png");
    if (!m_ShieldSprite) {
        ROOKLOG("no shield picture: the shield is shown as an empty sprite");
        m_ShieldSprite = engine::Sprite::create();
    }
    m_ShieldSprite->setPosition(centre);
    m_ShieldSprite->setVisible(false);
    addChild(m_ShieldSprite);
    const engine::Size& shieldSize = m_ShieldSprite->getContentSize();
    // The ring and the glow are children of the shield, so they are centred in its space and not
    // in the plane's.
    const engine::Point inner(shieldSize.width / 2, shieldSize.height / 2);

    if (engine::Sprite* ring = engine::Sprite::create("game/sheild1.png")) {
        ring->setPosition(inner);
        // Half a turn every half second makes one full turn a second, without end.
        ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 180)));
        m_ShieldSprite->addChild(ring);
    }
    engine::Texture2D* sheet = engine::TextureCache::shared().addImage("game/sheild2.png");
    if (!sheet) return;
    constexpr int kShieldFrames = 5;
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(kShieldFrames);
    for (int i = 0; i < kShieldFrames; ++i) {
        // The frames lie side by side in one row of 116 by 116 squares, so the fourth starts at x
        // 348. At 0.15 s each, the five take 0.75 s a round.
        frames.push_back(engine::SpriteFrame::create(sheet, engine::Rect(116.0f * i, 0, 116, 116)));
    }
    engine::Sprite* glow = engine::Sprite::create();
    glow->setPosition(inner);
    glow->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.15f))));
    m_ShieldSprite->addChild(glow);
}

void SpriteHero::buildShieldBubble() {
    if (m_shieldBubble) return;
    engine::ArmatureDataManager::shared().addArmatureFileInfo(kShieldArmatureFile);
    m_shieldBubble = engine::Armature::create("dun");
    // The usual ending is made here as well, so the first shield spent in a fight finds both the
    // bubble and its action ready.
    shieldBubbleEnd(kShieldHitTime);
}

engine::Action* SpriteHero::shieldBubbleEnd(float seconds) {
    // One sequence is kept, for the length asked for last. The exact comparison works because
    // callers pass the same constants again; another length replaces the sequence.
    if (!m_shieldBubbleEnd || seconds != m_shieldBubbleSeconds) {
        m_shieldBubbleSeconds = seconds;
        m_shieldBubbleEnd = engine::Sequence::create(
            {engine::DelayTime::create(seconds), engine::RemoveSelf::create()});
    }
    return m_shieldBubbleEnd.get();
}

void SpriteHero::showShieldBubble(float seconds) {
    buildShieldBubble();
    engine::Armature* bubble = m_shieldBubble.get();
    // A bubble still showing (a new hit in the frame the last one ends) starts over.
    if (bubble->getParent()) bubble->removeFromParentAndCleanup(true);
    const engine::Size& size = getContentSize();
    bubble->setPosition(size.width / 2, size.height / 2);
    addChild(bubble);
    // From its first frame, as a new bubble would: no blend from where the last one was.
    bubble->getAnimation()->playByIndex(0, 0);
    // The same sequence object serves one showing after another, so its last run must be over
    // first. The removal with cleanup above takes care of a bubble that was still up.
    bubble->runAction(shieldBubbleEnd(seconds));
}

void SpriteHero::onEnter() {
    SpriteUnit::onEnter();
    // Made as the plane enters a battle (the hangar's plane never spends a shield), so a
    // shield spent in the fight makes nothing.
    if (m_CollisionWorld) buildShieldBubble();
    if (m_CollisionWorld && m_IsStartFire) {
        exeSkillMain();
        exeSkillAuxiliary();
    }
}

void SpriteHero::onExit() {
    // The timers that bring weapons back after super mode go first, so none can start a weapon on
    // a plane that has left.
    unschedule(engine::schedule_selector(&SpriteHero::exeSkillMain));
    unschedule(engine::schedule_selector(&SpriteHero::exeSkillAuxiliary));
    stopAllSkill();
    SpriteUnit::onExit();
    // Deleted only after stopAllSkill, because a running bomb controller still points at this
    // skill.
    delete m_BombSkill;
    m_BombSkill = nullptr;
}

int SpriteHero::mainLevelIndex() const {
    // The stored level may lie outside the table, for example one past the top after a power-up,
    // so the lists are indexed through this. kMaxMainLevel itself is a valid index.
    return std::clamp(m_CurrMainSkillLevel, 0, kMaxMainLevel);
}

int SpriteHero::auxiliaryLevelIndex() const {
    return std::clamp(m_AuxiliarySkillLevel, 0, kMaxMainLevel);
}

void SpriteHero::startSkills(std::vector<FightSkill*>& skills) {
    for (FightSkill* skill : skills) startFightSkillAI(skill);
}

void SpriteHero::stopSkills(std::vector<FightSkill*>& skills) {
    for (FightSkill* skill : skills) {
        // Every controller of the skill, not only the first.
        while (std::any_of(m_SkillAIBaseVec.begin(), m_SkillAIBaseVec.end(),
                           [skill](SkillAIBase* c) { return c->getCurrFightSkill() == skill; })) {
            // The loop ends only because each call takes a controller of this skill out of
            // m_SkillAIBaseVec. A stop that left the list unchanged would spin here for good.
            stopFightSkillAI(skill);
        }
    }
}

void SpriteHero::ensureAttachNode() {
    // There is at most one node in use, and none outside a collision world, so callers may ask for
    // it as often as they like.
    if (m_AttachNode || !m_CollisionWorld) return;
    // Power-ups and super mode drop the node and ask for it again: the one made with the
    // plane comes back, emptied when it was dropped.
    m_AttachNode = m_spareAttachNode.get();
    m_AttachNode->setPosition(getPosition());
    m_CollisionWorld->addChild(m_AttachNode, kHeroAttachZOrder);
}

void SpriteHero::exeSkillMain() {
    // Stopping first makes a repeated call a restart and not a second set of weapons. It also
    // drops the attach node, which is why that is asked for again at the end.
    stopSkillMain();
    if (m_CurrMainSkillLevel != mainLevelIndex()) {
        ROOKLOG("fire level %d is out of range; level %d fires", m_CurrMainSkillLevel,
                mainLevelIndex());
    }
    startSkills(m_MainSkills[mainLevelIndex()]);
    schedule(engine::schedule_selector(&SpriteHero::playShotSound), kShotSoundInterval);
    // The plane's timers (shots, weapons back after super mode, the shield's end, the
    // bomb's...) come and go all through a fight: room for them from its first shot on.
    engine::Director::shared().getScheduler().reserveTimers(this, kTimersKept);
    ensureAttachNode();
}

void SpriteHero::exeSkillMain(float) {
    exeSkillMain();
}

void SpriteHero::stopSkillMain() {
    // Goes through all levels, because the level number may have changed since the running weapons
    // were started.
    for (auto& level : m_MainSkills) stopSkills(level);
    if (m_AttachNode) {
        // Taken out of the world first and then emptied, so no emitter from the old weapons comes
        // back with it. m_spareAttachNode still holds the node, so clearing the working pointer
        // loses nothing.
        m_AttachNode->removeFromParentAndCleanup(true);
        m_AttachNode->removeAllChildrenWithCleanup(true);
        m_AttachNode = nullptr;
    }
}

void SpriteHero::exeSkillAuxiliary() {
    stopSkillAuxiliary();
    startSkills(m_AuxiliarySkills[auxiliaryLevelIndex()]);
}

void SpriteHero::exeSkillAuxiliary(float) {
    exeSkillAuxiliary();
}

void SpriteHero::stopSkillAuxiliary() {
    // Unlike the main weapons, only the current level is stopped here. Code that changes the
    // auxiliary level has to stop the old one before it does so.
    stopSkills(m_AuxiliarySkills[auxiliaryLevelIndex()]);
}

// Expects the level to have been raised already, as nothing here adds to it. A level past
// kMaxMainLevel is put back to the top and turned into super mode; any other restarts the main
// weapons at the new level.
void SpriteHero::upgradeSkillMain() {
    if (m_CurrMainSkillLevel > kMaxMainLevel) {
        m_CurrMainSkillLevel = kMaxMainLevel;
        exeSkillSuper();
        engine::NotificationCenter::shared().postNotification(kAddItem, m_furyBannerName.get());
    } else {
        stopSkillMain();
        exeSkillMain();
        engine::NotificationCenter::shared().postNotification(kAddItem, m_levelUpBannerName.get());
    }
}

void SpriteHero::upgradeSkillMain(float) {
    upgradeSkillMain();
}

void SpriteHero::downgradeSkillMain() {
    if (m_CurrMainSkillLevel <= 0) return;
    stopSkillMain();
    // Counts down from the clamped level, so a level above the top drops to one below the top.
    // From level 1 the plane goes to 0, and at 0 or less nothing changes.
    m_CurrMainSkillLevel = mainLevelIndex() - 1;
    exeSkillMain();
}

// Switches the whole armament and not just a sound. On restarts the main and auxiliary weapons
// and, where showBaoJi has set a period, the repeating super mode. Off cancels the timers that
// would bring weapons back, then stops all three sets. The flag is stored first, so the change
// back started by stopSkillSuper is already silent.
void SpriteHero::setNeedPlayShutSound(bool on) {
    m_NeedPlayShutSound = on;
    if (on) {
        exeSkillMain();
        exeSkillAuxiliary();
        if (m_baoJiPeriod > 0)
            schedule(engine::schedule_selector(&SpriteHero::playTempBaoji), m_baoJiPeriod);
    } else {
        unschedule(engine::schedule_selector(&SpriteHero::exeSkillMain));
        unschedule(engine::schedule_selector(&SpriteHero::exeSkillAuxiliary));
        unschedule(engine::schedule_selector(&SpriteHero::playTempBaoji));
        stopSkillMain();
        stopSkillAuxiliary();
        stopSkillSuper();
        showNormalStyle();
    }
}

void SpriteHero::showBaoJi() {
    exeSkillSuper();
    // The period is 5 s longer than super mode at the same level: at level 4 it is 15 s against 10
    // s. What the change itself does not take up is left for ordinary fire between two rounds.
    m_baoJiPeriod = static_cast<float>(g_GlobalAppData.getLevelData(ShuZhiBaoji) + 11);
    schedule(engine::schedule_selector(&SpriteHero::playTempBaoji), m_baoJiPeriod);
}

void SpriteHero::playTempBaoji(float) {
    exeSkillSuper();
}

// --- super mode ---

void SpriteHero::setMovementCallback(engine::SEL_MovementEventCallFunc selector) {
    // Without a selector the target is cleared as well, so no event reaches the plane any more.
    if (m_Armature)
        m_Armature->getAnimation()->setMovementEventCallFunc(selector ? this : nullptr, selector);
}

bool SpriteHero::playMovement(const std::string& movement) {
    if (!m_Armature || movement.empty()) return false;
    engine::ArmatureAnimation* animation = m_Armature->getAnimation();
    animation->play(movement);
    // Both tests are needed to tell that the movement asked for is the one running. Callers that
    // get false complete their step themselves, since no completion event would come.
    return animation->isPlaying() && animation->getCurrentMovementID() == movement;
}

void SpriteHero::exeSkillSuper() {
    if (!m_CanSuper) return;
    // The full change plays from the normal mode and also when the way back has begun, which
    // m_IsSuperEndBegin tells.
    if (!m_IsSuperMode || m_IsSuperEndBegin) {
        // Has an effect only while m_IsSuperMode is off, so it has to come before the flag is set.
        showNormalStyle();
        m_IsSuperMode = true;
        m_IsSuperEndBegin = false;
        // A stop left over from an earlier round would otherwise cut the new one short.
        unschedule(engine::schedule_selector(&SpriteHero::stopSkillSuper));
        transformSuper();
    } else {
        showNormalStyle();
        m_IsSuperMode = true;
        m_IsSuperEndBegin = false;
        unschedule(engine::schedule_selector(&SpriteHero::stopSkillSuper));
        scheduleOnce(engine::schedule_selector(&SpriteHero::stopSkillSuper), m_SuperSkillTime);
    }
    m_IsSuperSkillOn = true;
}

void SpriteHero::transformSuper() {
    if (!m_Armature) {
        onSuperTransformFinish(nullptr, engine::MovementEventType::Complete, "");
        return;
    }
    // Installed before the movement starts, so that its events already go to the right function.
    setMovementCallback(engine::movementEvent_selector(&SpriteHero::onSuperTransformFinish));
    UnitAction* action = getTransformSuper();
    const bool animated = action && playMovement(action->getActionName());
    if (m_NeedPlayShutSound) Sound::playmp3(Sound::kTransformSound);
    // A body without the change (none named, or the movement missing) would never call
    // back: the weapons switch at once.
    if (!animated) onSuperTransformFinish(m_Armature, engine::MovementEventType::Complete, "");
}

void SpriteHero::onSuperTransformFinish(engine::Armature*, engine::MovementEventType type,
                                        const std::string&) {
    if (!isCompletion(type)) return;
    engine::NotificationCenter::shared().postNotification(kBaoZou);
    // Must stay ahead of the timers and the callback set below: it cancels the pending stop, and
    // the way back to normal installs a callback of its own.
    stopSkillSuper();
    stopSkillMain();
    stopSkillAuxiliary();
    // stopSkillMain has just dropped the attach node, so it is put back before the super weapons
    // start.
    ensureAttachNode();
    startSkills(m_SuperSkills);
    // Returns planned by an earlier round are cancelled, or the normal weapons would come back in
    // the middle of this one.
    unschedule(engine::schedule_selector(&SpriteHero::exeSkillMain));
    unschedule(engine::schedule_selector(&SpriteHero::exeSkillAuxiliary));
    // All three timers have the same length, so the normal weapons return as the super weapons
    // stop.
    scheduleOnce(engine::schedule_selector(&SpriteHero::exeSkillMain), m_SuperSkillTime);
    scheduleOnce(engine::schedule_selector(&SpriteHero::exeSkillAuxiliary), m_SuperSkillTime);
    scheduleOnce(engine::schedule_selector(&SpriteHero::stopSkillSuper), m_SuperSkillTime);
    if (m_Armature) {
        setMovementCallback(engine::movementEvent_selector(&SpriteHero::onSuperNormalFinish));
        if (UnitAction* action = getSuperAction()) playMovement(action->getActionName());
    }
}

void SpriteHero::onSuperNormalFinish(engine::Armature*, engine::MovementEventType type,
                                     const std::string&) {
    if (!isCompletion(type)) return;
    // Started again at each completion, so the super look goes on until another callback takes its
    // place.
    if (UnitAction* action = getSuperAction()) playMovement(action->getActionName());
}

void SpriteHero::stopSkillSuper() {
    // Set from here until the way back has finished, so a power-up in between plays the whole
    // change again.
    m_IsSuperEndBegin = true;
    unschedule(engine::schedule_selector(&SpriteHero::stopSkillSuper));
    stopSkills(m_SuperSkills);
    if (m_IsSuperMode) {
        transformNormal();
        if (m_NeedPlayShutSound && m_CanSuper) Sound::playmp3(Sound::kTransformBackSound);
    } else {
        // Outside super mode there is nothing to play back. Going straight to the end clears the
        // m_IsSuperEndBegin set above.
        onNormalTransformFinish(nullptr, engine::MovementEventType::Complete, "");
    }
    m_IsSuperSkillOn = false;
}

void SpriteHero::stopSkillSuper(float) {
    stopSkillSuper();
}

void SpriteHero::transformNormal() {
    if (!m_Armature) {
        onNormalTransformFinish(nullptr, engine::MovementEventType::Complete, "");
        return;
    }
    setMovementCallback(engine::movementEvent_selector(&SpriteHero::onNormalTransformFinish));
    UnitAction* action = getTransformNormal();
    if (!action || !playMovement(action->getActionName())) {
        onNormalTransformFinish(m_Armature, engine::MovementEventType::Complete, "");
    }
}

void SpriteHero::onNormalTransformFinish(engine::Armature*, engine::MovementEventType type,
                                         const std::string&) {
    if (!isCompletion(type)) return;
    // Cleared before the look is chosen, because showNormalStyle does nothing while super mode is
    // on.
    m_IsSuperMode = false;
    m_IsSuperEndBegin = false;
    showNormalStyle();
}

// --- bomb and protection ---

void SpriteHero::releaseBomb() {
    if (getCurrLife() <= 0) return;
    if (!tutorialShowing(BattleLayerInterface::current())) {
        g_GlobalAppData.addBombNum(-1);
        recordItemSpent("必杀");
    }
    g_GlobalAppData.saveItem();
    m_BombFrameCount = 0;
    m_IsBombing = true;
    startFightSkillAI(m_BombSkill);
    // The bomb lasts 5 s plus its level, so level 3 gives 8 s. The plane is protected for the same
    // time, and from level 0 up that is too long for the bubble.
    const float length = static_cast<float>(g_GlobalAppData.getLevelData(ShuZhiFengbao) + 5);
    // A second bomb during the first moves the end back to a full length from now.
    unschedule(engine::schedule_selector(&SpriteHero::shootBombEnd));
    scheduleOnce(engine::schedule_selector(&SpriteHero::shootBombEnd), length);
    setUnbeatableForTime(length);
}

void SpriteHero::shootBombEnd(float) {
    m_IsBombing = false;
    stopFightSkillAI(m_BombSkill);
}

void SpriteHero::setUnbeatableForTime(float t) {
    setUnBeatable(true);
    if (m_ShieldSprite) m_ShieldSprite->setVisible(true);
    // The latest call decides the end: one for 2 s while 6 s remain ends the protection after 2 s.
    unschedule(engine::schedule_selector(&SpriteHero::cancelUnbeatable));
    scheduleOnce(engine::schedule_selector(&SpriteHero::cancelUnbeatable), t);
    if (t < kShortShieldLimit) showShieldBubble(t);
}

void SpriteHero::cancelUnbeatable() {
    if (m_ShieldSprite) m_ShieldSprite->setVisible(false);
    setUnBeatable(false);
}

void SpriteHero::cancelUnbeatable(float) {
    cancelUnbeatable();
}

void SpriteHero::setUnCollisonableForTime(float t) {
    setCollisonable(false);
    setImpact(false);
    // Stops an earlier blink, whose closing call would otherwise make the plane solid again too
    // soon. Other actions running on the plane itself end here too.
    stopAllActions();
    // Two blinks a second, rounded: 1.6 s gives 3.2 and so 3 blinks. A negative time gives none,
    // which keeps the conversion to unsigned in range.
    const auto blinks = static_cast<unsigned int>(std::max(0.0f, std::round(2 * t)));
    runAction(engine::Sequence::create(
        {engine::Blink::create(t, blinks),
         engine::CallFunc::create(this,
                                  engine::callfunc_selector(&SpriteHero::cancelUnCollisonable))}));
}

void SpriteHero::cancelUnCollisonable() {
    if (m_IsBombing) return;
    setUnBeatable(false);
    setCollisonable(true);
    setImpact(true);
    setVisible(true);
}

// --- hits and life ---

void SpriteHero::OnCollisioned(tCollisionParticle particle) {
    BeAttacked(particle.damage);
}

void SpriteHero::OnCollisionedByUnit(CollisionNode* other) {
    if (other) BeAttacked(other->getAttackDamage());
}

// Gives the effects of a shield but leaves the stock alone; BeAttacked takes the shield from it
// where one is due.
void SpriteHero::spendShield() {
    setUnbeatableForTime(kShieldHitTime);
    PlatformInterface::displayVibrate(kVibrateMs);
    if (BattleLayerInterface* battle = BattleLayerInterface::current()) {
        // The hit may be reported from inside an emitter's own particle loop, so the bullets are
        // turned to gold on the next frame and not here.
        battle->turnMonsterFireToGoldNextFrame();
    }
}

void SpriteHero::BeAttacked(float damage) {
    // Hits on a dead or protected plane end here, before they are counted and before a shield is
    // touched.
    if (damage <= 0 || getCurrLife() <= 0 || getUnBeatable()) return;
    removeChildByTag(kHighlightTag);
    BattleLayerInterface* battle = BattleLayerInterface::current();
    if (battle) ++battle->tally().hitsTaken;
    if (tutorialShowing(battle)) {
        spendShield();
        return;
    }
    // One shield takes one hit whole, however large the damage, and no life is lost.
    if (g_GlobalAppData.getSheild() >= 1) {
        g_GlobalAppData.addSheildNum(-1);
        g_GlobalAppData.saveItemAtFrameEnd();
        recordItemSpent("护盾");
        spendShield();
        return;
    }
    // A true result ends the hit here; everything below belongs to the plane's death.
    if (onDamage(damage)) return;
    // Keeps the plane alive to the end of the function, whatever the calls that end its fight let
    // go of.
    engine::RefPtr<SpriteHero> keep(this);
    PlatformInterface::displayVibrate(kVibrateMs);
    stopSkillMain();
    stopSkillAuxiliary();
    stopSkillSuper();
    showNormalStyle();
    // Comes after the calls above because they install callbacks of their own. A late event would
    // otherwise go on changing the look of a dead plane.
    setMovementCallback(nullptr);
    if (battle) battle->playDiedEffect();
}

void SpriteHero::onReborn() {
    setUnbeatableForTime(kRebornTime);
    setCurrLife(getConfigLife());
    exeSkillMain();
    exeSkillAuxiliary();
    // Touches only the super weapons, so the main and auxiliary ones started just before keep
    // firing while the body returns to its normal look.
    stopSkillSuper();
}

void SpriteHero::showDebug() {
    engine::ParticleEmitter* light = engine::ParticleEmitter::create("light_point.plist");
    if (!light) return;
    const engine::Size& size = getContentSize();
    light->setPosition(size.width / 2, size.height / 2);
    // The tag keeps it to one light at a time, and BeAttacked uses the same tag to remove it at
    // the next hit that counts.
    removeChildByTag(kHighlightTag);
    addChild(light, 0, kHighlightTag);
    light->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kHighlightTime), engine::RemoveSelf::create()}));
}

// --- looks ---

void SpriteHero::onUpdatePosition(engine::Point p) {
    SpriteUnit::onUpdatePosition(p);
}

void SpriteHero::showNormalStyle() {
    // Callers that end super mode must clear the flag first, or the body keeps its super look.
    if (m_IsSuperMode) return;
    showAngleStyle(90);
}

const std::string& SpriteHero::bankMovement(const char* suffix) {
    // Made once per model, not on every finger move.
    if (m_BankModel != m_ModelName) {
        m_BankModel = m_ModelName;
        const std::string stem = stemOf(m_ModelName);
        // Entry 0 is the plain stem and entry i + 1 the stem with suffix i. A null or unknown
        // suffix therefore falls back to the plain movement. The reference returned holds its text
        // until the model name changes.
        m_BankMovements[0] = stem;
        for (std::size_t i = 0; i < kBankSuffixes.size(); ++i) {
            m_BankMovements[i + 1] = stem + kBankSuffixes[i];
        }
    }
    // Compared by text: a literal's address may differ from one object file to the next.
    for (std::size_t i = 0; suffix && i < kBankSuffixes.size(); ++i) {
        if (std::strcmp(suffix, kBankSuffixes[i]) == 0) return m_BankMovements[i + 1];
    }
    return m_BankMovements[0];
}

void SpriteHero::showAngleStyle(float angle) {
    if (m_IsSuperMode || !m_Armature) return;
    const std::string& movement = bankMovement(bankSuffix(angle));
    // Set even when the movement is already showing, because another look may have put its own
    // callback in since.
    setMovementCallback(engine::movementEvent_selector(&SpriteHero::onAngleStyleFinish));
    // A bank already showing keeps playing rather than restarting on every finger move.
    engine::ArmatureAnimation* animation = m_Armature->getAnimation();
    if (animation->getCurrentMovementID() == movement && animation->isPlaying()) return;
    animation->play(movement);
}

void SpriteHero::onAngleStyleFinish(engine::Armature*, engine::MovementEventType type,
                                    const std::string&) {
    // A finished bank falls back to the normal look, and the normal look, once finished, is
    // started again the same way.
    if (isCompletion(type)) showNormalStyle();
}

#pragma once

#include <array>
#include <string>

#include "Classes/SpriteUnit/BankingPicture.h"
#include "Classes/SpriteUnit/Hero.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/String.h"

namespace engine {
class Action;
class Armature;
class Sprite;
}  // namespace engine
class FightSkill;

// The player's plane, group 0. It fires its main weapon at the fire level
// CurrMainSkillLevel (0 to 5) and its auxiliary weapon at AuxiliarySkillLevel together;
// a power-up at level 5 starts a timed super mode with its own weapons and, when the
// plane has a skeletal body, transformation animations. It releases the bomb, takes
// hits through the shield and the tutorial rule, and turns invulnerable (shield picture)
// or unhittable (blinking) for set times.
//
// Fire levels outside 0 to 5 are never used as an index: the weapons fire the nearest
// level in range, so a stored level of 7 fires level 5 and -1 fires level 0.
//
// Owns BombSkill until the plane leaves the scene. Armature and ShieldSprite are
// children, and so is the short shield's bubble while it shows. The FightSkill records of
// the skill lists belong to the Hero record. What the plane shows and runs now and then in a
// fight (the bubble, its weapons' controllers, its timers) is made or given room before the
// fight, as the plane is made or enters the battle.
class SpriteHero : public SpriteUnit, public Hero {
public:
    static constexpr int kMaxMainLevel = Hero::kLevelCount - 1;
    static constexpr int kHighlightTag = 110;
    static constexpr float kShieldHitTime = 3.0f;
    static constexpr std::size_t kRidingEmittersRoom = 32;
    static constexpr float kRebornTime = 5.0f;
    static constexpr int kVibrateMs = 500;
    // The short shield's bubble (a battle preloads it).
    static constexpr const char* kShieldArmatureFile = "spine/dun.ExportJson";

    // Prefer create(); construction alone leaves the object uninitialised.
    SpriteHero() = default;
    // The plane of the hero definition `heroId`, autoreleased, or null when the
    // definition or its picture is missing.
    static SpriteHero* create(int heroId);
    ~SpriteHero() override;

    using SpriteUnit::init;
    virtual bool init(int heroId);
    // Revived or started: invulnerable for 5 s, full life, normal weapons, no super mode.
    virtual void onReborn();
    virtual void exeSkillMain();
    virtual void exeSkillAuxiliary();
    virtual void exeSkillSuper();
    // Stops the skills of all six main levels and drops AttachNode (with its bullets).
    virtual void stopSkillMain();
    // Stops the skills of the current auxiliary level only.
    virtual void stopSkillAuxiliary();
    virtual void stopSkillSuper();
    virtual void transformSuper();
    virtual void transformNormal();
    virtual void onSuperTransformFinish(engine::Armature* armature, engine::MovementEventType type,
                                        const std::string& name);
    virtual void onSuperNormalFinish(engine::Armature* armature, engine::MovementEventType type,
                                     const std::string& name);
    virtual void onNormalTransformFinish(engine::Armature* armature, engine::MovementEventType type,
                                         const std::string& name);
    // The caller has raised CurrMainSkillLevel by one: restarts the main weapon there,
    // or, past the top level, keeps the top level and starts super mode.
    virtual void upgradeSkillMain();
    virtual void downgradeSkillMain();
    virtual void onAngleStyleFinish(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& name);
    // Invulnerable, with the shield picture, for `t` seconds.
    virtual void setUnbeatableForTime(float t);
    virtual void cancelUnbeatable();
    // Neither hittable nor hurting, blinking, for `t` seconds.
    virtual void setUnCollisonableForTime(float t);
    virtual void cancelUnCollisonable();

    ZX_SYNTHESIZE(int, BombFrameCount)
    ZX_SYNTHESIZE(int, CurrMainSkillLevel)
    ZX_SYNTHESIZE(int, AuxiliarySkillLevel)
    // Seconds.
    ZX_SYNTHESIZE(float, SuperSkillTime)
    // The skeletal body (child), or null.
    ZX_SYNTHESIZE(engine::Armature*, Armature)
    ZX_SYNTHESIZE(bool, IsSuperMode)
    ZX_SYNTHESIZE(bool, IsSuperEndBegin)

public:
    void OnCollisioned(tCollisionParticle particle) override;
    void OnCollisionedByUnit(CollisionNode* other) override;
    // The radius comes from the definition.
    void calCollisionShape() override {}
    void BeAttacked(float damage) override;
    void onUpdatePosition(engine::Point p) override;
    void showAngleStyle(float angle) override;
    void showNormalStyle() override;
    void showDebug() override;
    void onEnter() override;
    void onExit() override;

    void playShotSound(float) {}
    void playTempBaoji(float dt);
    void shootBombEnd(float dt);
    // The hangar demonstration's fire switch (also whether transformation sounds play).
    // Off also holds back what would start the fire again by itself (the weapons' return
    // after super mode, the recurring super mode of showBaoJi); on brings both back.
    void setNeedPlayShutSound(bool on);
    bool getNeedPlayShutSound() const { return m_NeedPlayShutSound; }
    // The hangar demonstration: super mode now and again every (baoji + 11) s.
    void showBaoJi();
    // The HUD's bomb button: nothing when dead; one bomb from stock (none in the
    // tutorial), the bomb weapon for (fengbao + 5) s and invulnerable as long.
    void releaseBomb();

    // Scheduler forms of the operations above.
    void exeSkillMain(float dt);
    void exeSkillAuxiliary(float dt);
    void stopSkillSuper(float dt);
    void upgradeSkillMain(float dt);
    void cancelUnbeatable(float dt);

    FightSkill* getBombSkill() const { return m_BombSkill; }
    bool getIsBombing() const { return m_IsBombing; }
    bool getIsSuperSkillOn() const { return m_IsSuperSkillOn; }
    bool getCanSuper() const { return m_CanSuper; }
    void setCanSuper(bool on) { m_CanSuper = on; }
    engine::Sprite* getShieldSprite() const { return m_ShieldSprite; }
    engine::Node* getAttachNode() const { return m_AttachNode; }
    // The short shield's bubble, made as the plane enters a battle (null before); a child
    // while it shows.
    engine::Armature* getShieldBubble() const { return m_shieldBubble.get(); }
    // The fire levels actually used as indices.
    int mainLevelIndex() const;
    int auxiliaryLevelIndex() const;

private:
    void ensureAttachNode();
    void startSkills(std::vector<FightSkill*>& skills);
    void stopSkills(std::vector<FightSkill*>& skills);
    void setMovementCallback(engine::SEL_MovementEventCallFunc selector);
    // Plays `movement` on the armature when there is one and the name is not empty.
    bool playMovement(const std::string& movement);
    void spendShield();
    void buildShield();
    // Makes the bubble and its end once.
    void buildShieldBubble();
    // The bubble on the plane for `seconds`, playing from its start.
    void showShieldBubble(float seconds);
    // What takes the bubble off after `seconds`: kept, made again only for a new length.
    engine::Action* shieldBubbleEnd(float seconds);
    void reserveFightRoom();
    // The armature movement for a bank suffix (null: the model's own).
    const std::string& bankMovement(const char* suffix);

    FightSkill* m_BombSkill = nullptr;  // owned
    bool m_IsSuperSkillOn = false;
    bool m_IsBombing = false;
    bool m_CanSuper = true;
    bool m_NeedPlayShutSound = true;
    float m_baoJiPeriod = 0;  // seconds between showBaoJi's super modes; 0 while none runs
    engine::Sprite* m_ShieldSprite = nullptr;
    engine::RefPtr<engine::Sprite> m_spareAttachNode;  // AttachNode, kept while it is off
    engine::RefPtr<engine::Armature> m_shieldBubble;
    engine::RefPtr<engine::Action> m_shieldBubbleEnd;
    float m_shieldBubbleSeconds = 0;
    engine::RefPtr<engine::String> m_furyBannerName;  // the power-up banners' pictures
    engine::RefPtr<engine::String> m_levelUpBannerName;
    std::string m_BankModel;  // the model m_BankMovements are of
    std::array<std::string, 1 + kBankSuffixes.size()> m_BankMovements;
};

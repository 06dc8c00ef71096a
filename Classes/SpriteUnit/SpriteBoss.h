#pragma once

#include "Classes/SpriteUnit/Boss.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "engine/time/ActionIntervals.h"

// A boss: an enemy flagged IsBoss, so the world keeps it as its boss unit.
//
// A first stage (ids 4000 to 4099) cannot be killed outright: the hit that would take it
// to half its life or below ends the stage at exactly half life, scoring nothing. It
// then explodes, turns invulnerable and silent, flies in 2 s to the start of the next
// boss group 3 s later ("boss_transform_move"), plays its transformation
// ("boss_transform_begin", then "boss_transform_end") and leaves when the second stage
// is created ("boss_new_create"). Every other boss id starts at half its definition's
// life and dies normally, leaving its wreck for 3 s. A boss that survives its wave's
// last step gets away 1.5 s later ("boss_end_all_move").
//
// While it fights, a boss whose skills have all ended starts them all again.
class SpriteBoss : public SpriteMonster, public Boss {
public:
    static constexpr float kTransformDelay = 3.0f;
    static constexpr float kTransformMoveTime = 2.0f;
    static constexpr float kWreckTime = 3.0f;
    static constexpr float kEscapeDelay = 1.5f;
    // What a boss plays beside its own definition (a battle preloads them).
    static constexpr const char* kWreckArmatureFile = "spine/boss_si2.ExportJson";
    static constexpr const char* kWreckArmature = "boss_si2";
    static constexpr const char* kFirstStageSound = "mp3/boss_explo_00.mp3";
    static constexpr const char* kWreckSound = "mp3/boss_explo_01.mp3";
    static constexpr const char* kTransformSound = "Transform_boss";

    // Prefer create(); construction alone leaves the object uninitialised.
    SpriteBoss() = default;
    static SpriteBoss* create(int monsterId);
    ~SpriteBoss() override;

    bool init(int monsterId) override;
    // It joins the battle (its wave spawns it): a first stage announces itself
    // ("boss_enter") and waits for its next stage from now on.
    void enterBattle();
    // Made before the fight (see SpriteMonsterPool::obtainBoss): its body, both of its
    // wrecks and the actions of its stage's end and its death now, so that neither its
    // arrival nor its deaths make them mid-fight.
    void makeReadyForFight();
    // The stage death at half life.
    virtual void FirstDead();
    virtual void MoveToTransform(float dt);
    virtual void Transform();
    virtual void onBossEndAllMove(float dt);
    virtual bool getIsFirstFailed() const { return m_IsFirstFailed; }
    virtual void setIsFirstFailed(bool value) { m_IsFirstFailed = value; }
    virtual bool getIsTransform() const { return m_IsTransform; }
    virtual void setIsTransform(bool value) { m_IsTransform = value; }

    void BeAttacked(float damage) override;
    void onDestroyEffect() override;
    void removeFromCollisionWorld() override;
    void removeSkillAI(FightSkill* skill) override;
    void onActionFinished(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& name) override;
    void onEndAllMovementAI() override;

    static bool isFirstStage(int id) { return id >= 4000 && id <= 4099; }

private:
    void onNewStageCreated(engine::Ref* notification);
    // The wreck playing `movement` at `pos` in `parent`: one made ready, or a new one.
    void placeWreck(engine::Node* parent, const engine::Point& pos, const char* movement);
    // The flight to the next stage's start (then Transform), and the wreck's stay (then
    // gone): made once, with the boss or when first needed.
    void makeActionsReady();
    engine::Action* transformFlight(const engine::Point& target);

    // Made ready: [0] on itself at its stage's end, [1] in the world where it dies.
    engine::RefPtr<engine::Armature> m_wrecks[2];
    engine::RefPtr<engine::MoveTo> m_flightMove;
    engine::RefPtr<engine::Action> m_flight;
    engine::RefPtr<engine::Action> m_wreckStay;

    bool m_IsFirstFailed = false;
    bool m_IsTransform = false;
    bool m_observing = false;
};

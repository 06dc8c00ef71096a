#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/SpriteUnit/Monster.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
class FightSkill;
class Movement;
class SpriteMonsterGroup;
class SpriteMonsterPool;

// An enemy, group 1, contact damage 1. Drawn as its picture (ModelKind 0) or as a
// skeletal animation over a blank picture (ModelKind 1) that plays its timed animation
// steps, each measured from the moment the animation was loaded and each returning to
// the idle movement. It fires every skill from the moment it is on screen, rides its
// wave's particle and then one path per wave step (MoveMode 1) or follows its own path
// chain (MoveMode 0), and when destroyed shows its effects, scores, drops its wave's
// pickups and tells its wave. Leaving (end of the paths or of the wave) scores nothing.
//
// Other ModelKind values are drawn as a picture, like 0 (logged).
//
// MoveGroup is borrowed (the wave holds the enemy, not the reverse). The AttachNode the
// wave gives it is removed with the enemy. Skill records taken out by stopAllSkill stay
// owned by the enemy.
class SpriteMonster : public SpriteUnit, public Monster {
public:
    // Played by every kill, beside the enemy's own death sound.
    static constexpr const char* kKillSound = "explosion1";
    // Definitions from here on are bosses (SpriteBoss).
    static constexpr int kFirstBossId = 4000;

    // Prefer create(); construction alone leaves the object uninitialised.
    SpriteMonster() = default;
    // The enemy of definition `monsterId`, autoreleased, or null when the definition or
    // its picture is missing.
    static SpriteMonster* create(int monsterId);
    // The skeletal body of an armature model ("m_crab.png"): its export file
    // ("spine/m_crab.ExportJson") and armature ("m_crab"). Made once per model.
    struct BodyNames {
        std::string file;
        std::string armature;
    };
    static const BodyNames& bodyNamesOf(const std::string& model);
    ~SpriteMonster() override;

    using SpriteUnit::init;
    virtual bool init(int monsterId);
    // Builds the skeletal body and starts its timeline (ModelKind 1).
    virtual void loadRes();
    virtual void exeAction();
    virtual void finishAction();
    virtual void onActionFinished(engine::Armature* armature, engine::MovementEventType type,
                                  const std::string& name);
    virtual void OnDropItems();
    virtual void exeMovementAI(Movement* movement);
    // Starts the next own path; false (and the enemy leaves) when none is queued.
    virtual bool exeNextMovementAI();
    virtual void onEndAllMovementAI();
    virtual void removeCurrMovementAI();
    virtual void exeSkills();

    ZX_SYNTHESIZE(int, ActionStep)
    // The skeletal body (child), or null.
    ZX_SYNTHESIZE(engine::Armature*, Armature)
    ZX_SYNTHESIZE(int, MoveMode)
    ZX_SYNTHESIZE(SpriteMonsterGroup*, MoveGroup)

public:
    void OnCollisioned(tCollisionParticle particle) override;
    void OnCollisionedByUnit(CollisionNode* other) override;
    void calCollisionShape() override;
    void BeAttacked(float damage) override;
    void onEndMovement() override;
    void removeFromCollisionWorld() override;
    void onEnter() override;

    void addSpecial(const std::string& name);
    void exeAction(float dt);
    void finishAction(float dt);

    // The aura effect added by addSpecial (child), or null.
    engine::Node* getSpecialEffect() const { return m_specialEffect; }

    // stopAllSkill that keeps ownership of the records it takes out.
    void stopAllSkillKeepingRecords();

    // For its pool: back to what create(definition) makes, once out of any tree with no
    // children and nothing running. The records of the definition are set again in place.
    bool resetForReuse() override;

protected:
    // Removes the AttachNode the wave gave the enemy.
    void dropAttachNode();
    // A pooled enemy's last reference went: taken apart as its destructors would, at this
    // moment, then made as new for its pool (false: deleted as before).
    bool keepOnLastRelease() override;
    // A skeletal enemy made ahead of its wave gets its body now (loadRes takes it then).
    void makeBodyReady();
    // Room for the controllers of its weapons among its children and lists, beside
    // `otherChildren` more children.
    void makeRoomForWeapons(std::size_t otherChildren);

private:
    friend class SpriteMonsterPool;
    // Made by `pool` for definition `monsterId`: it goes back there when done, and has
    // room for the children and controllers of its weapons from the start.
    void prepareForPool(std::weak_ptr<SpriteMonsterPool> pool, int monsterId);
    // The skeletal body for loadRes: a pooled enemy's own, as new, from one life to the
    // next; otherwise a new one.
    engine::Armature* takeBody();

    std::vector<FightSkill*> m_retiredSkills;  // owned
    engine::Node* m_specialEffect = nullptr;
    std::weak_ptr<SpriteMonsterPool> m_pool;
    int m_pooledId = 0;
    engine::RefPtr<engine::Armature> m_keptBody;  // made ahead, or a pooled enemy's, kept
    // The aura's name, while it has one from its pool (it goes back there with it).
    std::string m_auraName;
    // Scratch room for the weapons ended when it is let go of.
    std::vector<SkillAIBase*> m_endingControllers;
};

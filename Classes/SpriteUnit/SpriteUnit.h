#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "Classes/GamePlay/CollisionNode.h"
#include "Classes/SpriteUnit/MovementDelegate.h"
#include "Classes/Synthesize.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {
class LabelTTF;
}
class FightSkill;
class MovementAIBase;
class SkillAIBase;
class SpriteDebug;

// The base of every battle sprite (the plane, enemies, bosses, pickups).
//
// It runs the unit's weapons (one SkillAIBase child per firing skill), follows a path
// emitter as its MovementDelegate, shows banking pictures while it moves, shows its
// destruction effect and pauses or resumes everything it runs. On entering the running
// scene it registers with its CollisionWorld (when set) and starts its default weapon
// if wanted; on leaving it stops that weapon.
//
// Owns DefaultSkill. Holds a reference to CurrMovementAI. The controllers in
// SkillAIBaseVec are its children. AttachNode is borrowed: whoever creates it removes it.
class SpriteUnit : public CollisionNode, public MovementDelegate {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    SpriteUnit() = default;
    static constexpr float kNormalStyleDelay = 0.5f;
    static constexpr int kSkillZOrder = 100;
    // The layers a destruction effect may have beside it, as files of their own
    // ("destroy_03_ring.plist" beside "destroy_03.plist").
    static constexpr std::array<const char*, 3> kDestroyEffectLayers = {"_flash", "_ring",
                                                                        "_debris"};

    // Autoreleased, or null when initialisation fails.
    static SpriteUnit* create();
    static SpriteUnit* create(const char* file);
    ~SpriteUnit() override;
    bool init() override;

    // Shows the picture `file` (fails when it cannot be loaded), takes the collision
    // radius from its size and starts at full life.
    virtual bool init(const char* file);
    // The same for a name held as a string (a pooled unit made again copies nothing).
    bool init(const std::string& file);
    // Unregisters from the world and leaves the parent (with cleanup).
    virtual void removeFromCollisionWorld();
    // CollisionRadius := the smaller of the content width and height.
    virtual void calCollisionShape();
    // Damage from the other side; every combatant decides for itself. Nothing here.
    virtual void BeAttacked(float damage) {}
    // The DestroyEffect particle effect at the unit's position, in the world.
    virtual void onDestroyEffect();
    // Path update: a dead unit ignores it; otherwise the unit moves to `p`, its weapons
    // fire from there, it banks when MoveAct is set, and AttachNode follows.
    void onUpdatePosition(engine::Point p) override;
    // The path is over: the unit leaves its parent (with cleanup).
    void onEndMovement() override;
    // Banking picture for the direction `angle` (degrees; its cosine is the cosine of
    // the direction of travel). The pictures must already be in the texture cache.
    virtual void showAngleStyle(float angle);
    virtual void showNormalStyle();
    // Takes every controller of `skill` out of SkillAIBaseVec without ending it.
    virtual void removeSkillAI(FightSkill* skill);
    virtual void startFireIndeed();

    // Read-out of the last banking angle, hidden until shown (a child, made on the first
    // ask: most units never show it, and a spawn should not pay for it).
    engine::LabelTTF* getDebugLabel();
    ZX_SYNTHESIZE(bool, IsFire)
    ZX_SYNTHESIZE(bool, IsStartFire)
    ZX_SYNTHESIZE_PASS_BY_REF(engine::Point, LastPos)
    // The catalogue's first skill, made on the first ask (only startFire fires it).
    FightSkill* getDefaultSkill();

public:
    virtual MovementAIBase* getCurrMovementAI() const { return m_CurrMovementAI; }
    // Retained until replaced or the unit dies.
    virtual void setCurrMovementAI(MovementAIBase* movement);
    // Borrowed pointers to child controllers. The reference is valid as long as the unit.
    virtual std::vector<SkillAIBase*>& getSkillAIBaseVec() { return m_SkillAIBaseVec; }
    virtual void setSkillAIBaseVec(const std::vector<SkillAIBase*>& value) {
        m_SkillAIBaseVec = value;
    }
    ZX_SYNTHESIZE(SpriteDebug*, DebugRectSpr)

public:
    void OnCollisioned(tCollisionParticle) override {}
    void OnCollisionedByUnit(CollisionNode* other) override;
    void onEnter() override;
    void onExit() override;

    // Adds DefaultSkill to the unit's skills and wants it fired; fires at once when the
    // unit is already running, else on entering.
    void startFire();
    // A new controller for `skill` at the unit's centre (borrowed: it is a child), or null
    // for a null skill or one whose catalogue skill is missing.
    SkillAIBase* startFightSkillAI(FightSkill* skill);
    // Ends the first controller of `skill`; others of the same skill keep running.
    void stopFightSkillAI(FightSkill* skill);
    void pauseFire();
    void stopFire();
    void addSkillAIBase(SkillAIBase* controller);
    // Forgets one controller that is going away without ending it.
    void forgetSkillAIBase(SkillAIBase* controller);
    // Ends every controller and empties the unit's skill list. The records are not
    // deleted: the caller takes them over (FightObject deletes only what is still listed).
    void stopAllSkill();
    // Every live bullet of every weapon becomes a coin.
    void turnEffectIntoGold();
    // Pauses (true) or resumes the unit's timers and actions, its children's, its
    // controllers' and those of AttachNode's children.
    void onPauseGame(bool pause);
    virtual void showDebug() {}
    void showNormalStyle(float dt);

    // An empty sprite in the world that follows the unit; bullets of skills with
    // BulletKind 1 ride on it. Set by the plane and the waves.
    engine::Node* m_AttachNode = nullptr;

protected:
    // What the destructor does to the unit's weapons, default skill and path: for a unit
    // kept for reuse, at the moment it would have been destroyed. `controllers` is scratch
    // room, left empty.
    void letGoOfWeaponsAndPath(std::vector<SkillAIBase*>& controllers);
    // The unit's own fields that init(file) does not set back to a new unit's (for a unit
    // let go of and out of any tree).
    void resetUnitForReuse();

    MovementAIBase* m_CurrMovementAI = nullptr;  // retained
    engine::LabelTTF* m_DebugLabel = nullptr;    // child, once made
    FightSkill* m_DefaultSkill = nullptr;        // owned, once made
    std::vector<SkillAIBase*> m_SkillAIBaseVec;

private:
    void initCommon();
    // The picture for a bank suffix of bankSuffix (null: the model's own), or null.
    engine::Texture2D* bankPicture(const char* suffix);

    // Bank pictures found for the model they were looked up for: moving units show them
    // on every frame, and a look-up by name builds strings.
    struct BankPictures {
        struct Entry {
            engine::RefPtr<engine::Texture2D> texture;
            std::size_t textureCount = static_cast<std::size_t>(-1);  // cache size when missed
            bool absent = false;                                      // no such file
        };
        // The model's picture names (bankPictureNames); [0] is the model.
        const std::array<std::string, 5>* names = nullptr;
        std::array<Entry, 5> banks;  // the model's own, then one per kBankSuffixes
    };
    BankPictures m_BankPictures;
};

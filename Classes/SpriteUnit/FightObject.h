#pragma once

#include <string>
#include <vector>

#include "Classes/SpriteUnit/BaseProperty.h"
#include "Classes/SpriteUnit/CollisionShapeType.h"
#include "Classes/SpriteUnit/UnitGroup.h"
#include "Classes/Synthesize.h"
#include "engine/core/Geometry.h"

class FightSkill;
class UnitAction;

// The combat numbers every battle unit carries: life, side, contact damage, collision
// shape, weapons and animation timeline. Battle sprites inherit it virtually, so a sprite
// combining several record classes holds exactly one.
//
// Owns the FightSkill records in m_Skills and the UnitAction records in m_ActionSteps.
// NormalAction and TransformAction are borrowed (shared with the catalogue definition).
class FightObject : public BaseProperty {
public:
    FightObject();
    ~FightObject() override;
    FightObject(const FightObject&) = delete;
    FightObject& operator=(const FightObject&) = delete;

    virtual std::string toString() { return std::string(); }

    ZX_SYNTHESIZE(bool, IsBoss)
    ZX_SYNTHESIZE(int, CurrLevel)
    ZX_SYNTHESIZE(float, CurrLife)
    ZX_SYNTHESIZE(bool, UnBeatable)
    ZX_SYNTHESIZE(bool, Collisonable)
    ZX_SYNTHESIZE(bool, Impact)
    ZX_SYNTHESIZE(bool, Targetable)
    ZX_SYNTHESIZE(bool, Magnetable)
    ZX_SYNTHESIZE(UnitGroup, UnitGroup)
    ZX_SYNTHESIZE(float, AttackDamage)
    ZX_SYNTHESIZE(int, ObjectID)
    // 0: drawn as a plain image; 1: drawn by a skeletal animation.
    ZX_SYNTHESIZE(int, ModelKind)
    ZX_SYNTHESIZE(int, MoveAct)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, ModelName)
    // ModelName without the getter's copy (a spawn copies it from the definition).
    const std::string& modelName() const { return m_ModelName; }
    ZX_SYNTHESIZE(int, ConfigLevel)
    ZX_SYNTHESIZE(float, ConfigLife)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, DestroyEffect)
    ZX_SYNTHESIZE(float, DataScale)
    ZX_SYNTHESIZE(int, Score)
    ZX_SYNTHESIZE(CollisionShapeType, CollisionShapeType)
    ZX_SYNTHESIZE_PASS_BY_REF(engine::Point, CollisionCenterOffset)
    ZX_SYNTHESIZE(float, CollisionRadius)
    // Origin relative to the unit's position, then width and height.
    ZX_SYNTHESIZE_PASS_BY_REF(engine::Rect, CollisionRect)
    ZX_SYNTHESIZE(UnitAction*, TransformAction)
    ZX_SYNTHESIZE(UnitAction*, NormalAction)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Name)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Story)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Desc)

public:
    // CurrLife := ConfigLife. Sprites call it again once their definition is copied in.
    void updateInitElement();

    // Applies a hit. Ignored (and reported alive) while UnBeatable; otherwise returns
    // whether the unit is still alive afterwards.
    bool onDamage(float damage);
    bool IsAlive();
    bool OnDamaged(float damage);

    // Fixed level factors; damage is applied unscaled.
    float getBounsFactor() const { return 1.0f; }
    int getFireLevel() const { return 1; }
    float getDefence() const { return 1.0f; }
    float getDamageReduceFactor() const { return 0.0f; }

    // Takes ownership. Null and pointers already held are ignored.
    void addSkill(FightSkill* skill);
    // Adds the catalogue skill `name` with a start delay in seconds, unless a skill of that
    // name is already held. An unknown name adds nothing (and is logged).
    void addSkillByID(const char* name, float delay);
    // Removes every occurrence without deleting it: ownership passes to the caller.
    void removeFightSkill(FightSkill* skill);

    // The unit's weapons, owned.
    std::vector<FightSkill*> m_Skills;
    // The animation timeline of an animated enemy, owned.
    std::vector<UnitAction*> m_ActionSteps;
};

/*
 * Provides the life, damage and skill handling shared by combat units. Construction sets the
 * default flags and fills current life from the configured life; onDamage then lowers it. The
 * object owns its skills and action steps and deletes them at the end, while addSkillByID looks up
 * a skill by name and wraps it in a FightSkill for addSkill to store.
 */
#include "Classes/SpriteUnit/FightObject.h"

#include <algorithm>

#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SpriteUnit/UnitAction.h"

FightObject::FightObject() {
    m_IsBoss = false;
    m_UnBeatable = false;
    m_Collisonable = true;
    m_Impact = true;
    m_Targetable = true;
    m_Magnetable = true;
    m_UnitGroup = GroupItem;
    m_CollisionShapeType = ShapeCircle;
    // Runs before any subclass constructor, so virtual calls made inside reach no subclass
    // override.
    updateInitElement();
}

FightObject::~FightObject() {
    for (FightSkill* skill : m_Skills) delete skill;
    for (UnitAction* action : m_ActionSteps) delete action;
}

void FightObject::updateInitElement() {
    setCurrLife(getConfigLife());
}

bool FightObject::onDamage(float damage) {
    // True means the unit survives. An unbeatable one loses no life; otherwise life 10 minus
    // damage 12 leaves -2 and returns false.
    if (getUnBeatable()) return true;
    setCurrLife(getCurrLife() - damage);
    return getCurrLife() > 0;
}

bool FightObject::IsAlive() {
    return getCurrLife() > 0;
}

// Ignores the damage and changes no life; it only reports whether the unit is alive.
bool FightObject::OnDamaged(float) {
    return IsAlive();
}

void FightObject::addSkill(FightSkill* skill) {
    if (!skill) return;
    // A pointer held twice would be deleted twice by the destructor.
    if (std::find(m_Skills.begin(), m_Skills.end(), skill) != m_Skills.end()) return;
    m_Skills.push_back(skill);
}

void FightObject::addSkillByID(const char* name, float delay) {
    if (!name) return;
    for (FightSkill* held : m_Skills) {
        // Duplicates are matched by skill name here, whereas addSkill compares pointers only.
        if (held->getSkill() && held->getSkill()->getSkillName() == name) return;
    }
    Skill* skill = g_GlobalAppData.getSkillById(name);
    if (!skill) {
        ROOKLOG("FightObject %d: no skill named \"%s\"; nothing added", getObjectID(), name);
        return;
    }
    addSkill(new FightSkill(skill, delay));
}

// Removes the pointer without deleting it, so the caller becomes responsible for the skill. A
// pointer not in the list changes nothing.
void FightObject::removeFightSkill(FightSkill* skill) {
    m_Skills.erase(std::remove(m_Skills.begin(), m_Skills.end(), skill), m_Skills.end());
}

#pragma once

#include <string>
#include <vector>

#include "Classes/SpriteUnit/FightObject.h"

class DropItem;
class Movement;

// One enemy wave of a level: which monster and how many, when and where it enters, its
// flight path and what it drops. Owns its drop items and movements.
class FightObjectGroup : public FightObject {
public:
    FightObjectGroup();
    ~FightObjectGroup() override;

    ZX_SYNTHESIZE(int, Run)
    ZX_SYNTHESIZE(int, MonsterNum)
    // ObjectID of a monster definition; 4000 and above is a boss stage.
    ZX_SYNTHESIZE(int, MonsterID)
    ZX_SYNTHESIZE(int, MonsterLevel)
    ZX_SYNTHESIZE(int, Kind)
    // Seconds from the start of the level.
    ZX_SYNTHESIZE(float, DelayTime)
    ZX_SYNTHESIZE_PASS_BY_REF(engine::Point, StartPosition)

public:
    // The wave's own score, stored apart from the inherited one (the accessors override).
    int getScore() const override { return m_groupScore; }
    void setScore(int value) override { m_groupScore = value; }

    // The wave is the level's last: its end is reported to the battle layer.
    virtual bool getisFinish() const { return m_isFinish; }
    virtual void setisFinish(bool value) { m_isFinish = value; }

    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Special)

public:
    // In ascending byte order of the item names; owned.
    virtual std::vector<DropItem*>& getDropItems() { return m_DropItems; }
    // Step 0 is the entry path; owned.
    virtual std::vector<Movement*>& getMovements() { return m_Movements; }

protected:
    int m_groupScore = 0;
    bool m_isFinish = false;
    std::vector<DropItem*> m_DropItems;
    std::vector<Movement*> m_Movements;
};

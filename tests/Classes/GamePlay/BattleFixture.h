#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "tests/support/SceneTest.h"

class Effect;
class SkillEffectBase;

// A world that counts the frames it found the field clear.
class CountingWorld : public GameCollisionWorld {
public:
    static CountingWorld* create() { return engine::createWithInit<CountingWorld>(); }
    void onBattleFiledClear() override { ++clearCalls; }
    int clearCalls = 0;
};

// A unit that records what happens to it. `onHit` and `onTouch` run inside the
// callbacks when set.
class ProbeUnit : public SpriteUnit {
public:
    // A unit of `group` at `pos` with a circle of `radius` (a box when `box` has a size),
    // registered in `world` and added to it.
    static ProbeUnit* spawn(GameCollisionWorld* world, UnitGroup group, engine::Point pos,
                            float radius, engine::Rect box = engine::Rect());
    static ProbeUnit* create() { return engine::createWithInit<ProbeUnit>(); }

    void OnCollisioned(tCollisionParticle particle) override;
    void OnCollisionedByUnit(CollisionNode* other) override;

    int hits = 0;
    float damage = 0;
    std::vector<CollisionNode*> touchedBy;
    std::function<void()> onHit;
    std::function<void(CollisionNode*)> onTouch;
};

// A running scene with a CountingWorld in it, the files of tests/fixtures/battle/ as
// the only search path, and skill records that live as long as the test.
class BattleTest : public engine::testing::SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A skill of one effect from `plist` (a file stem in the fixtures) with the bullet
    // picture "bullet", damage 1, flying up unless aimed otherwise. The effect is returned through
    // `effect` when asked.
    Skill* makeSkill(const std::string& plist, float speed, float startAngle = 90,
                     Effect** effect = nullptr);
    // A fight skill of `skill` with start delay `delay`, owned by the test.
    FightSkill* fight(Skill* skill, float delay = 0);
    // A living unit at `pos` in `group` (picture "unit.png") in the world, not firing.
    SpriteUnit* shooter(UnitGroup group, engine::Point pos);

    std::vector<SkillEffectBase*> emitters() const;
    std::size_t bulletCount() const;
    // World positions of every live bullet.
    std::vector<engine::Point> bulletPositions() const;

    CountingWorld* m_world = nullptr;

private:
    std::vector<std::unique_ptr<Skill>> m_skills;
    std::vector<std::unique_ptr<FightSkill>> m_fightSkills;
    std::vector<std::string> m_savedSearchPaths;
};

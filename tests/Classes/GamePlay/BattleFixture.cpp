/*
 * Builds the small battlefield that bullet and collision tests run on, with probes that record
 * what happens there. SetUp() puts a CountingWorld into the running scene and narrows the file
 * search to the fixture folder. Tests then add units and skills, step frames and read the results
 * from the probes or the bullet queries. The scene holds the nodes while the fixture holds the
 * skill records, so TearDown() ends the scene before it frees the records.
 */
#include "tests/Classes/GamePlay/BattleFixture.h"

#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineFixture.h"

ProbeUnit* ProbeUnit::spawn(GameCollisionWorld* world, UnitGroup group, engine::Point pos,
                            float radius, engine::Rect box) {
    ProbeUnit* unit = create();
    unit->setUnitGroup(group);
    unit->setPosition(pos);
    unit->setCollisionRadius(radius);
    // A default box has width 0, which leaves the circle in force.
    if (box.size.width > 0) {
        unit->setCollisionShapeType(ShapeRect);
        unit->setCollisionRect(box);
    }
    world->addChildCollisionNode(unit);
    world->addChild(unit);
    return unit;
}

// The base handler is not called, so a hit is only recorded. The totals change first, so onHit
// already sees the hit that triggered it.
void ProbeUnit::OnCollisioned(tCollisionParticle particle) {
    ++hits;
    damage += particle.damage;
    if (onHit) onHit();
}

void ProbeUnit::OnCollisionedByUnit(CollisionNode* other) {
    touchedBy.push_back(other);
    if (onTouch) onTouch(other);
}

void BattleTest::SetUp() {
    SceneTest::SetUp();
    auto& files = engine::FileUtils::shared();
    m_savedSearchPaths = files.getSearchPaths();
    files.setSearchPaths({engine::testing::sourcePath("tests/fixtures/battle/")});
    m_world = CountingWorld::create();
    scene()->addChild(m_world);
}

void BattleTest::TearDown() {
    SceneTest::TearDown();
    // Nodes held only by the pool go now, while the skill records they may point to still exist.
    engine::AutoreleasePool::shared().drain();
    // Each FightSkill was built on a raw Skill pointer, so these go before the skills.
    m_fightSkills.clear();
    m_skills.clear();
    engine::FileUtils::shared().setSearchPaths(m_savedSearchPaths);
    m_world = nullptr;
}

Skill* BattleTest::makeSkill(const std::string& plist, float speed, float startAngle,
                             Effect** effectOut) {
    auto skill = std::make_unique<Skill>();
    skill->setSkillName(plist);
    skill->setAttackDamage(1);
    auto* effect = new Effect();
    effect->setEffectResPath(plist);
    effect->setModelName("bullet");
    effect->setStartSpeed(speed);
    effect->setStartAngle(startAngle);
    effect->setStartSize(8);
    effect->setCollisionShapeType(ShapeCircle);
    skill->getEffects().push_back(effect);
    if (effectOut) *effectOut = effect;
    // The vector holds pointers, so a returned Skill keeps its address when the vector grows.
    m_skills.push_back(std::move(skill));
    return m_skills.back().get();
}

FightSkill* BattleTest::fight(Skill* skill, float delay) {
    m_fightSkills.push_back(std::make_unique<FightSkill>(skill, delay));
    return m_fightSkills.back().get();
}

SpriteUnit* BattleTest::shooter(UnitGroup group, engine::Point pos) {
    SpriteUnit* unit = SpriteUnit::create("unit.png");
    unit->setUnitGroup(group);
    unit->setPosition(pos);
    unit->setConfigLife(10);
    unit->updateInitElement();
    unit->setCollisionWorld(m_world);
    m_world->addChild(unit);
    return unit;
}

std::vector<SkillEffectBase*> BattleTest::emitters() const {
    std::vector<SkillEffectBase*> out;
    // A std::function because the lambda calls itself. A parent comes before its children, at any
    // depth below the world.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* e = dynamic_cast<SkillEffectBase*>(child)) out.push_back(e);
            walk(child);
        }
    };
    walk(m_world);
    return out;
}

std::size_t BattleTest::bulletCount() const {
    std::size_t n = 0;
    for (SkillEffectBase* e : emitters()) n += e->getParticleCount();
    return n;
}

std::vector<engine::Point> BattleTest::bulletPositions() const {
    std::vector<engine::Point> out;
    for (SkillEffectBase* e : emitters()) {
        for (const engine::Particle& p : e->particles()) {
            out.push_back(e->convertToWorldSpace(e->particlePosition(p)));
        }
    }
    return out;
}

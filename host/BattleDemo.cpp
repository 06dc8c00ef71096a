/*
 * Builds a small battle scene by hand: a backdrop, a collision world, one plane and a row of up to
 * six enemies. The data model is brought up first, because skills and monsters are looked up in
 * its tables. Each unit gets its group, life, position and world before arm() starts its weapon,
 * and from then on hits arrive through OnCollisioned().
 */
#include "host/BattleDemo.h"

#include <cstdio>
#include <string>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/Monster.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace host {

namespace {

constexpr const char* kPlaneSkill = "h1000_main_3";
constexpr const char* kEnemySkill = "ms_down";
constexpr int kEnemyCount = 6;

// A combatant that takes the damage of every bullet and bursts when its life is gone.
class DemoUnit : public SpriteUnit {
public:
    static DemoUnit* create(const char* file) { return engine::createWithInit<DemoUnit>(file); }

    void OnCollisioned(tCollisionParticle particle) override {
        // Life is tested before and after the damage, so only the killing hit plays the effect and
        // leaves the world; later hits on a dead unit do nothing.
        if (!IsAlive()) return;
        onDamage(particle.damage);
        if (IsAlive()) return;
        onDestroyEffect();
        removeFromCollisionWorld();
    }
};

// Does not check the skill lookup itself: the name must be in the tables, which
// makeBattleDemoScene() tests for both weapons before it arms a unit.
void arm(SpriteUnit* unit, const char* skillName, float delay) {
    auto* weapon = new FightSkill(g_GlobalAppData.getSkillById(skillName), delay);
    unit->addSkill(weapon);
    unit->startFightSkillAI(weapon);
}

}  // namespace

engine::Scene* makeBattleDemoScene() {
    engine::FileUtils::shared().setSearchPaths({"test", ""});
    DataModel::sharedInstance();
    if (!g_GlobalAppData.getSkillById(kPlaneSkill) || !g_GlobalAppData.getSkillById(kEnemySkill)) {
        std::fprintf(stderr, "zephyrix: the data tables name no skill \"%s\" or \"%s\"\n",
                     kPlaneSkill, kEnemySkill);
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({14, 18, 40, 255}));
    GameCollisionWorld* world = GameCollisionWorld::create();
    scene->addChild(world);

    DemoUnit* plane = DemoUnit::create("hero_1.png");
    if (!plane) return nullptr;
    plane->setUnitGroup(GroupHero);
    // A million points of life, against 3 to 28 for the enemies, lets the plane outlast the row.
    plane->setConfigLife(1e6f);
    plane->updateInitElement();
    plane->setPosition(270, 140);
    plane->setCollisionWorld(world);
    world->addChild(plane, 110);
    arm(plane, kPlaneSkill, 0.2f);

    // The first monster definitions give the row its pictures and effects; lives grow
    // along the row so the enemies fall one by one.
    std::vector<Monster*>& kinds = g_GlobalAppData.getMonsterList();
    for (int i = 0; i < kEnemyCount && !kinds.empty(); ++i) {
        // With four kinds, enemies 4 and 5 reuse kinds 0 and 1. An empty list ends the loop before
        // this modulo could divide by zero.
        Monster* kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        DemoUnit* enemy = DemoUnit::create(kind->getModelName().c_str());
        if (!enemy) continue;
        enemy->setUnitGroup(GroupMonster);
        enemy->setCollisionShapeType(ShapeRect);
        const engine::Size size = enemy->getContentSize();
        // Centred on the unit's origin: a 60 by 40 picture gives the rectangle (-30, -20, 60, 40).
        enemy->setCollisionRect({-size.width / 2, -size.height / 2, size.width, size.height});
        enemy->setConfigLife(3.0f + 5.0f * static_cast<float>(i));
        enemy->updateInitElement();
        enemy->setDestroyEffect(kind->getDestroyEffect().empty() ? "destroy_01"
                                                                 : kind->getDestroyEffect());
        // Columns run from x = 70 to 470 and odd enemies hang 30 lower. The place depends on i
        // alone, so a skipped enemy leaves a gap.
        enemy->setPosition(70.0f + 80.0f * static_cast<float>(i), 700.0f - 30.0f * (i % 2));
        enemy->setCollisionWorld(world);
        world->addChild(enemy, 0);
        arm(enemy, kEnemySkill, 0.5f + 0.15f * static_cast<float>(i));
    }
    return scene;
}

}  // namespace host

#include "Classes/GamePlay/MainGameLayer.h"

#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/core/Array.h"
#include "engine/scene/Scene.h"

MainGameLayer* MainGameLayer::g_CurrMainGameLayer = nullptr;

engine::Scene* MainGameLayer::scene() {
    MainGameLayer* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer, kLayerZOrder);
    return scene;
}

MainGameLayer* MainGameLayer::create() {
    return engine::createWithInit<MainGameLayer>();
}

MainGameLayer::~MainGameLayer() {
    if (g_CurrMainGameLayer == this) g_CurrMainGameLayer = nullptr;
}

bool MainGameLayer::init() {
    if (!GameTouchWorld::init()) return false;
    g_CurrMainGameLayer = this;
    setKeypadEnabled(true);
    setZOrder(kLayerZOrder);
    return true;
}

void MainGameLayer::turnMonsterFireToGold() {
    // A snapshot: coins join the item registry while this runs.
    engine::RefPtr<engine::Array> enemies = engine::Array::create();
    for (engine::Ref* ref : *getGroupUnits(GroupMonster)) enemies->addObject(ref);
    for (engine::Ref* ref : *enemies) {
        if (auto* unit = dynamic_cast<SpriteUnit*>(ref)) unit->turnEffectIntoGold();
    }
}

void MainGameLayer::turnMonsterFireToGold(float) {
    turnMonsterFireToGold();
}

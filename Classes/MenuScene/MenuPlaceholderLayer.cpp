/*
 * Puts a background and two text labels into a scene of their own; scene wraps the layer that
 * create makes and init fills, and the back key goes straight to GameStartUpScene::endGame without
 * asking.
 */
#include "Classes/MenuScene/MenuPlaceholderLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameStartUpScene.h"
#include "engine/scene/Scene.h"

engine::Scene* MenuPlaceholderLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (MenuPlaceholderLayer* layer = create()) scene->addChild(layer);
    return scene;
}

MenuPlaceholderLayer* MenuPlaceholderLayer::create() {
    return engine::createWithInit<MenuPlaceholderLayer>();
}

bool MenuPlaceholderLayer::init() {
    if (!KeyPadCCLayer::init()) return false;
    CREATE_SP(this, "bg.jpg", {270, 480}, 1.0f);
    CREATE_LB(this, "Zephyrix", 64, {270, 560}, "Helvetica-Bold");
    CREATE_LB(this, "main menu coming soon", 28, {270, 480}, "Helvetica-Bold");
    return true;
}

void MenuPlaceholderLayer::keyBackClicked() {
    GameStartUpScene::endGame();
}

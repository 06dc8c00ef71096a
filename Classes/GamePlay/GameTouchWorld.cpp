#include "Classes/GamePlay/GameTouchWorld.h"

GameTouchWorld* GameTouchWorld::create() {
    return engine::createWithInit<GameTouchWorld>();
}

bool GameTouchWorld::init() {
    if (!GameCollisionWorld::init()) return false;
    setTouchMode(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

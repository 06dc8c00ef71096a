/*
 * Builds a bullet's debug frame by loading the picture as a sprite and handing it to the
 * nine-patch base, giving null if either step fails.
 */
#include "Classes/SpriteUnit/SpriteDebug.h"

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

SpriteDebug* SpriteDebug::create(const char* file) {
    engine::Sprite* picture = file ? engine::Sprite::create(file) : nullptr;
    if (!picture) {
        engine::log("debug frame: picture \"%s\" is missing", file ? file : "(null)");
        return nullptr;
    }
    auto* frame = new SpriteDebug();
    if (!frame->initWithSprite(picture, engine::Rect())) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

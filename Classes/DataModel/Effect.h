#pragma once

#include <string>

#include "Classes/SpriteUnit/CollisionShapeType.h"
#include "Classes/Synthesize.h"
#include "engine/core/Geometry.h"

// One bullet definition of a skill.
class Effect {
public:
    Effect();
    virtual ~Effect();

    ZX_SYNTHESIZE_PASS_BY_REF(std::string, ModelName)
    // The bullet's particle file, loaded as this name + ".plist".
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, EffectResPath)
    ZX_SYNTHESIZE(float, DelayTime)
    ZX_SYNTHESIZE(float, StartSpeed)
    ZX_SYNTHESIZE(float, StartAngle)
    ZX_SYNTHESIZE_PASS_BY_REF(engine::Point, StartPos)
    ZX_SYNTHESIZE(int, StartSize)
    ZX_SYNTHESIZE(CollisionShapeType, CollisionShapeType)
    ZX_SYNTHESIZE(float, CollisionRadius)
    // Box centred on the bullet when CollisionShapeType is ShapeRect; zero otherwise.
    ZX_SYNTHESIZE_PASS_BY_REF(engine::Rect, CollisionRect)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, HitEffect)
};

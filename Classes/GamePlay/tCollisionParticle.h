#pragma once

#include "Classes/SpriteUnit/CollisionShapeType.h"
#include "Classes/SpriteUnit/UnitGroup.h"
#include "engine/core/Geometry.h"

// One collision shape, described for a single test and copied when passed on.
//
// `position` is the world position of the shape's reference point (design units). A box
// is `rect` with its origin relative to `position`; `angle` turns a box about its own
// centre, in radians counter-clockwise (circles ignore it). `damage` is what a bullet
// deals when it hits; `flag` is carried along for the receiver and never read here.
struct tCollisionParticle {
    int unitGroup = GroupItem;
    engine::Point position;
    int shapeType = ShapeCircle;
    float radius = 0;
    engine::Rect rect;
    float angle = 0;
    bool flag = false;
    float damage = 0;
};

#pragma once

#include "engine/armature/ArmatureData.h"
#include "engine/armature/BoneTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class Node;

// The live state of one bone of an armature, as of the last update.
struct Bone {
    const BoneData* data = nullptr;  // borrowed from the armature's file data
    BoneTransform local;             // animated values relative to the parent bone
    Color4F keyColor;                // this bone's own keyframe colour, 0..1
    AffineTransform world;           // bone space to armature (node) space
    Color4F color;                   // keyframe colours multiplied down the hierarchy
    int displayIndex = -1;           // shown display; -1 or out of range shows nothing
    int z = 0;                       // draw order: setup z plus the keyframe's z
    BlendFunc blend;
    // Per display: the holder node of a nested armature or particle emitter once it has
    // been shown (a child of the armature, retained by it), else null.
    std::vector<Node*> displayNodes;
};

}  // namespace engine

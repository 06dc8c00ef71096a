#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Dictionary;
struct PlistValue;

enum class EmitterMode { Gravity = 0, Radius = 1 };

// Where living particles are anchored (see ParticleEmitter).
enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

// Everything an emitter description says, in the description's own units: seconds,
// design units, degrees (directions counter-clockwise from +x, spins clockwise), colour
// channels 0..1. Missing keys take the defaults below; note that absent colours are 0, so
// a description without colour keys draws fully transparent particles.
struct EmitterConfig {
    // False when the description was malformed: such an emitter never emits.
    bool valid = false;
    // Where the description came from, for log lines.
    std::string source;

    std::string configName;
    int maxParticles = 0;
    float duration = -1;  // seconds; negative: forever
    EmitterMode emitterType = EmitterMode::Gravity;
    float particleLifespan = 0, particleLifespanVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees

    // Gravity mode.
    float speed = 0, speedVariance = 0;
    Point gravity;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;

    // Read but not used: the emitter always sits at its node's origin.
    Point sourcePosition;
    Point sourcePositionVariance;

    // Radius mode.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;  // minRadius -1: the radius stays constant
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees/s, counter-clockwise

    float startParticleSize = 0, startParticleSizeVariance = 0;
    float finishParticleSize = 0, finishParticleSizeVariance = 0;  // -1: size stays constant
    float rotationStart = 0, rotationStartVariance = 0;            // degrees, clockwise
    float rotationEnd = 0, rotationEndVariance = 0;

    Color4F startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{0, 0, 0, 0}, finishColorVariance{0, 0, 0, 0};

    // Already corrected: an unknown code makes the pair 770/771, and 1/771 becomes
    // 770/771 because the engine's pictures carry straight alpha.
    BlendFunc blend;
    PositionType positionType = PositionType::Free;

    std::string textureFileName;
    // Null when neither the embedded picture nor the file gave one: particles are then
    // drawn as plain squares in their colour.
    RefPtr<Texture2D> texture;

    // Reads a parsed description. `baseDir` is the folder that texture file names are
    // relative to ("" or ending in '/'). A number key takes a number element or a string
    // holding a number. Every fault is logged against `source`.
    static EmitterConfig fromPlist(const PlistValue& dict, const std::string& baseDir,
                                   const std::string& source);
    static EmitterConfig fromDictionary(const Dictionary& dict, const std::string& baseDir,
                                        const std::string& source);
    // An empty (never emitting) description for `source`.
    static EmitterConfig empty(const std::string& source);

    // Equal settings and the same texture object.
    bool operator==(const EmitterConfig& o) const;
};

}  // namespace engine

/*
 * Builds an EmitterConfig from a parsed property list. Both entry points end in fromPlist, which
 * starts from an empty config, reads each key through Reader, corrects values that are out of
 * range and loads the texture last. A bad value is logged and replaced so that reading goes on;
 * only a top-level value that is not a dict leaves the config invalid.
 */
#include "engine/particles/EmitterConfig.h"

#include <cmath>

#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/formats/PropertyList.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Far beyond any real effect (the largest has 1200): every live particle costs memory and
// a draw, so a broken file asking for millions would cost hundreds of megabytes.
constexpr double kMaxParticlesCap = 20000;

// Typed access to the description's keys. It keeps references, so the dictionary and the source
// string must both outlive it. A missing key takes its default silently; a key of the wrong type
// is logged as well.
class Reader {
public:
    Reader(const PlistValue& dict, const std::string& source) : m_dict(dict), m_source(source) {}

    double number(const char* key, double fallback) const {
        const PlistValue* v = m_dict.find(key);
        if (!v) return fallback;
        double out = 0;
        if (!v->toNumber(out)) {
            log("particles \"%s\": key \"%s\" is not a number; using %g", m_source.c_str(), key,
                fallback);
            return fallback;
        }
        return out;
    }
    float real(const char* key, float fallback = 0) const {
        return static_cast<float>(number(key, fallback));
    }
    // Any non-zero number counts as true.
    bool flag(const char* key) const { return number(key, 0) != 0; }
    std::string text(const char* key) const {
        const PlistValue* v = m_dict.find(key);
        if (!v) return "";
        if (v->type != PlistValue::Type::String) {
            log("particles \"%s\": key \"%s\" is not a string; ignored", m_source.c_str(), key);
            return "";
        }
        return v->text;
    }
    // A whole number from `allowed`, else the default (logged).
    int choice(const char* key, int fallback, std::initializer_list<int> allowed) const {
        const double v = number(key, fallback);
        for (int a : allowed) {
            // The comparison is exact, so 1.5 matches neither 1 nor 2 and takes the fallback. The
            // callers list their fallback among the allowed values, which keeps a missing key from
            // being logged as unknown.
            if (v == a) return a;
        }
        log("particles \"%s\": key \"%s\" has the unknown value %g; using %d", m_source.c_str(),
            key, v, fallback);
        return fallback;
    }

private:
    const PlistValue& m_dict;
    const std::string& m_source;
};

// Joins the prefix with each channel name, so "startColor" reads "startColorRed" and its three
// siblings. An absent channel is 0, alpha included.
Color4F colorOf(const Reader& r, const char* prefix) {
    const std::string p(prefix);
    return {r.real((p + "Red").c_str()), r.real((p + "Green").c_str()),
            r.real((p + "Blue").c_str()), r.real((p + "Alpha").c_str())};
}

// `bad` is only ever set, never cleared, so one flag can gather the result of several calls.
std::uint32_t blendCode(const Reader& r, const char* key, std::uint32_t fallback, bool& bad) {
    const double v = r.number(key, fallback);
    // Runs before the cast because converting a negative double to an unsigned integer is
    // undefined. NaN passes the two range tests but differs from its own floor, so it is refused
    // too, as is a fraction such as 770.5.
    if (v < 0 || v > 1000 || v != std::floor(v)) {
        bad = true;
        return fallback;
    }
    return static_cast<std::uint32_t>(v);
}

// Tries the embedded picture first and the named file second. A broken embedded picture is logged
// and does not stop the file from being tried; if both give nothing, `c.texture` stays null.
void loadTexture(EmitterConfig& c, const std::string& imageData, const std::string& baseDir) {
    if (!imageData.empty()) {
        Image image;
        std::string error;
        if (EmbeddedImage::decode(imageData, image, error)) {
            c.texture = Texture2D::createWithImage(std::move(image), c.source + "#embedded");
            return;
        }
        log("particles \"%s\": %s", c.source.c_str(), error.c_str());
    }
    if (!c.textureFileName.empty()) {
        FileUtils& files = FileUtils::shared();
        std::string path = baseDir + c.textureFileName;
        // Some exporters write the name relative to the asset root instead.
        if (!files.isFileExist(path) && files.isFileExist(c.textureFileName)) {
            path = c.textureFileName;
        }
        c.texture = TextureCache::shared().addImage(path);
        if (c.texture) return;
    }
    log("particles \"%s\": no particle picture; drawing plain squares", c.source.c_str());
}

}  // namespace

// `valid` keeps its default of false and the particle total its default of 0; a caller that wants
// a usable blank config must set `valid` itself.
EmitterConfig EmitterConfig::empty(const std::string& source) {
    EmitterConfig c;
    c.source = source;
    return c;
}

EmitterConfig EmitterConfig::fromDictionary(const Dictionary& dict, const std::string& baseDir,
                                            const std::string& source) {
    return fromPlist(PropertyList::fromDictionary(dict), baseDir, source);
}

EmitterConfig EmitterConfig::fromPlist(const PlistValue& dict, const std::string& baseDir,
                                       const std::string& source) {
    EmitterConfig c = empty(source);
    if (dict.type != PlistValue::Type::Dict) {
        log("particles \"%s\": malformed: the top-level value is not a dict", source.c_str());
        // Still carries `source`, so later log lines can name the description.
        return c;
    }
    const Reader r(dict, c.source);
    c.valid = true;
    c.configName = r.text("configName");

    double max = r.number("maxParticles", 0);
    if (max < 0 || max > kMaxParticlesCap) {
        // Example: 50000 is cut to 20000 and -5 becomes 0.
        const double kept = max < 0 ? 0 : kMaxParticlesCap;
        log("particles \"%s\": maxParticles %g is out of range (0 to %g); using %g", source.c_str(),
            max, kMaxParticlesCap, kept);
        max = kept;
    }
    // Truncates, so 12.7 gives 12 particles.
    c.maxParticles = static_cast<int>(max);
    // A description without a duration emits forever, unlike most other numbers here, which
    // default to 0.
    c.duration = r.real("duration", -1);
    // `choice` returns only 0 or 1 here, so the cast always yields a named mode.
    c.emitterType = static_cast<EmitterMode>(r.choice("emitterType", 0, {0, 1}));
    c.particleLifespan = r.real("particleLifespan");
    c.particleLifespanVariance = r.real("particleLifespanVariance");
    c.angle = r.real("angle");
    c.angleVariance = r.real("angleVariance");

    c.speed = r.real("speed");
    c.speedVariance = r.real("speedVariance");
    c.gravity = {r.real("gravityx"), r.real("gravityy")};
    c.radialAcceleration = r.real("radialAcceleration");
    c.radialAccelVariance = r.real("radialAccelVariance");
    c.tangentialAcceleration = r.real("tangentialAcceleration");
    c.tangentialAccelVariance = r.real("tangentialAccelVariance");
    c.rotationIsDir = r.flag("rotationIsDir");

    c.sourcePosition = {r.real("sourcePositionx"), r.real("sourcePositiony")};
    c.sourcePositionVariance = {r.real("sourcePositionVariancex"),
                                r.real("sourcePositionVariancey")};

    c.maxRadius = r.real("maxRadius");
    c.maxRadiusVariance = r.real("maxRadiusVariance");
    c.minRadius = r.real("minRadius");
    c.minRadiusVariance = r.real("minRadiusVariance");
    c.rotatePerSecond = r.real("rotatePerSecond");
    c.rotatePerSecondVariance = r.real("rotatePerSecondVariance");

    c.startParticleSize = r.real("startParticleSize");
    c.startParticleSizeVariance = r.real("startParticleSizeVariance");
    c.finishParticleSize = r.real("finishParticleSize");
    c.finishParticleSizeVariance = r.real("finishParticleSizeVariance");
    c.rotationStart = r.real("rotationStart");
    c.rotationStartVariance = r.real("rotationStartVariance");
    c.rotationEnd = r.real("rotationEnd");
    c.rotationEndVariance = r.real("rotationEndVariance");

    c.startColor = colorOf(r, "startColor");
    c.startColorVariance = colorOf(r, "startColorVariance");
    c.finishColor = colorOf(r, "finishColor");
    c.finishColorVariance = colorOf(r, "finishColorVariance");

    bool badBlend = false;
    c.blend.src = blendCode(r, "blendFuncSource", 770, badBlend);
    c.blend.dst = blendCode(r, "blendFuncDestination", 771, badBlend);
    // Two codes can each be a plausible number and still not form a usable pair, so the pair is
    // tested as well. One bad half replaces both, which keeps source and destination factors
    // matched.
    if (badBlend || !c.blend.isValid()) {
        log("particles \"%s\": blendFuncSource/blendFuncDestination %u/%u is not a valid pair; "
            "using 770/771",
            source.c_str(), c.blend.src, c.blend.dst);
        c.blend = BlendFunc::alpha();
    }
    // Happens without a log line. It must follow the check above, so that it sees the final pair.
    if (c.blend == BlendFunc::premultiplied()) c.blend = BlendFunc::alpha();
    c.positionType = static_cast<PositionType>(r.choice("positionType", 0, {0, 1, 2}));

    c.textureFileName = r.text("textureFileName");
    // Comes last because loadTexture reads `c.textureFileName` and `c.source`. The image text is
    // only passed through; the config keeps the texture, not the base64.
    loadTexture(c, r.text("textureImageData"), baseDir);
    return c;
}

// `source` is left out, so the same settings read from two files compare equal. Textures are
// compared by pointer: two objects with identical pixels make the configs differ. A new field must
// be added here by hand, and a NaN in any float field makes a config unequal even to itself.
bool EmitterConfig::operator==(const EmitterConfig& o) const {
    return valid == o.valid && configName == o.configName && maxParticles == o.maxParticles &&
           duration == o.duration && emitterType == o.emitterType &&
           particleLifespan == o.particleLifespan &&
           particleLifespanVariance == o.particleLifespanVariance && angle == o.angle &&
           angleVariance == o.angleVariance && speed == o.speed &&
           speedVariance == o.speedVariance && gravity == o.gravity &&
           radialAcceleration == o.radialAcceleration &&
           radialAccelVariance == o.radialAccelVariance &&
           tangentialAcceleration == o.tangentialAcceleration &&
           tangentialAccelVariance == o.tangentialAccelVariance &&
           rotationIsDir == o.rotationIsDir && sourcePosition == o.sourcePosition &&
           sourcePositionVariance == o.sourcePositionVariance && maxRadius == o.maxRadius &&
           maxRadiusVariance == o.maxRadiusVariance && minRadius == o.minRadius &&
           minRadiusVariance == o.minRadiusVariance && rotatePerSecond == o.rotatePerSecond &&
           rotatePerSecondVariance == o.rotatePerSecondVariance &&
           startParticleSize == o.startParticleSize &&
           startParticleSizeVariance == o.startParticleSizeVariance &&
           finishParticleSize == o.finishParticleSize &&
           finishParticleSizeVariance == o.finishParticleSizeVariance &&
           rotationStart == o.rotationStart && rotationStartVariance == o.rotationStartVariance &&
           rotationEnd == o.rotationEnd && rotationEndVariance == o.rotationEndVariance &&
           startColor == o.startColor && startColorVariance == o.startColorVariance &&
           finishColor == o.finishColor && finishColorVariance == o.finishColorVariance &&
           blend == o.blend && positionType == o.positionType &&
           textureFileName == o.textureFileName && texture.get() == o.texture.get();
}

}  // namespace engine

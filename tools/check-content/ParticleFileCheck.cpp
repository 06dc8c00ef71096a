/*
 * Checks an emitter file first through the engine's loader, then through the raw property list,
 * where element types, key order and missing keys can be seen. The key table decides how each
 * value is tested, and readable numbers are collected for the rules that join several keys. The
 * picture comes last, because its checks need both the raw entries and the texture the loader
 * produced. A file that the loader rejects, or whose top level is not a dict, stops early; bad
 * single values are reported and the check goes on.
 */
#include "tools/check-content/ParticleFileCheck.h"

#include <cmath>
#include <map>

#include "engine/core/Format.h"
#include "engine/formats/PropertyList.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/platform/FileUtils.h"
#include "tools/check-content/ContentReport.h"
#include "tools/check-content/LoaderLog.h"

using engine::format;
using engine::PlistValue;

namespace {

// Selects the tests for a key's value. Text must be a string element; the others must convert to a
// number. Flag also accepts a boolean element, Whole refuses fractions, Colour must lie in 0 to 1
// and Blend must be a known code.
enum class Kind { Number, Whole, Flag, Text, Colour, Blend };

// Every key of an emitter description; the generator writes all of them.
const std::map<std::string, Kind> kKeys = {
    {"configName", Kind::Text},
    {"maxParticles", Kind::Whole},
    {"duration", Kind::Number},
    {"emitterType", Kind::Whole},
    {"particleLifespan", Kind::Number},
    {"particleLifespanVariance", Kind::Number},
    {"angle", Kind::Number},
    {"angleVariance", Kind::Number},
    {"speed", Kind::Number},
    {"speedVariance", Kind::Number},
    {"gravityx", Kind::Number},
    {"gravityy", Kind::Number},
    {"radialAcceleration", Kind::Number},
    {"radialAccelVariance", Kind::Number},
    {"tangentialAcceleration", Kind::Number},
    {"tangentialAccelVariance", Kind::Number},
    {"sourcePositionx", Kind::Number},
    {"sourcePositiony", Kind::Number},
    {"sourcePositionVariancex", Kind::Number},
    {"sourcePositionVariancey", Kind::Number},
    {"maxRadius", Kind::Number},
    {"maxRadiusVariance", Kind::Number},
    {"minRadius", Kind::Number},
    {"minRadiusVariance", Kind::Number},
    {"rotatePerSecond", Kind::Number},
    {"rotatePerSecondVariance", Kind::Number},
    {"startParticleSize", Kind::Number},
    {"startParticleSizeVariance", Kind::Number},
    {"finishParticleSize", Kind::Number},
    {"finishParticleSizeVariance", Kind::Number},
    {"rotationStart", Kind::Number},
    {"rotationStartVariance", Kind::Number},
    {"rotationEnd", Kind::Number},
    {"rotationEndVariance", Kind::Number},
    {"startColorRed", Kind::Colour},
    {"startColorGreen", Kind::Colour},
    {"startColorBlue", Kind::Colour},
    {"startColorAlpha", Kind::Colour},
    {"startColorVarianceRed", Kind::Colour},
    {"startColorVarianceGreen", Kind::Colour},
    {"startColorVarianceBlue", Kind::Colour},
    {"startColorVarianceAlpha", Kind::Colour},
    {"finishColorRed", Kind::Colour},
    {"finishColorGreen", Kind::Colour},
    {"finishColorBlue", Kind::Colour},
    {"finishColorAlpha", Kind::Colour},
    {"finishColorVarianceRed", Kind::Colour},
    {"finishColorVarianceGreen", Kind::Colour},
    {"finishColorVarianceBlue", Kind::Colour},
    {"finishColorVarianceAlpha", Kind::Colour},
    {"blendFuncSource", Kind::Blend},
    {"blendFuncDestination", Kind::Blend},
    {"textureFileName", Kind::Text},
    {"textureImageData", Kind::Text},
    {"rotationIsDir", Kind::Flag},
    {"positionType", Kind::Whole},
};

// Known to the format, ignored by the engine, never written by the generator.
const char* const kIgnoredKeys[] = {"yCoordFlipped", "emissionRate"};

// Accepts 0, 1 and the whole numbers 768 to 776. The floor test is needed because the value is a
// double: 770.5 is inside the range but is no code.
bool isBlendCode(double code) {
    if (code == 0 || code == 1) return true;
    return code >= 768 && code <= 776 && code == std::floor(code);
}

// The names carry their article so that they fit "key ... is %s, not a number". The switch has no
// default; Unknown, or a value outside the enum, reaches the last return.
const char* typeName(PlistValue::Type type) {
    switch (type) {
        case PlistValue::Type::String:
            return "a string";
        case PlistValue::Type::Real:
            return "a real";
        case PlistValue::Type::Integer:
            return "an integer";
        case PlistValue::Type::Bool:
            return "a boolean";
        case PlistValue::Type::Dict:
            return "a dict";
        case PlistValue::Type::Array:
            return "an array";
        case PlistValue::Type::Data:
            return "data";
        case PlistValue::Type::Date:
            return "a date";
        case PlistValue::Type::Unknown:
            break;
    }
    return "an unknown element";
}

}  // namespace

void ParticleFileCheck::check(const std::string& file, const std::string& oneShotUsers) {
    auto& files = engine::FileUtils::shared();
    // Clears older lines, so that what is taken after the load was logged by this emitter.
    m_log.take();
    auto config = engine::EmitterConfigCache::shared().load(file);
    for (const auto& line : m_log.take()) {
        // An embedded picture the engine cannot use (the TIFF some editors embed, say) is
        // no fault while the picture file beside the emitter is drawn instead.
        if (config && config->texture && line.find(": embedded ") != std::string::npos) {
            m_report.warning(file, "loader: " + line + "; the picture file is drawn instead");
        } else {
            m_report.problem(file, "loader: " + line);
        }
    }
    if (!config || !config->valid) {
        m_report.problem(file, "malformed; the emitter never emits");
        return;
    }

    // Read a second time as a plain property list, because the checks below need each key's
    // element type and position.
    auto text = files.getFileData(file);
    PlistValue root;
    std::string error;
    if (!text || !engine::PropertyList::parse(*text, root, error) ||
        root.type != PlistValue::Type::Dict) {
        m_report.problem(file, "malformed: " + (error.empty() ? "no top-level dict" : error));
        return;
    }

    // Holds the values that could be read as numbers, even those out of range. A key absent here
    // was missing or unreadable, which the later rules tell apart from a real 0 with count().
    std::map<std::string, double> numbers;
    // Points into root.entries, so the entries must not be changed during the loop.
    const std::string* previousKey = nullptr;
    for (const auto& [key, value] : root.entries) {
        // Each key is compared with the one just before it, so the order b, a, c gives one
        // warning, for a. The comparison goes by character code, with capitals before small
        // letters. Unknown keys take part too, since the pointer moves on before the lookup.
        if (previousKey && key < *previousKey) {
            m_report.warning(file, format("key \"%s\" comes after \"%s\"; the generator writes "
                                          "the keys in alphabetical order",
                                          key.c_str(), previousKey->c_str()));
        }
        previousKey = &key;
        auto known = kKeys.find(key);
        if (known == kKeys.end()) {
            // Both outcomes are warnings and skip the value tests; the flag only picks the
            // wording.
            bool ignored = false;
            for (const char* name : kIgnoredKeys) ignored = ignored || key == name;
            m_report.warning(file, format("key \"%s\" is %s", key.c_str(),
                                          ignored ? "ignored by the engine" : "unknown"));
            continue;
        }
        Kind kind = known->second;
        if (kind == Kind::Text) {
            if (value.type != PlistValue::Type::String) {
                m_report.problem(file, format("key \"%s\" is %s, not a string", key.c_str(),
                                              typeName(value.type)));
            }
            continue;
        }
        bool flag = value.type == PlistValue::Type::Bool;
        double number = 0;
        // The element type is tested before the conversion. A boolean is accepted for
        // rotationIsDir but is a problem for duration, and a dict or an array is refused for any
        // numeric key. A string may pass if it converts, and is then warned about below.
        if ((!value.isNumber() && !(kind == Kind::Flag && flag) &&
             value.type != PlistValue::Type::String) ||
            !value.toNumber(number)) {
            m_report.problem(
                file, format("key \"%s\" is %s, not a number", key.c_str(), typeName(value.type)));
            continue;
        }
        if (value.type == PlistValue::Type::String) {
            m_report.warning(file, format("key \"%s\" is a number written as a string; the "
                                          "generator writes number elements",
                                          key.c_str()));
        }
        // Stored before the range tests, so a value reported there still takes part in the rules
        // that join several keys.
        numbers[key] = number;
        // 2.5 is reported because its floor is 2; 2.0 passes, so a real element may hold a whole
        // number.
        if (kind == Kind::Whole && number != std::floor(number)) {
            m_report.problem(file,
                             format("key \"%s\" is %g, not a whole number", key.c_str(), number));
        }
        if (kind == Kind::Colour && (number < 0 || number > 1)) {
            m_report.problem(file, format("key \"%s\" is %g, outside 0 to 1", key.c_str(), number));
        }
        if (kind == Kind::Blend && !isBlendCode(number)) {
            m_report.problem(file,
                             format("key \"%s\" is %g, not a blend code", key.c_str(), number));
        }
    }
    // The loop above sees only keys that are present, so absent ones need this pass over the
    // table. It is a warning, not a problem.
    for (const auto& [key, kind] : kKeys) {
        if (!root.find(key)) m_report.warning(file, format("key \"%s\" is missing", key.c_str()));
    }

    // A missing or unreadable key reads as 0. Rules where 0 itself would be reported must check
    // count() first if absence should pass.
    auto value = [&](const char* key) {
        auto found = numbers.find(key);
        return found == numbers.end() ? 0.0 : found->second;
    };
    // Needs the count() test because value() would turn a missing key into 0. With {0, 1}, an
    // emitterType of 2 is a problem and an absent one passes here.
    auto inSet = [&](const char* key, std::initializer_list<double> allowed) {
        if (!numbers.count(key)) return;
        for (double v : allowed) {
            if (value(key) == v) return;
        }
        m_report.problem(file,
                         format("key \"%s\" is %g, not one of its listed values", key, value(key)));
    };
    inSet("emitterType", {0, 1});
    inSet("positionType", {0, 1, 2});
    if (value("maxParticles") < 0) {
        m_report.problem(file, format("maxParticles is %g, below 0", value("maxParticles")));
    }
    // Uses the 0 default on purpose or not at all alike: with maxParticles 50, a missing
    // particleLifespan is reported just as a written 0 is. With maxParticles 0 there is no pool to
    // refill and the lifespan does not matter.
    if (value("maxParticles") > 0 && value("particleLifespan") <= 0) {
        m_report.problem(file, format("particleLifespan is %g while maxParticles is %g; the pool "
                                      "refills on every update",
                                      value("particleLifespan"), value("maxParticles")));
    }
    // A negative duration means the emitter never finishes, so an effect that waits for its end to
    // be removed would stay. Without one-shot users an endless emitter is fine.
    if (!oneShotUsers.empty() && numbers.count("duration") && value("duration") < 0) {
        m_report.problem(file, "emits forever, but is removed only when it finishes (" +
                                   oneShotUsers + "): such effects pile up");
    }
    // count() separates a written 0 from an absent key, which already has its own warning.
    if (value("maxParticles") == 0 && numbers.count("maxParticles")) {
        m_report.warning(file, "maxParticles is 0: the emitter never emits");
    }
    // A duration of -1 passes in silence, while -5 also means forever and is noted for its
    // spelling.
    if (value("duration") < 0 && value("duration") != -1) {
        m_report.warning(file, format("duration %g: forever is written as -1", value("duration")));
    }
    if (value("finishParticleSize") < 0 && value("finishParticleSize") != -1) {
        m_report.warning(file, format("finishParticleSize %g is below 0 and not the -1 marker",
                                      value("finishParticleSize")));
    }
    if (value("minRadius") < 0 && value("minRadius") != -1) {
        m_report.warning(
            file, format("minRadius %g is below 0 and not the -1 marker", value("minRadius")));
    }
    if (value("startParticleSize") < 0) {
        m_report.warning(file,
                         format("startParticleSize %g is below 0", value("startParticleSize")));
    }
    // Both codes must be present and valid before the pair is judged, so a bad code is not
    // reported twice. 770/771 and 770/1 pass; 1/771 is valid but gets the warning.
    if (numbers.count("blendFuncSource") && numbers.count("blendFuncDestination")) {
        double source = value("blendFuncSource"), destination = value("blendFuncDestination");
        if (isBlendCode(source) && isBlendCode(destination) &&
            !(source == 770 && (destination == 771 || destination == 1))) {
            m_report.warning(file, format("blend pair %g/%g; the generator writes 770/771 or 770/1",
                                          source, destination));
        }
    }

    const PlistValue* embedded = root.find("textureImageData");
    // An empty entry counts as no embedded picture, so the file name below is then what matters.
    if (embedded && !embedded->text.empty()) {
        m_report.warning(file, "embedded picture; the generator writes a PNG file beside it");
        engine::Image image;
        // The engine draws a usable embedded picture and never looks at the file; one that
        // does not decode has been reported by the loader.
        if (engine::EmbeddedImage::decode(embedded->text, image, error)) return;
    }
    const PlistValue* picture = root.find("textureFileName");
    std::string name = picture ? picture->text : "";
    // A problem only when there is neither a name nor embedded data. Embedded data that failed to
    // decode, with no name, leaves at the next return instead, since the loader's lines cover it.
    if (name.empty() && !(embedded && !embedded->text.empty())) {
        m_report.problem(file, "no particle picture; drawn as plain squares");
        return;
    }
    if (name.empty()) return;
    // Only a warning: the path is still joined and the picture checked like any other.
    if (name.find('/') != std::string::npos) {
        m_report.warning(file, format("picture \"%s\" is not beside the file", name.c_str()));
    }
    // The picture is looked up from the emitter's folder: "fx/fire.plist" with "fire.png" gives
    // "fx/fire.png".
    std::size_t slash = file.rfind('/');
    std::string path = (slash == std::string::npos ? "" : file.substr(0, slash + 1)) + name;
    auto data = files.getFileData(path);
    if (!data) {
        // The tests go from the plainest cause to the last, and the first that fails gives the one
        // line: file absent, first four bytes not the PNG signature, then no texture. Data shorter
        // than four bytes compares unequal and counts as not a PNG.
        m_report.problem(file, format("picture \"%s\" is missing", path.c_str()));
    } else if (data->compare(0, 4, "\x89PNG") != 0) {
        m_report.problem(file, format("picture \"%s\" is not a PNG", path.c_str()));
    } else if (!config->texture) {
        // Relies on the texture from the load at the top, so the picture is not decoded again
        // here.
        m_report.problem(file, format("picture \"%s\" does not decode", path.c_str()));
    }
}

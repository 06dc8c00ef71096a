/*
 * Checks an armature export twice: first through the engine's loader, whose log lines become
 * findings and whose result must hold the armatures and movements the game needs, then directly in
 * the JSON, where a finding can name the bone or keyframe. The raw pass runs in a fixed order,
 * since it gathers texture names, listed files, armatures and bones that later steps look up.
 * Problems mark faults, while warnings mostly mark data that differs from what the generator
 * writes. Both passes write to the same report.
 */
#include "tools/check-content/ArmatureFileCheck.h"

#include <json/json.h>

#include <cmath>
#include <set>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFrameTable.h"
#include "engine/core/Format.h"
#include "engine/formats/AtlasFrames.h"
#include "engine/formats/JsonDocument.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "tools/check-content/ContentReport.h"
#include "tools/check-content/LoaderLog.h"
#include "tools/check-content/ParticleFileCheck.h"

using engine::format;
using engine::PlistValue;

namespace {

constexpr int kNoEasing = 10000;  // "take the movement's easing"
constexpr int kCustomEasing = -1;
constexpr int kLastEasing = 30;

// Accepts 0, 1 and the run from 768 to 776, both ends included. The default pair 770/771 used in
// checkMovement() lies within that run.
bool isBlendCode(int code) {
    return code == 0 || code == 1 || (code >= 768 && code <= 776);
}

// Reads the raw export and reports against `file`, each fault with where it is.
class RawArmature {
public:
    // Keeps references to the report and the particle check, so both must outlive this object. One
    // object serves one file, because the name sets below are never cleared.
    RawArmature(const std::string& file, ContentReport& report, ParticleFileCheck& particles)
        : m_file(file), m_report(report), m_particles(particles) {
        // The folder keeps its slash so that names from the file can be appended directly:
        // "spine/boss.ExportJson" gives "spine/", and a name without a slash gives an empty
        // folder.
        std::size_t slash = file.rfind('/');
        m_folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    }

    void check(const Json::Value& root);

private:
    // An empty `where` stands for the file as a whole, and the reason is then written without a
    // prefix.
    void problem(const std::string& where, const std::string& reason) {
        m_report.problem(m_file, where.empty() ? reason : where + ": " + reason);
    }
    void warning(const std::string& where, const std::string& reason) {
        m_report.warning(m_file, where.empty() ? reason : where + ": " + reason);
    }
    // The value of `key` when present and of the right kind; a wrong kind is a problem.
    const Json::Value* number(const Json::Value& object, const char* key, const std::string& where);
    // Stricter than number(): it also refuses fractions and values outside the range of int, so
    // callers can use asInt() on what it returns.
    const Json::Value* whole(const Json::Value& object, const char* key, const std::string& where);
    const Json::Value* text(const Json::Value& object, const char* key, const std::string& where);
    const Json::Value* array(const Json::Value& object, const char* key, const std::string& where);
    // Only reports; there is no value to hand back, as none of the checks depends on a flag.
    void flag(const Json::Value& object, const char* key, const std::string& where);

    void checkAtlases(const Json::Value& root);
    void checkAtlas(const std::string& plist, const std::string& png);
    void checkArmature(const Json::Value& armature, const std::string& where);
    void checkMovement(const Json::Value& movement, const std::string& armature,
                       const std::string& where);
    void checkEasing(const Json::Value& object, const std::string& where);

    std::string m_file;
    std::string m_folder;
    ContentReport& m_report;
    ParticleFileCheck& m_particles;
    // Names as listed in config_file_path, filled by checkAtlases() before the bones are read, so
    // that a particle display can be matched against them.
    std::set<std::string> m_configFiles;
    std::set<std::string> m_pivots;                             // texture_data names
    std::set<std::string> m_armatures;                          // armature_data names
    // Collected while the armatures are read and resolved afterwards, since an armature may nest
    // one that stands later in the file.
    std::vector<std::pair<std::string, std::string>> m_nested;  // where, armature named
    // Per armature: bone name -> number of displays.
    std::map<std::string, std::map<std::string, int>> m_bones;
    // Per armature: the bones that show a display in the setup pose.
    std::map<std::string, std::set<std::string>> m_shown;
};

// Null means either absent or wrong and already reported; callers treat both as "nothing to check"
// and report a missing key themselves where they need it. `object` has to be a JSON object, which
// the callers test before they ask for a key.
const Json::Value* RawArmature::number(const Json::Value& object, const char* key,
                                       const std::string& where) {
    if (!object.isMember(key)) return nullptr;
    const Json::Value& value = object[key];
    // Booleans are refused explicitly, and so are infinities and NaN, so the comparisons in the
    // callers work on finite numbers only.
    if (value.isNumeric() && !value.isBool() && std::isfinite(value.asDouble())) return &value;
    problem(where, format("\"%s\" is not a number", key));
    return nullptr;
}

const Json::Value* RawArmature::whole(const Json::Value& object, const char* key,
                                      const std::string& where) {
    const Json::Value* value = number(object, key, where);
    // 3.5 stops here. 3000000000 is whole and passes, but does not fit an int and is caught by the
    // next test, before a caller's asInt() could fail on it.
    if (value && value->asDouble() != std::floor(value->asDouble())) {
        problem(where, format("\"%s\" is %g, not a whole number", key, value->asDouble()));
        return nullptr;
    }
    if (value && !value->isConvertibleTo(Json::intValue)) {
        problem(where, format("\"%s\" is %g, out of range", key, value->asDouble()));
        return nullptr;
    }
    return value;
}

const Json::Value* RawArmature::text(const Json::Value& object, const char* key,
                                     const std::string& where) {
    if (!object.isMember(key)) return nullptr;
    if (object[key].isString()) return &object[key];
    problem(where, format("\"%s\" is not a string", key));
    return nullptr;
}

const Json::Value* RawArmature::array(const Json::Value& object, const char* key,
                                      const std::string& where) {
    if (!object.isMember(key)) return nullptr;
    if (object[key].isArray()) return &object[key];
    problem(where, format("\"%s\" is not an array", key));
    return nullptr;
}

// Strict about the kind: a 0 or 1 in place of false or true is reported too. An absent key is
// fine.
void RawArmature::flag(const Json::Value& object, const char* key, const std::string& where) {
    if (object.isMember(key) && !object[key].isBool()) {
        problem(where, format("\"%s\" is not true or false", key));
    }
}

void RawArmature::check(const Json::Value& root) {
    // A file without content_scale passes, as number() returns null for an absent key without a
    // report.
    if (const Json::Value* scale = number(root, "content_scale", "")) {
        if (scale->asDouble() != 1.0) {
            problem("", format("content_scale is %g; the engine ignores it, so the art would "
                               "show at the wrong size",
                               scale->asDouble()));
        }
    }
    if (const Json::Value* textures = array(root, "texture_data", "")) {
        for (const Json::Value& texture : *textures) {
            const Json::Value* name =
                texture.isObject() ? text(texture, "name", "texture_data") : nullptr;
            // Reached for an entry that is no object, has no name or has a name of the wrong kind;
            // in the last case text() has already added its own finding.
            if (!name) {
                problem("texture_data", "an entry without a name");
                continue;
            }
            std::string where = "texture_data \"" + name->asString() + "\"";
            // Gathered before the bones are read: checkArmature() looks up the pictures of its
            // displays in this set.
            m_pivots.insert(name->asString());
            for (const char* key : {"pX", "pY"}) {
                const Json::Value* pivot = number(texture, key, where);
                if (pivot && (pivot->asDouble() < 0 || pivot->asDouble() > 1)) {
                    warning(where, format("%s is %g, outside 0 to 1", key, pivot->asDouble()));
                }
            }
            // Called for the report alone; the sizes are not compared with anything.
            number(texture, "width", where);
            number(texture, "height", where);
        }
    }
    // Has to run before the armatures, which test their particle files against the names collected
    // here.
    checkAtlases(root);

    if (const Json::Value* armatures = array(root, "armature_data", "")) {
        int index = 0;
        for (const Json::Value& armature : *armatures) {
            // The index advances for bad entries too, so armature_data[2] is the third entry of
            // the file whatever came before it. Once a name is known, it replaces the index in the
            // findings.
            std::string where = format("armature_data[%d]", index++);
            if (!armature.isObject()) {
                problem(where, "not an object");
                continue;
            }
            if (const Json::Value* name = text(armature, "name", where)) {
                where = "armature \"" + name->asString() + "\"";
                if (!m_armatures.insert(name->asString()).second) problem(where, "given twice");
            }
            checkArmature(armature, where);
        }
    }
    // Waits until the loop above has seen the whole list, so the order of the armatures does not
    // matter for nesting.
    for (const auto& [where, name] : m_nested) {
        if (!m_armatures.count(name))
            problem(where, "nested armature \"" + name + "\" is not in the file");
    }
    // Comes after the armatures because the movements are held against their bones, display counts
    // and setup poses.
    if (const Json::Value* animations = array(root, "animation_data", "")) {
        int index = 0;
        for (const Json::Value& animation : *animations) {
            std::string where = format("animation_data[%d]", index++);
            if (!animation.isObject()) {
                problem(where, "not an object");
                continue;
            }
            std::string armature;
            if (const Json::Value* name = text(animation, "name", where)) {
                armature = name->asString();
                where = "animation \"" + armature + "\"";
                if (!m_armatures.count(armature)) {
                    // The movements are still checked after this, so that faults in their own
                    // values are found in the same run.
                    problem(where, "names no armature of this file");
                }
            }
            const Json::Value* movements = array(animation, "mov_data", where);
            if (!movements) continue;
            // Belongs to one animation: two animations may each have a movement of the same name,
            // while a repeat within one is reported.
            std::set<std::string> names;
            int movementIndex = 0;
            for (const Json::Value& movement : *movements) {
                std::string at = format("%s mov_data[%d]", where.c_str(), movementIndex++);
                if (!movement.isObject()) {
                    problem(at, "not an object");
                    continue;
                }
                const Json::Value* name = text(movement, "name", at);
                if (!name || name->asString().empty()) {
                    problem(at, "a movement without a name is skipped");
                    continue;
                }
                at = where + " movement \"" + name->asString() + "\"";
                if (!names.insert(name->asString()).second) problem(at, "given twice");
                checkMovement(movement, armature, at);
            }
        }
    }
}

// The two lists run in parallel: entry i of config_png_path is the sheet for entry i of
// config_file_path. The second may be shorter or absent.
void RawArmature::checkAtlases(const Json::Value& root) {
    const Json::Value* files = array(root, "config_file_path", "");
    const Json::Value* pngs = array(root, "config_png_path", "");
    if (!files) return;
    for (Json::ArrayIndex i = 0; i < files->size(); ++i) {
        const Json::Value& file = (*files)[i];
        if (!file.isString()) {
            problem("config_file_path", format("entry %u is not a string", i));
            continue;
        }
        // Recorded before the file itself is looked at, so a listed but missing file counts as
        // listed, and its absence is reported separately.
        m_configFiles.insert(file.asString());
        std::string png;
        // A gap in the list leaves the name empty. That is not yet a fault, as checkAtlas() can
        // still find a picture by a name that the atlas gives itself.
        if (pngs && i < pngs->size() && (*pngs)[i].isString()) png = (*pngs)[i].asString();
        checkAtlas(file.asString(), png);
    }
}

// Works in stages and leaves at the first that fails, since each needs the one before: the file,
// its property list, the sheet, then the frames. Only the findings about single frames accumulate.
void RawArmature::checkAtlas(const std::string& plist, const std::string& png) {
    auto& files = engine::FileUtils::shared();
    std::string path = m_folder + plist;
    std::string where = "config_file_path \"" + plist + "\"";
    auto text = files.getFileData(path);
    PlistValue root;
    std::string error;
    if (!text) {
        problem(where, "missing");
        return;
    }
    // Parsing can succeed on a list whose top level is no dict. `error` is then empty, and the
    // message says so in its own words.
    if (!engine::PropertyList::parse(*text, root, error) || root.type != PlistValue::Type::Dict) {
        problem(where, "malformed: " + (error.empty() ? "no top-level dict" : error));
        return;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames) {
        // The same list also names particle emitters. They have no "frames" but do have
        // "maxParticles", and go to the particle check instead.
        if (root.find("maxParticles")) m_particles.check(path);
        return;  // neither atlas nor emitter: the loader's log said so
    }
    engine::Image sheet;
    const auto found = engine::ArmatureFrameTable::findSheet(m_folder, png, path, root);
    const std::string& sheetName = found.path;
    if (sheetName.empty()) {
        problem(where, png.empty() ? "no config_png_path entry for the atlas, and no picture "
                                     "by any name the atlas gives itself"
                                   : format("sheet \"%s\": missing, and no picture by any name "
                                            "the atlas gives itself",
                                            (m_folder + png).c_str()));
        return;
    }
    // The picture is loaded for its width and height, which the frames are measured against below.
    if (!sheet.loadFile(sheetName, &error)) {
        problem(where, format("sheet \"%s\": %s", sheetName.c_str(),
                              files.isFileExist(sheetName) ? error.c_str() : "missing"));
        return;
    }
    engine::AtlasFrames atlas;
    if (!engine::AtlasFrames::read(root, atlas, error)) {
        problem(where, error);
        return;
    }
    // Only a warning, and the frames are still measured, because the reader above has accepted the
    // format.
    if (atlas.format != 0) {
        warning(where, format("atlas format %d; the generator writes format 0", atlas.format));
    }
    for (const std::string& skipped : atlas.skipped) problem(where, "frame " + skipped);
    for (const engine::AtlasFrame& frame : atlas.frames) {
        const engine::Rect& r = frame.rect;
        // A rotated frame is stored turned: its upright height wide, its width tall.
        const float w = frame.rotated ? r.size.height : r.size.width;
        const float h = frame.rotated ? r.size.width : r.size.height;
        // Uses the stored size, not the upright one. A rotated frame 30 wide and 50 high at x =
        // 980 ends at 1030 and leaves a sheet 1024 wide, although its upright width would end at
        // 1010.
        if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > sheet.width ||
            r.origin.y + h > sheet.height) {
            problem(where, format("frame \"%s\" (%g, %g, %g × %g) lies outside the %d × %d sheet",
                                  frame.name.c_str(), r.origin.x, r.origin.y, w, h, sheet.width,
                                  sheet.height));
        }
        // A trimmed frame's drawn part must lie inside its whole picture: an offset or a
        // size past it moves the picture off its pivot.
        const engine::Size& whole = frame.original;
        // The offset runs from centre to centre, so half the trimmed margin is the most it can be.
        // A picture 100 wide with 60 drawn leaves 40: an offset of 20 gives 40 and passes, 21
        // gives 42 and is reported. A drawn part larger than the whole makes the margin negative
        // and fails at any offset.
        if (std::abs(frame.offset.x) * 2 > whole.width - r.size.width ||
            std::abs(frame.offset.y) * 2 > whole.height - r.size.height) {
            problem(where, format("frame \"%s\": its %g × %g drawn part at offset (%g, %g) "
                                  "leaves its %g × %g whole picture",
                                  frame.name.c_str(), r.size.width, r.size.height, frame.offset.x,
                                  frame.offset.y, whole.width, whole.height));
        }
    }
}

// Checks the bones of one armature and records for later how many displays each has and which ones
// show something in the setup pose. checkMovement() relies on both.
void RawArmature::checkArmature(const Json::Value& armature, const std::string& where) {
    const Json::Value* bones = array(armature, "bone_data", where);
    // Read without text(), because check() has already reported a name of the wrong kind.
    std::string name = armature["name"].isString() ? armature["name"].asString() : "";
    // Creates the entry even when there are no bones, so a movement that names a bone finds the
    // armature and reports the bone as unknown.
    auto& table = m_bones[name];
    if (!bones) return;
    // Parents and positions are set aside until the list has been read, as a parent may come after
    // its child.
    std::map<std::string, std::string> parents;
    std::map<std::string, int> order;
    for (const Json::Value& bone : *bones) {
        const Json::Value* boneName = bone.isObject() ? text(bone, "name", where) : nullptr;
        if (!boneName || boneName->asString().empty()) {
            problem(where, "a bone without a name is skipped");
            continue;
        }
        std::string at = where + " bone \"" + boneName->asString() + "\"";
        if (table.count(boneName->asString())) {
            problem(at, "given twice; the later one is skipped");
            continue;
        }
        const Json::Value* displays = array(bone, "display_data", at);
        // Without display data the count is 0, so the only dI that passes is -1.
        int count = displays ? static_cast<int>(displays->size()) : 0;
        table[boneName->asString()] = count;
        if (const Json::Value* parent = text(bone, "parent", at)) {
            parents[boneName->asString()] = parent->asString();
        }
        // The right side is evaluated first since C++17, so size() does not yet count the new
        // entry: the first bone gets 0, the second 1. The numbers are only compared with each
        // other.
        order[boneName->asString()] = static_cast<int>(order.size());
        // A pure rotation has kX and kY equal and opposite: 0.5 and -0.5 add up to 0, while 0.5
        // and -0.4 leave 0.1 and are reported as skew. The small tolerance absorbs rounding in the
        // export. Values that are not numbers are left to number() below.
        if (bone["kX"].isNumeric() && bone["kY"].isNumeric() &&
            std::abs(bone["kX"].asDouble() + bone["kY"].asDouble()) > 1e-4) {
            warning(at, format("skewed (kX %g, kY %g); the generator writes rotations only",
                               bone["kX"].asDouble(), bone["kY"].asDouble()));
        }
        for (const char* key : {"x", "y", "cX", "cY", "kX", "kY"}) number(bone, key, at);
        whole(bone, "z", at);
        if (const Json::Value* shown = whole(bone, "dI", at)) {
            // With three displays the valid values are -1, 0, 1 and 2, where -1 shows nothing and
            // so does not enter m_shown.
            if (shown->asInt() < -1 || shown->asInt() >= count) {
                problem(at,
                        format("dI %d is not -1 or one of its %d displays", shown->asInt(), count));
            } else if (shown->asInt() >= 0) {
                m_shown[name].insert(boneName->asString());
            }
        }
        for (int k = 0; k < count; ++k) {
            const Json::Value& display = (*displays)[k];
            std::string d = format("%s display %d", at.c_str(), k);
            if (!display.isObject()) {
                problem(d, "not an object");
                continue;
            }
            // An absent type counts as 0, a picture, and so does one that whole() has refused.
            int type = 0;
            if (const Json::Value* t = whole(display, "displayType", d)) type = t->asInt();
            const Json::Value* dname = text(display, "name", d);
            std::string displayName = dname ? dname->asString() : "";
            if (type == 0) {
                std::size_t dot = displayName.rfind('.');
                // texture_data names carry no extension, so "hero.png" is looked up as "hero".
                // Only the last dot counts: "a.b.png" becomes "a.b".
                std::string stem =
                    dot == std::string::npos ? displayName : displayName.substr(0, dot);
                if (!displayName.empty() && !m_pivots.count(stem)) {
                    warning(d, format("no texture_data entry for \"%s\"; pivot taken as the "
                                      "centre",
                                      displayName.c_str()));
                }
            } else if (type == 1) {
                warning(d, "a nested armature; the generator never writes one");
                m_nested.emplace_back(d, displayName);
            } else if (type == 2) {
                const Json::Value* plist = text(display, "plist", d);
                std::string file = plist ? plist->asString() : "";
                // The tests go from the nearest cause to the furthest, and a display gets one
                // finding at most: no file named, then a file not listed, then a listed file that
                // does not exist.
                if (file.empty()) {
                    problem(d, "a particle display without a plist");
                } else if (!m_configFiles.count(file)) {
                    problem(d, format("particle file \"%s\" is not listed in config_file_path",
                                      file.c_str()));
                } else if (!engine::FileUtils::shared().isFileExist(m_folder + file)) {
                    problem(d, format("particle file \"%s\" is missing", file.c_str()));
                }
            } else {
                problem(d, format("displayType %d is not 0, 1 or 2", type));
            }
        }
    }
    for (const auto& [bone, parent] : parents) {
        // An empty parent marks a bone without one. A parent that exists but stands later is only
        // a warning, while an unknown name is a problem.
        if (!parent.empty() && !table.count(parent)) {
            problem(format("%s bone \"%s\"", where.c_str(), bone.c_str()),
                    format("parent \"%s\" is not a bone of the armature", parent.c_str()));
        } else if (!parent.empty() && order[parent] > order[bone]) {
            warning(format("%s bone \"%s\"", where.c_str(), bone.c_str()),
                    "comes before its parent; the generator writes parents first");
        }
    }
}

// Serves both a movement and its keyframes. Codes 0 to 30 pass in silence, -1 and 10000 are known
// but not written by the generator, and a code such as 31 is unknown. No code at all is fine.
void RawArmature::checkEasing(const Json::Value& object, const std::string& where) {
    const Json::Value* code = whole(object, "twE", where);
    if (!code) return;
    int easing = code->asInt();
    if (easing >= 0 && easing <= kLastEasing) return;
    if (easing == kNoEasing || easing == kCustomEasing) {
        warning(where, format("easing code %d; the generator writes 0 to 30 only%s", easing,
                              easing == kCustomEasing ? " (a custom curve plays linear)" : ""));
        return;
    }
    problem(where, format("easing code %d is unknown; played linear", easing));
}

// Checks one movement against the bones gathered by checkArmature(), following three things across
// its timelines: the order of the keyframes, the last keyframe of the whole movement, and the
// bones that no timeline mentions.
void RawArmature::checkMovement(const Json::Value& movement, const std::string& armature,
                                const std::string& where) {
    // Stays -1 when dr is absent or refused, which switches off the tests that need a length.
    int duration = -1;
    if (const Json::Value* dr = whole(movement, "dr", where)) duration = dr->asInt();
    if (const Json::Value* stretched = whole(movement, "drTW", where)) {
        if (stretched->asInt() != 0) {
            warning(where, format("drTW %d; the generator writes 0", stretched->asInt()));
        }
    }
    if (const Json::Value* blendIn = whole(movement, "to", where)) {
        if (blendIn->asInt() < 0) problem(where, format("to %d is below 0", blendIn->asInt()));
    }
    if (const Json::Value* speed = number(movement, "sc", where)) {
        if (speed->asDouble() <= 0) {
            problem(where, format("sc %g: the movement never advances", speed->asDouble()));
        }
    }
    flag(movement, "lp", where);
    checkEasing(movement, where);

    const Json::Value* timelines = array(movement, "mov_bone_data", where);
    if (!timelines) return;
    // Looked up with find(), so that an unknown armature stays unknown and its bones are reported,
    // without an empty entry being added.
    auto bones = m_bones.find(armature);
    int lastFrame = -1;
    // A copy, because names are struck from it as timelines turn up and the next movement needs
    // the full set again.
    std::set<std::string> hidden = m_shown[armature];
    for (const Json::Value& timeline : *timelines) {
        const Json::Value* bone = timeline.isObject() ? text(timeline, "name", where) : nullptr;
        if (!bone) {
            problem(where, "a bone timeline without a bone name");
            continue;
        }
        // A timeline without keyframes counts as well; the warning at the end is only about bones
        // that have no timeline.
        hidden.erase(bone->asString());
        std::string at = where + " bone \"" + bone->asString() + "\"";
        // For an unknown bone the count stays 0, so its keyframes are still checked, and a dI of 0
        // or more is reported too.
        int displays = 0;
        if (bones == m_bones.end() || !bones->second.count(bone->asString())) {
            problem(at, "not a bone of the armature");
        } else {
            displays = bones->second.at(bone->asString());
        }
        if (const Json::Value* delay = number(timeline, "dl", at)) {
            if (delay->asDouble() != 0) {
                problem(at, format("dl %g; the engine ignores bone delays", delay->asDouble()));
            }
        }
        const Json::Value* frames = array(timeline, "frame_data", at);
        if (!frames) continue;
        int previous = -1;
        for (Json::ArrayIndex k = 0; k < frames->size(); ++k) {
            const Json::Value& frame = (*frames)[k];
            std::string f = format("%s frame_data[%u]", at.c_str(), k);
            if (!frame.isObject()) {
                problem(f, "not an object");
                continue;
            }
            int index = 0;
            // Without fi the keyframe is taken to be at 0.
            if (const Json::Value* fi = whole(frame, "fi", f)) index = fi->asInt();
            f = format("%s keyframe %d", at.c_str(), index);
            if (index < 0) problem(f, "frame index below 0");
            // Compared with the highest index so far, not with the neighbour: in 0, 10, 5, 7 both
            // 5 and 7 are reported as coming after 10. Two keyframes with the same index pass.
            if (index < previous) problem(f, format("comes after keyframe %d", previous));
            // A movement of one frame or none is a single pose showing keyframe 0.
            if (duration >= 0 && index >= std::max(duration, 1)) {
                // With dr 20 the keyframes 0 to 19 can be reached and 20 cannot. With dr 0 the
                // limit is raised to 1, so keyframe 0 still passes.
                problem(f, format("lies at or beyond the movement's end (dr %d); never reached",
                                  duration));
            }
            previous = std::max(previous, index);
            // Taken over all bones of the movement, for the comparison with dr at the end.
            lastFrame = std::max(lastFrame, index);
            for (const char* key : {"x", "y", "cX", "cY", "kX", "kY"}) number(frame, key, f);
            whole(frame, "z", f);
            flag(frame, "tweenFrame", f);
            text(frame, "evt", f);
            if (const Json::Value* shown = whole(frame, "dI", f)) {
                if (shown->asInt() < -1 || shown->asInt() >= displays) {
                    problem(f, format("dI %d is not -1 or one of the bone's %d displays",
                                      shown->asInt(), displays));
                }
            }
            checkEasing(frame, f);
            if (frame.isMember("color")) {
                const Json::Value& colour = frame["color"];
                if (!colour.isObject()) {
                    problem(f, "\"color\" is not an object");
                } else {
                    for (const char* channel : {"a", "r", "g", "b"}) {
                        const Json::Value* v = whole(colour, channel, f + " color");
                        // An absent channel is accepted; 0 and 255 are still valid.
                        if (v && (v->asInt() < 0 || v->asInt() > 255)) {
                            problem(f, format("colour channel %s is %d, outside 0 to 255", channel,
                                              v->asInt()));
                        }
                    }
                }
            }
            // Starts at the default, so that a file giving only one of the two codes is judged by
            // the pair it results in: bd_src 770 alone makes 770/771.
            int pair[2] = {770, 771};
            int side = 0;
            for (const char* key : {"bd_src", "bd_dst"}) {
                const Json::Value* code = whole(frame, key, f);
                if (code && !isBlendCode(code->asInt())) {
                    problem(f, format("%s %d is not a blend code", key, code->asInt()));
                } else if (code) {
                    pair[side] = code->asInt();
                }
                // Advances for an absent key as well, so that bd_dst lands in the second slot even
                // when bd_src is not given.
                ++side;
            }
            if ((frame.isMember("bd_src") || frame.isMember("bd_dst")) && pair[0] == 770 &&
                pair[1] == 771) {
                warning(f, "blend pair 770/771 written out; the generator leaves the default out");
            }
        }
    }
    // What remains are the bones visible in the setup pose that no timeline of this movement
    // mentioned.
    for (const std::string& bone : hidden) {
        warning(format("%s bone \"%s\"", where.c_str(), bone.c_str()),
                "shows a display in the setup pose but has no timeline, so the movement hides "
                "it; the generator writes a still keyframe for every bone meant to show");
    }
    // If the last keyframe is 19, dr should be 20. Skipped when either is unknown, as in a
    // movement without keyframes.
    if (duration >= 0 && lastFrame >= 0 && duration != lastFrame + 1) {
        warning(where, format("dr %d; the generator writes the last keyframe + 1 (%d)", duration,
                              lastFrame + 1));
    }
}

}  // namespace

// The loader goes first: when the JSON cannot be read, checkRaw() returns in silence and relies on
// the findings made here.
void ArmatureFileCheck::check(const std::string& file,
                              const std::map<std::string, RequiredContent::ArmatureNeed>& needs) {
    checkLoaded(file, needs);
    checkRaw(file);
}

void ArmatureFileCheck::checkLoaded(
    const std::string& file, const std::map<std::string, RequiredContent::ArmatureNeed>& needs) {
    auto& manager = engine::ArmatureDataManager::shared();
    // Discards lines left over from earlier work, so that those taken after loading belong to this
    // file alone.
    m_log.take();
    bool loaded = manager.addArmatureFileInfo(file);
    for (const auto& line : m_log.take()) {
        // An atlas whose picture a fallback name gave draws all the same.
        if (line.find(engine::ArmatureFrameTable::kFallbackSheetNote) != std::string::npos) {
            m_report.warning(file, "loader: " + line);
        } else {
            m_report.problem(file, "loader: " + line);
        }
    }
    // There is nothing to look the needs up in, so they are not reported one by one as missing as
    // well.
    if (!loaded) {
        m_report.problem(file, "no armatures (malformed or empty)");
        return;
    }
    std::string path = engine::FileUtils::shared().fullPathForFilename(file);
    for (const auto& [name, need] : needs) {
        std::string users = RequiredContent::describe(need.users);
        int index = -1;
        auto data = manager.findArmature(name, index);
        // The index is asked again from the data that was found; -1 covers both no data and data
        // without this armature.
        index = data ? data->armatureIndex(name) : -1;
        if (index < 0) {
            m_report.problem(file, format("no armature \"%s\"; %s", name.c_str(), users.c_str()));
            continue;
        }
        // The manager is shared between files, so a name may already be held by another one. The
        // recorded file is accepted if it is the full path or contains the name as given.
        if (data->file != path && data->file.find(file) == std::string::npos) {
            m_report.problem(file, format("armature \"%s\" is taken from %s, registered first",
                                          name.c_str(), data->file.c_str()));
            // The movements found would be those of the other file and say nothing about this one.
            continue;
        }
        const engine::ArmatureData& armature = data->armatures[index];
        // Users that play whatever movement there is need at least one; those that ask for a
        // movement by name are dealt with in the loop below.
        if (need.needsAnyMovement && armature.movements.empty()) {
            m_report.problem(file, format("armature \"%s\" has no movement to play; %s",
                                          name.c_str(), users.c_str()));
        }
        for (const auto& [movement, movementUsers] : need.movements) {
            if (armature.movementIndex(movement) < 0) {
                m_report.problem(file, format("armature \"%s\" has no movement \"%s\"; %s",
                                              name.c_str(), movement.c_str(),
                                              RequiredContent::describe(movementUsers).c_str()));
            }
        }
    }
}

void ArmatureFileCheck::checkRaw(const std::string& file) {
    auto text = engine::FileUtils::shared().getFileData(file);
    Json::Value root;
    std::string errors;
    if (!text || !engine::parseJsonDocument(*text, root, errors) || !root.isObject()) {
        return;  // the loader has said why
    }
    // A new object for each file, so that names gathered from one export cannot satisfy a
    // reference in another.
    RawArmature raw(file, m_report, m_particles);
    raw.check(root);
}

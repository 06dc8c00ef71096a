/*
 * Turns the JSON text of an armature export into plain records. Reader::read parses the text,
 * fills the pivot table and the two config lists, then builds each armature in two steps: the
 * bones are read and sorted first and the movements second, since timelines store indices into the
 * sorted bone list. Small typed accessors stand between the JSON tree and the records, so a
 * missing or mistyped value becomes a default, with a log line for the wrong type. The public
 * entry point wraps the whole run and turns an escaping exception into an empty data set.
 */
#include "engine/armature/ExportJsonReader.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include "engine/armature/TweenEasing.h"
#include "engine/core/Log.h"
#include "engine/formats/JsonDocument.h"

namespace engine {

namespace {

// Beyond this nothing in a file means anything, and it keeps later float and int
// arithmetic clear of overflow.
constexpr double kValueLimit = 1e9;

// NaN and infinities become 0, because std::clamp would let a NaN through to the later casts to
// int. Finite values are cut to the limit: 5e12 reads as 1e9, which still fits a 32-bit int.
double clampValue(double v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -kValueLimit, kValueLimit);
}

// The parser reports each fault as "* Line L, Column C" and its reason on lines of their
// own; the log takes the first fault on one line.
std::string oneLine(const std::string& errors) {
    std::string out;
    // Skips the "* " that opens the first fault. For an empty string the search gives npos, so the
    // loop never runs and the result is empty.
    std::size_t start = errors.find_first_not_of("* \n");
    for (std::size_t i = start; i < errors.size(); ++i) {
        if (errors[i] != '\n') {
            out += errors[i];
            continue;
        }
        if (errors.compare(i + 1, 2, "* ") == 0) break;  // the next fault
        out += ':';
        while (i + 1 < errors.size() && errors[i + 1] == ' ') ++i;
        out += ' ';
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ':')) out.pop_back();
    return out;
}

// Walks one parsed document. Its only state is the file name for log lines; what it reads travels
// through return values and out parameters. Order matters where one record needs another: bones
// before movements, and a movement's easing before its keyframes.
class Reader {
public:
    explicit Reader(const std::string& file) : m_file(file) {}

    std::shared_ptr<ExportJsonData> read(const std::string& text);

private:
    // Finds a key without adding it to the object. A JSON null counts as absent, and so does any
    // key of a value that is no object, so callers can pass unchecked array elements and get
    // defaults. The pointer refers into the document and lives as long as it.
    const Json::Value* member(const Json::Value& obj, const char* key) const {
        if (!obj.isObject()) return nullptr;
        const Json::Value* v = obj.find(key, key + std::char_traits<char>::length(key));
        return v && !v->isNull() ? v : nullptr;
    }
    void wrongType(const char* key, const char* where) const {
        log("armature: %s: %s of %s has the wrong type; using the default", m_file.c_str(), key,
            where);
    }
    // `def` comes back exactly as given; only a value from the file is clamped. A missing key is
    // silent, a wrong type is logged.
    double number(const Json::Value& obj, const char* key, double def, const char* where) const {
        const Json::Value* v = member(obj, key);
        if (!v) return def;
        if (!v->isNumeric()) {
            wrongType(key, where);
            return def;
        }
        return clampValue(v->asDouble());
    }
    float real(const Json::Value& obj, const char* key, float def, const char* where) const {
        return static_cast<float>(number(obj, key, def, where));
    }
    // Truncates toward zero, so 2.9 reads as 2 and -0.5 as 0. The cast cannot overflow for file
    // values, as number() has already limited them.
    int integer(const Json::Value& obj, const char* key, int def, const char* where) const {
        return static_cast<int>(number(obj, key, def, where));
    }
    // Numbers are accepted as well as booleans: 0 is false, any other number true.
    bool flag(const Json::Value& obj, const char* key, bool def, const char* where) const {
        const Json::Value* v = member(obj, key);
        if (!v) return def;
        if (v->isBool()) return v->asBool();
        if (v->isNumeric()) return v->asDouble() != 0;
        wrongType(key, where);
        return def;
    }
    std::string string(const Json::Value& obj, const char* key, const char* where) const {
        const Json::Value* v = member(obj, key);
        if (!v) return {};
        if (!v->isString()) {
            wrongType(key, where);
            return {};
        }
        return v->asString();
    }
    // The array under `key`; an empty array when missing or of another type.
    const Json::Value& array(const Json::Value& obj, const char* key, const char* where) const {
        // Static, so that the returned reference outlives the call.
        static const Json::Value empty(Json::arrayValue);
        const Json::Value* v = member(obj, key);
        if (!v) return empty;
        if (!v->isArray()) {
            wrongType(key, where);
            return empty;
        }
        return *v;
    }
    // Unknown codes stop here, but kUnset and kCustom count as known and pass through. A movement
    // may therefore hold either of them in its easing; readFrame resolves them for the keyframes.
    int easingCode(const Json::Value& obj, int def, const char* where) const {
        const int code = integer(obj, "twE", def, where);
        if (tween::isKnownCode(code)) return code;
        log("armature: %s: unknown easing code %d in %s; using linear", m_file.c_str(), code,
            where);
        return tween::kLinear;
    }

    BoneTransform transform(const Json::Value& obj, const char* where) const;
    void readPivots(const Json::Value& root, ExportJsonData& data) const;
    std::vector<std::string> stringList(const Json::Value& root, const char* key) const;
    bool readArmature(const Json::Value& obj, ArmatureData& out) const;
    DisplayData readDisplay(const Json::Value& obj, const std::string& bone) const;
    bool orderBones(std::vector<BoneData>& bones) const;
    void readMovements(const Json::Value& animation, ArmatureData& armature) const;
    bool readMovement(const Json::Value& obj, const ArmatureData& armature,
                      MovementData& out) const;
    FrameData readFrame(const Json::Value& obj, const BoneData& bone, int movementEasing,
                        const std::string& where) const;

    const std::string& m_file;
};

// Shared by bones, skins and keyframes. The scale factors sit under "cX" and "cY" and default to
// 1, the other values to 0, so an object without these keys gives the identity transform.
BoneTransform Reader::transform(const Json::Value& obj, const char* where) const {
    BoneTransform t;
    t.x = real(obj, "x", 0, where);
    t.y = real(obj, "y", 0, where);
    t.kX = real(obj, "kX", 0, where);
    t.kY = real(obj, "kY", 0, where);
    t.sX = real(obj, "cX", 1, where);
    t.sY = real(obj, "cY", 1, where);
    return t;
}

void Reader::readPivots(const Json::Value& root, ExportJsonData& data) const {
    const Json::Value& list = array(root, "texture_data", "the file");
    for (const Json::Value& entry : list) {
        const std::string name = string(entry, "name", "texture_data");
        if (name.empty()) {
            log("armature: %s: texture_data entry without a name skipped", m_file.c_str());
            continue;
        }
        const Point pivot{real(entry, "pX", 0.5f, "texture_data"),
                          real(entry, "pY", 0.5f, "texture_data")};
        // emplace leaves an existing entry alone, which is how the first pivot of a repeated name
        // survives.
        if (!data.pivots.emplace(name, pivot).second) {
            log("armature: %s: texture_data %s listed twice; the first is kept", m_file.c_str(),
                name.c_str());
        }
    }
}

std::vector<std::string> Reader::stringList(const Json::Value& root, const char* key) const {
    std::vector<std::string> out;
    for (const Json::Value& v : array(root, key, "the file")) {
        // Kept as "" so that the two config lists stay paired by index.
        if (!v.isString()) wrongType(key, "the file");
        out.push_back(v.isString() ? v.asString() : std::string());
    }
    return out;
}

DisplayData Reader::readDisplay(const Json::Value& obj, const std::string& bone) const {
    DisplayData d;
    const int type = integer(obj, "displayType", 0, "display_data");
    d.name = string(obj, "name", "display_data");
    d.plist = string(obj, "plist", "display_data");
    if (type >= 0 && type <= 2) {
        d.type = static_cast<DisplayType>(type);
    } else {
        log("armature: %s: bone %s has a display of unknown type %d; it shows nothing",
            m_file.c_str(), bone.c_str(), type);
        // The display is still returned, only nameless, so the bone's later displays keep the
        // positions that the "dI" indices refer to.
        d.name.clear();
    }
    const Json::Value& skins = array(obj, "skin_data", "display_data");
    // Only the first skin entry is read; if it is missing or no object, the skin keeps its
    // default.
    if (!skins.empty() && skins[0].isObject()) d.skin = transform(skins[0], "skin_data");
    return d;
}

// Parents before children, file order otherwise; false when the parents form a cycle.
bool Reader::orderBones(std::vector<BoneData>& bones) const {
    // Relies on unique names, which readArmature ensures by dropping duplicates before the call.
    std::map<std::string, int> byName;
    for (std::size_t i = 0; i < bones.size(); ++i) byName[bones[i].name] = static_cast<int>(i);
    // Unknown parents are cleared before the walk, so each parent name looked up below is in the
    // map and byName[] never inserts a new entry that would point at bone 0.
    for (BoneData& b : bones) {
        if (!b.parent.empty() && !byName.count(b.parent)) {
            log("armature: %s: bone %s has unknown parent %s; attached to the root", m_file.c_str(),
                b.name.c_str(), b.parent.c_str());
            b.parent.clear();
        }
    }
    // Visiting marks the chain now being climbed. Finished chains are turned to Done before the
    // next start, so meeting a Visiting bone means that the climb has come back to itself. A bone
    // naming itself as parent is caught the same way.
    enum class Mark { None, Visiting, Done };
    std::vector<Mark> marks(bones.size(), Mark::None);
    std::vector<int> order;
    for (std::size_t start = 0; start < bones.size(); ++start) {
        // Walk up to the first placed (or root) ancestor, then place the chain top down.
        std::vector<int> chain;
        int i = static_cast<int>(start);
        while (i >= 0 && marks[i] != Mark::Done) {
            if (marks[i] == Mark::Visiting) {
                log("armature: %s: the parents of bone %s form a cycle; the file is malformed",
                    m_file.c_str(), bones[i].name.c_str());
                return false;
            }
            marks[i] = Mark::Visiting;
            chain.push_back(i);
            i = bones[i].parent.empty() ? -1 : byName[bones[i].parent];
        }
        // The chain was gathered child first, so it is placed in reverse. With the file order C
        // (parent B), A, B (parent A), the start at C climbs C, B, A and places A, B, C; the later
        // starts find their bones Done and add nothing.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            marks[*it] = Mark::Done;
            order.push_back(*it);
        }
    }
    std::vector<BoneData> sorted;
    sorted.reserve(bones.size());
    std::map<std::string, int> placed;
    for (int i : order) {
        BoneData b = std::move(bones[i]);
        // The parent is already in `placed`, because `order` puts it ahead of its children.
        // parentIndex thus counts in the sorted list and is smaller than the bone's own index; a
        // root has -1.
        b.parentIndex = b.parent.empty() ? -1 : placed.at(b.parent);
        // Must come before the push_back, which moves the name out of `b`.
        placed[b.name] = static_cast<int>(sorted.size());
        sorted.push_back(std::move(b));
    }
    bones = std::move(sorted);
    return true;
}

bool Reader::readArmature(const Json::Value& obj, ArmatureData& out) const {
    out.name = string(obj, "name", "armature_data");
    std::set<std::string> names;
    int fileOrder = 0;
    for (const Json::Value& entry : array(obj, "bone_data", "armature_data")) {
        BoneData b;
        b.name = string(entry, "name", "bone_data");
        // The first bone of a name wins. An entry that is no object yields an empty name and is
        // dropped here as well.
        if (b.name.empty() || !names.insert(b.name).second) {
            log("armature: %s: armature %s: bone with %s name \"%s\" skipped", m_file.c_str(),
                out.name.c_str(), b.name.empty() ? "no" : "a duplicate", b.name.c_str());
            continue;
        }
        // Counted after the skip, so the kept bones are numbered without gaps. orderBones may move
        // a bone, but this number stays with it.
        b.fileOrder = fileOrder++;
        b.parent = string(entry, "parent", "bone_data");
        b.displayIndex = integer(entry, "dI", -1, "bone_data");
        b.z = integer(entry, "z", 0, "bone_data");
        b.setup = transform(entry, "bone_data");
        for (const Json::Value& d : array(entry, "display_data", "bone_data")) {
            b.displays.push_back(readDisplay(d, b.name));
        }
        out.bones.push_back(std::move(b));
    }
    return orderBones(out.bones);
}

FrameData Reader::readFrame(const Json::Value& obj, const BoneData& bone, int movementEasing,
                            const std::string& where) const {
    FrameData f;
    f.frameIndex = integer(obj, "fi", 0, "frame_data");
    // Without "dI" the keyframe takes the bone's own display index; an explicit -1 is kept.
    f.displayIndex = integer(obj, "dI", bone.displayIndex, "frame_data");
    f.z = integer(obj, "z", 0, "frame_data");
    f.offset = transform(obj, "frame_data");
    if (const Json::Value* c = member(obj, "color")) {
        if (c->isObject()) {
            auto channel = [&](const char* key) {
                // Clamped before the narrowing cast, which would otherwise wrap: 300 becomes 255,
                // not 44. A missing channel counts as 255.
                return static_cast<std::uint8_t>(
                    std::clamp(integer(*c, key, 255, "a keyframe colour"), 0, 255));
            };
            f.color = Color4B{channel("r"), channel("g"), channel("b"), channel("a")};
        } else {
            wrongType("color", "frame_data");
        }
    }
    int code = easingCode(obj, tween::kUnset, where.c_str());
    // The movement's code replaces only kUnset. It may itself be kUnset or kCustom, so the next
    // line tests again, and a keyframe ends up with a code from 0 to 30. An unset keyframe gets 5
    // in a movement with code 5, and 0 in one with code -1.
    if (code == tween::kUnset) code = movementEasing;
    f.easing = (code == tween::kUnset || code == tween::kCustom) ? tween::kLinear : code;
    f.tween = flag(obj, "tweenFrame", true, "frame_data");
    f.event = string(obj, "evt", "frame_data");
    const BlendFunc blend{static_cast<std::uint32_t>(integer(obj, "bd_src", 770, "frame_data")),
                          static_cast<std::uint32_t>(integer(obj, "bd_dst", 771, "frame_data"))};
    // The factors are judged as a pair: one bad value discards both, and the blend keeps its
    // default.
    if (blend.isValid()) {
        f.blend = blend;
    } else {
        log("armature: %s: %s: unknown blend pair %d/%d; using 770/771", m_file.c_str(),
            where.c_str(), static_cast<int>(blend.src), static_cast<int>(blend.dst));
    }
    return f;
}

// Returns false only for a movement without a name, which the caller then drops. Faults inside the
// movement cost just the timeline, keyframe or value concerned.
bool Reader::readMovement(const Json::Value& obj, const ArmatureData& armature,
                          MovementData& out) const {
    out.name = string(obj, "name", "mov_data");
    if (out.name.empty()) {
        log("armature: %s: armature %s: movement without a name skipped", m_file.c_str(),
            armature.name.c_str());
        return false;
    }
    const std::string where = "movement " + out.name;
    out.loop = flag(obj, "lp", false, "mov_data");
    out.durationTo = std::max(0, integer(obj, "to", 0, "mov_data"));
    out.durationTween = std::max(0, integer(obj, "drTW", 0, "mov_data"));
    // Read before the timelines, since readFrame needs it for keyframes without a code of their
    // own.
    out.easing = easingCode(obj, tween::kLinear, where.c_str());
    out.scale = real(obj, "sc", 1, "mov_data");
    if (out.scale < 0) {
        log("armature: %s: %s has a negative speed factor; using 1", m_file.c_str(), where.c_str());
        out.scale = 1;
    }
    int lastFrame = -1;
    std::vector<bool> animated(armature.bones.size(), false);
    for (const Json::Value& timeline : array(obj, "mov_bone_data", "mov_data")) {
        MovementBoneData t;
        t.name = string(timeline, "name", "mov_bone_data");
        // An index into the sorted bones, so the bone list must not be reordered after this.
        t.boneIndex = armature.boneIndex(t.name);
        if (t.boneIndex < 0) {
            log("armature: %s: %s animates unknown bone \"%s\"; ignored", m_file.c_str(),
                where.c_str(), t.name.c_str());
            continue;
        }
        if (animated[t.boneIndex]) {
            log("armature: %s: %s has a second timeline for bone %s; ignored", m_file.c_str(),
                where.c_str(), t.name.c_str());
            continue;
        }
        const BoneData& bone = armature.bones[t.boneIndex];
        for (const Json::Value& frame : array(timeline, "frame_data", "mov_bone_data")) {
            if (!frame.isObject()) {
                wrongType("a keyframe", "frame_data");
                continue;
            }
            t.frames.push_back(readFrame(frame, bone, out.easing, where + ", bone " + t.name));
        }
        // Dropped before the bone is marked as animated, so a later timeline for the same bone can
        // still be used.
        if (t.frames.empty()) continue;
        // Stable, so keyframes sharing a frame index stay in file order. The sort also makes
        // back() the latest keyframe, which the line after it needs.
        std::stable_sort(
            t.frames.begin(), t.frames.end(),
            [](const FrameData& a, const FrameData& b) { return a.frameIndex < b.frameIndex; });
        lastFrame = std::max(lastFrame, t.frames.back().frameIndex);
        animated[t.boneIndex] = true;
        out.bones.push_back(std::move(t));
    }
    // Without "dr" the movement runs through its last keyframe: keys at 0, 5 and 11 give a
    // duration of 12, and no keyframes at all give 0, as lastFrame is still -1. A given "dr" is
    // used even when keyframes lie beyond it.
    out.duration = std::max(0, integer(obj, "dr", lastFrame + 1, "mov_data"));
    for (std::size_t b = 0; b < out.bones.size(); ++b) {
        for (const FrameData& f : out.bones[b].frames) {
            if (!f.event.empty()) {
                out.events.push_back({f.frameIndex, out.bones[b].boneIndex, f.event});
            }
        }
    }
    // The events were gathered timeline by timeline; this merges them into frame order. Events on
    // the same frame keep the order of their timelines.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const MovementEventKey& a, const MovementEventKey& b) {
                         return a.frameIndex < b.frameIndex;
                     });
    return true;
}

void Reader::readMovements(const Json::Value& animation, ArmatureData& armature) const {
    for (const Json::Value& entry : array(animation, "mov_data", "animation_data")) {
        MovementData m;
        if (!readMovement(entry, armature, m)) continue;
        // Tested after the whole movement is read, so faults inside a repeated movement are logged
        // too.
        if (armature.movementIndex(m.name) >= 0) {
            log("armature: %s: armature %s has movement %s twice; the first is kept",
                m_file.c_str(), armature.name.c_str(), m.name.c_str());
            continue;
        }
        armature.movements.push_back(std::move(m));
    }
}

std::shared_ptr<ExportJsonData> Reader::read(const std::string& text) {
    auto data = std::make_shared<ExportJsonData>();
    // Set first, so that the early returns below also give a data set that names its file.
    data->file = m_file;

    Json::Value root;
    std::string errors;
    if (!parseJsonDocument(text, root, errors)) {
        log("armature: %s is malformed (not JSON: %s); no armatures read", m_file.c_str(),
            oneLine(errors).c_str());
        return data;
    }
    if (!root.isObject()) {
        log("armature: %s is malformed (the root is not an object); no armatures read",
            m_file.c_str());
        return data;
    }

    readPivots(root, *data);
    data->configFiles = stringList(root, "config_file_path");
    data->configPngs = stringList(root, "config_png_path");

    const Json::Value& armatures = array(root, "armature_data", "the file");
    const Json::Value& animations = array(root, "animation_data", "the file");
    // `i` counts skipped entries too, which keeps the index fallback below aligned with positions
    // in the file.
    for (Json::ArrayIndex i = 0; i < armatures.size(); ++i) {
        ArmatureData a;
        if (!armatures[i].isObject()) {
            wrongType("an armature", "armature_data");
            continue;
        }
        if (!readArmature(armatures[i], a)) {
            // One cycle refuses the armatures already read as well; the pivots and config lists
            // stay in the result.
            data->armatures.clear();
            return data;
        }
        // Movements come from the animation entry of the same name, else the same index.
        const Json::Value* animation = nullptr;
        for (const Json::Value& entry : animations) {
            if (entry.isObject() && string(entry, "name", "animation_data") == a.name) {
                animation = &entry;
                break;
            }
        }
        // Taken whatever name the entry has. An armature that finds no entry keeps its bones and
        // has no movements.
        if (!animation && i < animations.size()) animation = &animations[i];
        if (animation) readMovements(*animation, a);
        data->armatures.push_back(std::move(a));
    }
    return data;
}

}  // namespace

std::shared_ptr<ExportJsonData> ExportJsonReader::read(const std::string& text,
                                                       const std::string& file) {
    // Nothing in a file may end the program: whatever escapes the reader refuses the file.
    try {
        // The Reader refers to `file` instead of copying it, which is fine for a temporary that
        // ends with this statement.
        return Reader(file).read(text);
    } catch (const std::exception& e) {
        log("armature: %s is malformed (%s); no armatures read", file.c_str(), e.what());
    }
    // Built afresh, because the partly filled set was lost with the exception. Callers get a
    // non-null result on this path too.
    auto empty = std::make_shared<ExportJsonData>();
    empty->file = file;
    return empty;
}

}  // namespace engine

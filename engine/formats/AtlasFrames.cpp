/*
 * Turns a parsed property list describing a texture atlas into a list of frames. The metadata is
 * read first, because its format number selects which keys and string layouts each frame entry is
 * read with. Every entry then goes through readFrame, which brings the layouts to one common form
 * of rectangle, offset, untrimmed size and rotation. An unusable entry is noted with its reason
 * and left out, while a missing frames dict or unknown format fails the whole read.
 */
#include "engine/formats/AtlasFrames.h"

#include <cmath>
#include <cstdlib>

#include "engine/formats/PropertyList.h"

namespace engine {

namespace {

// The numbers of a "{{x,y},{w,h}}", "{x,y}" or "{w,h}" string; false unless there are
// exactly `count` of them and nothing but braces, commas and blanks around them.
bool numbersIn(const PlistValue* value, float* out, int count) {
    // Separators are skipped wherever they stand, so nesting is not checked: "{{2,3},{4,5}}" and
    // "2 3 4 5" both give 2, 3, 4, 5.
    if (!value || value->type != PlistValue::Type::String) return false;
    int found = 0;
    const char* s = value->text.c_str();
    while (*s) {
        if (*s == '{' || *s == '}' || *s == ',' || *s == ' ' || *s == '\t') {
            ++s;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(s, &end);
        // In order: text that is no number, one number too many (caught before it is written past
        // the end of `out`), and the "inf" or "nan" that strtod accepts.
        if (end == s || found == count || !std::isfinite(v)) return false;
        out[found++] = static_cast<float>(v);
        s = end;
    }
    return found == count;
}

// Leaves `out` untouched on failure, so a caller can preset a default and ignore the result for an
// optional key.
bool number(const PlistValue* value, float& out) {
    double n = 0;
    if (!value || !value->toNumber(n)) return false;
    out = static_cast<float>(n);
    return true;
}

bool flag(const PlistValue* value) {
    double n = 0;
    return value && value->toNumber(n) && n != 0;
}

// Reads one frame entry in the layout of `format`; `why` says what is wrong when it
// returns false.
bool readFrame(const PlistValue& d, int format, AtlasFrame& f, std::string& why) {
    float r[4] = {}, o[2] = {}, s[2] = {};
    if (format == 0) {
        if (!number(d.find("x"), r[0]) || !number(d.find("y"), r[1]) ||
            !number(d.find("width"), r[2]) || !number(d.find("height"), r[3])) {
            why = "x, y, width or height missing";
            return false;
        }
        // These four are optional: a missing offset stays 0, and a missing original size stays 0
        // and is replaced by the frame's own size further down.
        number(d.find("offsetX"), o[0]);
        number(d.find("offsetY"), o[1]);
        number(d.find("originalWidth"), s[0]);
        number(d.find("originalHeight"), s[1]);
    } else if (format == 1 || format == 2) {
        if (!numbersIn(d.find("frame"), r, 4)) {
            why = "no readable \"frame\"";
            return false;
        }
        numbersIn(d.find("offset"), o, 2);
        numbersIn(d.find("sourceSize"), s, 2);
        // The rotated key counts only in format 2; a format 1 frame is never marked as rotated,
        // even if the key is there.
        f.rotated = format == 2 && flag(d.find("rotated"));
    } else {
        // Only format 3 gets here, since read() rejects anything outside 0 to 3.
        if (!numbersIn(d.find("textureRect"), r, 4)) {
            why = "no readable \"textureRect\"";
            return false;
        }
        numbersIn(d.find("spriteOffset"), o, 2);
        numbersIn(d.find("spriteSourceSize"), s, 2);
        f.rotated = flag(d.find("textureRotated"));
        if (const PlistValue* a = d.find("aliases"); a && a->type == PlistValue::Type::Array) {
            for (const PlistValue& item : a->items) {
                if (item.type == PlistValue::Type::String && !item.text.empty()) {
                    f.aliases.push_back(item.text);
                }
            }
        }
    }
    // Zero width or height is accepted; only negative values drop the frame.
    if (r[2] < 0 || r[3] < 0) {
        why = "negative size";
        return false;
    }
    // A missing or broken untrimmed size means the frame was not trimmed.
    if (s[0] <= 0 || s[1] <= 0) s[0] = r[2], s[1] = r[3];
    f.rect = {r[0], r[1], r[2], r[3]};
    f.offset = {o[0], o[1]};
    f.original = {s[0], s[1]};
    return true;
}

}  // namespace

bool AtlasFrames::read(const PlistValue& atlas, AtlasFrames& out, std::string& error) {
    out = AtlasFrames{};
    const PlistValue* frames = atlas.find("frames");
    if (atlas.type != PlistValue::Type::Dict || !frames || frames->type != PlistValue::Type::Dict) {
        error = "no \"frames\" dict";
        return false;
    }
    if (const PlistValue* meta = atlas.find("metadata");
        meta && meta->type == PlistValue::Type::Dict) {
        if (const PlistValue* f = meta->find("format")) {
            double n = 0;
            // The floor test rejects fractions such as 2.5, which the cast below would silently
            // turn into format 2.
            if (!f->toNumber(n) || n != std::floor(n) || n < 0 || n > 3) {
                error = "unknown format \"" + f->text + "\"";
                return false;
            }
            out.format = static_cast<int>(n);
        }
        if (const PlistValue* t = meta->find("textureFileName");
            t && t->type == PlistValue::Type::String) {
            out.textureFileName = t->text;
        }
        // The texel is taken only when both coordinates are whole and not negative; "{3.5,2}" is
        // ignored without an error and the defaults remain.
        if (float w[2] = {}; numbersIn(meta->find("whiteTexel"), w, 2) && w[0] >= 0 && w[1] >= 0 &&
                             w[0] == std::floor(w[0]) && w[1] == std::floor(w[1])) {
            out.whiteTexelX = static_cast<int>(w[0]);
            out.whiteTexelY = static_cast<int>(w[1]);
        }
    }
    for (const auto& [name, entry] : frames->entries) {
        AtlasFrame frame;
        frame.name = name;
        // This preset reason stands when the type test short-circuits; otherwise a failing
        // readFrame overwrites it.
        std::string why = "not a dict";
        if (entry.type != PlistValue::Type::Dict || !readFrame(entry, out.format, frame, why)) {
            out.skipped.push_back(name);
            out.skipped.back().append(": ").append(why);
            continue;
        }
        out.frames.push_back(std::move(frame));
    }
    return true;
}

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct PlistValue;

// One frame of a sprite atlas, as the atlas gives it.
struct AtlasFrame {
    std::string name;
    Rect rect;             // on the sheet, y down from its top-left, with the sprite's upright size
    Point offset;          // of the trimmed rectangle's centre from the untrimmed centre, y up
    Size original;         // untrimmed size; the rectangle's size when the atlas gives none
    bool rotated = false;  // stored turned 90° clockwise: rect.h wide, rect.w tall
    std::vector<std::string> aliases;  // more names for the same frame (format 3)
};

// The frames of a sprite atlas: a property list whose `frames` dict maps frame names (with
// sub-folders and extension) to frame data in one of four layouts chosen by
// `metadata.format`:
//   0: `x`, `y`, `width`, `height`, `offsetX`, `offsetY`, `originalWidth`, `originalHeight`;
//   1: `frame`, `offset`, `sourceSize`; 2: the same plus `rotated`;
//   3: `textureRect`, `spriteOffset`, `spriteSourceSize`, `textureRotated`, `aliases`.
// Rectangles, points and sizes are strings like "{{x,y},{w,h}}", "{x,y}", "{w,h}" (spaces,
// negative and fractional numbers allowed); plain numbers may be written as strings.
struct AtlasFrames {
    int format = 0;
    std::string textureFileName;     // the sheet `metadata.textureFileName` names; "" if none
    std::vector<AtlasFrame> frames;  // in file order
    // One "name: why" for each entry that could not be read and is left out.
    std::vector<std::string> skipped;
    // `metadata.whiteTexel` "{x,y}": an opaque white texel of the sheet whose neighbours are
    // white too (flat colour can be drawn from it); x < 0 when there is none or it is unreadable.
    int whiteTexelX = -1, whiteTexelY = -1;

    // Reads the parsed atlas `atlas`. False, with the reason in `error`, when it has no
    // `frames` dict or its format is not one of the four.
    static bool read(const PlistValue& atlas, AtlasFrames& out, std::string& error);
};

}  // namespace engine

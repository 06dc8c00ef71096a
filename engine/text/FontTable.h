#pragma once

#include <string>
#include <vector>

namespace engine {

// One face inside a font file. `family` picks the face of a collection (.ttc) by family
// name; empty takes the file's first face.
struct FontFace {
    std::string file;
    std::string family;
};

// The faces to draw a font name with, best first: the named font's own face, then the
// fallbacks that supply glyphs it lacks (Latin and CJK). The game names its fonts by their
// phone names ("Helvetica-Bold", "Thonburi", "" for the default); each maps to a font
// installed here. A name ending in .ttf, .otf or .ttc that the file utilities find is used
// as that file. Any other name is logged once and drawn with the default font.
std::vector<FontFace> facesForFont(const std::string& fontName);

// A font for plain Latin text such as the statistics read-out: a Latin face of a few
// tens of kilobytes instead of a CJK face's megabytes. Where it is not installed, the
// default font draws it.
inline constexpr const char* kLatinFont = "Latin";

}  // namespace engine

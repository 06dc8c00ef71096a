#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/platform/Image.h"
#include "engine/text/TextAlignment.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// What a block of text looks like once laid out and drawn.
struct RenderedText {
    // White pixels whose alpha is the glyph coverage, `size` rounded up to whole pixels;
    // empty when there is nothing to draw.
    Image image;
    // The label's content size in design units: the box, or the text's extent on each
    // axis where the box is 0.
    Size size;
    int lineCount = 0;
    float lineHeight = 0;  // design units from one line to the next
};

// Lays out and rasterises text with FreeType, one design unit per pixel.
//
// Text is UTF-8; "\n" starts a new line and "\r" is ignored. With a box width, lines wrap
// inside it: between words at spaces (the spaces at the break are dropped) and between
// any two CJK characters, but never before closing punctuation; a word wider than the box
// is broken between characters. Lines are aligned across the box (or across the widest
// line) and the block of lines within the box's height; text beyond the box is clipped.
// Main thread only.
class TextRasterizer {
public:
    static TextRasterizer& shared();

    // `fontSize` is the em size in design units.
    RenderedText render(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextAlignment hAlign, VerticalTextAlignment vAlign);

    // Pictures larger than this on either side are clipped to it (logged).
    static constexpr int kMaxSide = 4096;

private:
    TextRasterizer() = default;
    // Faces for the font name, best first; files that cannot be opened are left out.
    // Worked out once per name: labels are made on every kill.
    const std::vector<FT_FaceRec_*>& facesFor(const std::string& fontName);
    FT_FaceRec_* openFace(const std::string& file, const std::string& family);

    FT_LibraryRec_* m_library = nullptr;
    bool m_libraryFailed = false;
    std::map<std::string, FT_FaceRec_*> m_faces;  // by file + family; null when unusable
    std::map<std::string, std::vector<FT_FaceRec_*>> m_facesByName;
};

}  // namespace engine

#pragma once

#include <cstdint>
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
    // A face that has drawn no text for this many frames is closed: a CJK face holds
    // megabytes of FreeType's tables, and a battle draws text only around its dialogues
    // (the loading screen's bold face not at all after it). The next text that needs it
    // opens it again (about a millisecond), and draws exactly as before.
    static constexpr std::uint64_t kIdleFramesBeforeClose = 180;
    // Faces open at the moment.
    std::size_t openFaceCount() const;

private:
    // A face of a font file as the font table names it; open while text uses it.
    struct FaceSlot {
        std::string file;
        std::string family;  // "" for the file's first face
        long index = -1;     // in the file, once found
        FT_FaceRec_* face = nullptr;
        bool usable = true;  // false once the file or the face could not be opened (logged)
        std::uint64_t lastUsedFrame = 0;
    };

    TextRasterizer() = default;
    // Faces for the font name, best first. Worked out once per name: labels are made on
    // every kill.
    const std::vector<FaceSlot*>& slotsFor(const std::string& fontName);
    // The slot's face, opened if it is closed; null when it cannot be.
    FT_FaceRec_* use(FaceSlot& slot);
    void closeIdleFaces();

    FT_LibraryRec_* m_library = nullptr;
    bool m_libraryFailed = false;
    bool m_hooked = false;
    std::map<std::string, FaceSlot> m_faces;  // by file + family
    std::map<std::string, std::vector<FaceSlot*>> m_slotsByName;
    std::vector<FT_FaceRec_*> m_faceList;  // of the text being drawn
};

}  // namespace engine

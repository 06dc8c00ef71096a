/*
 * Turns a UTF-8 string into a white picture whose alpha holds the glyph shapes, together with its
 * size and line metrics. Text is decoded, each code point is matched to the first face that has
 * it, paragraphs are wrapped into lines, and the lines are then drawn glyph by glyph. Widths and
 * pen positions stay in FreeType's 26.6 fixed point (64 units to a pixel) until a glyph is placed.
 * Faces live in slots shared by all font names; a slot outlasts its open face, which is closed
 * when idle and reopened by the next text.
 */
#include "engine/text/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/text/FontTable.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr float kDefaultFontSize = 12;

// FreeType reads fonts through a file stream rather than mapping them: a CJK font's glyphs
// lie all over its 19 MB, and each page touched in a mapping stays resident together with
// the pages the kernel maps around it, megabytes for the few hundred glyphs a game shows.
unsigned long readFont(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                       unsigned long count) {
    // FreeType passes an absolute offset with each read, so the file is positioned every time and
    // no read relies on where the last one ended.
    auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
    const bool placed = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    if (count == 0) return placed ? 0 : 1;  // a seek: zero on success
    return placed ? std::fread(buffer, 1, count, file) : 0;
}

// Runs when the face is released or fails to open, so the file handle and the stream record belong
// to FreeType from FT_Open_Face on.
void closeFont(FT_Stream stream) {
    std::fclose(static_cast<std::FILE*>(stream->descriptor.pointer));
    delete stream;  // FreeType is done with it once it closes it
}

// Face `index` of the font file (-1: only its face count); null when it cannot be read.
FT_Face openFontFile(FT_Library library, const std::string& file, FT_Long index) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return nullptr;
    // The stream needs its total size up front. An empty or unseekable file is turned away here,
    // while the handle is still ours to close.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size <= 0) {
        std::fclose(f);
        return nullptr;
    }
    // On the heap because glyphs are read on demand for as long as the face is open, long after
    // this function has returned.
    auto* stream = new FT_StreamRec();
    stream->size = static_cast<unsigned long>(size);
    stream->descriptor.pointer = f;
    stream->read = readFont;
    stream->close = closeFont;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Face face = nullptr;
    // On failure FreeType closes the stream itself.
    return FT_Open_Face(library, &args, index, &face) == 0 ? face : nullptr;
}

// Carries its own face, since neighbouring glyphs of one line may come from different fallback
// fonts.
struct Glyph {
    FT_Face face = nullptr;
    FT_UInt index = 0;
    char32_t cp = 0;
    FT_Pos advance = 0;  // 26.6
};

struct Line {
    std::vector<Glyph> glyphs;
    FT_Pos width = 0;  // 26.6
};

// The ranges also take in CJK punctuation, the ideographic space and full-width forms, so
// canBreakAfter() has to test for spaces and brackets before it asks this.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line, and punctuation that must not end one.
bool isClosing(char32_t c) {
    static constexpr char32_t kClosing[] = {
        U'，', U'。', U'、', U'！', U'？', U'；', U'：', U'）', U'》', U'」', U'』', U'】', U'〉',
        U'…',  U'’',  U'”',  U'~',  U'!',  U'?',  U',',  U'.',  U';',  U':',  U')',  U']',  U'}'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}
bool isOpening(char32_t c) {
    static constexpr char32_t kOpening[] = {U'（', U'《', U'「', U'『', U'【',
                                            U'〈', U'‘',  U'“',  U'(',  U'['};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// May a wrapped line end after glyph i?
bool canBreakAfter(const std::vector<Glyph>& p, std::size_t i) {
    if (i + 1 >= p.size()) return true;
    const char32_t c = p[i].cp, next = p[i + 1].cp;
    if (isSpace(c)) return !isSpace(next);
    if (isSpace(next) || isClosing(next) || isOpening(c)) return false;
    return isCjk(c) || isCjk(next);
}

// Glyph indices mean something only within their own face, so pairs across faces get no kerning.
// The result depends on the pixel size currently set on the face.
FT_Pos kerning(const Glyph& prev, const Glyph& g) {
    if (prev.face != g.face || !FT_HAS_KERNING(g.face)) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(g.face, prev.index, g.index, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return delta.x;
}

// Adds up advances and kerning just as render() moves its pen; the two must stay in step or
// centred and right-aligned lines shift.
FT_Pos measure(const std::vector<Glyph>& glyphs) {
    FT_Pos w = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (i > 0) w += kerning(glyphs[i - 1], glyphs[i]);
        w += glyphs[i].advance;
    }
    return w;
}

// Greedy line filling of one paragraph inside `wrap` (26.6; 0 = no wrapping).
void wrapParagraph(const std::vector<Glyph>& p, FT_Pos wrap, std::vector<Line>& out) {
    // An empty paragraph still yields one empty line, which is how blank lines keep their height.
    if (wrap <= 0 || p.empty()) {
        out.push_back({p, measure(p)});
        return;
    }
    // Example with wrap 1920 (30 px) and advances of 640: in "ab cd" the glyphs a, b and the space
    // reach 1920, c would make 2560, so the line ends at the break after the space. The space is
    // trimmed, giving "ab" with width 1280, and the next line starts at c.
    std::size_t start = 0;
    while (start < p.size()) {
        FT_Pos w = 0;
        std::size_t lastBreak = 0;
        std::size_t i = start;
        for (; i < p.size(); ++i) {
            // The first glyph of a line has no kerning and is taken even if it is wider than the
            // box; without that the loop would never advance.
            const FT_Pos step = p[i].advance + (i > start ? kerning(p[i - 1], p[i]) : 0);
            // Spaces may hang past the edge; they are dropped at the break.
            if (!isSpace(p[i].cp) && i > start && w + step > wrap) break;
            w += step;
            if (canBreakAfter(p, i)) lastBreak = i + 1;
        }
        std::size_t end = i;
        // With no break position since `start`, the word is cut at the glyph that did not fit. If
        // the paragraph ran out instead, the rest is one line and keeps its trailing spaces.
        if (i < p.size() && lastBreak > start) end = lastBreak;
        std::size_t last = end;
        if (end < p.size()) {
            while (last > start && isSpace(p[last - 1].cp)) --last;
        }
        std::vector<Glyph> glyphs(p.begin() + static_cast<std::ptrdiff_t>(start),
                                  p.begin() + static_cast<std::ptrdiff_t>(last));
        // Measured afresh, because `w` may include trimmed spaces and glyphs that moved to the
        // next line.
        const FT_Pos width = measure(glyphs);
        out.push_back({std::move(glyphs), width});
        start = end;
        while (start < p.size() && isSpace(p[start].cp)) ++start;
    }
}

// Writes only the alpha byte and skips pixels outside the image, so callers may pass positions
// that are partly or wholly off it.
void blit(Image& image, const FT_Bitmap& bitmap, int left, int top) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return;
    }
    const int rows = static_cast<int>(bitmap.rows), cols = static_cast<int>(bitmap.width);
    for (int y = 0; y < rows; ++y) {
        const int iy = top + y;
        if (iy < 0 || iy >= image.height) continue;
        // Rows lie `pitch` bytes apart, which need not equal the width in pixels.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < cols; ++x) {
            const int ix = left + x;
            if (ix < 0 || ix >= image.width) continue;
            // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: x = 10 is
            // byte 1, shifted right by 5.
            unsigned char a = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY
                                  ? row[x]
                                  : ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0);
            std::uint8_t& dst =
                image.pixels[(static_cast<std::size_t>(iy) * image.width + ix) * 4 + 3];
            // Keeps the stronger coverage, so a glyph's empty corner cannot erase a neighbour it
            // overlaps.
            dst = std::max<std::uint8_t>(dst, a);
        }
    }
}

int clampSide(float units, const char* what) {
    const int px = static_cast<int>(std::ceil(std::max(0.0f, units)));
    if (px > TextRasterizer::kMaxSide) {
        log("label: %s of %d pixels clipped to %d", what, px, TextRasterizer::kMaxSide);
        return TextRasterizer::kMaxSide;
    }
    return px;
}

}  // namespace

// Never destroyed: the frame hook set up in slotsFor() keeps a pointer to this object.
TextRasterizer& TextRasterizer::shared() {
    static TextRasterizer* r = new TextRasterizer();
    return *r;
}

FT_Face TextRasterizer::use(FaceSlot& slot) {
    if (!slot.usable) return nullptr;
    // Stamped on every use, open or not, which restarts the idle count.
    slot.lastUsedFrame = Director::shared().getTotalFrames();
    if (slot.face) return slot.face;
    if (slot.index >= 0) {
        slot.face = openFontFile(m_library, slot.file, slot.index);
    } else if (FT_Face probe = openFontFile(m_library, slot.file, -1)) {
        const FT_Long count = probe->num_faces;
        FT_Done_Face(probe);
        for (FT_Long i = 0; i < count && !slot.face; ++i) {
            FT_Face face = openFontFile(m_library, slot.file, i);
            if (!face) continue;
            if (slot.family.empty() || (face->family_name && slot.family == face->family_name)) {
                slot.face = face;
                slot.index = i;
            } else {
                FT_Done_Face(face);
            }
        }
    }
    if (slot.face) return slot.face;
    // Final: a slot that failed once is not tried again, and render() passes over it.
    slot.usable = false;
    if (slot.family.empty()) {
        log("font file \"%s\" cannot be opened; text is drawn with the remaining fonts",
            slot.file.c_str());
    } else {
        log("font file \"%s\" has no face \"%s\" or cannot be opened; text is drawn with the "
            "remaining fonts",
            slot.file.c_str(), slot.family.c_str());
    }
    return nullptr;
}

void TextRasterizer::closeIdleFaces() {
    const std::uint64_t now = Director::shared().getTotalFrames();
    for (auto& [key, slot] : m_faces) {
        // A face last used in frame 1000 is closed in frame 1180. Only the face goes; the slot
        // stays, since m_slotsByName points to it.
        if (slot.face && now >= slot.lastUsedFrame + kIdleFramesBeforeClose) {
            FT_Done_Face(slot.face);
            slot.face = nullptr;
        }
    }
}

std::size_t TextRasterizer::openFaceCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_faces.begin(), m_faces.end(), [](const auto& entry) { return entry.second.face; }));
}

const std::vector<TextRasterizer::FaceSlot*>& TextRasterizer::slotsFor(
    const std::string& fontName) {
    // A name's list is kept even when it is empty, so its font files are looked up once.
    if (auto known = m_slotsByName.find(fontName); known != m_slotsByName.end()) {
        return known->second;
    }
    if (!m_library && !m_libraryFailed) {
        if (FT_Init_FreeType(&m_library) != 0) {
            log("FreeType cannot be started; labels draw nothing");
            m_library = nullptr;
            m_libraryFailed = true;
        }
    }
    if (!m_hooked && m_library) {
        m_hooked = true;
        Director::shared().addFrameStartHook([this] { closeIdleFaces(); });
    }
    std::vector<FaceSlot*> slots;
    if (m_library) {
        for (const FontFace& f : facesForFont(fontName)) {
            // Font names that lead to the same file and family share one slot and one open face.
            // Pointers to slots stay valid as the map grows, because std::map does not move its
            // elements.
            FaceSlot& slot = m_faces[f.file + "#" + f.family];
            slot.file = f.file;
            slot.family = f.family;
            // Opened now, so that a missing file is reported when its font is first named.
            if (use(slot) && std::find(slots.begin(), slots.end(), &slot) == slots.end()) {
                slots.push_back(&slot);
            }
        }
    }
    return m_slotsByName.emplace(fontName, std::move(slots)).first->second;
}

RenderedText TextRasterizer::render(const std::string& text, const std::string& fontName,
                                    float fontSize, const Size& dimensions, TextAlignment hAlign,
                                    VerticalTextAlignment vAlign) {
    RenderedText out;
    out.size = dimensions;
    // Written as a negation so that NaN is caught too.
    if (!(fontSize >= 1)) {
        log("label: font size %g is not usable; using %g", fontSize, kDefaultFontSize);
        fontSize = kDefaultFontSize;
    }
    // Rebuilt for every text: faces listed last time may have been closed since.
    m_faceList.clear();
    for (FaceSlot* slot : slotsFor(fontName)) {
        if (FT_Face face = use(*slot)) m_faceList.push_back(face);
    }
    const std::vector<FT_Face>& faces = m_faceList;
    if (faces.empty()) return out;
    const FT_UInt pixels = static_cast<FT_UInt>(std::lround(std::min(fontSize, 2048.0f)));
    // Set on each call because a face is shared between labels of different sizes; advances,
    // kerning and metrics below all follow the current size.
    for (FT_Face f : faces) FT_Set_Pixel_Sizes(f, 0, pixels);
    const FT_Face primary = faces.front();

    // Shape: one glyph per code point, from the first face that has it.
    // Empty text has no lines at all; otherwise every line feed starts one more.
    std::vector<std::vector<Glyph>> paragraphs(text.empty() ? 0 : 1);
    for (char32_t cp : decodeUtf8(text)) {
        if (cp == U'\n') {
            paragraphs.emplace_back();
            continue;
        }
        if (cp == U'\t') cp = U' ';
        if (cp < 0x20 || cp == 0x7F) continue;
        // Index 0 is a font's missing-glyph shape, so a character that no face has is drawn as the
        // primary face's placeholder.
        Glyph g{primary, 0, cp, 0};
        for (FT_Face f : faces) {
            if (FT_UInt index = FT_Get_Char_Index(f, cp)) {
                g.face = f, g.index = index;
                break;
            }
        }
        // The advance is copied at once, as the next load into this face overwrites its glyph
        // slot. A failed load leaves it at 0.
        if (FT_Load_Glyph(g.face, g.index, FT_LOAD_DEFAULT) == 0)
            g.advance = g.face->glyph->advance.x;
        paragraphs.back().push_back(g);
    }

    const FT_Pos wrap = dimensions.width > 0 ? static_cast<FT_Pos>(dimensions.width * 64) : 0;
    std::vector<Line> lines;
    for (const auto& p : paragraphs) wrapParagraph(p, wrap, lines);

    // Line spacing and baseline come from the primary face alone, so a fallback glyph does not
    // change the distance between lines.
    const float lineHeight = std::ceil(static_cast<float>(primary->size->metrics.height) / 64.0f);
    const float ascender = std::round(static_cast<float>(primary->size->metrics.ascender) / 64.0f);
    FT_Pos widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    out.lineCount = static_cast<int>(lines.size());
    out.lineHeight = lineHeight;
    out.size.width = dimensions.width > 0 ? dimensions.width : std::ceil(widest / 64.0f);
    out.size.height = dimensions.height > 0 ? dimensions.height : textHeight;

    // Looks for glyphs, not visible marks: text made only of spaces still gets a fully transparent
    // image, while bare line feeds get a size and no image.
    const bool anyInk =
        std::any_of(lines.begin(), lines.end(), [](const Line& l) { return !l.glyphs.empty(); });
    if (!anyInk) return out;
    const int w = clampSide(out.size.width, "label width");
    const int h = clampSide(out.size.height, "label height");
    if (w == 0 || h == 0) return out;
    Image& image = out.image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 0;

    // Goes negative when the lines are taller than the image, and blit() then cuts off the top.
    // For h = 100 and 45 of text, centre gives 28 and bottom 55.
    float top = 0;
    if (vAlign == VerticalTextAlignment::Center) top = std::round((h - textHeight) / 2);
    if (vAlign == VerticalTextAlignment::Bottom) top = h - textHeight;
    for (const Line& line : lines) {
        // Negative when a line is wider than the image; centred and right-aligned lines then
        // overhang on the left.
        const FT_Pos spare = static_cast<FT_Pos>(w) * 64 - line.width;
        FT_Pos pen = 0;
        if (hAlign == TextAlignment::Center) pen = spare / 2;
        if (hAlign == TextAlignment::Right) pen = spare;
        const int baseline = static_cast<int>(top + ascender);
        for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
            const Glyph& g = line.glyphs[i];
            if (i > 0) pen += kerning(line.glyphs[i - 1], g);
            if (!isSpace(g.cp) && FT_Load_Glyph(g.face, g.index, FT_LOAD_RENDER) == 0) {
                const FT_GlyphSlot slot = g.face->glyph;
                // Adding 32 rounds the pen to the nearest pixel: 100 (1.56 px) becomes 2. Only the
                // drawn position is rounded, so the error does not build up along the line.
                const int x = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
                blit(image, slot->bitmap, x, baseline - slot->bitmap_top);
            }
            pen += g.advance;
        }
        top += lineHeight;
    }
    return out;
}

}  // namespace engine

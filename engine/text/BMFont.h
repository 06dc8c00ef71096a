#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {

// One glyph of a bitmap font: its picture on a page (pixels, y down from the page's
// top-left) and how it sits on the line.
struct BMGlyph {
    char32_t id = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int xoffset = 0, yoffset = 0;
    int xadvance = 0;
    int page = 0;
};

// The metrics of a bitmap font read from the text variant of a .fnt descriptor.
//
// Lines may come in any order; blank lines, unknown tags and unknown attributes are
// ignored. A line whose required value is missing or not a number is skipped and logged;
// later duplicates of a glyph, kerning pair or page replace earlier ones. A file that is
// not text, is the XML or binary variant, or lacks a `common` line or a `page` line with a
// `file` is malformed: logged, and the font has no glyphs and no pages.
class BMFont {
public:
    // `name` identifies the file in log lines.
    static BMFont parse(const std::string& data, const std::string& name);

    bool empty() const { return m_glyphs.empty(); }
    std::size_t glyphCount() const { return m_glyphs.size(); }
    // Null when the font has no glyph for `id`. Valid while the font lives.
    const BMGlyph* glyph(char32_t id) const;
    // Pen adjustment (pixels) when `second` follows `first`; 0 without a pair.
    int kerning(char32_t first, char32_t second) const;

    int lineHeight() const { return m_lineHeight; }
    int base() const { return m_base; }
    // Page size for texture coordinates; 0 means "use the page picture's size".
    int scaleW() const { return m_scaleW; }
    int scaleH() const { return m_scaleH; }
    // Page id -> picture file as written (relative to the descriptor's folder).
    const std::map<int, std::string>& pages() const { return m_pages; }

    // True the first time a character is reported missing, so it is logged once per font.
    bool firstMissing(char32_t id) { return m_missing.insert(id).second; }

private:
    static std::uint64_t pairKey(char32_t a, char32_t b) {
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }

    std::unordered_map<char32_t, BMGlyph> m_glyphs;
    std::unordered_map<std::uint64_t, int> m_kernings;
    std::map<int, std::string> m_pages;
    std::set<char32_t> m_missing;
    int m_lineHeight = 0;
    int m_base = 0;
    int m_scaleW = 0;
    int m_scaleH = 0;
};

}  // namespace engine

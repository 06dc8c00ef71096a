/*
 * Reads the text form of a bitmap font description into lookup tables for glyphs, kerning pairs
 * and page files. parse() first rejects data that is plainly not this format, then cuts it into
 * lines, splits each into a tag with key-value pairs, and reads the values through a LineReader
 * that logs bad numbers with their line. A bad line costs only that line or value, whereas a
 * missing common line or page yields an empty font. The views in between point into the input, so
 * what the font keeps is copied.
 */
#include "engine/text/BMFont.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Both views point into the line being parsed and own nothing.
struct Attribute {
    std::string_view key;
    std::string_view value;
};

struct Tag {
    std::string_view name;
    std::vector<Attribute> attributes;
};

bool isBlank(char c) {
    // Counting '\r' as blank lets files with CRLF line ends work; otherwise the last number on a
    // line would carry it and be refused.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// A tag name, then `key=value` pairs; values are either a run of non-blanks or a quoted
// string that ends at the next double quote (or at the end of the line).
Tag tokenize(std::string_view line) {
    Tag tag;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i])) ++i;
    };
    // For example, `char id=65 x=10` gives the name "char" and the pairs id → 65 and x → 10.
    skipBlanks();
    std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    tag.name = line.substr(start, i - start);
    while (true) {
        skipBlanks();
        if (i >= line.size()) break;
        start = i;
        while (i < line.size() && !isBlank(line[i]) && line[i] != '=') ++i;
        const std::string_view key = line.substr(start, i - start);
        // No blanks are allowed around '='. In `a = 5` the word a is dropped, the lone '=' yields
        // an empty key with an empty value, and 5 is dropped as another bare word.
        if (i >= line.size() || line[i] != '=') continue;  // a bare word: ignored
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            start = ++i;
            while (i < line.size() && line[i] != '"') ++i;
            value = line.substr(start, i - start);
            // Steps over the closing quote, which is absent when the line ends inside the string.
            if (i < line.size()) ++i;
        } else {
            start = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            value = line.substr(start, i - start);
        }
        tag.attributes.push_back({key, value});
    }
    return tag;
}

// Looks up values of one line by key. It keeps references to the tag and the file name, so both
// must outlive it.
class LineReader {
public:
    LineReader(const Tag& tag, const std::string& file, int lineNumber)
        : m_tag(tag), m_file(file), m_line(lineNumber) {}

    std::optional<std::string_view> text(std::string_view key) const {
        std::optional<std::string_view> found;
        for (const Attribute& a : m_tag.attributes) {
            // The search goes on after a match, so the last of several equal keys wins.
            if (a.key == key) found = a.value;
        }
        return found;
    }

    // The integer value of `key`; nullopt when absent, or when not a number (logged).
    std::optional<int> number(std::string_view key) const {
        const auto value = text(key);
        if (!value) return std::nullopt;
        int n = 0;
        const char* begin = value->data();
        const char* end = begin + value->size();
        const auto [ptr, ec] = std::from_chars(begin, end, n);
        // Checking `ptr` refuses trailing characters, as in "12px", which from_chars alone would
        // accept as 12. Empty values and numbers too large for int show up in `ec`.
        if (ec != std::errc() || ptr != end) {
            log("bitmap font \"%s\" line %d: %.*s=\"%.*s\" is not a whole number", m_file.c_str(),
                m_line, static_cast<int>(key.size()), key.data(), static_cast<int>(value->size()),
                value->data());
            return std::nullopt;
        }
        return n;
    }

    // The fallback also stands in for a value that is present but malformed, after the log entry.
    int number(std::string_view key, int fallback) const { return number(key).value_or(fallback); }
    int line() const { return m_line; }

private:
    const Tag& m_tag;
    const std::string& m_file;
    int m_line;
};

// Checked before the cast to char32_t, where a negative id would turn into a huge code point.
bool validCodePoint(int id) {
    return id >= 0 && id <= 0x10FFFF;
}

// Bytes that are not UTF-8 are no reason: fonts exported on systems with a legacy code
// page write the `face` name in it, and nothing reads that name.
std::optional<std::string> malformedReason(const std::string& data) {
    // Tested before the NUL search, so that binary data, which is likely to contain zero bytes,
    // gets the more telling reason.
    if (data.compare(0, 3, "BMF") == 0) return "the binary variant is not read";
    if (const std::size_t nul = data.find('\0'); nul != std::string::npos) {
        const auto line = 1 + std::count(data.begin(), data.begin() + static_cast<long>(nul), '\n');
        return "line " + std::to_string(line) + " holds a NUL byte: it is not text";
    }
    // The byte order mark is skipped here, or it would hide the '<' that gives away XML.
    const std::size_t bom = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::size_t first = data.find_first_not_of(" \t\r\n\f\v", bom);
    if (first != std::string::npos && data[first] == '<') return "the XML variant is not read";
    return std::nullopt;
}

}  // namespace

const BMGlyph* BMFont::glyph(char32_t id) const {
    // The result points into this font's table and must not be used after the font is gone.
    auto it = m_glyphs.find(id);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int BMFont::kerning(char32_t first, char32_t second) const {
    auto it = m_kernings.find(pairKey(first, second));
    return it == m_kernings.end() ? 0 : it->second;
}

BMFont BMFont::parse(const std::string& data, const std::string& name) {
    BMFont font;
    if (auto reason = malformedReason(data)) {
        log("bitmap font \"%s\" is malformed (%s); it has no glyphs", name.c_str(),
            reason->c_str());
        return font;
    }
    std::string_view rest(data);
    // Left in place, the mark would become part of the first tag's name, and that line would not
    // be recognised.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    bool haveCommon = false;
    int lineNumber = 0;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        // On a last line without a newline `nl` is npos, and substr then takes all that remains.
        const std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        ++lineNumber;
        const Tag tag = tokenize(line);
        const LineReader r(tag, name, lineNumber);
        // Lines with a tag not handled below are passed over without a log entry.
        if (tag.name == "common") {
            haveCommon = true;
            font.m_lineHeight = r.number("lineHeight", 0);
            font.m_base = r.number("base", 0);
            font.m_scaleW = r.number("scaleW", 0);
            font.m_scaleH = r.number("scaleH", 0);
            if (r.number("packed", 0) != 0) {
                log("bitmap font \"%s\": packed channels are not supported; drawn unpacked",
                    name.c_str());
            }
            if (font.m_lineHeight < 0) {
                log("bitmap font \"%s\": negative line height; using 0", name.c_str());
                font.m_lineHeight = 0;
            }
            if (font.m_scaleW < 0 || font.m_scaleH < 0) {
                log("bitmap font \"%s\": negative page size; using the pictures' size",
                    name.c_str());
                // Only the negative side is replaced: -1 by 256 becomes 0 by 256.
                font.m_scaleW = std::max(font.m_scaleW, 0);
                font.m_scaleH = std::max(font.m_scaleH, 0);
            }
        } else if (tag.name == "page") {
            const auto file = r.text("file");
            if (!file || file->empty()) {
                log("bitmap font \"%s\" line %d: page without a file ignored", name.c_str(),
                    r.line());
                continue;
            }
            const int id = r.number("id", 0);
            if (font.m_pages.count(id)) {
                log("bitmap font \"%s\" line %d: page %d given twice; the later line wins",
                    name.c_str(), r.line(), id);
            }
            font.m_pages[id] = std::string(*file);
        } else if (tag.name == "char") {
            const auto id = r.number("id");
            // There is no fallback for the id, since a made-up one could overwrite a real glyph.
            if (!id || !validCodePoint(*id)) {
                log("bitmap font \"%s\" line %d: char without a valid id ignored", name.c_str(),
                    r.line());
                continue;
            }
            BMGlyph g;
            g.id = static_cast<char32_t>(*id);
            g.x = r.number("x", 0);
            g.y = r.number("y", 0);
            g.width = r.number("width", 0);
            g.height = r.number("height", 0);
            g.xoffset = r.number("xoffset", 0);
            g.yoffset = r.number("yoffset", 0);
            g.xadvance = r.number("xadvance", 0);
            g.page = r.number("page", 0);
            if (g.width < 0 || g.height < 0) {
                log("bitmap font \"%s\" line %d: negative glyph size; drawn as empty", name.c_str(),
                    r.line());
                // Both sides become zero but the advance is kept, so the glyph still takes up its
                // room in the line.
                g.width = g.height = 0;
            }
            // A repeated id silently replaces the earlier glyph.
            font.m_glyphs[g.id] = g;
        } else if (tag.name == "kerning") {
            const auto first = r.number("first");
            const auto second = r.number("second");
            if (!first || !second || !validCodePoint(*first) || !validCodePoint(*second)) {
                log("bitmap font \"%s\" line %d: kerning without a valid pair ignored",
                    name.c_str(), r.line());
                continue;
            }
            font.m_kernings[pairKey(static_cast<char32_t>(*first),
                                    static_cast<char32_t>(*second))] = r.number("amount", 0);
        }
    }
    // Judged only after the last line, so the order of the lines in the file does not matter.
    const char* missing = !haveCommon            ? "no common line"
                          : font.m_pages.empty() ? "no page with a file"
                                                 : nullptr;
    if (missing) {
        log("bitmap font \"%s\" is malformed (%s); it has no glyphs", name.c_str(), missing);
        // A fresh font is returned, which drops glyphs and kernings already read.
        return BMFont();
    }
    return font;
}

}  // namespace engine

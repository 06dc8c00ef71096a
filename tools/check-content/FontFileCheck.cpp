/*
 * Checks a font in two passes: the engine's parser supplies the glyphs and pages, then the
 * descriptor text is read again line by line for raw values and line numbers. Page pictures are
 * decoded in between, so that glyph rectangles can be measured against real picture sizes. A font
 * that cannot be read or has no glyphs ends the check early, and other findings let it go on. The
 * last step compares the parsed glyphs with the characters the game needs.
 */
#include "tools/check-content/FontFileCheck.h"

#include <map>
#include <sstream>

#include "engine/core/Format.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/text/BMFont.h"
#include "tools/check-content/ContentReport.h"
#include "tools/check-content/LoaderLog.h"

using engine::format;

namespace {

// The attributes of one descriptor line, values as written (quotes removed).
std::map<std::string, std::string> attributes(const std::string& line, std::string& tag) {
    // Takes the first word as the tag, then reads key=value pairs: "char id=65 x=10" gives the tag
    // "char" with id "65" and x "10". A blank line gives an empty tag and no pairs, since both
    // positions are then npos and the loop never starts.
    std::map<std::string, std::string> out;
    std::size_t at = line.find_first_not_of(" \t");
    std::size_t end = line.find_first_of(" \t", at);
    tag = at == std::string::npos ? "" : line.substr(at, end - at);
    at = end;
    while (at != std::string::npos && at < line.size()) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string::npos) break;
        std::size_t equals = line.find('=', at);
        if (equals == std::string::npos) break;
        std::string key = line.substr(at, equals - at);
        std::size_t valueEnd;
        std::string value;
        // Quotes let a value contain spaces. Without a closing quote the value runs to the end of
        // the line, and the npos left in valueEnd stops the loop.
        if (equals + 1 < line.size() && line[equals + 1] == '"') {
            valueEnd = line.find('"', equals + 2);
            value = line.substr(equals + 2, valueEnd == std::string::npos ? std::string::npos
                                                                          : valueEnd - equals - 2);
            if (valueEnd != std::string::npos) ++valueEnd;
        } else {
            valueEnd = line.find_first_of(" \t\r", equals + 1);
            value = line.substr(equals + 1, valueEnd == std::string::npos ? std::string::npos
                                                                          : valueEnd - equals - 1);
        }
        // A repeated key keeps its last value.
        out[key] = value;
        at = valueEnd;
    }
    return out;
}

// Shows 0x41 as 'A' and 0xE9 as U+00E9, so that control and non-ASCII characters stay readable in
// the report.
std::string printable(char32_t c) {
    if (c >= 0x20 && c < 0x7f) return format("'%c'", static_cast<char>(c));
    return format("U+%04X", static_cast<unsigned>(c));
}

}  // namespace

void FontFileCheck::check(const std::string& file, const std::u32string& glyphs) {
    auto& files = engine::FileUtils::shared();
    auto text = files.getFileData(file);
    if (!text) {
        m_report.problem(file, "cannot be read");
        return;
    }
    // Emptied first, so that the lines taken after the parse belong to this font.
    m_log.take();
    engine::BMFont font = engine::BMFont::parse(*text, file);
    for (const auto& line : m_log.take()) m_report.problem(file, "loader: " + line);
    if (font.empty()) {
        m_report.problem(file, "no glyphs; labels in this font show nothing");
        return;
    }

    // Page names are relative to the font's own folder. The slash is kept: "fonts/a.fnt" gives
    // "fonts/", and a name without a slash gives an empty prefix.
    std::size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    // Only pages that decoded get in; the glyph check below relies on this to tell a page without
    // a usable picture from one the font never declares.
    std::map<int, engine::Image> pages;
    for (const auto& [id, name] : font.pages()) {
        engine::Image image;
        std::string error;
        std::string path = folder + name;
        if (!files.isFileExist(path)) {
            m_report.problem(file, format("page %d picture \"%s\" is missing", id, path.c_str()));
        } else if (!image.loadFile(path, &error)) {
            m_report.problem(file, format("page %d picture \"%s\" does not decode: %s", id,
                                          path.c_str(), error.c_str()));
        } else {
            // A declared size of 0 is not compared.
            if ((font.scaleW() && font.scaleW() != image.width) ||
                (font.scaleH() && font.scaleH() != image.height)) {
                m_report.warning(
                    file, format("page size %d × %d but picture \"%s\" is %d × %d", font.scaleW(),
                                 font.scaleH(), path.c_str(), image.width, image.height));
            }
            pages[id] = std::move(image);
        }
    }

    std::istringstream lines(*text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::string tag;
        auto values = attributes(line, tag);
        // Compares the text as written and lets an absent key pass, so only a value that is
        // present and different is noted.
        auto has = [&](const char* key, const char* expected) {
            auto it = values.find(key);
            if (it != values.end() && it->second != expected) {
                m_report.warning(file, format("line %d: %s=%s; the generator writes %s=%s", number,
                                              key, it->second.c_str(), key, expected));
            }
        };
        if (tag == "info") has("unicode", "1");
        if (tag == "common") has("packed", "0");
        // The count test is needed because operator[] would insert an empty amount, which atoi
        // reads as 0, and a line without an amount would be warned about.
        if (tag == "kerning" && values.count("amount") &&
            std::atoi(values["amount"].c_str()) == 0) {
            m_report.warning(
                file, format("line %d: a kerning of 0; the generator leaves it out", number));
        }
        if (tag != "char" || !values.count("id")) continue;
        has("chnl", "15");
        // The line gives the id and the number to report; the rectangle and page come from the
        // parsed glyph, which is what the engine uses.
        const engine::BMGlyph* glyph =
            font.glyph(static_cast<char32_t>(std::strtoul(values["id"].c_str(), nullptr, 10)));
        if (!glyph) continue;
        auto page = pages.find(glyph->page);
        // An undeclared page is the glyph's own problem. A declared page without a decoded picture
        // was reported above, so its glyphs are passed over instead of adding a line each.
        if (!font.pages().count(glyph->page)) {
            m_report.problem(file, format("line %d: glyph %s is on page %d, which the font does "
                                          "not have",
                                          number, printable(glyph->id).c_str(), glyph->page));
        } else if (page != pages.end() &&
                   (glyph->x < 0 || glyph->y < 0 || glyph->x + glyph->width > page->second.width ||
                    glyph->y + glyph->height > page->second.height)) {
            m_report.problem(
                file, format("line %d: glyph %s (%d, %d, %d × %d) lies outside its "
                             "%d × %d page",
                             number, printable(glyph->id).c_str(), glyph->x, glyph->y, glyph->width,
                             glyph->height, page->second.width, page->second.height));
        }
    }

    // All missing characters go into one problem line, separated by spaces, so a font that lacks
    // many of them counts as one problem.
    std::string missing;
    for (char32_t c : glyphs) {
        if (font.glyph(c)) continue;
        if (!missing.empty()) missing += ' ';
        missing += printable(c);
    }
    if (!missing.empty()) m_report.problem(file, "no glyph for " + missing);
}

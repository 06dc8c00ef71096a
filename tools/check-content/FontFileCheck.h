#pragma once

#include <string>

class ContentReport;
class LoaderLog;

// Checks one bitmap font (".fnt", text variant) against the font format: parses it with
// the engine's font reader (whatever the reader logs is a problem), checks that its page
// pictures are there and decode, that every glyph lies on an existing page and inside
// it, that the characters the game shows in it have glyphs, and notes what the content
// generator never writes (other unicode, packed or channel values, page sizes that are
// not the pictures' sizes).
class FontFileCheck {
public:
    FontFileCheck(ContentReport& report, LoaderLog& log) : m_report(report), m_log(log) {}

    // `file` exists along the search paths; `glyphs` are the characters it must draw.
    void check(const std::string& file, const std::u32string& glyphs);

private:
    ContentReport& m_report;
    LoaderLog& m_log;
};

// libFuzzer entry point for the bitmap-font descriptor reader: any bytes must parse
// without a crash, a sanitizer report or a hang, and lay out consistently.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::BMFont font = engine::BMFont::parse(text, "fuzz.fnt");
    // A malformed file gives a font without pages, and then without glyphs too.
    if (font.pages().empty() && !font.empty()) __builtin_trap();
    for (char32_t c : {U'A', U' ', U'0', U'\x10FFFF'}) {
        if (const engine::BMGlyph* g = font.glyph(c)) {
            if (g->id != c || g->width < 0 || g->height < 0) __builtin_trap();
        }
        (void)font.kerning(c, U'A');
    }
    if (font.lineHeight() < 0) __builtin_trap();
    return 0;
}

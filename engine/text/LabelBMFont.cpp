/*
 * Lays text out with a bitmap font and draws a quad per visible glyph. Changing the font runs
 * loadFont and then layout; changing the text or alignment runs layout alone. layout turns the
 * text into placed glyphs in label space, and draw only transforms and tints them, so moving,
 * fading or recolouring a label needs no new layout.
 */
#include "engine/text/LabelBMFont.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/text/BMFont.h"
#include "engine/text/BMFontCache.h"
#include "engine/text/Utf8.h"

namespace engine {

LabelBMFont* LabelBMFont::create() {
    return create("", "");
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                 TextAlignment alignment) {
    auto* label = new LabelBMFont();
    label->initWithString(text, fntFile, alignment);
    label->autorelease();
    return label;
}

LabelBMFont::~LabelBMFont() {
    for (auto& [id, texture] : m_pages) texture->release();
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile,
                                 TextAlignment alignment) {
    setAnchorPoint({0.5f, 0.5f});
    m_text = text;
    m_fntFile = fntFile;
    m_alignment = alignment;
    loadFont();
    layout();
    return true;
}

// Drops the old pages first, then takes the shared font and a reference to each page texture that
// loads. The placed glyphs still point at the old textures afterwards, so layout must run before
// the next draw.
void LabelBMFont::loadFont() {
    for (auto& [id, texture] : m_pages) texture->release();
    m_pages.clear();
    m_font.reset();
    if (m_fntFile.empty()) return;
    std::string path;
    m_font = BMFontCache::shared().fontForFile(m_fntFile, &path);
    for (const auto& [id, file] : BMFontCache::pagePaths(*m_font, path)) {
        // A page that fails to load is logged by the cache; its glyphs still advance.
        if (Texture2D* t = TextureCache::shared().addImage(file)) {
            t->retain();
            m_pages[id] = t;
        }
    }
}

// Setting the same text again returns early and so keeps the per-glyph tints.
void LabelBMFont::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    layout();
}

// layout refills these same containers instead of building new ones, so the room made here carries
// over from one text to the next.
void LabelBMFont::reserveCharacters(std::size_t characters) {
    m_text.reserve(characters);
    m_chars.reserve(characters);
    m_glyphs.reserve(characters);
    m_glyphColors.reserve(characters);
    m_glyphOpacities.reserve(characters);
    m_pending.reserve(characters);
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    if (fntFile == m_fntFile) return;
    m_fntFile = fntFile;
    loadFont();
    layout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    layout();
}

// Works in two passes. The first walks the pen and records positions from the top left; the second
// aligns and flips them, which needs the widest line and the total height.
void LabelBMFont::layout() {
    m_glyphs.clear();
    decodeUtf8(m_text, m_chars);
    const std::u32string& chars = m_chars;
    // Sized by code points, counting line feeds and skipped characters, and done before the font
    // check, so the index stored with a placed glyph is in range in draw.
    m_glyphColors.assign(chars.size(), colors::white);
    m_glyphOpacities.assign(chars.size(), 255);
    if (!m_font || m_font->empty()) {
        setContentSize({});
        return;
    }
    BMFont& font = *m_font;
    std::vector<Pending>& pending = m_pending;
    std::vector<int>& lineWidths = m_lineWidths;
    pending.clear();
    // Starting with one line gives an empty text a height of one line and max_element something to
    // look at.
    lineWidths.assign(1, 0);
    int penX = 0, lineTop = 0;
    char32_t prev = 0;
    bool havePrev = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == U'\r') continue;
        if (c == U'\n') {
            lineWidths.back() = penX;
            lineWidths.push_back(0);
            penX = 0;
            lineTop += font.lineHeight();
            havePrev = false;
            continue;
        }
        const BMGlyph* g = font.glyph(c);
        if (!g) {
            if (font.firstMissing(c)) {
                log("bitmap font \"%s\" has no glyph for U+%04X; skipped", m_fntFile.c_str(),
                    static_cast<unsigned>(c));
            }
            // A missing character takes no width and breaks the kerning pair; its neighbours are
            // not kerned against each other.
            havePrev = false;
            continue;
        }
        // Kerning moves the pen before the glyph is placed: with the pen at 20, kerning -2 and
        // xoffset 1 the picture starts at 19, and an advance of 10 leaves the pen at 28.
        if (havePrev) penX += font.kerning(prev, c);
        // A glyph without a picture, as a space may be, only moves the pen.
        if (g->width > 0 && g->height > 0) {
            pending.push_back(
                {g, penX + g->xoffset, lineTop + g->yoffset, i, lineWidths.size() - 1});
        }
        penX += g->xadvance;
        prev = c;
        havePrev = true;
    }
    lineWidths.back() = penX;

    // Line widths are pen positions, which negative kerning or advances can take below zero, hence
    // the floor.
    const int boxWidth = std::max(0, *std::max_element(lineWidths.begin(), lineWidths.end()));
    const int boxHeight = static_cast<int>(lineWidths.size()) * font.lineHeight();
    setContentSize({static_cast<float>(boxWidth), static_cast<float>(boxHeight)});
    for (const Pending& p : pending) {
        auto page = m_pages.find(p.glyph->page);
        if (page == m_pages.end()) continue;
        Texture2D* t = page->second;
        // The page size declared by the font comes first, so coordinates stay right when the
        // loaded picture has a different pixel size.
        const float sw = static_cast<float>(font.scaleW() > 0 ? font.scaleW() : t->getPixelsWide());
        const float sh = static_cast<float>(font.scaleH() > 0 ? font.scaleH() : t->getPixelsHigh());
        float shift = 0;
        // In a box 100 wide, a line of 60 has 40 to spare: it shifts by 40 when right-aligned and
        // by 20 when centred.
        const float spare = static_cast<float>(boxWidth - lineWidths[p.line]);
        if (m_alignment == TextAlignment::Right) shift = spare;
        if (m_alignment == TextAlignment::Center) shift = spare / 2;
        const float w = static_cast<float>(p.glyph->width), h = static_cast<float>(p.glyph->height);
        // Turns the y-down top into a y-up bottom edge. With two lines of 20, a glyph 12 high at
        // yoffset 3 on the second line has top 23 and lands at 40 - 23 - 12 = 5.
        const Rect local{static_cast<float>(p.left) + shift,
                         static_cast<float>(boxHeight - p.top) - h, w, h};
        const Rect uv{p.glyph->x / sw, p.glyph->y / sh, w / sw, h / sh};
        m_glyphs.push_back({t, local, uv, p.index});
    }
}

void LabelBMFont::setGlyphColor(std::size_t index, const Color3B& color) {
    if (index < m_glyphColors.size()) m_glyphColors[index] = color;
}

void LabelBMFont::setGlyphOpacity(std::size_t index, std::uint8_t opacity) {
    if (index < m_glyphOpacities.size()) m_glyphOpacities[index] = opacity;
}

std::size_t LabelBMFont::getQuadCount() const {
    return m_glyphs.size();
}

float LabelBMFont::getBaseline() const {
    return m_font ? static_cast<float>(m_font->base()) : 0;
}

void LabelBMFont::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                       const Color3B& color) {
    if (opacity == 0) return;
    for (const Placed& g : m_glyphs) {
        const Color3B& own = m_glyphColors[g.index];
        // Multiplies in int, where 255 × 255 fits, and rounds down; 255 leaves the other factor
        // unchanged.
        const auto mul = [](int a, int b) { return static_cast<std::uint8_t>(a * b / 255); };
        const Color4B tint{mul(color.r, own.r), mul(color.g, own.g), mul(color.b, own.b),
                           mul(opacity, m_glyphOpacities[g.index])};
        // The product can reach zero though neither factor is: 10 × 20 / 255 gives 0.
        if (tint.a == 0) continue;
        list.addQuad(g.texture, m_blend, makeQuad(world, g.local, g.uv, tint));
    }
}

}  // namespace engine

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelProtocol.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class BMFont;
struct BMGlyph;
class Texture2D;

// A label drawn from a bitmap font (.fnt and its page pictures): one quad per visible
// glyph from the page textures, so a label on one page is a single batch.
//
// Layout follows the descriptor format's rules: lines break only at "\n" ("\r" is
// ignored), kerning pairs adjust the pen, missing characters are skipped (logged once per
// font). The content size is the widest line by the number of lines × the line height;
// each line is aligned across that width. The anchor defaults to the centre; metrics are
// never rescaled, so other sizes come from scaling the node. A font that cannot be read
// leaves the label empty (size 0 × 0). Colour and opacity tint every glyph; each glyph can
// carry its own colour and opacity on top.
class LabelBMFont : public Node, public LabelProtocol {
public:
    // Autoreleased; never null.
    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               TextAlignment alignment = TextAlignment::Left);
    ~LabelBMFont() override;

    bool initWithString(const std::string& text, const std::string& fntFile,
                        TextAlignment alignment);

    // Replaces the text; per-glyph colours and opacities are reset.
    void setString(const std::string& text) override;
    // Makes room for texts of up to `characters` characters (a counter that grows by a
    // digit now and then), so setting one allocates nothing.
    void reserveCharacters(std::size_t characters);
    const std::string& getString() const override { return m_text; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return m_alignment; }

    // Per-character tint, by code-point index into the text (line feeds count). Multiplied
    // with the label's own colour and opacity. Out-of-range indices are ignored.
    void setGlyphColor(std::size_t index, const Color3B& color);
    void setGlyphOpacity(std::size_t index, std::uint8_t opacity);
    // Quads the label draws (visible glyphs whose page loaded).
    std::size_t getQuadCount() const;
    // Distance from the top of the box to the first line's baseline, design units.
    float getBaseline() const;

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
              const Color3B& color) override;

private:
    struct Placed {
        Texture2D* texture;  // owned through m_pages
        Rect local;          // label space, y up
        Rect uv;
        std::size_t index;  // code point index in the text
    };
    struct Pending {
        const BMGlyph* glyph;
        int left, top;  // y-down, before alignment
        std::size_t index;
        std::size_t line;
    };
    void loadFont();
    void layout();

    std::string m_text;
    std::string m_fntFile;
    TextAlignment m_alignment = TextAlignment::Left;
    std::shared_ptr<BMFont> m_font;
    std::map<int, Texture2D*> m_pages;  // retained; pages that loaded
    std::vector<Placed> m_glyphs;
    std::vector<Color3B> m_glyphColors;
    std::vector<std::uint8_t> m_glyphOpacities;
    // Working storage of layout, kept: a score label is laid out again on most frames.
    std::u32string m_chars;
    std::vector<Pending> m_pending;
    std::vector<int> m_lineWidths;
    BlendFunc m_blend;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelProtocol.h"
#include "engine/text/TextAlignment.h"

namespace engine {

// A label drawn from an outline font (see TextRasterizer for layout and FontTable for
// which fonts the names stand for).
//
// The text is rasterised into the label's own texture, white with coverage as alpha, and
// the node's colour tints it; it is drawn again (into the same texture object, whose
// generation then changes) only when the text, font, size, box or alignment changes. The content
// size is the box (`dimensions`, design units); on an axis where the box is 0 it is the text's own
// extent. The anchor defaults to the centre.
class LabelTTF : public Sprite, public LabelProtocol {
public:
    // Autoreleased. `fontSize` is the em size in design units.
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlign,
                            VerticalTextAlignment vAlign = VerticalTextAlignment::Top);

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextAlignment hAlign, VerticalTextAlignment vAlign);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    // Box in design units; (0, 0) sizes the label to its text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return m_vAlign; }

    // Lines the text took at the last rasterisation.
    int getLineCount() const { return m_lineCount; }
    float getLineHeight() const { return m_lineHeight; }

private:
    void updateTexture();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;
    Size m_dimensions;
    TextAlignment m_hAlign = TextAlignment::Center;
    VerticalTextAlignment m_vAlign = VerticalTextAlignment::Top;
    int m_lineCount = 0;
    float m_lineHeight = 0;
};

}  // namespace engine

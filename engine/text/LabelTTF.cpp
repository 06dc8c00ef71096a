/*
 * Keeps text and style as fields and shows their rasterised bitmap through the Sprite base.
 * Initialisation and every setter that changes a value end in updateTexture(), which alone calls
 * TextRasterizer and refreshes the texture, its rect, the content size and the line metrics
 * together. Rasterising happens at once, so changing three properties through setters costs three
 * passes.
 */
#include "engine/text/LabelTTF.h"

#include "engine/render/Texture2D.h"
#include "engine/text/TextRasterizer.h"

namespace engine {

LabelTTF* LabelTTF::create() {
    return create("", "", 12);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size{}, TextAlignment::Center,
                  VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlign,
                           VerticalTextAlignment vAlign) {
    auto* label = new LabelTTF();
    if (label->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    // The label was not autoreleased yet, so it is deleted directly and the caller gets null.
    delete label;
    return nullptr;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment hAlign,
                              VerticalTextAlignment vAlign) {
    if (!Sprite::init()) return false;
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    // Called directly because the setters skip equal values: an empty text at size 12 matches the
    // field defaults and would never be rasterised through them.
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == m_fontName) return;
    m_fontName = fontName;
    updateTexture();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == m_fontSize) return;
    m_fontSize = fontSize;
    updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == m_hAlign) return;
    m_hAlign = alignment;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
    if (alignment == m_vAlign) return;
    m_vAlign = alignment;
    updateTexture();
}

void LabelTTF::updateTexture() {
    RenderedText r = TextRasterizer::shared().render(m_text, m_fontName, m_fontSize, m_dimensions,
                                                     m_hAlign, m_vAlign);
    m_lineCount = r.lineCount;
    m_lineHeight = r.lineHeight;
    if (r.image.empty()) {
        setTexture(nullptr);
        setTextureRect(Rect{}, false);
    } else if (m_texture) {
        // Refill the label's own texture, so a backend updates it in place.
        const Rect full{0, 0, static_cast<float>(r.image.width),
                        static_cast<float>(r.image.height)};
        // The image is moved away here, which is why `full` took its dimensions first. The rect is
        // set again because the new bitmap may differ in size.
        m_texture->setImage(std::move(r.image));
        setTextureRect(full, false);
    } else {
        setTexture(Texture2D::createWithImage(std::move(r.image), "label"));
    }
    // Runs after all branches so that the rasteriser's size, in design units, replaces any size
    // the texture calls may have set from the bitmap.
    setContentSize(r.size);
}

}  // namespace engine

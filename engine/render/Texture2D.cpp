#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool pixelsMatch(const Image& image, const std::string& name) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.pixels.size() == expected) return true;
    log("texture \"%s\": %zu bytes of pixels for %d x %d; refused", name.c_str(),
        image.pixels.size(), image.width, image.height);
    return false;
}

Texture2D::BackendReleaser& releaser() {
    static Texture2D::BackendReleaser* hook = new Texture2D::BackendReleaser();
    return *hook;
}
}  // namespace

void Texture2D::setBackendReleaser(BackendReleaser hook) {
    releaser() = std::move(hook);
}

Texture2D::~Texture2D() {
    if (backendHandle != 0 && releaser()) releaser()(*this);
    if (m_sheet) m_sheet->release();
}

Texture2D* Texture2D::createWithImage(Image image, const std::string& name) {
    if (image.empty() || !pixelsMatch(image, name)) return nullptr;
    auto* t = new Texture2D();
    t->m_image = std::move(image);
    t->m_name = name;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createInSheet(int width, int height, const std::string& name,
                                    Texture2D* sheet, int x, int y) {
    if (!sheet || sheet->m_sheet || width < 1 || height < 1 || x < 0 || y < 0 ||
        x + width > sheet->m_image.width || y + height > sheet->m_image.height) {
        log("texture \"%s\": region %d,%d %dx%d is not inside its sheet; refused", name.c_str(), x,
            y, width, height);
        return nullptr;
    }
    if (sheet->m_released && sheet->m_visible.empty()) {
        sheet->buildTexelMasks(sheet->decodeAgain());
    }
    sheet->m_cutFrom = true;
    auto* t = new Texture2D();
    t->m_image.width = width;
    t->m_image.height = height;
    t->m_name = name;
    sheet->retain();
    t->m_sheet = sheet;
    t->m_sheetX = x;
    t->m_sheetY = y;
    t->autorelease();
    return t;
}

const Image& Texture2D::getImage() const {
    if (m_released) {
        m_image = decodeAgain();
        m_released = false;
    }
    return m_image;
}

void Texture2D::setSourceFile(const std::string& fullPath) {
    if (!m_sheet) m_sourceFile = fullPath;
}

Image Texture2D::decodeAgain() const {
    Image image;
    std::string error;
    if (!image.loadFile(m_sourceFile, &error)) {
        log("texture \"%s\": cannot read its pixels again (%s); drawn transparent", m_name.c_str(),
            error.c_str());
    } else if (image.width != m_image.width || image.height != m_image.height ||
               !pixelsMatch(image, m_name)) {
        log("texture \"%s\": its file is now %d x %d, not %d x %d; drawn transparent",
            m_name.c_str(), image.width, image.height, m_image.width, m_image.height);
    } else {
        return image;
    }
    m_sourceFile.clear();  // not decoded again: these pixels are kept
    image.width = m_image.width;
    image.height = m_image.height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    return image;
}

bool Texture2D::releasePixels() const {
    if (m_released) return true;
    if (m_sourceFile.empty() || m_sheet || m_image.pixels.empty()) return false;
    if (m_scannedGeneration != m_generation) scan(m_image, 0, 0);
    if (m_cutFrom && m_visible.empty()) buildTexelMasks(m_image);
    m_image.pixels.clear();
    m_image.pixels.shrink_to_fit();
    m_released = true;
    return true;
}

void Texture2D::buildTexelMasks(const Image& image) const {
    const std::size_t texels = static_cast<std::size_t>(image.width) * image.height;
    m_visible.assign(texels, false);
    m_nonZero.assign(texels, false);
    const std::uint8_t* px = image.pixels.data();
    for (std::size_t i = 0; i < texels; ++i, px += 4) {
        if (px[3] != 0) m_visible[i] = true;
        if ((px[0] | px[1] | px[2] | px[3]) != 0) m_nonZero[i] = true;
    }
}

Image Texture2D::copyImage() const {
    const Texture2D& owner = m_sheet ? *m_sheet : *this;
    const Image decoded = owner.m_released ? owner.decodeAgain() : Image();
    const Image& all = owner.m_released ? decoded : owner.m_image;
    if (!m_sheet) return all;
    Image out;
    out.width = m_image.width;
    out.height = m_image.height;
    const auto row = static_cast<std::ptrdiff_t>(out.width) * 4;
    out.pixels.resize(static_cast<std::size_t>(row) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto from = all.pixels.begin() +
                          (static_cast<std::ptrdiff_t>(m_sheetY + y) * all.width + m_sheetX) * 4;
        std::copy_n(from, row, out.pixels.begin() + row * y);
    }
    return out;
}

void Texture2D::toSheetCoordinates(Quad& quad) const {
    if (!m_sheet) return;
    const float sw = static_cast<float>(m_sheet->m_image.width);
    const float sh = static_cast<float>(m_sheet->m_image.height);
    const float w = static_cast<float>(m_image.width), h = static_cast<float>(m_image.height);
    for (QuadVertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        v->u = (static_cast<float>(m_sheetX) + v->u * w) / sw;
        v->v = (static_cast<float>(m_sheetY) + v->v * h) / sh;
    }
}

void Texture2D::scan(const Image& image, int x0, int y0) const {
    m_scannedGeneration = m_generation;
    bool zero = true, transparent = true;
    for (int y = y0; y < y0 + m_image.height && transparent; ++y) {
        const std::uint8_t* px =
            image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x0) * 4;
        for (int x = 0; x < m_image.width && transparent; ++x, px += 4) {
            transparent = px[3] == 0;
            zero = zero && transparent && px[0] == 0 && px[1] == 0 && px[2] == 0;
        }
    }
    m_allZero = zero && transparent;
    m_allTransparent = transparent;
}

bool Texture2D::drawsNothing(const BlendFunc& blend) const {
    if (m_scannedGeneration != m_generation) {
        if (m_sheet && m_sheet->m_released) {
            // The sheet's pixels are gone from memory: its texel masks tell.
            m_scannedGeneration = m_generation;
            const int width = m_sheet->m_image.width;
            bool zero = true, transparent = true;
            for (int y = m_sheetY; y < m_sheetY + m_image.height && transparent; ++y) {
                const std::size_t first = static_cast<std::size_t>(y) * width + m_sheetX;
                for (std::size_t i = first;
                     i < first + static_cast<std::size_t>(m_image.width) && transparent; ++i) {
                    transparent = !m_sheet->m_visible[i];
                    zero = zero && !m_sheet->m_nonZero[i];
                }
            }
            m_allZero = zero && transparent;
            m_allTransparent = transparent;
        } else if (m_sheet) {
            scan(m_sheet->m_image, m_sheetX, m_sheetY);
        } else {
            scan(getImage(), 0, 0);
        }
    }
    // GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA: a zero source leaves the
    // destination as it was; GL_SRC_ALPHA weighs the source by its alpha.
    const bool keepsDestination = blend.dst == 1 || blend.dst == 769 || blend.dst == 771;
    return keepsDestination && (m_allZero || (m_allTransparent && blend.src == 770));
}

void Texture2D::setImage(Image image) {
    if (!image.empty() && !pixelsMatch(image, m_name)) return;
    if (m_sheet) {  // new pixels of its own: no longer drawn from the sheet
        m_sheet->release();
        m_sheet = nullptr;
    }
    m_image = std::move(image);
    m_sourceFile.clear();
    m_released = false;
    m_visible.clear();
    m_nonZero.clear();
    ++m_generation;
}

}  // namespace engine

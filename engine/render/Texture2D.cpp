#include "engine/render/Texture2D.h"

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

Texture2D* Texture2D::createInSheet(Image image, const std::string& name, Texture2D* sheet, int x,
                                    int y) {
    if (!sheet || sheet->m_sheet || x < 0 || y < 0 || x + image.width > sheet->m_image.width ||
        y + image.height > sheet->m_image.height) {
        log("texture \"%s\": region %d,%d %dx%d is not inside its sheet; refused", name.c_str(), x,
            y, image.width, image.height);
        return nullptr;
    }
    Texture2D* t = createWithImage(std::move(image), name);
    if (!t) return nullptr;
    sheet->retain();
    t->m_sheet = sheet;
    t->m_sheetX = x;
    t->m_sheetY = y;
    return t;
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

bool Texture2D::drawsNothing(const BlendFunc& blend) const {
    if (m_scannedGeneration != m_generation) {
        m_scannedGeneration = m_generation;
        const std::vector<std::uint8_t>& px = m_image.pixels;
        bool zero = true, transparent = true;
        for (std::size_t i = 0; i + 3 < px.size() && transparent; i += 4) {
            transparent = px[i + 3] == 0;
            zero = zero && transparent && px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0;
        }
        m_allZero = zero && transparent;
        m_allTransparent = transparent;
    }
    // GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA: a zero source leaves the
    // destination as it was; GL_SRC_ALPHA weighs the source by its alpha.
    const bool keepsDestination = blend.dst == 1 || blend.dst == 769 || blend.dst == 771;
    return keepsDestination && (m_allZero || (m_allTransparent && blend.src == 770));
}

void Texture2D::setImage(Image image) {
    if (!image.empty() && !pixelsMatch(image, m_name)) return;
    m_image = std::move(image);
    ++m_generation;
}

}  // namespace engine

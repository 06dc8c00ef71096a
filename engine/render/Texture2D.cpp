/*
 * Keeps a picture as four-byte texels in memory, as a file to decode again once the texels were
 * dropped, or as a rectangle inside another texture's picture. releasePixels drops the texels,
 * while getImage restores them whole and streamPixels hands them on in bands without keeping them.
 * Every streamed band also passes through learnBand, so drawsNothing can later tell that a picture
 * or region is invisible without its pixels. Each setImage raises a generation number, which makes
 * earlier findings stale. Many const methods change this shared state, so const here does not mean
 * that nothing moves.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/ImageStream.h"

namespace engine {

namespace {
bool pixelsMatch(const Image& image, const std::string& name) {
    // The cast comes first so that the product is computed in size_t and a large picture does not
    // overflow int.
    const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.pixels.size() == expected) return true;
    log("texture \"%s\": %zu bytes of pixels for %d x %d; refused", name.c_str(),
        image.pixels.size(), image.width, image.height);
    return false;
}

// Texels decoded at a time when a released picture is read only to learn what it holds.
constexpr int kLearnBandTexels = 256 * 1024;

// The hook is allocated once and not deleted, so it still exists for textures destroyed while the
// program exits.
Texture2D::BackendReleaser& releaser() {
    static Texture2D::BackendReleaser* hook = new Texture2D::BackendReleaser();
    return *hook;
}

Texture2D::BackendUploader& uploader() {
    static Texture2D::BackendUploader* hook = new Texture2D::BackendUploader();
    return *hook;
}
}  // namespace

void Texture2D::setBackendReleaser(BackendReleaser hook) {
    releaser() = std::move(hook);
}

void Texture2D::setBackendUploader(BackendUploader hook) {
    uploader() = std::move(hook);
}

Texture2D::~Texture2D() {
    // Runs before the members go, so the hook still receives a usable texture. A zero handle means
    // there is nothing to give back.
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

// A region holds only its size and position, with the texels staying in the sheet, which is
// retained until the region is destroyed or gets its own image. Sheets do not nest: a region is
// refused as a sheet.
Texture2D* Texture2D::createInSheet(int width, int height, const std::string& name,
                                    Texture2D* sheet, int x, int y) {
    if (!sheet || sheet->m_sheet || width < 1 || height < 1 || x < 0 || y < 0 ||
        x + width > sheet->m_image.width || y + height > sheet->m_image.height) {
        log("texture \"%s\": region %d,%d %dx%d is not inside its sheet; refused", name.c_str(), x,
            y, width, height);
        return nullptr;
    }
    auto* t = new Texture2D();
    t->m_image.width = width;
    t->m_image.height = height;
    t->m_name = name;
    sheet->retain();
    t->m_sheet = sheet;
    t->m_sheetX = x;
    t->m_sheetY = y;
    t->m_sheetRegion = sheet->regionAt(x, y, width, height);
    t->autorelease();
    return t;
}

// Announcing regions before the picture is streamed lets that one pass learn them. A region first
// met afterwards makes texelsKnown false again, and a released sheet then has to be read once
// more.
void Texture2D::expectRegion(int x, int y, int width, int height) {
    const bool inside = width >= 1 && height >= 1 && x >= 0 && y >= 0 &&
                        x + width <= m_image.width && y + height <= m_image.height;
    if (inside && !m_sheet) regionAt(x, y, width, height);  // createInSheet refuses the rest
}

// An equal rectangle shares its entry. Entries are only appended, so the index kept in
// m_sheetRegion stays right even when the vector reallocates.
std::size_t Texture2D::regionAt(int x, int y, int width, int height) {
    for (std::size_t i = 0; i < m_regions.size(); ++i) {
        const Region& r = m_regions[i];
        if (r.x == x && r.y == y && r.width == width && r.height == height) return i;
    }
    Region r;
    r.x = x, r.y = y, r.width = width, r.height = height;
    m_regions.push_back(r);
    ++m_regionsToLearn;
    return m_regions.size() - 1;
}

// Starts in the released state: the size is taken from the caller and nothing is decoded until
// pixels are asked for.
Texture2D* Texture2D::createFromFile(int width, int height, const std::string& name,
                                     const std::string& fullPath) {
    if (width < 1 || height < 1) return nullptr;
    auto* t = new Texture2D();
    t->m_image.width = width;
    t->m_image.height = height;
    t->m_name = name;
    t->m_sourceFile = fullPath;
    t->m_released = true;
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
    if (!image.loadFile(m_sourceFile, &error)) return unreadable(error);
    // The size must still match, because regions and texture coordinates were worked out from the
    // old one.
    if (image.width == m_image.width && image.height == m_image.height) return image;
    return unreadable("the file is now " + std::to_string(image.width) + " x " +
                      std::to_string(image.height));
}

// Clearing the source also makes releasePixels refuse from then on, since a substitute picture
// could not be brought back from the file.
Image Texture2D::unreadable(const std::string& reason) const {
    log("texture \"%s\": cannot read its %d x %d pixels (%s); drawn transparent", m_name.c_str(),
        m_image.width, m_image.height, reason.c_str());
    m_sourceFile.clear();  // not decoded again: these pixels are kept
    Image image;
    image.width = m_image.width;
    image.height = m_image.height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    return image;
}

bool Texture2D::releasePixels() const {
    if (m_released) return true;
    if (m_sourceFile.empty() || m_sheet || m_image.pixels.empty()) return false;
    // Learnt while the texels are still here; otherwise the next drawsNothing would have to read
    // the file again.
    if (!texelsKnown()) learnImage(m_image);
    // Only the bytes go. Width and height stay, as decodeAgain, streamPixels and the region checks
    // depend on them.
    m_image.pixels.clear();
    m_image.pixels.shrink_to_fit();
    m_released = true;
    return true;
}

bool Texture2D::streamPixels(const BandSink& sink, int bandRows) const {
    if (!m_released || m_sourceFile.empty()) return false;
    const int width = m_image.width, height = m_image.height;
    ImageStream stream;
    if (!stream.openFile(m_sourceFile) || stream.width() != width || stream.height() != height) {
        // On failure the sink is not called; the transparent substitute becomes the image in
        // memory, and false sends the caller there.
        m_image = unreadable(stream.error().empty()
                                 ? "the file is now " + std::to_string(stream.width()) + " x " +
                                       std::to_string(stream.height())
                                 : stream.error());
        m_released = false;
        return false;
    }
    startLearning();
    bandRows = std::clamp(bandRows, 1, height);
    std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * bandRows * 4);
    bool damaged = false;
    for (int y = 0; y < height; y += bandRows) {
        // The last band may be shorter: 100 rows in bands of 30 arrive as 30, 30, 30 and 10.
        const int rows = std::min(bandRows, height - y);
        if (!damaged && !stream.readRows(band.data(), rows)) {
            damaged = true;
            log("texture \"%s\": its file is damaged after row %d (%s); the rest is drawn "
                "transparent",
                m_name.c_str(), stream.rowsRead(), stream.error().c_str());
            // Rows decoded before the damage are kept. If the band starting at row 30 fails with
            // rowsRead() at 42, its first 12 rows stay and the rest is cleared, which also removes
            // leftovers of the previous band.
            const auto good = static_cast<std::size_t>(stream.rowsRead() - y) * width * 4;
            std::fill(band.begin() + static_cast<std::ptrdiff_t>(good), band.end(), 0);
        } else if (damaged) {
            std::fill(band.begin(), band.end(), 0);
        }
        learnBand(band.data(), y, rows);
        if (sink) sink(y, rows, band.data());
    }
    return true;
}

bool Texture2D::texelsKnown() const {
    return m_scannedGeneration == m_generation && m_regionsToLearn == 0;
}

void Texture2D::learnTexels() const {
    if (!m_released || texelsKnown()) return;
    if (uploader()) uploader()(*this);
    // Tested again because the hook may have streamed the picture, which learns it, or failed to,
    // which leaves a substitute in memory.
    if (!m_released || texelsKnown()) return;
    // A picture 2048 texels wide is read 128 rows at a time; one wider than the whole band size
    // still gets one row.
    if (uploader()) {
        // Already uploaded: read again band by band, keeping the pixels released.
        streamPixels({}, std::max(1, kLearnBandTexels / m_image.width));
    } else {
        getImage();  // no backend holds them: decoded whole and kept
    }
}

// Starts from "all true", which learnBand can only turn false. Everything is marked as known at
// once, so the caller must go on to feed every row.
void Texture2D::startLearning() const {
    for (Region& r : m_regions) r.allZero = r.allTransparent = true;
    m_regionsToLearn = 0;
    m_allZero = m_allTransparent = true;
    m_scannedGeneration = m_generation;
}

void Texture2D::learnBand(const std::uint8_t* band, int firstRow, int rows) const {
    const std::size_t texels = static_cast<std::size_t>(rows) * m_image.width;
    bool zero = m_allZero, transparent = m_allTransparent;
    for (std::size_t i = 0; i < texels; ++i) {
        const std::uint8_t* px = band + i * 4;
        transparent = transparent && px[3] == 0;
        zero = zero && (px[0] | px[1] | px[2] | px[3]) == 0;
    }
    m_allZero = zero;
    m_allTransparent = transparent;
    const auto row = static_cast<std::size_t>(m_image.width) * 4;
    for (Region& r : m_regions) {
        // The rows the region shares with this band: a region of rows 10 to 29 and a band of rows
        // 16 to 31 give 16 to 29. No overlap leaves the loop empty.
        const int from = std::max(r.y, firstRow), to = std::min(r.y + r.height, firstRow + rows);
        for (int y = from; y < to && r.allTransparent; ++y) {
            const std::uint8_t* px = band + static_cast<std::size_t>(y - firstRow) * row +
                                     static_cast<std::size_t>(r.x) * 4;
            for (int x = 0; x < r.width && r.allTransparent; ++x, px += 4) {
                // The loops stop at the first texel with alpha, and allZero looks at colour only,
                // so it means something only together with allTransparent.
                r.allTransparent = px[3] == 0;
                r.allZero = r.allZero && (px[0] | px[1] | px[2]) == 0;
            }
        }
    }
}

void Texture2D::learnImage(const Image& image) const {
    startLearning();
    learnBand(image.pixels.data(), 0, image.height);
}

Image Texture2D::copyImage() const {
    const Texture2D& owner = m_sheet ? *m_sheet : *this;
    // A released picture is decoded into a temporary, so copying does not bring its pixels back
    // into memory for good.
    const Image decoded = owner.m_released ? owner.decodeAgain() : Image();
    const Image& all = owner.m_released ? decoded : owner.m_image;
    if (!m_sheet) return all;
    Image out;
    out.width = m_image.width;
    out.height = m_image.height;
    const auto row = static_cast<std::ptrdiff_t>(out.width) * 4;
    out.pixels.resize(static_cast<std::size_t>(row) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // In a sheet 512 wide, a region at 128,64 starts at byte (64 * 512 + 128) * 4 = 131584.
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
        // A region 64 wide at x 128 of a 512-wide sheet turns u 0.5 into (128 + 32) / 512 =
        // 0.3125. Apply it once per quad, as the result is already in sheet units.
        v->u = (static_cast<float>(m_sheetX) + v->u * w) / sw;
        v->v = (static_cast<float>(m_sheetY) + v->v * h) / sh;
    }
}

// Stops at the first texel with alpha, leaving the rest unread, hence the combined test for
// m_allZero at the end.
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
    // The answer is cached per generation, so only the first call after a change pays for the
    // scan, which may mean reading a file.
    if (m_scannedGeneration != m_generation && m_sheet) m_sheet->learnTexels();
    if (m_scannedGeneration != m_generation && !m_sheet) learnTexels();
    if (m_scannedGeneration != m_generation) {
        if (m_sheet && m_sheet->m_released) {
            // The sheet's pixels are gone from memory: what it learnt of the region tells.
            m_scannedGeneration = m_generation;
            const Region& r = m_sheet->m_regions[m_sheetRegion];
            m_allZero = r.allZero && r.allTransparent;
            m_allTransparent = r.allTransparent;
        } else if (m_sheet) {
            scan(m_sheet->m_image, m_sheetX, m_sheetY);
        } else {
            scan(m_image, 0, 0);
        }
    }
    // GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA: a zero source leaves the
    // destination as it was; GL_SRC_ALPHA weighs the source by its alpha.
    const bool keepsDestination = blend.dst == 1 || blend.dst == 769 || blend.dst == 771;
    // Texels of colour 200,0,0 with alpha 0 count as nothing under 770/771, but not under 1/771,
    // where the source colour is added unweighted; that pair needs all four bytes zero.
    return keepsDestination && (m_allZero || (m_allTransparent && blend.src == 770));
}

void Texture2D::setImage(Image image) {
    if (!image.empty() && !pixelsMatch(image, m_name)) return;
    if (m_sheet) {  // new pixels of its own: no longer drawn from the sheet
        m_sheet->release();
        m_sheet = nullptr;
    }
    m_image = std::move(image);
    // The old file no longer describes these pixels; keeping its path would let a release bring
    // the former picture back.
    m_sourceFile.clear();
    m_released = false;
    m_whiteX = m_whiteY = -1;
    m_regionsToLearn = m_regions.size();
    ++m_generation;
}

void Texture2D::setWhiteTexel(int x, int y) {
    if (m_sheet || x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) {
        log("texture \"%s\": white texel %d,%d is not one of its own texels; ignored",
            m_name.c_str(), x, y);
        return;
    }
    m_whiteX = x;
    m_whiteY = y;
}

// Puts all four corners on the centre of one texel, so filtering does not mix in its neighbours:
// texel 3 of 8 gives 3.5 / 8 = 0.4375. Needs a texel set since the last setImage, which resets it
// to -1.
void Texture2D::toWhiteTexel(Quad& quad) const {
    const float u = (static_cast<float>(m_whiteX) + 0.5f) / static_cast<float>(m_image.width);
    const float v = (static_cast<float>(m_whiteY) + 0.5f) / static_cast<float>(m_image.height);
    for (QuadVertex* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        corner->u = u;
        corner->v = v;
    }
}

}  // namespace engine

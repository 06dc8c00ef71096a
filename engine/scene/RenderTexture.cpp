/*
 * Records node drawing commands into a private list and submits them together to the renderer in
 * `end`. `m_drawing` marks an open recording: `visitNode` and `end` do nothing but log without it,
 * while a new `begin` discards what was recorded. The texture keeps its rows bottom first, so the
 * display sprite is flipped and `newImage` reverses the rows.
 */
#include "engine/scene/RenderTexture.h"

#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* r = new RenderTexture();
    if (!r->initWithSize(width, height)) {
        // The destructor releases whatever a failed init had already retained.
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

RenderTexture::~RenderTexture() {
    safeRelease(m_sprite);
    safeRelease(m_texture);
}

bool RenderTexture::initWithSize(int width, int height) {
    // Checked before the pixel buffer is sized; the largest accepted texture needs 8192 × 8192 × 4
    // = 268,435,456 bytes.
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        log("render texture: size %dx%d is not usable", width, height);
        return false;
    }
    if (!Node::init()) return false;
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    assignRetained(m_texture, Texture2D::createWithImage(std::move(image), "render texture"));
    assignRetained(m_sprite, Sprite::createWithTexture(m_texture));
    if (!m_texture || !m_sprite) return false;
    m_sprite->setFlipY(true);
    // The sprite is not a child, but `draw` visits it with this node's transform as its parent, so
    // the position counts from this node's bottom-left corner: (100, 50) for a 200×100 texture.
    m_sprite->setPosition(width / 2.0f, height / 2.0f);
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Opens the recording with a BeginTarget command and returns it, so that `beginWithClear` can add
// its clear settings before other commands follow.
DrawCommand& RenderTexture::start() {
    if (m_drawing) log("render texture: begin while already drawing; starting over");
    m_list.clear();
    m_drawing = true;
    DrawCommand& c = m_list.addCommand(DrawCommand::Type::BeginTarget);
    c.target = m_texture;
    return c;
}

void RenderTexture::begin() {
    start();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    DrawCommand& c = start();
    c.clearTarget = true;
    c.clearColor = {r, g, b, a};
}

void RenderTexture::visitNode(Node* node) {
    if (!m_drawing) {
        log("render texture: visitNode outside begin/end ignored");
        return;
    }
    // A named local lives until the function returns and so spans the whole visit; an unnamed
    // temporary would end with its own statement.
    const Random::DrawScope drawing;
    if (node) node->visit(m_list, AffineTransform::identity(), 255, colors::white);
}

void RenderTexture::end() {
    if (!m_drawing) {
        log("render texture: end without begin ignored");
        return;
    }
    m_drawing = false;
    m_list.addCommand(DrawCommand::Type::EndTarget);
    const Random::DrawScope drawing;
    Director::shared().getRenderer().renderOffscreen(m_list);
    // Emptied only after the renderer has returned, since the list holds the commands being drawn.
    m_list.clear();
}

// Runs a complete begin/end pair, so calling it during a recording drops the recorded commands and
// closes that recording.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

Image RenderTexture::newImage() const {
    Image image = m_texture->getImage();
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Swaps rows from both ends towards the middle. With 5 rows, 0 swaps with 4 and 1 with 3,
    // while row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + row * y;
        std::uint8_t* b = image.pixels.data() + row * (image.height - 1 - y);
        std::swap_ranges(a, a + row, b);
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) const {
    std::string full = path;
    // The empty test comes first so that the first character is read only when there is one.
    if (full.empty() || full[0] != '/') full = FileUtils::shared().getWritablePath() + path;
    if (!newImage().savePng(full)) {
        log("render texture: cannot write \"%s\"", full.c_str());
        return false;
    }
    return true;
}

void RenderTexture::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                         const Color3B& color) {
    // Uses `visit` rather than the sprite's `draw`, so that the sprite's own position takes part
    // in the placement.
    if (m_sprite) m_sprite->visit(list, world, opacity, color);
}

}  // namespace engine

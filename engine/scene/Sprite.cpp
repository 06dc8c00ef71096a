/*
 * Shows a texture, or a region of one, as a single textured quad. The factories build a sprite and
 * run one of the init variants on it; each variant given a picture ends in setTextureRect, which
 * stores the region and sets the content size. Nothing is prepared for drawing there: buildQuad
 * works out corners and texture coordinates from the stored state on each draw, so a setter takes
 * effect at the next one. The sprite holds its own references to the texture and the frame until
 * they are replaced or it is destroyed.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/SpriteFrameCache.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {
// Runs `initializer` on a new sprite. Success hands the sprite to the autorelease pool, while
// failure deletes it before the pool has seen it, so the caller gets null and nothing leaks.
template <class F>
Sprite* make(F&& initializer) {
    auto* s = new Sprite();
    if (initializer(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
}  // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* t = TextureCache::shared().addImage(file);
    return t ? make([&](Sprite* s) { return s->initWithTexture(t, rect); }) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    if (SpriteFrame* f = SpriteFrameCache::shared().spriteFrameByName(name)) {
        return createWithSpriteFrame(f);
    }
    return create(name);
}

Sprite::~Sprite() {
    safeRelease(m_texture);
    safeRelease(m_frame);
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = TextureCache::shared().addImage(file);
    if (!t) {
        log("sprite: picture \"%s\" is missing", file.c_str());
        return false;
    }
    return initWithTexture(t);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size s = texture->getContentSize();
    return initWithTexture(texture, Rect{0, 0, s.width, s.height});
}

// The texture is checked before init runs. init is virtual, so a subclass's override takes part
// here and can refuse the sprite by returning false.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    assignRetained(m_texture, texture);
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture() || !init()) return false;
    setDisplayFrame(frame);
    return true;
}

// The new texture is retained before the old frame is dropped, because that frame may be what
// keeps it alive. Null leaves the old region and content size in place: the node keeps its box but
// draws nothing.
void Sprite::setTexture(Texture2D* texture) {
    assignRetained(m_texture, texture);
    safeRelease(m_frame);
    m_frame = nullptr;
    if (texture) {
        Size s = texture->getContentSize();
        setTextureRect(Rect{0, 0, s.width, s.height});
    }
}

// Without trimming, the content size is simply the region's upright size.
void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    setTextureRect(rect, rotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    m_frameOffset = {};
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    assignRetained(m_frame, frame);
    assignRetained(m_texture, frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Must follow setTextureRect, which clears the offset so that a trimmed frame's shift can't
    // carry over to the next picture.
    m_frameOffset = frame->getOffset();
}

// Frames are compared by what they show as well as by identity, so two frame objects with the same
// texture and region count as the same.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    return frame == m_frame || (frame->getTexture() == m_texture && frame->getRect() == m_rect);
}

Quad Sprite::buildQuad(const AffineTransform& world, const Color4B& color) const {
    const float W = m_contentSize.width, H = m_contentSize.height;
    const float w = m_rect.size.width, h = m_rect.size.height;
    // Centres the trimmed picture in the untrimmed box, then shifts it by the frame offset. A 60 ×
    // 40 region of a 100 × 80 original with offset (5, -10) starts at x = 50 + 5 - 30 = 25 and y =
    // 40 - 10 - 20 = 10.
    const Rect local{W / 2 + m_frameOffset.x - w / 2, H / 2 + m_frameOffset.y - h / 2, w, h};
    // Without a texture the corners still land right; the texture coordinates are moot.
    const float tw = m_texture ? static_cast<float>(m_texture->getPixelsWide()) : 1;
    const float th = m_texture ? static_cast<float>(m_texture->getPixelsHigh()) : 1;
    Quad q;
    if (!m_rectRotated) {
        q = makeQuad(world, local, Rect{m_rect.origin.x / tw, m_rect.origin.y / th, w / tw, h / th},
                     color);
    } else {
        // Stored turned 90° clockwise: the upright top-left sits at the region's top-right.
        q = makeQuad(world, local, Rect{0, 0, 0, 0}, color);
        // The stored region is h wide and w tall, so the sides trade places. For origin (10, 20)
        // and upright size 30 × 50 on a 200 × 100 texture, u runs from 0.05 to 0.3 and v from 0.2
        // to 0.5; the upright top-left reads (0.3, 0.2) and the top-right (0.3, 0.5).
        const float x0 = m_rect.origin.x / tw, x1 = (m_rect.origin.x + h) / tw;
        const float y0 = m_rect.origin.y / th, y1 = (m_rect.origin.y + w) / th;
        q.tl.u = x1, q.tl.v = y0;
        q.tr.u = x1, q.tr.v = y1;
        q.bl.u = x0, q.bl.v = y0;
        q.br.u = x0, q.br.v = y1;
    }
    // Flips exchange texture coordinates between corners and leave the positions alone. They come
    // after the rotation branch, when the corners already stand for the upright picture, so one
    // swap serves both cases.
    if (m_flipX) {
        std::swap(q.tl.u, q.tr.u), std::swap(q.tl.v, q.tr.v);
        std::swap(q.bl.u, q.br.u), std::swap(q.bl.v, q.br.v);
    }
    if (m_flipY) {
        std::swap(q.tl.u, q.bl.u), std::swap(q.tl.v, q.bl.v);
        std::swap(q.tr.u, q.br.u), std::swap(q.tr.v, q.br.v);
    }
    return q;
}

void Sprite::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                  const Color3B& color) {
    if (!m_texture || opacity == 0 || m_texture->drawsNothing(m_blend)) return;
    list.addQuad(m_texture, m_blend, buildQuad(world, Color4B{color.r, color.g, color.b, opacity}));
}

}  // namespace engine

/*
 * Draws a picture stretched to the node's content size as a 3×3 grid, in which corners keep their
 * size, edges stretch along one axis and the middle along both. The factories find a sprite and
 * pass it through one helper, which initialises the node and hands it to the autorelease pool. The
 * sprite only supplies the texture and its coordinates; it is not a child. The grid is computed
 * anew on each draw, so a changed content size needs no extra step.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/SpriteFrameCache.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

Scale9Sprite* make(Sprite* sprite, const Rect& capInsets) {
    // Lets the factories pass on a failed lookup unchecked; the result is then null.
    if (!sprite) return nullptr;
    auto* s = new Scale9Sprite();
    if (!s->initWithSprite(sprite, capInsets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

QuadVertex mix(const QuadVertex& a, const QuadVertex& b, float t) {
    return QuadVertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                      a.v + (b.v - a.v) * t, a.color};
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) log("nine-patch sprite: picture \"%s\" is missing", file.c_str());
    return make(sprite, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect,
                                   const Rect& capInsets) {
    Sprite* sprite = Sprite::create(file, rect);
    if (!sprite) log("nine-patch sprite: picture \"%s\" is missing", file.c_str());
    return make(sprite, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make(frame ? Sprite::createWithSpriteFrame(frame) : nullptr, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name);
    if (!frame) {
        log("nine-patch sprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite::~Scale9Sprite() {
    safeRelease(m_sprite);
}

bool Scale9Sprite::initWithSprite(Sprite* sprite, const Rect& capInsets) {
    if (!sprite || !sprite->getTexture() || !Node::init()) return false;
    assignRetained(m_sprite, sprite);
    m_capInsets = capInsets;
    setAnchorPoint({0.5f, 0.5f});
    // Starts at the picture's own size, so nothing is stretched until the content size is changed.
    setContentSize(getOriginalSize());
    return true;
}

Size Scale9Sprite::getOriginalSize() const {
    return m_sprite ? m_sprite->getTextureRect().size : Size();
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                        const Color3B& color) {
    if (!m_sprite || opacity == 0) return;
    const Size pic = getOriginalSize();
    if (pic.width <= 0 || pic.height <= 0) return;
    Rect centre = m_capInsets;
    // An empty cap rectangle stands for equal thirds: a picture 90 wide gets columns of 30, 30 and
    // 30.
    if (centre.size.width <= 0 || centre.size.height <= 0) {
        centre = {pic.width / 3, pic.height / 3, pic.width / 3, pic.height / 3};
    }
    // Border widths around the centre rectangle, whose y counts down from the picture's top, so
    // its minimum y is the top border. For a picture 60 wide and a centre at x 20 with width 10,
    // left is 20 and right is 30. Limiting the second border to what the first leaves keeps the
    // middle from going negative.
    const float left = std::clamp(centre.getMinX(), 0.0f, pic.width);
    const float right = std::clamp(pic.width - centre.getMaxX(), 0.0f, pic.width - left);
    const float top = std::clamp(centre.getMinY(), 0.0f, pic.height);
    const float bottom = std::clamp(pic.height - centre.getMaxY(), 0.0f, pic.height - top);

    const float W = m_contentSize.width, H = m_contentSize.height;
    // When the borders do not fit, both shrink in proportion. Borders 20 and 30 in a width of 40
    // get the factor 0.8, becoming 16 and 24 with no middle left. The test for a positive sum
    // rules out division by zero.
    const float shrinkX = left + right > W && left + right > 0 ? W / (left + right) : 1;
    const float shrinkY = top + bottom > H && top + bottom > 0 ? H / (top + bottom) : 1;
    // Column and row edges in node space (y up) and in fractions of the picture (y up).
    const float xs[4] = {0, left * shrinkX, W - right * shrinkX, W};
    // Not shrunk with the positions, so squeezed borders still show their whole part of the
    // picture. In the 60-wide example the cuts are at 0, 1/3, 1/2 and 1, while a content width of
    // 200 puts the edges at 0, 20, 170 and 200.
    const float fx[4] = {0, left / pic.width, 1 - right / pic.width, 1};
    // Node space has y up, so the bottom border comes first here.
    const float ys[4] = {0, bottom * shrinkY, H - top * shrinkY, H};
    const float fy[4] = {0, bottom / pic.height, 1 - top / pic.height, 1};

    // The sprite's own quad carries the picture's texture coordinates (rotation, flips).
    const Color4B c{color.r, color.g, color.b, opacity};
    // Built with this node's colour and opacity alone; the sprite's own are not multiplied in.
    const Quad whole = m_sprite->buildQuad(AffineTransform::identity(), c);
    // Takes texture coordinates from the picture fractions, then replaces the interpolated
    // position with the grid's. Neighbouring cells ask for the same (i, j) and get identical
    // vertices, so their edges meet exactly.
    auto corner = [&](int i, int j) {
        QuadVertex v = mix(mix(whole.bl, whole.br, fx[i]), mix(whole.tl, whole.tr, fx[i]), fy[j]);
        const Point p = world.apply(Point{xs[i], ys[j]});
        v.x = p.x;
        v.y = p.y;
        return v;
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the left column when its border is 0 or the middle
            // after shrinking.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            list.addQuad(
                m_sprite->getTexture(), m_blend,
                Quad{corner(i, j), corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1)});
        }
    }
}

}  // namespace engine

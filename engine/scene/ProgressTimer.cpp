/*
 * Turns a percentage into world-space geometry cut from a sprite's quad: one smaller rectangle for
 * a bar, a fan of triangles around the midpoint for a radial sweep. The setters clamp their input,
 * so the drawing code can rely on percentages in 0..100 and fractions in 0..1. `draw` blends the
 * colours and picks the shape; both shapes work in the unit square and convert to positions and
 * texture coordinates last. The geometry is rebuilt on each draw, so changed settings show without
 * any invalidation step.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The sprite's own quad (node space) sampled at fractions of its width and height.
struct Region {
    Quad q;
    // Bilinear: finds the point at f.x on the bottom and top edges, then moves between them by
    // f.y. Texture coordinates take the same path as positions, so a flipped quad still samples
    // correctly. The colour is the bottom-left corner's, which is enough because the quad is built
    // with a single colour.
    QuadVertex at(const Point& f) const {
        auto mix = [](const QuadVertex& a, const QuadVertex& b, float t) {
            return QuadVertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                              a.v + (b.v - a.v) * t, a.color};
        };
        return mix(mix(q.bl, q.br, f.x), mix(q.tl, q.tr, f.x), f.y);
    }
};

QuadVertex toWorld(const AffineTransform& world, QuadVertex v) {
    const Point p = world.apply(Point{v.x, v.y});
    v.x = p.x;
    v.y = p.y;
    return v;
}

// Where a ray from `m` (inside the unit square) in direction `d` leaves the square.
Point exitPoint(const Point& m, const Point& d) {
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    return {clamp01(m.x + d.x * t), clamp01(m.y + d.y * t)};
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (p->initWithSprite(sprite)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ProgressTimer::~ProgressTimer() {
    safeRelease(m_sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    assignRetained(m_sprite, sprite);
    // The size is copied at this moment, so later changes to the sprite's size are not followed. A
    // null sprite leaves the old content size in place and makes `draw` emit nothing.
    if (m_sprite) setContentSize(m_sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    m_midpoint = {clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    m_barChangeRate = {clamp01(rate.x), clamp01(rate.y)};
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                         const Color3B& color) {
    // The zero check matters for bars: with a change rate below 1 on both axes, `drawBar` would
    // still produce a visible rectangle at 0 %.
    if (!m_sprite || !m_sprite->getTexture() || m_percentage <= 0) return;
    const Color3B& own = m_sprite->getColor();
    // Products are computed as int, so they do not wrap before the division: 200 tinted by 128
    // gives 25600 / 255 = 100.
    const Color4B c{static_cast<std::uint8_t>(color.r * own.r / 255),
                    static_cast<std::uint8_t>(color.g * own.g / 255),
                    static_cast<std::uint8_t>(color.b * own.b / 255),
                    static_cast<std::uint8_t>(opacity * m_sprite->getOpacity() / 255)};
    if (c.a == 0) return;
    if (m_type == Type::Bar) {
        drawBar(list, world, c);
    } else {
        drawRadial(list, world, c);
    }
}

void ProgressTimer::drawBar(DrawList& list, const AffineTransform& world, const Color4B& color) {
    const float alpha = m_percentage / 100;
    // Each axis shows (1 - rate) + rate × alpha of the sprite, centred on the midpoint and
    // pushed back inside the sprite where it would stick out.
    float lo[2], hi[2];
    const float mid[2] = {m_midpoint.x, m_midpoint.y};
    const float rate[2] = {m_barChangeRate.x, m_barChangeRate.y};
    for (int k = 0; k < 2; ++k) {
        // Half the visible length on this axis. At 25 % with rate 1 and midpoint 0, half is 0.125
        // and the range starts as -0.125..0.125.
        const float half = ((1 - rate[k]) + rate[k] * alpha) / 2;
        lo[k] = mid[k] - half;
        hi[k] = mid[k] + half;
        // Shifts the range without changing its length: -0.125..0.125 becomes 0..0.25. The other
        // end must be adjusted first, since it needs the overshoot that the second assignment
        // erases.
        if (lo[k] < 0) hi[k] -= lo[k], lo[k] = 0;
        if (hi[k] > 1) lo[k] -= hi[k] - 1, hi[k] = 1;
        lo[k] = clamp01(lo[k]);
    }
    if (hi[0] <= lo[0] || hi[1] <= lo[1]) return;
    const Region r{m_sprite->buildQuad(AffineTransform::identity(), color)};
    Quad q{toWorld(world, r.at({lo[0], lo[1]})), toWorld(world, r.at({hi[0], lo[1]})),
           toWorld(world, r.at({lo[0], hi[1]})), toWorld(world, r.at({hi[0], hi[1]}))};
    list.addQuad(m_sprite->getTexture(), m_sprite->getBlendFunc(), q);
}

void ProgressTimer::drawRadial(DrawList& list, const AffineTransform& world, const Color4B& color) {
    const Region r{m_sprite->buildQuad(AffineTransform::identity(), color)};
    Texture2D* texture = m_sprite->getTexture();
    const BlendFunc& blend = m_sprite->getBlendFunc();
    // A full sweep is the whole rectangle, so one quad replaces the fan.
    if (m_percentage >= 100) {
        Quad q{toWorld(world, r.q.bl), toWorld(world, r.q.br), toWorld(world, r.q.tl),
               toWorld(world, r.q.tr)};
        list.addQuad(texture, blend, q);
        return;
    }
    const Point m = m_midpoint;
    const float sweep = kTwoPi * m_percentage / 100;
    const float side = m_reverse ? -1.0f : 1.0f;
    // Angle of a direction measured from straight up, clockwise (anticlockwise reversed).
    auto angleOf = [&](const Point& v) {
        float a = std::atan2(side * v.x, v.y);
        return a < 0 ? a + kTwoPi : a;
    };
    struct Corner {
        float angle;
        Point p;
    };
    std::vector<Corner> corners;
    for (const Point& p : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) {
        const Point v = p - m;
        // A corner lying on the midpoint has no direction, so it cannot be placed in the sweep.
        if (v.lengthSquared() < 1e-12f) continue;
        const float a = angleOf(v);
        // Keeps corners strictly inside the sweep; the start and end points are added separately.
        // With a centred midpoint at 25 %, only (1, 1) at an eighth of a turn qualifies.
        if (a > 1e-6f && a < sweep) corners.push_back({a, p});
    }
    // The loop above visits corners in no angular order, and the fan needs them in sweep order to
    // avoid overlapping triangles.
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });

    std::vector<Point> rim;
    rim.push_back(exitPoint(m, {0, 1}));
    for (const Corner& c : corners) rim.push_back(c.p);
    // The inverse of `angleOf`, with the same sign for the reversed case. At 25 % the centred rim
    // is (0.5, 1), (1, 1), (1, 0.5), which makes two triangles.
    rim.push_back(exitPoint(m, {side * std::sin(sweep), std::cos(sweep)}));

    const QuadVertex centre = toWorld(world, r.at(m));
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        // A triangle of the fan, as a quad whose last two corners coincide.
        const QuadVertex a = toWorld(world, r.at(rim[i]));
        const QuadVertex b = toWorld(world, r.at(rim[i + 1]));
        list.addQuad(texture, blend, Quad{centre, a, b, b});
    }
}

}  // namespace engine

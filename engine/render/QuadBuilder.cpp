/*
 * Transforms a rectangle's four corners one by one, so rotation and skew carry through to the
 * quad.
 */
#include "engine/render/QuadBuilder.h"

namespace engine {

Quad makeQuad(const AffineTransform& world, const Rect& local, const Rect& uv,
              const Color4B& color) {
    const float x0 = local.getMinX(), x1 = local.getMaxX();
    const float y0 = local.getMinY(), y1 = local.getMaxY();
    const float u0 = uv.origin.x, u1 = uv.origin.x + uv.size.width;
    const float v0 = uv.origin.y, v1 = uv.origin.y + uv.size.height;
    auto corner = [&](float x, float y, float u, float v) {
        Point p = world.apply(Point{x, y});
        return QuadVertex{p.x, p.y, u, v, color};
    };
    // The minimum-y corners take v1, the bottom of the texture rectangle: with uv {0, 0, 1, 1},
    // (x0, y0) samples (0, 1).
    return Quad{corner(x0, y0, u0, v1), corner(x1, y0, u1, v1), corner(x0, y1, u0, v0),
                corner(x1, y1, u1, v0)};
}

}  // namespace engine

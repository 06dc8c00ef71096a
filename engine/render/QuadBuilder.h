#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

// A quad covering `local` (node space) transformed to world space, sampling the texture
// rectangle `uv` (u0, v0 top-left; size in texture-coordinate units) in one colour.
Quad makeQuad(const AffineTransform& world, const Rect& local, const Rect& uv,
              const Color4B& color);

}  // namespace engine

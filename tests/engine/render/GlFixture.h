#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/platform/Image.h"

namespace engine {
class GlRenderer;
class Node;
class Scene;
class Texture2D;
}  // namespace engine

namespace engine::testing {

// Draws through the real GL ES 2 backend on Mesa's offscreen surface of 540×960 pixels,
// showing the 540×960 design screen (exact fit) unless a test places the frame elsewhere.
// The director uses the GL renderer for the test and the null renderer again afterwards.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows the design screen in a `size` frame at `origin` (pixels from the surface's
    // top-left), as a letterboxing window does.
    void placeFrame(const Point& origin, const Size& size);

    // Runs `scene` for one frame and returns the surface as drawn.
    Image renderScene(Scene* scene);
    // Runs one more frame of the running scene.
    Image renderFrame();

    GlRenderer& renderer() { return *m_renderer; }
    // Puts a new GL renderer in the director's hands, as a host does after losing its
    // context: every texture is uploaded again.
    void replaceRenderer();

private:
    GlRenderer* m_renderer = nullptr;  // owned by the director
};

// The pixel under a design point (origin bottom left, y up) of a full-surface image.
Color4B pixelAt(const Image& surface, float designX, float designY);
// True when every channel is within `tolerance` of `expected`.
::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                     int tolerance = 3);

// A texture filled with one colour (straight alpha); autoreleased.
Texture2D* solidTexture(int width, int height, const Color4B& color);
// A texture of four coloured quadrants: top-left, top-right, bottom-left, bottom-right
// as seen upright; autoreleased.
Texture2D* quadrantTexture(int width, int height, const Color4B& topLeft, const Color4B& topRight,
                           const Color4B& bottomLeft, const Color4B& bottomRight);

}  // namespace engine::testing

/*
 * Gives GL tests a real renderer on one offscreen surface, with helpers that draw a frame and
 * judge its pixels. SetUp() needs the surface before it can create the renderer, which it hands to
 * the director while keeping a plain pointer for reading back. renderScene() installs a scene and
 * goes on through renderFrame(), which steps the director once and returns the surface as an image
 * for pixelAt() and colorNear(). TearDown() puts the shared director and view back for tests that
 * do not use GL.
 */
#include "tests/engine/render/GlFixture.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlSurface.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

// Mesa's software rasteriser keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:swrast_dri.so\n";
}

namespace engine::testing {

namespace {
// One offscreen surface serves every GL test of the process. It is never closed: Mesa's
// driver would be unloaded at exit, and the leak checker could no longer tell its own
// allocations from ours.
GlSurface* surface() {
    // The initialiser runs once per process, so a failure is kept as well: every later test then
    // stops at the assertion in SetUp() without another attempt.
    static GlSurface* s = [] {
        // Mesa's shader-cache writer thread exits during the leak checker's final scan
        // and can crash it; our one small shader gains nothing from the cache.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        GlSurface::Options o;
        o.headless = true;
        return GlSurface::create(o).release();
    }();
    return s;
}
}  // namespace

void GlTest::SetUp() {
    ASSERT_NE(surface(), nullptr) << "no GL ES 2 surface (Mesa offscreen) on this machine";
    placeFrame({0, 0}, {540, 960});
    std::unique_ptr<GlRenderer> r = GlRenderer::create();
    ASSERT_NE(r, nullptr);
    // Taken before the move, which leaves r empty.
    m_renderer = r.get();
    Director::shared().setRenderer(std::move(r));
}

// The director drops the old renderer here, so a reference obtained earlier from renderer() must
// be fetched again.
void GlTest::replaceRenderer() {
    std::unique_ptr<GlRenderer> r = GlRenderer::create();
    ASSERT_NE(r, nullptr);
    m_renderer = r.get();
    Director::shared().setRenderer(std::move(r));
}

void GlTest::TearDown() {
    Director::shared().reset();
    Director::shared().setRenderer(nullptr);
    GLView::shared().setFrameSize(540, 960);
    GLView::shared().setFramePlacement({0, 0}, {0, 0});
}

void GlTest::placeFrame(const Point& origin, const Size& size) {
    GLView& view = GLView::shared();
    view.setDesignResolutionSize(540, 960, ResolutionPolicy::ExactFit);
    view.setFrameSize(size.width, size.height);
    // The second argument is the surface's fixed size, whatever the size of the frame placed on
    // it.
    view.setFramePlacement(origin, {540, 960});
}

Image GlTest::renderScene(Scene* scene) {
    Director& d = Director::shared();
    if (d.getRunningScene()) {
        d.replaceScene(scene);
    } else {
        d.runWithScene(scene);
    }
    return renderFrame();
}

Image GlTest::renderFrame() {
    Director::shared().step();
    return m_renderer->readSurface();
}

Color4B pixelAt(const Image& surface, float designX, float designY) {
    const GLView& view = GLView::shared();
    const Rect& vp = view.getViewportRect();
    // Design y runs upwards and image rows downwards: at scale 1 with no offset, design y 950 is
    // row 960 - 950 = 10. Design y 0 gives row 960, just off the image. Using floor turns -0.5
    // into -1, which the check below rejects, where a plain cast would give 0.
    const int x = static_cast<int>(std::floor(vp.origin.x + designX * view.getScaleX()));
    const int yDown = static_cast<int>(std::floor(
        vp.origin.y + (view.getDesignResolutionSize().height - designY) * view.getScaleY()));
    if (x < 0 || yDown < 0 || x >= surface.width || yDown >= surface.height) return {0, 0, 0, 0};
    const std::uint8_t* p =
        surface.pixels.data() + (static_cast<std::size_t>(yDown) * surface.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult colorNear(const Color4B& a, const Color4B& e, int tolerance) {
    // The limit is inclusive: with a tolerance of 3, 200 is near 203 but not 204.
    auto near = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
    if (near(a.r, e.r) && near(a.g, e.g) && near(a.b, e.b) && near(a.a, e.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "colour (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a)
           << ") is not near (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ", "
           << int(e.a) << ")";
}

Texture2D* solidTexture(int width, int height, const Color4B& c) {
    return quadrantTexture(width, height, c, c, c, c);
}

Texture2D* quadrantTexture(int width, int height, const Color4B& tl, const Color4B& tr,
                           const Color4B& bl, const Color4B& br) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With an odd size the middle column or row goes to the right or bottom: a width of 5
            // has columns 0 and 1 on the left and 2 to 4 on the right.
            const bool top = y < height / 2, left = x < width / 2;
            const Color4B& c = top ? (left ? tl : tr) : (left ? bl : br);
            std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return Texture2D::createWithImage(std::move(image), "generated");
}

}  // namespace engine::testing

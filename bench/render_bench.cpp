// A frame of 10,000 sprites over 4 textures: building the draw list (visiting the scene) and
// submitting it to the GL ES 2 backend on Mesa's offscreen surface. Sprites that alternate
// textures in draw order cost a draw call each; grouped by z-order they batch into one per
// texture. Counters report quads and draw calls per frame.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/director/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlSurface.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:swrast_dri.so\n";
}

namespace {

using namespace engine;

constexpr int kSprites = 10000;
constexpr int kTextures = 4;

Texture2D* picture(int i) {
    Image img;
    img.width = img.height = 16;
    img.pixels.assign(16 * 16 * 4, static_cast<std::uint8_t>(60 * i + 40));
    return Texture2D::createWithImage(std::move(img), "bench");
}

// A scene of sprites cycling through the textures; `grouped` gives each texture its own
// z-order so the draw list batches them.
RefPtr<Scene> makeScene(bool grouped, std::vector<RefPtr<Texture2D>>& textures) {
    for (int i = 0; i < kTextures; ++i) textures.emplace_back(picture(i));
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[i % kTextures].get());
        s->setPosition(static_cast<float>((i * 37) % 540), static_cast<float>((i * 91) % 960));
        s->setRotation(static_cast<float>(i % 360));
        scene->addChild(s, grouped ? i % kTextures : 0);
    }
    return scene;
}

GlSurface* surface() {
    static GlSurface* s = [] {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);  // see tests/engine/render/GlFixture
        GlSurface::Options o;
        o.headless = true;
        return GlSurface::create(o).release();
    }();
    return s;
}

void BM_BuildDrawList(benchmark::State& state) {
    std::vector<RefPtr<Texture2D>> textures;
    RefPtr<Scene> scene = makeScene(state.range(0) != 0, textures);
    DrawList list;
    for (auto _ : state) {
        list.clear();
        scene->visit(list, AffineTransform::identity(), 255, colors::white);
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["quads"] = static_cast<double>(list.quadCount());
    state.counters["batches"] = static_cast<double>(list.batchCount());
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_BuildDrawList)->Arg(0)->Arg(1)->ArgName("grouped");

// Build and submit; glFinish waits for Mesa's rasteriser so frames do not pile up.
void BM_BuildAndSubmitGl(benchmark::State& state) {
    if (!surface()) {
        state.SkipWithError("no offscreen GL ES 2 surface");
        return;
    }
    GLView::shared().setFrameSize(540, 960);
    std::unique_ptr<GlRenderer> renderer = GlRenderer::create();
    std::vector<RefPtr<Texture2D>> textures;
    RefPtr<Scene> scene = makeScene(state.range(0) != 0, textures);
    DrawList list;
    for (auto _ : state) {
        list.clear();
        scene->visit(list, AffineTransform::identity(), 255, colors::white);
        renderer->render(list);
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(renderer->lastQuadCount());
    state.counters["draw_calls"] = static_cast<double>(renderer->lastDrawCalls());
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_BuildAndSubmitGl)->Arg(0)->Arg(1)->ArgName("grouped")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of turning a scene into the frame's draw list: one visit of a 10,000-node tree of
// sprites sharing one texture (a busy battle screen), per node.
#include <benchmark/benchmark.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kGroups = 100;
constexpr int kPerGroup = 99;  // + the group node: 10,000 nodes under the scene

struct Tree {
    RefPtr<Scene> scene;
    std::vector<Sprite*> sprites;  // borrowed, held by the tree
    std::size_t nodes = 0;
};

Tree buildTree() {
    Image image;
    image.width = image.height = 16;
    image.pixels.assign(16 * 16 * 4, 255);
    Texture2D* tex = Texture2D::createWithImage(std::move(image), "bench");
    Tree t;
    t.scene = Scene::create();
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        const int groupRow = g / 10;
        group->setPosition(static_cast<float>(g % 10) * 54, static_cast<float>(groupRow) * 96);
        group->setRotation(static_cast<float>(g));
        t.scene->addChild(group, g % 3);
        ++t.nodes;
        for (int i = 0; i < kPerGroup; ++i) {
            Sprite* s = Sprite::createWithTexture(tex);
            const int row = i / 9;
            s->setPosition(static_cast<float>(i % 9) * 6, static_cast<float>(row) * 8);
            s->setScale(0.5f + static_cast<float>(i % 4) * 0.25f);
            group->addChild(s, i % 5 - 2);
            t.sprites.push_back(s);
            ++t.nodes;
        }
    }
    AutoreleasePool::shared().drain();
    return t;
}

void visitTree(benchmark::State& state, bool moving) {
    Tree t = buildTree();
    DrawList list;
    float phase = 0;
    for (auto _ : state) {
        if (moving) {
            // Every sprite moves each frame, as bullets do: no cached transform survives.
            phase += 0.5f;
            for (Sprite* s : t.sprites) s->setPositionX(s->getPositionX() + phase * 1e-3f);
        }
        list.clear();
        t.scene->visit(list, AffineTransform::identity(), 255, colors::white);
        benchmark::DoNotOptimize(list.quads().data());
    }
    if (list.quadCount() != t.sprites.size() || list.batchCount() != 1) {
        state.SkipWithError("unexpected draw list");
    }
    state.counters["nodes"] = static_cast<double>(t.nodes);
    // Seconds per node (printed with an SI prefix: "35n" is 35 ns).
    state.counters["per_node"] = benchmark::Counter(
        static_cast<double>(t.nodes),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_VisitStillTree(benchmark::State& state) {
    visitTree(state, false);
}
void BM_VisitMovingTree(benchmark::State& state) {
    visitTree(state, true);
}

BENCHMARK(BM_VisitStillTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisitMovingTree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

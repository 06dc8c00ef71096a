// A whole gate played headless, simulation only (null renderer): gate 1 from the plane's
// fly-in to the result, steered by the scripted finger, with a shield stock so that hits
// do not end the run. Reports simulated seconds per wall second ("x_real_time", target
// at least 300) and the peak resident memory of the process ("peak_rss_mb", target under
// 150).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "Classes/DataModel/DataModel.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "dev/BattleAutopilot.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

namespace {

constexpr long kFrameCap = 60L * 60 * 8;

struct Run {
    long frames = 0;
    int score = 0;
};

Run playGate(int gate) {
    srand48(20261223);
    engine::Random::shared().seed(20261223);
    g_GlobalAppData.setGameMode(0);
    g_GlobalAppData.setGateIndex(gate);
    g_GlobalAppData.setFinishNovice(false);
    g_GlobalAppData.setTempNovice(false);
    g_GlobalAppData.setSheild(999);
    engine::Director& director = engine::Director::shared();
    engine::Scene* scene = MainGameLayer::scene();
    director.runWithScene(scene);
    director.step();
    MainGameLayer* layer = MainGameLayer::g_CurrMainGameLayer;
    scene->addChild(BattleAutopilot::create());
    Run r;
    while (!layer->isMissionOver() && r.frames < kFrameCap) {
        director.step();
        ++r.frames;
    }
    r.score = g_GlobalAppData.getCurrScore();
    director.reset();
    engine::TouchDispatcher::shared().removeAllDelegates();
    engine::TouchDispatcher::shared().cancelAllTouches();
    engine::AutoreleasePool::shared().drain();
    return r;
}

void BM_WholeGate(benchmark::State& state) {
    engine::GLView& view = engine::GLView::shared();
    view.setFrameSize(540, 960);
    view.setDesignResolutionSize(540, 960, engine::ResolutionPolicy::ExactFit);
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.setAnimationInterval(1.0 / 60.0);
    director.startAnimation();
    auto& files = engine::FileUtils::shared();
    // The repository's assets, wherever the build tree is and however the compiler
    // names this source file (a shared compiler cache makes its path relative).
    files.setResourceRoot(std::string(ZX_SOURCE_DIR) + "/assets/");
    files.setWritablePath(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/");
    files.setSearchPaths({"test", "", "assets/"});
    DataModel::sharedInstance();
    long frames = 0;
    for (auto _ : state) {
        const Run r = playGate(static_cast<int>(state.range(0)));
        frames += r.frames;
        state.counters["score"] = r.score;
        state.counters["frames"] = static_cast<double>(r.frames);
    }
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WholeGate)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

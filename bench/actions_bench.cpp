// One frame of actions: 10,000 nodes, each running a move-then-turn sequence forever.

#include <benchmark/benchmark.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionEase.h"
#include "engine/time/ActionIntervals.h"

namespace {

using namespace engine;

constexpr int kNodes = 10000;

enum class Kind { MoveRotateSequence, SingleMove, EasedSpawn };

Action* makeAction(Kind kind, int i) {
    const float dx = static_cast<float>(i % 7) - 3.0f;
    switch (kind) {
        case Kind::MoveRotateSequence:
            return RepeatForever::create(
                Sequence::create({MoveBy::create(0.5f, {dx, 1}), RotateBy::create(0.5f, 90)}));
        case Kind::SingleMove:
            return RepeatForever::create(MoveBy::create(1.0f, {dx, 1}));
        case Kind::EasedSpawn:
            return RepeatForever::create(EaseSineInOut::create(
                Spawn::create({MoveBy::create(0.75f, {dx, 1}), ScaleBy::create(0.75f, 1.01f)})));
    }
    return nullptr;
}

// Builds a running scene of kNodes nodes with one action each.
void buildScene(Kind kind) {
    Director& director = Director::shared();
    director.reset();
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        Node* n = Node::create();
        const int row = i / 100;
        n->setPosition(static_cast<float>(i % 100), static_cast<float>(row));
        n->runAction(makeAction(kind, i));
        scene->addChild(n);
    }
    director.runWithScene(scene);
    director.step();  // enters the scene
}

void setCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kNodes);
    // Seconds per action, printed with an SI prefix (e.g. "40n" is 40 ns).
    state.counters["per_action"] = benchmark::Counter(
        kNodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The action manager's part of a frame alone.
void BM_ActionsOneFrame(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    buildScene(kind);
    ActionManager& actions = Director::shared().getActionManager();
    if (actions.totalRunningActions() != kNodes) state.SkipWithError("actions not running");
    for (auto _ : state) actions.update(1.0f / 60.0f);
    setCounters(state);
    Director::shared().reset();
}
BENCHMARK(BM_ActionsOneFrame)
    ->Arg(static_cast<int>(Kind::MoveRotateSequence))
    ->Arg(static_cast<int>(Kind::SingleMove))
    ->Arg(static_cast<int>(Kind::EasedSpawn))
    ->ArgName("kind")
    ->Unit(benchmark::kMicrosecond);

// A whole director frame (actions, scheduler, visit into the draw list, null renderer).
void BM_DirectorFrameWithActions(benchmark::State& state) {
    buildScene(Kind::MoveRotateSequence);
    for (auto _ : state) Director::shared().step();
    setCounters(state);
    Director::shared().reset();
}
BENCHMARK(BM_DirectorFrameWithActions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

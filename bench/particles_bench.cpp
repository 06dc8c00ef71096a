// One simulated frame of a gravity-mode emitter whose per-particle hook does what a bullet
// does: orient itself once, convert its position to world space and end itself when its
// square has left the screen. Reports the time per live particle.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Node.h"

namespace {

using engine::EmitterConfig;
using engine::Particle;
using engine::ParticleEmitter;
using engine::Point;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kScreenW = 540, kScreenH = 960;

// `kFrameTransform` false converts through the node tree for every bullet, as a hook
// written without the emitter's per-frame transform would.
template <bool kFrameTransform>
class BulletEmitter : public ParticleEmitter {
public:
    static BulletEmitter* create(const EmitterConfig& config) {
        auto* e = new BulletEmitter();
        e->initWithConfig(config);
        e->autorelease();
        return e;
    }

protected:
    void updateParticle(Particle& p, const Point& drawPos) override {
        if (p.fresh) {
            p.rotation = 90.0f - engine::radiansToDegrees(std::atan2(p.velocity.y, p.velocity.x));
            p.fresh = false;
        }
        const Point w = kFrameTransform ? frameToWorld(drawPos) : convertToWorldSpace(drawPos);
        const float half = p.size * 0.5f;
        if (w.x + half < 0 || w.x - half > kScreenW || w.y + half < 0 || w.y - half > kScreenH) {
            p.timeToLive = 0;
        }
    }
};

EmitterConfig bulletConfig(int particles) {
    EmitterConfig c = EmitterConfig::empty("bench");
    c.valid = true;
    c.maxParticles = particles;
    c.particleLifespan = 1000;  // bullets end by leaving the screen, not by age
    c.angle = 90;
    c.angleVariance = 180;
    c.speed = 30;
    c.speedVariance = 30;
    c.gravity = {0, -20};
    c.sourcePositionVariance = {200, 400};
    c.startParticleSize = c.finishParticleSize = 8;
    c.startColor = c.finishColor = {1, 1, 1, 1};
    c.positionType = engine::PositionType::Relative;
    return c;
}

template <class Emitter, class Make>
void runFrames(benchmark::State& state, Make make) {
    const int n = static_cast<int>(state.range(0));
    engine::Random random(12345);
    engine::RefPtr<engine::Node> world = engine::Node::create();
    engine::RefPtr<Emitter> e = make(bulletConfig(n));
    e->setRandom(&random);
    e->setEmissionRate(INFINITY);  // culled bullets are replaced at once: n stay alive
    e->setPosition(270, 480);
    world->addChild(e.get());
    engine::AutoreleasePool::shared().drain();
    for (int f = 0; f < 10; ++f) e->update(kFrame);

    std::size_t live = 0;
    for (auto _ : state) {
        e->update(kFrame);
        live += e->getParticleCount();
    }
    // Shown in seconds per particle with an SI prefix: "12.3n" is 12.3 ns.
    state.counters["per_particle"] = benchmark::Counter(
        static_cast<double>(live), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(live));
}

void BM_BulletFrame(benchmark::State& state) {
    runFrames<BulletEmitter<true>>(state, &BulletEmitter<true>::create);
}
void BM_BulletFrameTreeConversion(benchmark::State& state) {
    runFrames<BulletEmitter<false>>(state, &BulletEmitter<false>::create);
}
void BM_PlainFrame(benchmark::State& state) {
    runFrames<ParticleEmitter>(state, &ParticleEmitter::createWithConfig);
}

}  // namespace

BENCHMARK(BM_BulletFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletFrameTreeConversion)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// The standard bullet workload (docs: bench-bullets): emitters spawning bullets, every
// bullet moved, culled when it leaves the screen and tested against 50 enemies until its
// first hit, all through the game's own bullet emitter, bullet hook and collision world.
// Prints one RESULT line per size; with BENCH_N set, exactly one, after everything else.
//
// Before that, a Google Benchmark case times one frame of enemy bullets against the
// player's plane (the other direction of the same test).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/CollisionNode.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"

namespace {

using engine::Point;

constexpr float kFrame = 1.0f / 60.0f;

long envOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Park–Miller, as the workload fixes it.
class ParkMiller {
public:
    double next() {
        m_state = m_state * 16807 % 2147483647;
        return static_cast<double>(m_state) / 2147483647.0;
    }

private:
    long long m_state = 12345;
};

// A particle description with the workload's spread; the emitter's code sets the rest.
void writeEmitterFile(const std::string& path, float angleVar, float speedVar, float gravityY,
                      float posVarX, float size, int total) {
    auto real = [](const char* key, double v) {
        return engine::format("  <key>%s</key><real>%.9g</real>\n", key, v);
    };
    std::string body;
    body += real("angle", 90) + real("angleVariance", angleVar) + real("speedVariance", speedVar);
    body += real("gravityx", 0) + real("gravityy", gravityY);
    body += real("sourcePositionVariancex", posVarX) + real("sourcePositionVariancey", 0);
    body += real("particleLifespan", 10) + real("particleLifespanVariance", 0);
    body += real("startParticleSize", size) + real("finishParticleSize", -1);
    body += real("duration", -1);
    for (const char* c :
         {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha", "finishColorRed",
          "finishColorGreen", "finishColorBlue", "finishColorAlpha"}) {
        body += real(c, 1);
    }
    body += engine::format("  <key>maxParticles</key><integer>%d</integer>\n", total);
    body += "  <key>emitterType</key><integer>0</integer>\n";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                           "<dict>\n"
                        << body << "</dict>\n</plist>\n";
}

// Files of both workloads live in one temporary folder on the search path.
const std::string& benchDir() {
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zx-bullets-XXXXXX").string();
        std::string made = mkdtemp(pattern.data()) ? pattern : "/tmp";
        engine::FileUtils::shared().setSearchPaths({made + "/"});
        return made + "/";
    }();
    return dir;
}

// An enemy or the plane: counts the bullets that hit it.
long g_hits = 0;

class Target : public CollisionNode {
public:
    static Target* create() { return engine::createWithInit<Target>(); }
    void OnCollisioned(tCollisionParticle) override {
        ++hits;
        ++g_hits;
    }
    long hits = 0;
};

// The game's bullet emitter with bullets kept upright, because the workload's bullets are
// axis-aligned boxes; the rest of the step (cull, bullet test) is the game's own. Sorts
// its ended bullets into hits, culls and expiries.
class StandardBulletEmitter : public SkillEffectBase {
public:
    static StandardBulletEmitter* create(Effect* effect, SkillAIBase* skill, SpriteUnit* owner) {
        auto* e = engine::createWithInit<StandardBulletEmitter>(effect, skill, owner);
        if (e) e->setTurnsAlongFlight(false);
        return e;
    }
    long culled = 0, hits = 0, ended = 0;

    void update(float dt) override {
        m_hitsSeen = g_hits;
        SkillEffectBase::update(dt);
    }

protected:
    // A hit ends its bullet at once, so a count that moved since the last end is this one.
    void onParticleEnd(engine::Particle& p) override {
        ++ended;
        if (g_hits != m_hitsSeen) {
            m_hitsSeen = g_hits;
            ++hits;
        } else {
            const Point w = frameToWorld(particlePosition(p));
            const float half = p.size * 0.5f;
            if (w.x + half < 0 || w.x - half > kDesignWidth || w.y + half < 0 ||
                w.y - half > kDesignHeight) {
                ++culled;
            }
        }
        SkillEffectBase::onParticleEnd(p);
    }

private:
    long m_hitsSeen = 0;
};

// One side firing: a world, the firing unit, its skill and its controller.
struct Battle {
    engine::RefPtr<GameCollisionWorld> world;
    engine::RefPtr<SpriteUnit> owner;
    Skill skill;
    FightSkill* fight = nullptr;
    engine::RefPtr<SkillAIBase> controller;

    Battle(UnitGroup side, const char* plist, float speed, int size, CollisionShapeType shape,
           Point box, float startAngle) {
        world = GameCollisionWorld::create();
        owner = SpriteUnit::create();
        owner->setUnitGroup(side);
        owner->setCollisionWorld(world.get());
        skill.setAttackDamage(1);
        auto* effect = new Effect();
        effect->setEffectResPath(plist);
        effect->setModelName("none");
        effect->setStartSpeed(speed);
        effect->setStartSize(size);
        effect->setStartAngle(startAngle);
        effect->setCollisionShapeType(shape);
        effect->setCollisionRect({-box.x / 2, -box.y / 2, box.x, box.y});
        skill.getEffects().push_back(effect);
        fight = new FightSkill(&skill, 0);
        controller = SkillAIBase::create(fight, owner.get());
    }
    ~Battle() {
        controller = nullptr;
        owner = nullptr;
        world = nullptr;
        engine::AutoreleasePool::shared().drain();
        delete fight;
    }
};

struct Result {
    double liveMean = 0, msPerFrame = 0;
    long spawned = 0, culled = 0, hits = 0, expired = 0, liveEnd = 0;
};

Result runStandardWorkload(int n, int m, int emitterCount, int warmup, int frames) {
    const int capacity = n / emitterCount;
    // One file per size: descriptions are cached by file.
    const std::string name = engine::format("standard_%d", capacity);
    writeEmitterFile(benchDir() + name + ".plist", 20, 100, -30, 4, 16, capacity);
    engine::Random::shared().seed(12345);
    // Size 16: the square leaves the screen once the centre is more than 8 outside.
    Battle battle(GroupHero, name.c_str(), 300, 16, ShapeRect, {8, 8}, 90);

    ParkMiller r;
    std::vector<engine::RefPtr<Target>> enemies;
    for (int i = 0; i < m; ++i) {
        Target* enemy = Target::create();
        enemy->setUnitGroup(GroupMonster);
        enemy->setCollisionShapeType(ShapeRect);
        enemy->setCollisionRect({-12, -10, 24, 20});
        const double x = 30 + r.next() * 480;
        const double y = 960 - (80 + r.next() * 400);
        enemy->setPosition(static_cast<float>(x), static_cast<float>(y));
        battle.world->addChildCollisionNode(enemy);
        enemies.emplace_back(enemy);
    }
    std::vector<StandardBulletEmitter*> emitters;
    for (int i = 0; i < emitterCount; ++i) {
        StandardBulletEmitter* e = StandardBulletEmitter::create(
            battle.skill.getEffects()[0], battle.controller.get(), battle.owner.get());
        e->setEmissionRate(static_cast<float>(capacity) / 0.5f);  // pools refill in 0.5 s
        e->setReleasePos({27.0f + 54.0f * static_cast<float>(i), 40});
        e->startReleaseEffect(0);
        battle.world->addChild(e);
        emitters.push_back(e);
    }
    engine::AutoreleasePool::shared().drain();

    Result result;
    double liveSum = 0, seconds = 0;
    for (int f = 0; f < warmup + frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        for (StandardBulletEmitter* e : emitters) e->update(kFrame);
        const auto end = std::chrono::steady_clock::now();
        if (f < warmup) continue;
        seconds += std::chrono::duration<double>(end - start).count();
        long live = 0;
        for (StandardBulletEmitter* e : emitters) live += static_cast<long>(e->getParticleCount());
        liveSum += static_cast<double>(live);
    }
    long ended = 0, emitterHits = 0;
    for (StandardBulletEmitter* e : emitters) {
        ended += e->ended;
        emitterHits += e->hits;
        result.culled += e->culled;
        result.liveEnd += static_cast<long>(e->getParticleCount());
    }
    for (const auto& enemy : enemies) result.hits += enemy->hits;
    if (emitterHits != result.hits) {
        std::fprintf(stderr, "bullets: %ld bullets ended on a hit, the enemies counted %ld\n",
                     emitterHits, result.hits);
    }
    result.spawned = ended + result.liveEnd;
    result.expired = ended - result.culled - result.hits;
    result.liveMean = liveSum / frames;
    result.msPerFrame = seconds * 1000.0 / frames;
    for (StandardBulletEmitter* e : emitters) e->removeFromParentAndCleanup(true);
    return result;
}

// One frame of 10,000 enemy bullets (circles of size 10) falling on the plane.
void BM_EnemyBulletsAgainstThePlane(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kEmitters = 20;
    writeEmitterFile(benchDir() + "enemy.plist", 30, 50, 0, 10, 10, n / kEmitters);
    engine::Random::shared().seed(4242);
    Battle battle(GroupMonster, "enemy", 150, 10, ShapeCircle, {0, 0}, -90);
    engine::RefPtr<Target> plane = Target::create();
    plane->setUnitGroup(GroupHero);
    plane->setCollisionRadius(20);
    plane->setPosition(270, 150);
    battle.world->addChildCollisionNode(plane.get());
    std::vector<SkillEffectBase*> emitters;
    for (int i = 0; i < kEmitters; ++i) {
        SkillEffectBase* e = SkillEffectBase::create(battle.skill.getEffects()[0],
                                                     battle.controller.get(), battle.owner.get());
        const int perEmitter = n / kEmitters;
        e->setEmissionRate(static_cast<float>(perEmitter) / 0.5f);
        e->setReleasePos({13.5f + 27.0f * static_cast<float>(i), 950});
        e->startReleaseEffect(0);
        battle.world->addChild(e);
        emitters.push_back(e);
    }
    engine::AutoreleasePool::shared().drain();
    for (int f = 0; f < 240; ++f) {
        for (SkillEffectBase* e : emitters) e->update(kFrame);
    }
    std::size_t live = 0;
    for (auto _ : state) {
        for (SkillEffectBase* e : emitters) {
            e->update(kFrame);
            live += e->getParticleCount();
        }
    }
    state.counters["per_bullet"] = benchmark::Counter(
        static_cast<double>(live), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["plane_hits"] = static_cast<double>(plane->hits);
    state.SetItemsProcessed(static_cast<std::int64_t>(live));
    for (SkillEffectBase* e : emitters) e->removeFromParentAndCleanup(true);
}
BENCHMARK(BM_EnemyBulletsAgainstThePlane)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const int m = static_cast<int>(envOr("BENCH_M", 50));
    const int emitters = static_cast<int>(envOr("BENCH_EMITTERS", 10));
    const int warmup = static_cast<int>(envOr("BENCH_WARMUP", 120));
    const int frames = static_cast<int>(envOr("BENCH_FRAMES", 300));
    std::vector<int> sizes = {1000, 50000, 10000};  // the default size last
    if (std::getenv("BENCH_N")) sizes = {static_cast<int>(envOr("BENCH_N", 10000))};
    std::fflush(stdout);
    for (int n : sizes) {
        const Result r = runStandardWorkload(n, m, emitters, warmup, frames);
        std::printf(
            "RESULT peer=zephyrix mode=script render=0 N=%d M=%d emitters=%d warmup=%d "
            "frames=%d live_mean=%.1f sim_ms_per_frame=%.2f sim_ns_per_bullet=%.1f spawned=%ld "
            "culled=%ld hits=%ld expired=%ld live_end=%ld\n",
            n, m, emitters, warmup, frames, r.liveMean, r.msPerFrame,
            r.liveMean > 0 ? r.msPerFrame * 1e6 / r.liveMean : 0.0, r.spawned, r.culled, r.hits,
            r.expired, r.liveEnd);
    }
    return 0;
}

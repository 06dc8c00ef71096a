// One frame of 200 armatures of 20 bones each: every bone tweened, then every display
// drawn into the frame's draw list. Reports the time per bone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Image.h"
#include "engine/render/DrawList.h"

namespace {

using namespace engine;

constexpr int kArmatures = 200;
constexpr int kBones = 20;

// A chain of five bones with three more chains of five hanging from it, each bone with a picture
// and a looping 30-frame movement that turns, moves, scales and fades it, with an eased segment
// among linear ones.
std::string makeExport() {
    std::string bones, timelines;
    for (int i = 0; i < kBones; ++i) {
        std::string name = "b";
        name += std::to_string(i);
        const int parentIndex = i % 5 == 0 ? i / 5 - 1 : i - 1;
        std::string parent;
        if (i > 0) parent.append("b").append(std::to_string(parentIndex));
        char bone[512];
        std::snprintf(bone, sizeof bone,
                      R"({"name": "%s", "parent": "%s", "x": %d, "y": 4, "z": %d, "dI": 0,
                      "display_data": [{"displayType": 0, "name": "part.png"}]})",
                      name.c_str(), parent.c_str(), 6 + i % 3, i % 4);
        if (i) bones += ',';
        bones += bone;
        char timeline[768];
        std::snprintf(timeline, sizeof timeline,
                      R"({"name": "%s", "frame_data": [
                        {"fi": 0, "kX": 0, "kY": 0, "twE": 0},
                        {"fi": 10, "x": 3, "kX": 0.4, "kY": -0.4, "cX": 1.2, "twE": 6},
                        {"fi": 20, "y": 2, "kX": -0.3, "kY": 0.3, "color": {"a": 200}},
                        {"fi": 29, "kX": 0, "kY": 0}]})",
                      name.c_str());
        if (i) timelines += ',';
        timelines += timeline;
    }
    return R"({"armature_data": [{"name": "bench", "bone_data": [)" + bones +
           R"(]}], "animation_data": [{"name": "bench", "mov_data": [{"name": "run", "dr": 30,
           "lp": true, "mov_bone_data": [)" +
           timelines + R"(]}]}], "texture_data": [{"name": "part", "pX": 0.5, "pY": 0.2}]})";
}

void BM_ArmatureFrame(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zx-armature-bench";
    std::filesystem::create_directories(dir);
    Image part;
    part.width = 8;
    part.height = 16;
    part.pixels.assign(8 * 16 * 4, 200);
    part.savePng((dir / "part.png").string());
    std::ofstream((dir / "bench.ExportJson").string()) << makeExport();
    ArmatureDataManager::shared().addArmatureFileInfo((dir / "bench.ExportJson").string());

    std::vector<RefPtr<Armature>> armatures;
    for (int i = 0; i < kArmatures; ++i) {
        Armature* a = Armature::create("bench");
        const int row = i / 20;
        a->setPosition(static_cast<float>(i % 20 * 27), static_cast<float>(row * 96));
        a->getAnimation()->play("run");
        // Spread the armatures over the timeline so that they sit in different segments.
        a->update(static_cast<float>(i % 30) / 60.0f);
        armatures.emplace_back(a);
    }
    AutoreleasePool::shared().drain();
    if (armatures[0]->getBones().size() != kBones) state.SkipWithError("armature not loaded");

    DrawList list;
    for (auto _ : state) {
        list.clear();
        for (auto& a : armatures) {
            a->update(1.0f / 60.0f);
            a->visit(list, AffineTransform::identity(), 255, colors::white);
        }
        benchmark::DoNotOptimize(list.quadCount());
    }
    state.counters["bones"] = kArmatures * kBones;
    state.counters["quads"] = static_cast<double>(list.quadCount());
    state.counters["per_bone"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kArmatures * kBones,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    armatures.clear();
    ArmatureDataManager::shared().removeAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ArmatureFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

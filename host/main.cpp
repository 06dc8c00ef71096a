#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "host/Options.h"

namespace {

std::string defaultDataDir() {
    return std::string(ZX_SOURCE_DIR) + "/assets/";
}

engine::Scene* makePlaceholderScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B{16, 24, 48, 255}));
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zephyrix: %s\n%s", parsed.error.c_str(),
                     host::usage("zephyrix").c_str());
        return 2;
    }
    const host::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(host::usage("zephyrix").c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("zephyrix %s\n", ZX_VERSION);
        return 0;
    }
    if (opt.seedGiven) srand48(opt.seed);

    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(opt.dataDir.empty() ? defaultDataDir() : opt.dataDir);
    if (!opt.saveDir.empty()) files.setWritablePath(opt.saveDir);

    engine::Director& director = engine::Director::shared();
    director.runWithScene(makePlaceholderScene());

    const auto start = std::chrono::steady_clock::now();
    long stepped = 0;
    const long limit = opt.frames.value_or(opt.headless ? 600 : -1);
    while (!director.isEnded() && (limit < 0 || stepped < limit)) {
        director.mainLoop();
        ++stepped;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames %ld in %.3f s\n", stepped, seconds);
    director.reset();
    return 0;
}

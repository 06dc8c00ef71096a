#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/NativeEntry.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "host/BattleDemo.h"
#include "host/BattlePreviewScene.h"
#include "host/DemoScene.h"
#include "host/DesktopWindow.h"
#include "host/Focus.h"
#include "host/JavaSide.h"
#include "host/Options.h"
#include "host/PreviewScene.h"

// Mesa's software rasteriser and the desktop bus keep a few allocations for the life of
// the process; the leak checker of sanitizer builds should not count them.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:swrast_dri.so\nleak:libdbus-1.so\n";
}

// The closed window, kept reachable to the end of the process (see the end of main). It has
// external linkage so an optimising build cannot drop the store.
host::DesktopWindow* g_closedWindow = nullptr;

namespace {

std::string defaultDataDir() {
    return std::string(ZX_SOURCE_DIR) + "/assets/";
}

// Starts the game the way a phone does (there is no VM here, so the Java side's calls go to
// the handlers JavaSide registers): the Java side hands over identity and the asset listing, the
// surface reports its size (which creates and launches the application) and the activity gains
// focus.
void startGame(const std::string& assetRoot) {
    host::JavaSide::start(assetRoot, ZX_VERSION);
    const engine::Size frame = engine::GLView::shared().getFrameSize();
    rendererNativeInit(static_cast<int>(frame.width), static_cast<int>(frame.height));
    host::setFocusHandler(activityWindowFocusChanged);
    activityWindowFocusChanged(true);
}

// Keeps a window at 60 frames per second (when vsync does not already).
class FramePacer {
public:
    void wait() {
        using clock = std::chrono::steady_clock;
        const auto interval = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(engine::Director::shared().getAnimationInterval()));
        const auto now = clock::now();
        if (m_next.time_since_epoch().count() == 0 || now - m_next > interval * 15) m_next = now;
        m_next += interval;
        if (m_next > now) std::this_thread::sleep_until(m_next);
    }

private:
    std::chrono::steady_clock::time_point m_next{};
};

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
    if (opt.seedGiven) {
        srand48(opt.seed);
        engine::Random::shared().seed(static_cast<std::uint64_t>(opt.seed));
    }

    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(opt.dataDir.empty() ? defaultDataDir() : opt.dataDir);
    if (!opt.saveDir.empty()) files.setWritablePath(opt.saveDir);

    // Built before any window opens, so a bad file ends the program with nothing to undo.
    engine::Scene* preview = nullptr;
    if (!opt.preview.empty()) {
        preview = host::makePreviewScene(opt.preview);
        if (!preview) return 1;
        preview->retain();
    }

    // Headless runs draw only when a screenshot is wanted; otherwise the null renderer.
    std::unique_ptr<host::DesktopWindow> window;
    if (!opt.headless || !opt.screenshots.empty()) {
        // Mesa's shader-cache writer thread races the sanitizer builds' exit-time leak scan;
        // the one small shader gains nothing from the cache.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        window = host::DesktopWindow::open(opt.headless);
        if (!window) {
            std::fprintf(stderr, "zephyrix: cannot open %s (see the log above)%s\n",
                         opt.headless ? "an offscreen GL ES 2 surface" : "a window",
                         opt.headless ? "" : "; --headless runs without one");
            return 1;
        }
    }

    engine::Director& director = engine::Director::shared();
    if (opt.demo) {
        director.runWithScene(host::DemoScene::scene());
    } else if (opt.battleDemo) {
        engine::Scene* demo = host::makeBattleDemoScene();
        if (!demo) return 1;
        director.runWithScene(demo);
    } else if (preview) {
        director.runWithScene(preview);
        preview->release();
    } else if (opt.battlePreview) {
        engine::Scene* battle = host::makeBattlePreviewScene(opt.battlePreview);
        if (!battle) return 1;
        director.runWithScene(battle);
    } else {
        startGame(files.getResourceRoot());
    }

    long lastShot = 0;
    for (const auto& s : opt.screenshots) lastShot = std::max(lastShot, s.frame);
    long limit = -1;
    if (opt.frames) {
        limit = *opt.frames;
    } else if (opt.headless) {
        limit = opt.screenshots.empty() ? 600 : lastShot;
    }

    FramePacer pacer;
    const auto start = std::chrono::steady_clock::now();
    long stepped = 0;
    int failedShots = 0;
    while (!director.isEnded() && (limit < 0 || stepped < limit)) {
        if (window && !window->pumpEvents()) director.end();
        director.mainLoop();
        if (director.isEnded()) break;
        ++stepped;
        for (const auto& s : opt.screenshots) {
            if (s.frame == stepped && !window->saveScreenshot(s.path)) ++failedShots;
        }
        if (window) {
            window->present();
            if (!opt.headless) pacer.wait();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames %ld in %.3f s\n", stepped, seconds);
    for (const auto& s : opt.screenshots) {
        if (s.frame > stepped) {
            std::fprintf(stderr, "zephyrix: no screenshot \"%s\": the run ended at frame %ld\n",
                         s.path.c_str(), stepped);
            ++failedShots;
        }
    }
    director.reset();
    destroyApplication();
    if (window) {
        // The surface stays to the end of the process: closing it would unload Mesa's
        // driver, whose own allocations the sanitizer builds' leak check then cannot place.
        window->close();
        g_closedWindow = window.release();
    }
    return failedShots > 0 ? 1 : 0;
}

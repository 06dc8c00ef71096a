#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/NativeEntry.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "host/DesktopWindow.h"
#include "host/FrameLoop.h"
#include "host/InputTape.h"
#include "host/Options.h"
#include "host/SceneChoice.h"
#include "host/ScratchDirectory.h"

// The program in four steps: read the command line (host/Options.h), choose what to show
// (host/SceneChoice.h), step the frames (host/FrameLoop.h), shut down.

// Mesa's software rasteriser and the desktop bus keep a few allocations for the life of
// the process; the leak checker of sanitizer builds should not count them.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:swrast_dri.so\nleak:libdbus-1.so\n";
}

// The closed window, kept reachable to the end of the process (see shutDown). It has
// external linkage so an optimising build cannot drop the store.
host::DesktopWindow* g_closedWindow = nullptr;

namespace {

// Beside an installed program (its share/ folder), else the source tree it was built from.
std::string defaultDataDir() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = program.parent_path() / ZX_ASSETS_FROM_PROGRAM;
        if (std::filesystem::is_directory(installed, ec)) {
            return installed.lexically_normal().string() + "/";
        }
    }
    return std::string(ZX_SOURCE_DIR) + "/assets/";
}

// The options of this run, or the exit status when the command line alone ends it
// (--help, --version, a wrong flag).
std::optional<int> readCommandLine(int argc, char** argv, host::Options& options) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zephyrix: %s\n%s", parsed.error.c_str(),
                     host::usage("zephyrix", defaultDataDir()).c_str());
        return 2;
    }
    options = parsed.options;
    if (options.help) {
        std::fputs(host::usage("zephyrix", defaultDataDir()).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zephyrix %s\n", ZX_VERSION);
        return 0;
    }
    return std::nullopt;
}

// False (with a message) when a run that needs a throw-away save folder cannot have one;
// `scratch` then holds that folder for the rest of the run.
bool applyOptions(const host::Options& options, std::unique_ptr<host::ScratchDirectory>& scratch) {
    // Nobody listens to a headless run; rendering its sound to a file still works by
    // naming SDL's disk driver.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (options.seedGiven) {
        srand48(options.seed);
        engine::Random::shared().seed(static_cast<std::uint64_t>(options.seed));
    }
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(options.dataDir.empty() ? defaultDataDir() : options.dataDir);
    // Only the game proper in a window plays on the player's save.
    if (!options.saveDir.empty()) {
        files.setWritablePath(options.saveDir);
    } else if (!host::usesPlayerSave(options)) {
        scratch = host::ScratchDirectory::create();
        if (!scratch) return false;
        files.setWritablePath(scratch->path());
    }
    return true;
}

// The window's remembered size lives in the user's configuration folder, or with the
// saves when a run keeps those elsewhere. Developer runs on a throw-away save leave the
// player's alone: no settings (an empty path).
std::string windowSettingsPath(const host::Options& options) {
    std::string folder = options.saveDir;
    if (folder.empty()) {
        if (!host::usesPlayerSave(options)) return "";
        folder = engine::FileUtils::userFolder("XDG_CONFIG_HOME", ".config");
    }
    if (folder.back() != '/') folder += '/';
    return host::WindowSettings::pathIn(folder);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Headless runs draw only when a screenshot is wanted; otherwise they keep the null renderer
// and `window` stays null. False (with a message) when the wanted surface cannot be had.
bool openWindow(const host::Options& options, std::unique_ptr<host::DesktopWindow>& window) {
    if (options.headless && options.screenshots.empty()) return true;
    if (!options.headless && !host::DesktopWindow::hasDisplay()) {
        std::fputs("zephyrix: no display: run with --headless, or set DISPLAY\n", stderr);
        return false;
    }
    // Mesa's shader-cache writer thread races the sanitizer builds' exit-time leak scan;
    // other builds keep the cache, which saves compiling the shader at every start.
    if (kSanitized) setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    host::WindowSettings settings;
    const std::string settingsPath = options.headless ? "" : windowSettingsPath(options);
    if (!settingsPath.empty()) settings = host::WindowSettings::load(settingsPath);
    if (options.fullscreen) settings.fullscreen = true;
    window = host::DesktopWindow::open(options.headless, settings);
    if (!window) {
        std::fprintf(stderr, "zephyrix: cannot open %s (see the log above)%s\n",
                     options.headless ? "an offscreen GL ES 2 surface" : "a window",
                     options.headless ? "" : "; --headless runs without one");
        return false;
    }
    return true;
}

void shutDown(const host::Options& options, std::unique_ptr<host::DesktopWindow> window) {
    const std::string settingsPath = options.headless ? "" : windowSettingsPath(options);
    if (window && !settingsPath.empty()) window->settings().save(settingsPath);
    engine::Director::shared().reset();
    destroyApplication();
    if (window) {
        // The surface stays to the end of the process: closing it would unload Mesa's
        // driver, whose own allocations the sanitizer builds' leak check then cannot place.
        window->close();
        g_closedWindow = window.release();
    }
}

}  // namespace

int main(int argc, char** argv) {
    host::Options options;
    if (const std::optional<int> status = readCommandLine(argc, argv, options)) return *status;
    std::unique_ptr<host::InputTape> tape;
    if (!options.replay.empty()) {
        tape = host::InputTape::openReplay(options);
        if (!tape) return 1;
    } else if (!options.record.empty()) {
        tape = host::InputTape::startRecording(options);
        if (!tape) return 1;
    }
    std::unique_ptr<host::ScratchDirectory> scratch;
    if (!applyOptions(options, scratch)) return 1;
    if (tape && !tape->begin(engine::FileUtils::shared().getResourceRoot())) return 1;

    host::SceneChoice choice;
    if (!choice.prepare(options)) return 1;
    std::unique_ptr<host::DesktopWindow> window;
    if (!openWindow(options, window) || !choice.start(options)) return 1;
    if (window && tape && tape->isReplay()) window->ignorePlayerInput(true);

    engine::Director& director = engine::Director::shared();
    director.setDisplayStats(options.stats && window && !options.headless);
    const host::FrameLoopResult run = host::runFrames(options, window.get(), tape.get());
    std::printf("frames %ld in %.3f s\n", run.frames, run.seconds);
    if (options.stats) std::printf("%s\n", director.getFrameStats().summaryLine().c_str());
    const int tapeStatus =
        tape ? tape->finish(run.frames, director.isEnded() && !run.windowClosed) : 0;
    shutDown(options, std::move(window));
    return run.failedShots > 0 || tapeStatus != 0 ? 1 : 0;
}

/*
 * Runs the game one director step at a time until the director ends, the frame limit is reached or
 * a tape check fails. Each pass feeds in the tape's input, then the window's events, steps the
 * director, checks the tape, takes screenshots and presents. A step that ends the game is not
 * counted, and tape, screenshots and limit share one numbering that starts at 1.
 */
#include "host/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/director/Director.h"
#include "host/DesktopWindow.h"
#include "host/InputTape.h"

namespace host {

namespace {

// Keeps a window at 60 frames per second (when vsync does not already).
class FramePacer {
public:
    void wait() {
        using clock = std::chrono::steady_clock;
        const auto interval = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(engine::Director::shared().getAnimationInterval()));
        const auto now = clock::now();
        // The first call, or a lag of more than 15 intervals (a quarter second at 1/60 s),
        // restarts the schedule from now; a smaller lag is made up by not sleeping.
        if (m_next.time_since_epoch().count() == 0 || now - m_next > interval * 15) m_next = now;
        m_next += interval;
        if (m_next > now) std::this_thread::sleep_until(m_next);
    }

private:
    std::chrono::steady_clock::time_point m_next{};
};

// Without --frames a headless run stops after its last screenshot, or after ten seconds of
// game time, and a headless battle when it ends; a window runs until it is closed (-1).
long frameLimit(const Options& options) {
    if (options.frames) return *options.frames;
    if (!options.headless || options.battle >= 0) return -1;
    if (options.screenshots.empty()) return 600;
    long lastShot = 0;
    for (const auto& s : options.screenshots) lastShot = std::max(lastShot, s.frame);
    return lastShot;
}

}  // namespace

FrameLoopResult runFrames(const Options& options, DesktopWindow* window, InputTape* tape) {
    engine::Director& director = engine::Director::shared();
    const long limit = frameLimit(options);
    FrameLoopResult result;
    FramePacer pacer;
    const auto start = std::chrono::steady_clock::now();
    while (!director.isEnded() && (limit < 0 || result.frames < limit)) {
        // The number this step gets if it is counted, the same one afterFrame() receives below.
        if (tape) tape->beforeFrame(result.frames + 1);
        if (window && !window->pumpEvents()) {
            result.windowClosed = true;
            director.end();
        }
        director.mainLoop();
        if (director.isEnded()) break;
        ++result.frames;
        if (tape && !tape->afterFrame(result.frames)) break;
        for (const auto& s : options.screenshots) {
            if (s.frame == result.frames && !window->saveScreenshot(s.path)) ++result.failedShots;
        }
        if (window) {
            window->present();
            if (!options.headless) pacer.wait();
        }
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& s : options.screenshots) {
        // A shot beyond the last counted frame was never tried, so it is added to the failures
        // here.
        if (s.frame > result.frames) {
            std::fprintf(stderr, "zephyrix: no screenshot \"%s\": the run ended at frame %ld\n",
                         s.path.c_str(), result.frames);
            ++result.failedShots;
        }
    }
    return result;
}

}  // namespace host

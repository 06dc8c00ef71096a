#pragma once

#include "host/Options.h"

namespace host {

class DesktopWindow;
class InputTape;

// Steps the director until the game ends, the window closes or the run's frame limit is
// reached, writing the screenshots the options ask for. `window` is null for a headless
// run that draws nothing. A window run is paced to the director's animation interval; a
// headless one runs as fast as the machine allows.
struct FrameLoopResult {
    long frames = 0;      // frames stepped
    double seconds = 0;   // wall time
    int failedShots = 0;  // screenshots not written or never reached
    bool windowClosed = false;
};
// With a tape, its input goes in before each frame and its checks run after it; a replay
// that diverges stops the loop.
FrameLoopResult runFrames(const Options& options, DesktopWindow* window, InputTape* tape = nullptr);

}  // namespace host

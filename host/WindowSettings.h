#pragma once

#include <string>

namespace host {

// What the window remembers between runs, in a small text file of "key=value" lines:
// "window_width", "window_height" (the size of the window when not fullscreen, in
// points) and "fullscreen" (0 or 1). A missing file is the first run; a damaged one is
// reported on stderr and its bad lines are taken at their defaults.
struct WindowSettings {
    int width = 0;  // 0: fit the desktop
    int height = 0;
    bool fullscreen = false;

    static constexpr int kMinSize = 64;
    static constexpr int kMaxSize = 16384;

    // "settings.ini" in `folder` (ending in '/').
    static std::string pathIn(const std::string& folder);
    static WindowSettings load(const std::string& path);
    // False (with a message on stderr) when the file cannot be written.
    bool save(const std::string& path) const;
};

}  // namespace host

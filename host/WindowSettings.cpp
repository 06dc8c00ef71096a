/*
 * Reads and writes the window's size and fullscreen flag as key=value lines. load starts from the
 * defaults and changes a field only when its line is valid, and a width without a valid height, or
 * the reverse, is dropped at the end. save writes the keys that load accepts, so a new setting has
 * to be added to both.
 */
#include "host/WindowSettings.h"

#include <cstdio>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "host/Options.h"

namespace host {

namespace {

bool readSize(const std::string& text, int& out) {
    // The limits are tested on the long, before the cast to int, and out changes only on success.
    long value = 0;
    if (!toLong(text, value) || value < WindowSettings::kMinSize ||
        value > WindowSettings::kMaxSize) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::string WindowSettings::pathIn(const std::string& folder) {
    return folder + "settings.ini";
}

WindowSettings WindowSettings::load(const std::string& path) {
    WindowSettings s;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return s;
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    // Reading stops at 64 KiB, so a huge file cannot fill the memory.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 65536) {
        text.append(buffer, n);
    }
    std::fclose(file);

    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // The file is opened in binary mode, so lines that end in CR LF still carry the CR here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t eq = line.find('=');
        // Without an equals sign the key is the whole line and ok starts false, so the line is
        // reported below. Nothing is trimmed: "fullscreen = 1" has a key ending in a space and is
        // ignored.
        const std::string key = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        bool ok = eq != std::string::npos;
        if (ok && key == "window_width") {
            ok = readSize(value, s.width);
        } else if (ok && key == "window_height") {
            ok = readSize(value, s.height);
        } else if (ok && key == "fullscreen") {
            ok = value == "0" || value == "1";
            if (ok) s.fullscreen = value == "1";
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "zephyrix: %s:%d: ignored \"%s\" (not a setting this game knows)\n",
                         path.c_str(), lineNumber, line.c_str());
        }
    }
    // A size is only worth anything whole.
    if (s.width == 0 || s.height == 0) s.width = s.height = 0;
    return s;
}

bool WindowSettings::save(const std::string& path) const {
    std::ostringstream text;
    text << "# The zephyrix window, as it was when the game last closed.\n";
    // An unknown size is left out, since readSize would refuse a written 0 at the next load.
    if (width > 0 && height > 0) {
        text << "window_width=" << width << "\nwindow_height=" << height << "\n";
    }
    text << "fullscreen=" << (fullscreen ? 1 : 0) << "\n";
    if (engine::FileUtils::shared().writeFile(path, text.str())) return true;
    std::fprintf(stderr, "zephyrix: cannot write the window settings \"%s\"\n", path.c_str());
    return false;
}

}  // namespace host

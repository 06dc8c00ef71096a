#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

// A PNG of the screen to write after frame `frame` (counted from 1) has been drawn.
struct Screenshot {
    std::string path;
    long frame = 1;
};

// Command-line options of the zephyrix program.
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool demo = false;           // the engine's demo scene instead of the game
    std::string preview;         // an effect or armature to show instead of the game
    bool battleDemo = false;     // a plane firing at a row of enemies instead of the game
    int battlePreview = 0;       // a gate to fight unattended instead of the game (1 to 6)
    bool stats = false;          // frame statistics on screen and in a STATS line at the end
    std::optional<long> frames;  // stop after this many frames
    long seed = 0;
    bool seedGiven = false;
    std::string saveDir;  // overrides the writable directory
    std::string dataDir;  // overrides the asset folder
    std::vector<Screenshot> screenshots;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: the command line was wrong
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage(const std::string& program);

}  // namespace host

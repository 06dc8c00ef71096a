#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dev/AutopilotPlanner.h"

namespace host {

// A PNG of the screen to write after frame `frame` (counted from 1) has been drawn.
struct Screenshot {
    std::string path;
    long frame = 1;
};

// Command-line options of the zephyrix program.
struct Options {
    bool headless = false;
    bool fullscreen = false;  // start in borderless fullscreen
    bool help = false;
    bool version = false;
    bool demo = false;        // the engine's demo scene instead of the game
    std::string preview;      // an effect or armature to show instead of the game
    bool battleDemo = false;  // a plane firing at a row of enemies instead of the game
    int battlePreview = 0;    // a gate to fight unattended instead of the game (1 to 6)
    bool stats = false;       // frame statistics on screen and in a STATS line at the end
    int battle = -1;          // a gate to play (0 the tutorial, 1 to 6) instead of the game
    int battleMode = 0;       // 0 mission mode, 1 boss mode
    int difficulty = 0;       // boss mode's difficulty
    int plane = -1;           // plane 0 to 3; -1 keeps the one chosen in the save
    bool autopilot = false;   // the scripted finger flies the battle
    AutopilotSkill autopilotSkill = AutopilotSkill::Sweep;
    int upgrades = -1;           // all six upgrade attributes at this level; -1 keeps the save's
    std::optional<long> frames;  // stop after this many frames
    long seed = 0;
    bool seedGiven = false;
    std::string saveDir;  // overrides the writable directory
    std::string dataDir;  // overrides the asset folder
    std::vector<Screenshot> screenshots;
    std::string record;  // write the battle's input into this replay file
    std::string replay;  // play this replay file's battle and input back, checking it
};

// True when the run is the game proper in a window, the only run that may use the player's
// real save; every other run (previews, demos, battles, headless runs) plays on a
// throw-away store unless --save-dir names one.
bool usesPlayerSave(const Options& options);

struct ParseResult {
    Options options;
    std::string error;  // non-empty: the command line was wrong
};

// A whole decimal number, all of `text`; false (leaving `out`) for anything else.
bool toLong(const std::string& text, long& out);

ParseResult parseOptions(const std::vector<std::string>& args);
// The help text; `dataDir` is the asset folder used without --data-dir.
std::string usage(const std::string& program, const std::string& dataDir);

}  // namespace host

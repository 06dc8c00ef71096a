/*
 * Turns the command line into an Options value, and holds the help text and the rule for which
 * runs may touch the player's save. parseOptions walks the arguments once, left to right; small
 * lambdas fetch and check each option's value, advancing the shared index, and the first mistake
 * is put in the result's error and ends the walk. Rules that span several options are checked only
 * after the walk, so the order of flags does not matter to them. Nothing is printed or exited
 * here: the caller acts on the error, help and version fields.
 */
#include "host/Options.h"

#include <cerrno>
#include <cstdlib>

namespace host {

// Lets strtol do the conversion and then checks both ways it can fall short: errno for a number
// outside long's range, and the stop position for leftover text. For "12x" it stops at the x, so
// the text is refused; "abc" stops at its first character and is refused the same way.
bool toLong(const std::string& text, long& out) {
    // strtol on an empty string stops at once on the terminator, which the check below would take
    // for a complete number 0.
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise look like this call's.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Built in two pieces around dataDir: the first literal ends inside an open parenthesis and the
// one after it begins by closing it. The ranges quoted in the text are plain words, not derived
// from parseOptions, so a changed limit has to be changed in both places.
std::string usage(const std::string& program, const std::string& dataDir) {
    std::string text = "usage: " + program + " [options]\n";
    text +=
        "  --fullscreen        start in borderless fullscreen (F11 switches back and forth)\n"
        "  --headless          run without a window: nothing is drawn (unless --screenshot),\n"
        "                      sound goes to SDL's dummy driver (unless SDL_AUDIODRIVER\n"
        "                      names another); without --frames it stops after 600 frames,\n"
        "                      or at its last screenshot (a --battle at its result)\n"
        "  --frames N          stop after N frames\n"
        "  --seed S            seed the random generator with S (same input, same game)\n"
        "  --save-dir DIR      keep saves, logs and the window's settings in DIR instead of\n"
        "                      the player's folders (use it for every trial run)\n"
        "  --data-dir DIR      read the game's assets from DIR (default: ";
    text += dataDir;
    text +=
        ")\n"
        "  --screenshot FILE@FRAME\n"
        "                      write a PNG of frame FRAME (from 1) to FILE; repeatable;\n"
        "                      works headless too (offscreen GL, no display needed)\n"
        "  --demo              show the engine's demo scene instead of the game\n"
        "  --preview FILE[:ARMATURE[:MOVEMENT]]\n"
        "                      show one effect (a .plist), armature (a .ExportJson, by\n"
        "                      default the armature named like the file and its first\n"
        "                      movement) or bitmap font (a .fnt: its characters) instead\n"
        "                      of the game; FILE is a path on disk or a\n"
        "                      name as the game uses it (looked up in the data folder's\n"
        "                      test/, then in the data folder)\n"
        "  --battle-preview GATE\n"
        "                      fight gate GATE (1-6) with an autopiloted plane, no menus\n"
        "  --battle-demo       a plane firing a weapon of the content at a row of enemies\n"
        "  --battle GATE       play gate GATE (1-6, 0 the tutorial) directly, from its loading\n"
        "                      screen to its result; the program ends when the battle does\n"
        "  --mode mission|boss the battle's mode (mission by default)\n"
        "  --difficulty D      boss mode's difficulty (0 by default)\n"
        "  --plane ID          the plane to fly (0-3; the saved choice by default)\n"
        "  --autopilot [sweep|casual|skilled]\n"
        "                      a scripted finger flies the battle: sweeping to and fro (the\n"
        "                      default), or a pilot that aims, dodges and collects like a\n"
        "                      casual or a skilled player\n"
        "  --upgrades N        the battle's save has all six upgrade attributes at level N\n"
        "                      (0-5); it is written into the run's save folder, so use it\n"
        "                      on a throw-away one\n"
        "  --record FILE       write the --battle run's input, frame by frame, with its start\n"
        "                      (seed, battle, save, content) and state checks into FILE\n"
        "  --replay FILE       play the battle of FILE with its recorded input (in a window,\n"
        "                      or --headless), checking the battle every 60 frames; reports\n"
        "                      the first frame that differs and what differs (exit status 1)\n"
        "  --stats             frame time, draw calls, quads, particles and allocations\n"
        "                      per frame in a corner; a STATS line (peaks, means) at the end\n"
        "                      (a battle's from its first frame after the loading screen;\n"
        "                      its settled figures: the frames after the first 300 in\n"
        "                      which the battle ran, unpaused, with no result yet)\n"
        "  --version           print the version and exit\n"
        "  --help              print this help and exit\n";
    return text;
}

bool usesPlayerSave(const Options& o) {
    // The tests follow the defaults in Options: battlePreview is 0 when not asked for, while
    // battle is -1, because gate 0 is a real choice (the tutorial). A recording needs no test of
    // its own, since parseOptions accepts --record only together with --battle.
    const bool developerScene = o.demo || !o.preview.empty() || o.battleDemo ||
                                o.battlePreview != 0 || o.battle >= 0 || !o.replay.empty();
    return !o.headless && !developerScene;
}

// On an error the options hold what was read up to that point, so check error first. When an
// option with a value is repeated the last value wins, except --screenshot, which collects them
// all.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i onto it, so the loop's own ++i then
        // continues behind the value. The reference a was bound before that and still names the
        // option, which the error messages rely on. After a false return the caller must break,
        // leaving the error as set.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // An empty path would quietly mean the current folder or the default one (for
        // --save-dir, the player's real saves), so it is refused.
        auto path = [&](std::string& out) {
            // When the value is missing altogether, value() has already written its own error,
            // which must not be replaced by the one about an empty path.
            if (!value(out)) return false;
            if (out.empty()) r.error = a + " needs a path, not an empty value";
            return !out.empty();
        };
        std::string v;
        // A whole number from `low` to `high` (`what` names it in the error).
        auto number = [&](int& out, long low, long high, const char* what) {
            long n = 0;
            if (!value(v)) return false;
            // The range is tested on the long, before the cast to int, so a huge number is refused
            // rather than cut down to one that fits. For --plane, 3 passes and 4 gives: --plane
            // takes a plane from 0 to 3, not "4".
            if (!toLong(v, n) || n < low || n > high) {
                r.error = a;
                r.error.append(" takes ").append(what).append(", not \"").append(v).append("\"");
                return false;
            }
            out = static_cast<int>(n);
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--battle-demo") {
            o.battleDemo = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--preview") {
            if (!path(o.preview)) break;
        } else if (a == "--battle-preview") {
            if (!number(o.battlePreview, 1, 6, "a gate from 1 to 6")) break;
        } else if (a == "--battle") {
            if (!number(o.battle, 0, 6, "a gate from 0 to 6")) break;
        } else if (a == "--mode") {
            if (!value(v)) break;
            if (v != "mission" && v != "boss") {
                r.error = "--mode takes mission or boss, not \"" + v + "\"";
                break;
            }
            o.battleMode = v == "boss" ? 1 : 0;
        } else if (a == "--difficulty") {
            if (!number(o.difficulty, 0, 99, "a whole number from 0 to 99")) break;
        } else if (a == "--plane") {
            if (!number(o.plane, 0, 3, "a plane from 0 to 3")) break;
        } else if (a == "--autopilot") {
            o.autopilot = true;
            // The pilot's level is optional: a following word that is not a flag names it.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                v = args[++i];
                if (!autopilotSkillFromName(v, o.autopilotSkill)) {
                    r.error = "--autopilot takes sweep, casual or skilled, not \"" + v + "\"";
                    break;
                }
            }
        } else if (a == "--upgrades") {
            if (!number(o.upgrades, 0, 5, "a level from 0 to 5")) break;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) break;
            // Zero is accepted, and is distinct from no --frames at all because the option is
            // stored as an optional.
            if (!toLong(v, n) || n < 0) {
                r.error = "--frames takes a whole number of frames, not \"" + v + "\"";
                break;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) break;
            // Negative seeds are fine. The separate seedGiven flag is what tells "--seed 0" from
            // no seed, both of which leave seed at 0.
            if (!toLong(v, o.seed)) {
                r.error = "--seed takes a whole number, not \"" + v + "\"";
                break;
            }
            o.seedGiven = true;
        } else if (a == "--save-dir") {
            if (!path(o.saveDir)) break;
        } else if (a == "--data-dir") {
            if (!path(o.dataDir)) break;
        } else if (a == "--record") {
            if (!path(o.record)) break;
        } else if (a == "--replay") {
            if (!path(o.replay)) break;
        } else if (a == "--screenshot") {
            if (!value(v)) break;
            const auto at = v.rfind('@');
            Screenshot shot;
            if (at == std::string::npos || at == 0 || !toLong(v.substr(at + 1), shot.frame) ||
                shot.frame < 1) {
                r.error = "--screenshot takes FILE@FRAME with a frame from 1, not \"" + v + "\"";
                break;
            }
            shot.path = v.substr(0, at);
            o.screenshots.push_back(shot);
        } else {
            r.error = "unknown option \"" + a + "\"";
            break;
        }
    }
    // An option counts as given when its field differs from its default, so "--mode mission" or
    // "--difficulty 0" goes unnoticed here. Whoever changes a default in Options must change these
    // comparisons and the ones below with it.
    const bool battleFlags = o.battle >= 0 || o.battleMode != 0 || o.difficulty != 0 ||
                             o.plane >= 0 || o.autopilot || o.upgrades >= 0 || o.seedGiven;
    // Each branch asks for an empty error first, so a mistake found during the walk is the one
    // reported. o.frames is tested for presence, not value: even "--frames 0" clashes with
    // --replay.
    if (r.error.empty() && !o.replay.empty() && (battleFlags || !o.record.empty() || o.frames)) {
        r.error =
            "--replay takes the battle, seed and frames from its file: it goes without "
            "--battle, --mode, --difficulty, --plane, --autopilot, --upgrades, --seed, "
            "--frames and --record";
    } else if (r.error.empty() && !o.record.empty() && o.battle < 0) {
        r.error = "--record goes with --battle";
    } else if (r.error.empty() && o.battle < 0 && o.replay.empty() &&
               (o.battleMode != 0 || o.difficulty != 0 || o.plane >= 0 || o.autopilot ||
                o.upgrades >= 0)) {
        r.error = "--mode, --difficulty, --plane, --autopilot and --upgrades go with --battle";
    } else if (r.error.empty() && o.battle == 0 && o.battleMode == 1) {
        r.error = "--battle 0 is the tutorial, which has no boss mode";
    }
    return r;
}

}  // namespace host

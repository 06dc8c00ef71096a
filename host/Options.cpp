#include "host/Options.h"

#include <cerrno>
#include <cstdlib>

namespace host {

namespace {
bool toLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
}  // namespace

std::string usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless          run without a window (null renderer, dummy audio)\n"
           "  --frames N          stop after N frames\n"
           "  --seed S            seed the random generator with S\n"
           "  --save-dir DIR      keep saves and logs in DIR\n"
           "  --data-dir DIR      read the game's assets from DIR\n"
           "  --screenshot FILE@FRAME\n"
           "                      write a PNG of frame FRAME (from 1) to FILE; repeatable;\n"
           "                      works headless too (offscreen GL, no display needed)\n"
           "  --demo              show the engine's demo scene instead of the game\n"
           "  --preview FILE      show one effect (NAME.plist) or armature\n"
           "                      (NAME.ExportJson[:ARMATURE[:MOVEMENT]]) instead of the game\n"
           "  --battle-preview GATE\n"
           "                      fight gate GATE (1-6) with an autopiloted plane, no menus\n"
           "  --battle-demo       a plane firing a weapon of the content at a row of enemies\n"
           "  --stats             frame time, draw calls, quads, particles and allocations\n"
           "                      per frame in a corner; a STATS line (peaks, means) at the end\n"
           "  --version           print the version and exit\n"
           "  --help              print this help and exit\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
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
            if (!value(o.preview)) break;
        } else if (a == "--battle-preview") {
            long gate = 0;
            if (!value(v)) break;
            if (!toLong(v, gate) || gate < 1 || gate > 6) {
                r.error = "--battle-preview takes a gate from 1 to 6, not \"" + v + "\"";
                break;
            }
            o.battlePreview = static_cast<int>(gate);
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) break;
            if (!toLong(v, n) || n < 0) {
                r.error = "--frames takes a whole number of frames, not \"" + v + "\"";
                break;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) break;
            if (!toLong(v, o.seed)) {
                r.error = "--seed takes a whole number, not \"" + v + "\"";
                break;
            }
            o.seedGiven = true;
        } else if (a == "--save-dir") {
            if (!value(o.saveDir)) break;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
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
    return r;
}

}  // namespace host

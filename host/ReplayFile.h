#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/BattleState.h"

namespace host {

// One recorded battle run: what it started from and every input the game received, frame
// by frame, with the state of the battle every kCheckInterval frames. docs/replays.md
// describes the file; read() refuses anything that does not follow it, with the line.
struct Replay {
    static constexpr int kVersion = 1;
    static constexpr long kCheckInterval = 60;

    // One input, delivered before frame `frame` (counted from 1) runs.
    struct Event {
        enum class Kind {
            Touch,        // a finger: `phase` 0 began, 1 moved, 2 ended, 3 cancelled
            Key,          // the phone's keys: `value` 0 back, 1 menu
            Bomb,         // the bomb key or button
            Pause,        // the pause key or button
            MenuMove,     // the menu focus: `value` 0 left, 1 right, 2 up, 3 down
            MenuConfirm,  // the focused button pressed
            Focus,        // the window gained (`value` 1) or lost (0) focus
            Visible       // the window was shown (1) or minimised or hidden (0)
        };
        long frame = 1;
        Kind kind = Kind::Touch;
        int phase = 0;
        int id = 0;
        float x = 0, y = 0;
        int value = 0;
        bool operator==(const Event&) const = default;
    };
    struct Check {
        long frame = 0;
        std::uint64_t hash = 0;
        BattleState state;
    };
    // A value of the player's save as the run found it.
    struct SavedValue {
        enum class Type { Int, Bool, Text };
        Type type = Type::Int;
        std::string name;
        std::string value;  // decimal for Int, 0 or 1 for Bool
        bool operator==(const SavedValue&) const = default;
    };
    struct ContentFile {
        std::string path;  // relative to the data folder, with "/"
        std::uint64_t hash = 0;
        bool operator==(const ContentFile&) const = default;
    };

    std::uint64_t contentHash = 0;
    std::vector<ContentFile> content;
    std::optional<long> seed;  // none: the streams' built-in seeds
    int gate = 1;
    int mode = 0;  // 0 mission, 1 boss
    int difficulty = 0;
    int plane = -1;
    bool autoClose = false;  // the result screen closed by itself (a headless run)
    std::vector<SavedValue> save;
    std::vector<Event> events;
    std::vector<Check> checks;
    long frames = 0;  // frames the run lasted
    // The game ended by itself (the battle was left; the frame that ended it is not counted
    // in `frames`), rather than being stopped (the window closed, a frame limit).
    bool endedByItself = false;
};

// Writes `replay` to `path` (through a temporary file, so a crash leaves no half a file);
// false with `error` set when it cannot.
bool writeReplay(const std::string& path, const Replay& replay, std::string& error);
// Reads `path`; false with `error` naming the file, the line and what is wrong (an unknown
// version, a truncated file, a malformed line), leaving `replay` unspecified.
bool readReplay(const std::string& path, Replay& replay, std::string& error);

}  // namespace host

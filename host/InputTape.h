#pragma once

#include <memory>
#include <string>

#include "host/Options.h"
#include "host/ReplayFile.h"

namespace host {

// Records the input of a --battle run into a replay file, or plays one back in its place.
//
// The input is taken where the host hands it to the game, so any source of it records
// alike (the window's mouse and fingers, the keyboard, a game controller, the scripted
// finger): the touches and keys the engine's input queues deliver at a frame's start, the
// battle's bomb and pause, the menu focus's moves and presses, and the window's focus and
// visibility changes. A replay puts the same input in at the same frames, in place of the
// player's (the window's own input is ignored), and compares the battle with the recorded
// state every Replay::kCheckInterval frames. Both modes make the texture loader deliver in
// lockstep, so loading screens last the same number of frames on every machine.
//
// Frames count from 1, the first frame the program steps.
class InputTape {
public:
    // Loads the replay of --replay and puts its battle into `options` (gate, mode,
    // difficulty, plane, seed, frames); null with a message on stderr when the file cannot
    // be used.
    static std::unique_ptr<InputTape> openReplay(Options& options);
    // Starts recording into the file of --record; null with a message on stderr when that
    // file cannot be written.
    static std::unique_ptr<InputTape> startRecording(const Options& options);
    ~InputTape();
    InputTape(const InputTape&) = delete;
    InputTape& operator=(const InputTape&) = delete;

    // The tape in use, or null.
    static InputTape* active();
    bool isReplay() const { return m_replaying; }
    // The result screen closes by itself, as the recorded run's did.
    bool autoClose() const { return m_replay.autoClose; }

    // Before the battle is built, with the save folder in place: a recording notes the
    // player's save as it is; a replay puts the recorded one in its place (and says when
    // the content differs from the recording's). False (with a message) when it cannot.
    bool begin(const std::string& dataDir);
    // Before frame `frame` runs: a replay delivers the frame's recorded input.
    void beforeFrame(long frame);
    // After frame `frame` ran: the state check. False when a replay has diverged (the
    // difference is reported on stderr); the run should stop.
    bool afterFrame(long frame);
    // The run is over after `frames` frames, the game having ended by itself or not (the
    // window closed, the frame limit): a recording writes its file; a replay reports. The
    // exit status (0 for a faithful replay or a complete recording).
    int finish(long frames, bool endedByItself);

    // Inputs that reach the game outside the engine's queues (no-ops unless recording).
    static void noteBomb();
    static void notePause();
    static void noteMenuMove(int direction);  // 0 left, 1 right, 2 up, 3 down
    static void noteMenuConfirm();
    static void noteFocus(bool hasFocus);
    static void noteVisible(bool visible);

private:
    InputTape() = default;
    void note(Replay::Event event);
    void deliver(const Replay::Event& event);
    void watchQueues();

    std::string m_path;
    Replay m_replay;
    bool m_replaying = false;
    long m_frame = 0;
    std::size_t m_nextEvent = 0;
    std::size_t m_nextCheck = 0;
    bool m_diverged = false;
    bool m_contentChanged = false;
    long m_bypassed = 0;  // touches and keys a recording saw outside the queues
    std::string m_firstBypass;
};

}  // namespace host

/*
 * Records a run's input and periodic state checks into a replay, or plays one back and compares
 * the checks. A tape comes from startRecording() or openReplay(), then needs begin() before the
 * first frame, beforeFrame() and afterFrame() around each step, and finish() at the end. While
 * recording, queue observers catch touches and back or menu keys, and the static note functions
 * catch actions that act at once; both append to one event list stamped with the current frame.
 * While replaying, beforeFrame() walks that list with a cursor and afterFrame() stops the run at
 * the first check that differs.
 */
#include "host/InputTape.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "Classes/SaveKeys.h"
#include "engine/core/Format.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/ui/MenuFocus.h"
#include "host/BattleControls.h"
#include "host/ContentHash.h"
#include "host/Focus.h"

namespace host {

namespace {

using Event = Replay::Event;
using Kind = Event::Kind;
using Touches = engine::TouchDispatcher;
using Keys = engine::KeypadDispatcher;

// Gate flags exist for the tutorial (0) and the six gates.
constexpr int kLastGate = 6;

// A plain pointer that does not own the tape: the caller holds the unique_ptr, and the destructor
// clears this. Opening another tape replaces it.
InputTape*& activeTape() {
    static InputTape* tape = nullptr;
    return tape;
}

// Every key of the player's save, as the store holds it now (absent keys are left out).
std::vector<Replay::SavedValue> savedValues(engine::KeyValueStore& store) {
    using Type = Replay::SavedValue::Type;
    std::vector<Replay::SavedValue> values;
    auto add = [&](Type type, const std::string& name, const std::string& value) {
        values.push_back({type, name, value});
    };
    for (const auto& key : SaveKeys::kAllIntKeys) {
        // Values of all types are kept as text beside their type, which restoreSave() uses to
        // parse them back.
        if (store.hasKey(key.name)) add(Type::Int, key.name, std::to_string(key.read(store)));
    }
    for (const auto& key : SaveKeys::kAllBoolKeys) {
        if (store.hasKey(key.name)) add(Type::Bool, key.name, key.read(store) ? "1" : "0");
    }
    for (const auto& key : SaveKeys::kAllTextKeys) {
        if (store.hasKey(key.name)) add(Type::Text, key.name, key.read(store));
    }
    for (const auto& key : SaveKeys::kAllGateFlagKeys) {
        for (int gate = 0; gate <= kLastGate; ++gate) {
            const std::string name = key.nameFor(gate);
            if (store.hasKey(name)) add(Type::Bool, name, key.read(store, gate) ? "1" : "0");
        }
    }
    return values;
}

// Makes the store hold exactly `values` among the game's keys.
void restoreSave(engine::KeyValueStore& store, const std::vector<Replay::SavedValue>& values) {
    // Everything is removed first, because a key that was absent when recording must be absent
    // again and not keep this player's value.
    for (const auto& key : SaveKeys::kAllIntKeys) store.removeKey(key.name);
    for (const auto& key : SaveKeys::kAllBoolKeys) store.removeKey(key.name);
    for (const auto& key : SaveKeys::kAllTextKeys) store.removeKey(key.name);
    for (const auto& key : SaveKeys::kAllGateFlagKeys) {
        for (int gate = 0; gate <= kLastGate; ++gate) store.removeKey(key.nameFor(gate));
    }
    for (const Replay::SavedValue& v : values) {
        switch (v.type) {
            case Replay::SavedValue::Type::Int:
                // std::stoi throws on text that is no int, so an Int value must have the form
                // savedValues() writes.
                store.setIntegerForKey(v.name, std::stoi(v.value));
                break;
            case Replay::SavedValue::Type::Bool:
                store.setBoolForKey(v.name, v.value == "1");
                break;
            case Replay::SavedValue::Type::Text:
                store.setStringForKey(v.name, v.value);
                break;
        }
    }
    store.flush();
}

engine::MenuFocus::Direction direction(int value) {
    using D = engine::MenuFocus::Direction;
    // Indexed by the number GameInput::moveFocus() notes, which must be 0 to 3.
    constexpr D kDirections[] = {D::Left, D::Right, D::Up, D::Down};
    return kDirections[value];
}

}  // namespace

std::unique_ptr<InputTape> InputTape::openReplay(Options& options) {
    std::unique_ptr<InputTape> tape(new InputTape());
    std::string error;
    if (!readReplay(options.replay, tape->m_replay, error)) {
        std::fprintf(stderr, "zephyrix: cannot replay: %s\n", error.c_str());
        return nullptr;
    }
    const Replay& r = tape->m_replay;
    tape->m_path = options.replay;
    tape->m_replaying = true;
    // The recorded setup overrides whatever the options held, so the caller must start the battle
    // from them only after this returns.
    options.battle = r.gate;
    options.battleMode = r.mode;
    options.difficulty = r.difficulty;
    options.plane = r.plane;
    // The recorded events do the playing, so a second source of input would make the run diverge.
    options.autopilot = false;
    options.seedGiven = r.seed.has_value();
    options.seed = r.seed.value_or(0);
    // The frame in which the game ended by itself is not counted, but must run.
    options.frames = r.frames + (r.endedByItself ? 1 : 0);
    // Registered last, so a replay that cannot be read never leaves a pointer to a destroyed tape.
    activeTape() = tape.get();
    return tape;
}

std::unique_ptr<InputTape> InputTape::startRecording(const Options& options) {
    // Better now than after a whole battle: the file must be writable where it is asked for.
    const std::string probe = options.record + ".part";
    // Append mode creates the file if needed. The temporary stream is closed again before the
    // probe is removed.
    if (!std::ofstream(probe, std::ios::binary | std::ios::app)) {
        std::fprintf(stderr, "zephyrix: cannot record: cannot write \"%s\"\n", probe.c_str());
        return nullptr;
    }
    std::remove(probe.c_str());
    std::unique_ptr<InputTape> tape(new InputTape());
    Replay& r = tape->m_replay;
    tape->m_path = options.record;
    r.gate = options.battle;
    r.mode = options.battleMode;
    r.difficulty = options.difficulty;
    r.plane = options.plane;
    r.autoClose = options.headless;
    // Without a given seed the field stays empty, and openReplay() then leaves seedGiven false as
    // well.
    if (options.seedGiven) r.seed = options.seed;
    activeTape() = tape.get();
    return tape;
}

InputTape::~InputTape() {
    // The observers capture this tape, so they must be gone before its memory is.
    Touches::shared().setObserver(nullptr);
    Keys::shared().setObserver(nullptr);
    engine::TextureCache::shared().setLockstep(false);
    // A newer tape may have taken the place and must stay registered.
    if (activeTape() == this) activeTape() = nullptr;
}

InputTape* InputTape::active() {
    return activeTape();
}

bool InputTape::begin(const std::string& dataDir) {
    // Checked before the store or the texture cache is touched, so a wrong directory changes
    // nothing.
    const std::vector<Replay::ContentFile> content = hashContent(dataDir);
    if (content.empty()) {
        std::fprintf(stderr, "zephyrix: no data tables under \"%s\"\n", dataDir.c_str());
        return false;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    engine::TextureCache::shared().setLockstep(true);
    if (!m_replaying) {
        m_replay.content = content;
        m_replay.contentHash = contentHash(content);
        // The save is taken before the first frame, since playing may change it; the replay starts
        // from these values.
        m_replay.save = savedValues(store);
        watchQueues();
        return true;
    }
    const std::uint64_t now = contentHash(content);
    if (now != m_replay.contentHash) {
        // Different content is no failure in itself: the run goes on, and the flag only adds a
        // hint to later messages. The checks decide whether the change mattered.
        m_contentChanged = true;
        std::fprintf(stderr,
                     "zephyrix: replay \"%s\" was recorded with other content (content %016" PRIx64
                     ", now %016" PRIx64 "): %s; playing it all the same\n",
                     m_path.c_str(), m_replay.contentHash, now,
                     describeContentChange(m_replay.content, content).c_str());
    }
    // This replaces the game's keys in the shared store and flushes them; nothing here puts the
    // earlier values back.
    restoreSave(store, m_replay.save);
    return true;
}

void InputTape::watchQueues() {
    Touches::shared().setObserver(
        [this](Touches::Phase phase, int id, const engine::Point& p, bool fromQueue) {
            // A replay feeds touches only through the queue, so one that came another way could
            // not be repeated faithfully. It is counted instead of recorded, and finish() then
            // fails the recording.
            if (!fromQueue) {
                // The counter is still 0 only for the first bypass, touch or key, so that is the
                // one described.
                if (m_bypassed++ == 0) {
                    m_firstBypass =
                        "finger " + std::to_string(id) + " at frame " + std::to_string(m_frame);
                }
                return;
            }
            Event e;
            e.kind = Kind::Touch;
            e.phase = static_cast<int>(phase);
            e.id = id;
            e.x = p.x;
            e.y = p.y;
            note(e);
        });
    Keys::shared().setObserver([this](Keys::Key key, bool fromQueue) {
        if (!fromQueue) {
            if (m_bypassed++ == 0) m_firstBypass = "a key at frame " + std::to_string(m_frame);
            return;
        }
        Event e;
        e.kind = Kind::Key;
        // Back is stored as 0 and Menu as 1; deliver() reads them the same way.
        e.value = key == Keys::Key::Back ? 0 : 1;
        note(e);
    });
}

void InputTape::note(Event event) {
    // Callers leave the frame unset. Frames only grow during a run, so the list stays sorted,
    // which the cursor in beforeFrame() relies on.
    event.frame = m_frame;
    m_replay.events.push_back(event);
}

void InputTape::beforeFrame(long frame) {
    m_frame = frame;
    if (!m_replaying) return;
    const std::vector<Event>& events = m_replay.events;
    // With events at frames 3, 3 and 7, the call for frame 3 delivers two and leaves the third
    // waiting. The cursor never goes back.
    while (m_nextEvent < events.size() && events[m_nextEvent].frame <= frame) {
        deliver(events[m_nextEvent++]);
    }
}

// The queued kinds reach the game at the frame's start, after the immediate ones, as the
// window's own input does.
void InputTape::deliver(const Event& e) {
    switch (e.kind) {
        case Kind::Touch:
            Touches::shared().queue(static_cast<Touches::Phase>(e.phase), e.id, {e.x, e.y});
            break;
        case Kind::Key:
            Keys::shared().queue(e.value == 0 ? Keys::Key::Back : Keys::Key::Menu);
            break;
        case Kind::Bomb:
            BattleControls::bomb();
            break;
        case Kind::Pause:
            BattleControls::pause();
            break;
        case Kind::MenuMove:
            engine::MenuFocus::shared().move(direction(e.value));
            break;
        case Kind::MenuConfirm:
            // No fallback tap here: if the recorded confirm caused one, its two touches follow as
            // events of their own.
            engine::MenuFocus::shared().confirm();
            break;
        case Kind::Focus:
            notifyFocus(e.value == 1);
            break;
        case Kind::Visible:
            notifyVisibility(e.value == 1);
            break;
    }
}

bool InputTape::afterFrame(long frame) {
    // Recording and replay check on the same multiples, so their checks line up by frame number.
    if (frame % Replay::kCheckInterval != 0) return true;
    Replay::Check check;
    check.frame = frame;
    check.state = BattleState::capture();
    // Hashed from the live state at full precision, while the positions and lives in the file are
    // rounded to hundredths.
    check.hash = check.state.hash();
    if (!m_replaying) {
        m_replay.checks.push_back(check);
        return true;
    }
    const std::vector<Replay::Check>& checks = m_replay.checks;
    while (m_nextCheck < checks.size() && checks[m_nextCheck].frame < frame) ++m_nextCheck;
    // A frame without a recorded check passes.
    if (m_nextCheck == checks.size() || checks[m_nextCheck].frame != frame) return true;
    const Replay::Check& recorded = checks[m_nextCheck++];
    const BattleState& was = recorded.state;
    // The random generator's draw count and state are compared by themselves, so a run that drew
    // differently fails here even if the hashes agree.
    if (recorded.hash == check.hash && was.randomDraws == check.state.randomDraws &&
        was.lrand48State == check.state.lrand48State) {
        return true;
    }
    m_diverged = true;
    std::string what = describeDifference(was, check.state);
    // Only the hash can see a difference smaller than the file's rounding, so the field-by-field
    // description may come out empty.
    if (what.empty()) {
        what = engine::format("the state hash is %016" PRIx64 " (recorded %016" PRIx64
                              "): a position or life differs by less than the hundredth the "
                              "file keeps",
                              check.hash, recorded.hash);
    }
    std::fprintf(stderr, "zephyrix: replay \"%s\": frame %ld differs from the recording: %s\n",
                 m_path.c_str(), frame, what.c_str());
    if (m_contentChanged) {
        std::fputs("zephyrix: (the content changed since the recording: see above)\n", stderr);
    }
    // This makes runFrames() leave its loop; finish() later returns 1 without a second report.
    return false;
}

// Returns 0 for success and 1 for failure. A recording is written here and nowhere earlier, so a
// run that never gets this far leaves no replay.
int InputTape::finish(long frames, bool endedByItself) {
    if (!m_replaying) {
        m_replay.frames = frames;
        m_replay.endedByItself = endedByItself;
        // What went in during the frame that ended the run changed nothing a replay checks.
        std::erase_if(m_replay.events, [frames](const Event& e) { return e.frame > frames; });
        std::string error;
        if (!writeReplay(m_path, m_replay, error)) {
            std::fprintf(stderr, "zephyrix: cannot record: %s\n", error.c_str());
            return 1;
        }
        // Tested after writing, so the replay file exists even though the result is a failure.
        if (m_bypassed > 0) {
            std::fprintf(stderr,
                         "zephyrix: %ld touches or keys reached the game outside the input "
                         "queues (the first: %s); the replay \"%s\" cannot reproduce them\n",
                         m_bypassed, m_firstBypass.c_str(), m_path.c_str());
            return 1;
        }
        std::printf("recorded %ld frames, %zu inputs into \"%s\"\n", frames, m_replay.events.size(),
                    m_path.c_str());
        return 0;
    }
    if (m_diverged) return 1;
    // Catches runs that passed every check but ended at another point. If a recorded battle ended
    // by itself after 500 frames, the replay may run 501; should it not end in the last one, 501
    // frames are counted and this reports it.
    if (frames != m_replay.frames || endedByItself != m_replay.endedByItself) {
        auto how = [](bool ended) { return ended ? "ended" : "was stopped"; };
        std::fprintf(stderr,
                     "zephyrix: replay \"%s\": the run %s after %ld frames; the recorded one %s "
                     "after %ld\n",
                     m_path.c_str(), how(endedByItself), frames, how(m_replay.endedByItself),
                     m_replay.frames);
        return 1;
    }
    std::printf("replay: %ld frames and %zu state checks as recorded%s\n", frames,
                m_replay.checks.size(),
                m_contentChanged ? " (though the content changed since the recording)" : "");
    return 0;
}

void InputTape::noteBomb() {
    InputTape* tape = active();
    // A replaying tape takes no notes. deliver() calls functions that note their input, such as
    // notifyFocus(), and appending then would grow the event list while beforeFrame() is reading
    // from it.
    if (tape && !tape->m_replaying) tape->note({.kind = Kind::Bomb});
}

void InputTape::notePause() {
    InputTape* tape = active();
    if (tape && !tape->m_replaying) tape->note({.kind = Kind::Pause});
}

void InputTape::noteMenuMove(int direction) {
    InputTape* tape = active();
    if (tape && !tape->m_replaying) tape->note({.kind = Kind::MenuMove, .value = direction});
}

void InputTape::noteMenuConfirm() {
    InputTape* tape = active();
    if (tape && !tape->m_replaying) tape->note({.kind = Kind::MenuConfirm});
}

void InputTape::noteFocus(bool hasFocus) {
    InputTape* tape = active();
    if (tape && !tape->m_replaying) tape->note({.kind = Kind::Focus, .value = hasFocus ? 1 : 0});
}

// Gets repeated reports too, because notifyVisibility() drops repeats only afterwards; a replay
// sends them through the same filter.
void InputTape::noteVisible(bool visible) {
    InputTape* tape = active();
    if (tape && !tape->m_replaying) tape->note({.kind = Kind::Visible, .value = visible ? 1 : 0});
}

}  // namespace host

#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MovementAIBase;

// The flight paths of a battle's enemies, kept for reuse: every enemy takes a new path at
// each step of its wave or of its own chain, and a new one costs its particle storage,
// its node and a copy of its file name.
//
// `obtain` hands out a path in exactly the state MovementAIBase::create gives (the same
// description applied anew, every setting and counter from the start, no delegate). A
// path given back waits for the next one of its file once it is off its parent and held
// by the pool alone; one given back in this frame waits for the next frame, as it may be
// inside its own update still. The pool keeps every path it made until it goes away.
//
// It makes paths ahead of need: as many as asked for before the fight (`reserve`), and
// once a file runs out, half as many again as it has, so a battle busier than before makes
// them in a few frames rather than one in each.
class MovementAIPool {
public:
    MovementAIPool();
    MovementAIPool(const MovementAIPool&) = delete;
    MovementAIPool& operator=(const MovementAIPool&) = delete;
    ~MovementAIPool();

    // A path of `file`; null (logged by the emitter) when the file cannot be read.
    // Borrowed: add it to a parent at once.
    MovementAIBase* obtain(const std::string& file);
    // `path`, made by this pool, is no longer used by its owner.
    void giveBack(MovementAIBase* path);
    // Makes paths of `file` until `count` of them are idle (the file is read now); stops
    // when it cannot be read.
    void reserve(const std::string& file, std::size_t count);
    // Paths made so far, in use or idle.
    std::size_t size() const { return m_all.size(); }

private:
    struct Idle {
        MovementAIBase* path;
        std::uint64_t since;  // the frame it was given back on, or kMadeAhead
    };
    static constexpr std::uint64_t kMadeAhead = UINT64_MAX;
    struct Kind {
        std::string file;
        std::vector<Idle> idle;  // room for every path of the kind
        std::size_t made = 0;
    };
    Kind& kindOf(const std::string& file);
    // A new path of `kind`, kept; null when the file cannot be read.
    MovementAIBase* make(Kind& kind);

    std::vector<Kind> m_kinds;
    std::vector<MovementAIBase*> m_all;  // retained
};

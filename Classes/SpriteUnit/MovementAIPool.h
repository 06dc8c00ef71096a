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
class MovementAIPool {
public:
    MovementAIPool() = default;
    MovementAIPool(const MovementAIPool&) = delete;
    MovementAIPool& operator=(const MovementAIPool&) = delete;
    ~MovementAIPool();

    // A path of `file`; null (logged by the emitter) when the file cannot be read.
    // Borrowed: add it to a parent at once.
    MovementAIBase* obtain(const std::string& file);
    // `path`, made by this pool, is no longer used by its owner.
    void giveBack(MovementAIBase* path);
    // Paths made so far, in use or idle.
    std::size_t size() const { return m_all.size(); }

private:
    struct Idle {
        MovementAIBase* path;
        std::uint64_t since;  // the frame it was given back on
    };
    struct Kind {
        std::string file;
        std::vector<Idle> idle;
    };
    Kind& kindOf(const std::string& file);

    std::vector<Kind> m_kinds;
    std::vector<MovementAIBase*> m_all;  // retained
};

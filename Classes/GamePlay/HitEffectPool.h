#pragma once

#include <string>
#include <vector>

namespace engine {
class ParticleEmitter;
}

// The one-shot effects that bullet hits play, kept for reuse once they finish: a busy
// battle plays several per frame, and a new emitter costs its pool, its scheduler entry
// and a look-up of its file each time.
//
// An emitter handed out plays once where the caller adds it and leaves its parent when
// it is done, like an emitter made with auto-remove on; it then waits for the next hit
// of the same file. Like every emitter that does not choose, it draws on the cosmetic
// random stream, so reuse changes nothing about the battle. The pool keeps every emitter it made
// until it goes away itself.
//
// It makes emitters ahead of need: as many as asked for before the fight (`reserve`), and
// once a file runs out, half as many again as it has, so a battle busier than before makes
// them in a few frames rather than one in each.
class HitEffectPool {
public:
    HitEffectPool() = default;
    HitEffectPool(const HitEffectPool&) = delete;
    HitEffectPool& operator=(const HitEffectPool&) = delete;
    ~HitEffectPool();

    // An idle emitter of "<name>.plist", started and with auto-remove on; null (logged by
    // the emitter) when the file cannot be read. Borrowed: add it to a parent at once.
    engine::ParticleEmitter* obtain(const std::string& name);
    // Makes emitters of "<name>.plist" until `count` of them are idle (the file is read
    // now); nothing when it cannot be read.
    void reserve(const std::string& name, std::size_t count);
    // Emitters made so far, in use or idle.
    std::size_t size() const { return m_all.size(); }

private:
    class PooledEmitter;
    struct Kind {
        std::string name;
        std::vector<PooledEmitter*> idle;  // room for every emitter of the kind
        std::size_t made = 0;
    };
    std::size_t kindOf(const std::string& name);
    // A new emitter of `kind`, counted and kept; null when the file cannot be read.
    PooledEmitter* make(std::size_t kind);
    void giveBack(PooledEmitter* emitter);

    std::vector<Kind> m_kinds;
    std::vector<PooledEmitter*> m_all;  // retained
};

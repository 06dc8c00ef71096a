#pragma once

#include "Classes/Synthesize.h"
#include "engine/scene/Sprite.h"

// One gate's planet on the level select's carousel. It stands on point `MinIndex` of path
// `MaxIndex` (the slot it travels from); a locked gate carries the lock overlay.
class GateItemNew : public engine::Sprite {
public:
    // Autoreleased; null when the picture cannot be loaded.
    static GateItemNew* create(const char* file);

    // Shows the lock overlay exactly when `unlocked` is false; the overlay is made on the
    // first call that needs it.
    void initLock(bool unlocked);
    // The lock overlay (child), or null while none was needed.
    engine::Sprite* getLock() const { return m_lock; }
    bool isLocked() const { return m_lock && m_lock->isVisible(); }

    ZX_SYNTHESIZE(int, MaxIndex)
    ZX_SYNTHESIZE(int, MinIndex)

private:
    engine::Sprite* m_lock = nullptr;
};

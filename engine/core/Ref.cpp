/*
 * Ids come from an atomic counter, but the reference count is a plain integer, so one object must
 * not be retained or released from two threads at once.
 */
#include "engine/core/Ref.h"

#include <atomic>
#include <cassert>

#include "engine/core/AutoreleasePool.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Ref::Ref() : m_id(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}

Ref::~Ref() = default;

void Ref::retain() {
    assert(m_refCount > 0 && "retain on a released object");
    ++m_refCount;
}

void Ref::release() {
    assert(m_refCount > 0 && "release on a released object");
    if (--m_refCount > 0) return;
    // At 0, a retain inside the hook would trip the assert.
    m_refCount = 1;
    if (keepOnLastRelease()) return;
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

}  // namespace engine

/*
 * Replaces the global operator new and delete with versions over malloc and free that count
 * allocations per thread. The new forms all go through allocate or allocateAligned, which bump the
 * calling thread's counter and then try until memory arrives or no new-handler is installed. The
 * nothrow forms turn the resulting exception into null. The delete forms are plain calls to free,
 * which accepts blocks from both malloc and aligned_alloc.
 */
#include "engine/core/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Plain data: usable from the first allocation of a thread, before any constructor ran.
thread_local std::uint64_t t_allocations = 0;

// Counts the request once, before the loop, so retries add nothing and a request that ends in
// bad_alloc still counts.
void* allocate(std::size_t size) {
    ++t_allocations;
    // malloc(0) may return null, which the loop would take for exhaustion, while operator new must
    // return a real pointer for size 0.
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        // Fetched again on each pass, because a handler may install another one or remove itself.
        // A handler that returns without freeing memory or changing the handler keeps this loop
        // spinning.
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    ++t_allocations;
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    // Size 20 with alignment 16 gives 35 / 16 * 16 = 32. Size 0 rounds to 0, so one whole
    // alignment unit is requested instead.
    for (;;) {
        if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace engine {

// Reading allocates nothing, so the difference between two readings is exactly what the code
// between them allocated on this thread.
std::uint64_t allocationsOnThisThread() {
    return t_allocations;
}

}  // namespace engine

// Every replaceable form, so that no allocation bypasses the count and every block goes
// back to the allocator it came from (sanitizer runtimes bring their own forms otherwise).
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
// Catches everything, not just bad_alloc: a new-handler may throw something else, and an exception
// leaving a noexcept function ends the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
// Deleting null needs no check, since free ignores it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is unused: free works from the pointer alone.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

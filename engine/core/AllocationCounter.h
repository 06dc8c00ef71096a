#pragma once

#include <cstdint>

namespace engine {

// Heap allocations made through operator new by the calling thread since it started.
// The engine replaces the global operator new and delete (over malloc and free) to keep
// this count; the frame statistics report its growth per frame, and tests that a steady
// battle allocates nothing read it around a few frames. Per thread, so that the count of
// the main thread does not depend on what loader or audio threads happen to do.
std::uint64_t allocationsOnThisThread();

}  // namespace engine

#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::shared() {
    // Never destroyed: objects still pending when the program ends stay reachable instead
    // of being dropped with the pool (and reported as leaks).
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may run destructors that autorelease more objects; keep going until
    // the pool is empty so none of them outlives the frame.
    // The two lists trade storage, so a frame that autoreleases allocates nothing for the
    // pool once both have grown; a drain from inside a release gets a list of its own.
    std::vector<Ref*> nested;
    std::vector<Ref*>& batch = m_draining ? nested : m_releasing;
    const bool outermost = !m_draining;
    m_draining = true;
    while (!m_objects.empty()) {
        batch.swap(m_objects);
        for (Ref* r : batch) r->release();
        batch.clear();
    }
    if (outermost) m_draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine

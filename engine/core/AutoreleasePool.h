#pragma once

#include <vector>

namespace engine {

class Ref;

// The one pool of pending releases. The director drains it at the end of every frame,
// after the scene has been visited, so objects created during a frame survive that frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases every pending object once, in the order they were added. Objects
    // autoreleased while draining are released in the same drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_releasing;  // the batch being released (storage kept)
    bool m_draining = false;
};

}  // namespace engine

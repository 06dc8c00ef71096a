#pragma once

#include <mutex>
#include <vector>

namespace engine {
class Layer;
}

// Owner of the back-key queue: the layers on screen that take the back key, sorted by
// their z-order (ascending); only the last one, the top, has the back key enabled.
// Layers are not owned: the scene graph owns them.
class Application {
public:
    static void AddToQueue(engine::Layer* layer);
    static void RemoveFromQueue(engine::Layer* layer);
    // The top layer, or null when the queue is empty.
    static engine::Layer* GetTopOfQueue();

    static std::vector<engine::Layer*> m_keyPadDelegates;

private:
    static std::mutex& mutex();
    static engine::Layer* topLocked();
    static void sortLocked();
    static std::mutex* m_mtx;
    static bool s_bMutexInitialised;
};

// The queue's ordering: by each layer's own z-order within its parent.
bool keyPadDelegateCompare(engine::Layer* a, engine::Layer* b);

/*
 * Decides which layer gets the back key. The public functions take the lock and then work through
 * the two Locked helpers on one shared, sorted list. Adding a layer may take the key from the old
 * top, and removing the top passes it to the layer below.
 */
#include "Classes/CustomUI/Application.h"

#include <algorithm>

#include "engine/scene/Layer.h"

std::vector<engine::Layer*> Application::m_keyPadDelegates;
std::mutex* Application::m_mtx = nullptr;
bool Application::s_bMutexInitialised = false;

bool keyPadDelegateCompare(engine::Layer* a, engine::Layer* b) {
    return a->getZOrder() < b->getZOrder();
}

std::mutex& Application::mutex() {
    if (!s_bMutexInitialised) {
        m_mtx = new std::mutex();
        s_bMutexInitialised = true;
    }
    return *m_mtx;
}

// The caller must already hold the lock. Calling GetTopOfQueue from the functions below instead
// would lock the same non-recursive mutex twice.
engine::Layer* Application::topLocked() {
    return m_keyPadDelegates.empty() ? nullptr : m_keyPadDelegates.back();
}

void Application::sortLocked() {
    // Stable, so of two layers with equal z-orders the one queued later stays above.
    std::stable_sort(m_keyPadDelegates.begin(), m_keyPadDelegates.end(), keyPadDelegateCompare);
}

engine::Layer* Application::GetTopOfQueue() {
    std::lock_guard<std::mutex> lock(mutex());
    return topLocked();
}

void Application::AddToQueue(engine::Layer* layer) {
    if (!layer) return;
    std::lock_guard<std::mutex> lock(mutex());
    engine::Layer* oldTop = topLocked();
    // Switched off first, so a layer that does not end up on top leaves without the key.
    layer->setKeypadEnabled(false);
    const bool wasEmpty = m_keyPadDelegates.empty();
    m_keyPadDelegates.push_back(layer);
    if (wasEmpty) {
        layer->setKeypadEnabled(true);
        return;
    }
    sortLocked();
    engine::Layer* newTop = topLocked();
    // With a layer of z-order 5 on top, adding one of 3 changes nothing, while adding another 5
    // takes the key.
    if (newTop != oldTop) {
        if (oldTop) oldTop->setKeypadEnabled(false);
        newTop->setKeypadEnabled(true);
    }
}

void Application::RemoveFromQueue(engine::Layer* layer) {
    std::lock_guard<std::mutex> lock(mutex());
    if (m_keyPadDelegates.empty()) return;
    // Has to be read before the erase, which changes what the top is.
    const bool wasTop = topLocked() == layer;
    auto it = std::find(m_keyPadDelegates.begin(), m_keyPadDelegates.end(), layer);
    if (it != m_keyPadDelegates.end()) m_keyPadDelegates.erase(it);
    sortLocked();
    if (wasTop) {
        layer->setKeypadEnabled(false);
        if (engine::Layer* top = topLocked()) top->setKeypadEnabled(true);
    }
}

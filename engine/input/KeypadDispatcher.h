#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class KeypadDelegate;

// Delivers the back key (and the menu key) to every registered delegate, in the order
// they registered. Delegates are not owned; one removed during dispatch is not called.
class KeypadDispatcher {
public:
    static KeypadDispatcher& shared();

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool isRegistered(const KeypadDelegate* delegate) const;

    enum class Key { Back, Menu };
    void dispatchKey(Key key);
    // Queued for the start of the next frame (see Director).
    void queue(Key key);
    void dispatchQueued();

    // Sees every key the queue delivers (`fromQueue` true, just before delivery) and every
    // one dispatched directly from outside a delivery (false). An empty function removes it.
    using Observer = std::function<void(Key key, bool fromQueue)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

private:
    std::vector<KeypadDelegate*> m_delegates;
    void deliver(Key key);

    std::vector<Key> m_queue;
    Observer m_observer;
    int m_delivering = 0;
};

}  // namespace engine

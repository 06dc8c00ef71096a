#pragma once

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

private:
    std::vector<KeypadDelegate*> m_delegates;
    std::vector<Key> m_queue;
};

}  // namespace engine

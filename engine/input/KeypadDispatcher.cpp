/*
 * Hands back and menu keys to borrowed delegates. A key comes straight through dispatchKey or from
 * the queue that dispatchQueued empties, and both routes end in deliver. A depth count raised
 * around each delivery keeps dispatchKey from reporting to the observer a key that a handler
 * sends.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/input/TouchDelegate.h"

namespace engine {

KeypadDispatcher& KeypadDispatcher::shared() {
    static KeypadDispatcher* d = new KeypadDispatcher();
    return *d;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate && !isRegistered(delegate)) m_delegates.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto it = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (it != m_delegates.end()) *it = nullptr;
    std::erase(m_delegates, nullptr);
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void KeypadDispatcher::dispatchKey(Key key) {
    if (m_observer && m_delivering == 0) m_observer(key, false);
    ++m_delivering;
    deliver(key);
    --m_delivering;
}

void KeypadDispatcher::deliver(Key key) {
    // Snapshot: a handler may register or remove delegates (itself included).
    std::vector<KeypadDelegate*> snapshot = m_delegates;
    for (KeypadDelegate* d : snapshot) {
        // The copy may still hold a delegate that an earlier handler removed and destroyed, so
        // membership is checked before the pointer is used.
        if (!isRegistered(d)) continue;
        if (key == Key::Back) {
            d->keyBackClicked();
        } else {
            d->keyMenuClicked();
        }
    }
}

void KeypadDispatcher::queue(Key key) {
    m_queue.push_back(key);
}

void KeypadDispatcher::dispatchQueued() {
    std::vector<Key> keys;
    // Emptied before delivery, so a key queued by a handler waits for the next call.
    keys.swap(m_queue);
    for (Key k : keys) {
        if (m_observer) m_observer(k, true);
        ++m_delivering;
        deliver(k);
        --m_delivering;
    }
}

}  // namespace engine

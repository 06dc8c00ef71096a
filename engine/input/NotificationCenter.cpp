/*
 * Keeps a list of observers and calls the matching ones when a name is posted. Removal only marks
 * an observer; compact() deletes marked ones once no post is running, so posts may nest and
 * handlers may add or remove observers.
 */
#include "engine/input/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter* c = new NotificationCenter();
    return *c;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* sender) {
    if (!target || !selector) return;
    for (Observer* o : m_observers) {
        // Selector and sender are not compared: the first registration for a target and name stays
        // in force.
        if (!o->removed && o->target == target && o->name == name) return;
    }
    m_observers.push_back(new Observer{target, selector, name, sender});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (Observer* o : m_observers) {
        if (o->target == target && o->name == name) o->removed = true;
    }
    compact();
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int n = 0;
    for (Observer* o : m_observers) {
        if (o->target == target && !o->removed) {
            o->removed = true;
            ++n;
        }
    }
    compact();
    return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_posting;
    // Observers added by handlers land past this count. Indexing is needed because such an add may
    // reallocate the vector.
    const std::size_t count = m_observers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Observer* o = m_observers[i];
        if (o->removed || o->name != name) continue;
        // A null sender matches any object, while an observer with a sender misses posts made with
        // a null object.
        if (o->sender && o->sender != object) continue;
        (o->target->*(o->selector))(object);
    }
    --m_posting;
    compact();
}

std::size_t NotificationCenter::observerCount() const {
    return static_cast<std::size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                                  [](const Observer* o) { return !o->removed; }));
}

void NotificationCenter::compact() {
    // An outer post may still hold a pointer to a marked observer.
    if (m_posting > 0) return;
    std::erase_if(m_observers, [](Observer* o) {
        if (!o->removed) return false;
        delete o;
        return true;
    });
}

}  // namespace engine

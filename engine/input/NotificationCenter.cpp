/*
 * Calls the member functions registered under a name when that name is posted. Adding takes a
 * record from the spares or allocates one, removing only flags it, and compact later unlinks
 * flagged records and refills the spares. Compaction waits until no post is running, because
 * postNotification walks the list by index and posts may nest.
 */
#include "engine/input/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter* c = new NotificationCenter();
    return *c;
}

NotificationCenter::NotificationCenter() {
    m_observers.reserve(4 * kSpareObservers);
    m_spare.reserve(kSpareObservers);
    // Each spare has room for a 32-character name, so reusing one for a name up to that length
    // allocates nothing.
    while (m_spare.size() < kSpareObservers) {
        auto* spare = new Observer{nullptr, nullptr, {}, nullptr};
        spare->name.reserve(kNameRoom);
        m_spare.push_back(spare);
    }
}

NotificationCenter::~NotificationCenter() {
    for (Observer* o : m_observers) delete o;
    for (Observer* o : m_spare) delete o;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, std::string_view name,
                                     Ref* sender) {
    if (!target || !selector) return;
    // `sender` is not compared: a second add of the same target and name with another sender is
    // dropped and the first filter stays.
    for (Observer* o : m_observers) {
        if (!o->removed && o->target == target && o->name == name) return;
    }
    Observer* o = m_spare.empty() ? new Observer{} : m_spare.back();
    if (!m_spare.empty()) m_spare.pop_back();
    o->target = target;
    o->selector = selector;
    o->name.assign(name);  // in the kept name's room
    o->sender = sender;
    o->removed = false;
    m_observers.push_back(o);
}

void NotificationCenter::removeObserver(Ref* target, std::string_view name) {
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

void NotificationCenter::postNotification(std::string_view name, Ref* object) {
    ++m_posting;
    // Taken before a handler runs: with 3 observers at the start, one added by a handler lands at
    // index 3 and is not reached.
    const std::size_t count = m_observers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Observer* o = m_observers[i];
        if (o->removed || o->name != name) continue;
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
    if (m_posting > 0) return;
    std::erase_if(m_observers, [this](Observer* o) {
        if (!o->removed) return false;
        // With 64 spares already held, the next removed record is freed instead.
        if (m_spare.size() < kSpareObservers) {
            m_spare.push_back(o);
        } else {
            delete o;
        }
        return true;
    });
}

}  // namespace engine

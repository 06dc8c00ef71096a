#pragma once

#include <string>
#include <vector>

#include "engine/core/Callbacks.h"

namespace engine {

// Named notifications. Observers are a target plus a member function taking the posted
// object. Observers are called in the order they were added; one removed during a post
// is not called afterwards in that post; one added during a post is first called by the
// next post. Targets are not owned: remove them before they die.
class NotificationCenter {
public:
    static NotificationCenter& shared();

    // Adding the same (target, name) twice is ignored. `sender`, when not null, limits
    // the observer to posts from that sender.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                     Ref* sender = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Removes every observer of `target`; returns how many.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount() const;

private:
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* sender;
        bool removed = false;
    };
    std::vector<Observer*> m_observers;
    int m_posting = 0;
    void compact();
};

}  // namespace engine

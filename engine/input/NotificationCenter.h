#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callbacks.h"

namespace engine {

// Named notifications. Observers are a target plus a member function taking the posted
// object. Observers are called in the order they were added; one removed during a post
// is not called afterwards in that post; one added during a post is first called by the
// next post. Targets are not owned: remove them before they die.
//
// Observers removed are kept for the next ones added (and some are made with the centre),
// so that a battle adding and removing observers as its waves and bosses come and go
// allocates nothing for them.
class NotificationCenter {
public:
    static NotificationCenter& shared();
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Adding the same (target, name) twice is ignored. `sender`, when not null, limits
    // the observer to posts from that sender.
    void addObserver(Ref* target, SEL_CallFuncO selector, std::string_view name,
                     Ref* sender = nullptr);
    void removeObserver(Ref* target, std::string_view name);
    // Removes every observer of `target`; returns how many.
    int removeAllObservers(Ref* target);
    void postNotification(std::string_view name, Ref* object = nullptr);
    std::size_t observerCount() const;

    static constexpr std::size_t kSpareObservers = 64;
    static constexpr std::size_t kNameRoom = 32;

private:
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* sender;
        bool removed = false;
    };
    std::vector<Observer*> m_observers;
    std::vector<Observer*> m_spare;  // removed, kept for the next added
    int m_posting = 0;
    void compact();
};

}  // namespace engine

#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchDelegate;

// Routes touches to delegates.
//
// For each touch event, targeted delegates are served first, by priority (lower first;
// equal priorities in the order they were added). A targeted delegate sees a touch's
// moved/ended/cancelled only if its began returned true; if it also swallows, delegates
// served after it never see that touch. Standard delegates then receive the touches no
// targeted delegate swallowed, by priority too. Delegates added or removed while an event
// is being dispatched take effect from the next event (a removed one is not called again
// in the current event, though); so do priority changes. A finger that begins again while
// the dispatcher still thinks it is down (its end was lost) is cancelled first.
//
// Delegates are not owned.
class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    // Priority of a registered delegate (targeted or standard), or 0.
    int priorityOf(const TouchDelegate* delegate) const;
    // Moves a registered delegate to `priority` (after the others already there); the
    // touches it has claimed stay claimed.
    void setPriority(TouchDelegate* delegate, int priority);

    // Ignores every touch while false.
    void setDispatchEvents(bool on) { m_enabled = on; }
    bool isDispatchEvents() const { return m_enabled; }

    // Immediate dispatch of one finger's event (design units).
    void touchBegan(int id, const Point& p);
    void touchMoved(int id, const Point& p);
    void touchEnded(int id, const Point& p);
    void touchCancelled(int id, const Point& p);
    // Cancels every finger still down (the app lost focus, or a test starts afresh).
    void cancelAllTouches();

    // Queued dispatch: the host queues events as they arrive; the director delivers
    // them at the start of the next frame, in arrival order.
    enum class Phase { Began, Moved, Ended, Cancelled };
    void queue(Phase phase, int id, const Point& p);
    void dispatchQueued();

    // Sees every event the queue delivers (`fromQueue` true, just before it is delivered)
    // and every one a caller dispatches directly from outside any dispatch (`fromQueue`
    // false); the events the dispatcher makes itself (the cancel of a finger that began
    // again, cancelAllTouches) and those a delegate sends while handling one are not
    // reported. An input recorder uses it. An empty function removes it.
    using Observer = std::function<void(Phase phase, int id, const Point& p, bool fromQueue)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        int priority = 0;
        bool targeted = true;
        bool swallows = false;
        std::vector<int> claimed;  // touch ids this targeted delegate claimed
        bool removed = false;
        bool reprioritize = false;  // move to `newPriority` once the event is over
        int newPriority = 0;
    };
    struct Queued {
        Phase phase;
        int id;
        Point p;
    };

    void dispatch(Phase phase, Touch& touch);
    void deliver(Phase phase, int id, const Point& p);
    void observeDirect(Phase phase, int id, const Point& p);
    void addHandler(Handler* h);
    // Ends or cancels a finger that is down: it is forgotten, then the event is delivered.
    void finishTouch(Phase phase, int id, const Point& p);
    void applyPendingChanges();
    void insertSorted(std::vector<Handler*>& list, Handler* h);
    Handler* find(const TouchDelegate* d) const;
    // The finger `id` in m_touches, or the place it would go.
    std::vector<Touch>::iterator fingerAt(int id);
    std::vector<Touch>::iterator finger(int id);  // end() when that finger is not down

    std::vector<Handler*> m_targeted;
    std::vector<Handler*> m_standard;
    std::vector<Handler*> m_toAdd;
    int m_dispatching = 0;              // depth: a handler may dispatch a touch of its own
    std::vector<Touch*> m_singleTouch;  // the list handed to standard delegates
    bool m_enabled = true;
    // Fingers currently down, by id (ascending): a list kept with room for a hand's
    // fingers, so putting one down allocates nothing.
    std::vector<Touch> m_touches;
    std::vector<Queued> m_queue;
    std::vector<Queued> m_delivering;  // the queue being delivered (storage kept)
    bool m_deliveringQueue = false;
    Observer m_observer;
    int m_internal = 0;  // depth of deliveries the observer has seen or must not see
};

}  // namespace engine

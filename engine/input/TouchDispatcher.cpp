/*
 * Tracks the fingers that are down and passes their events to targeted delegates, then to standard
 * ones. Queued events go through deliver into the same touch methods that direct callers use;
 * these update the finger list first and then call dispatch with a copy of the touch. While
 * m_dispatching is above zero the handler lists keep their size and order: additions wait in
 * m_toAdd, removals and priority changes are flags, and applyPendingChanges carries them out when
 * the outermost event ends. A second depth, m_internal, keeps the observer from hearing an event
 * twice.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/input/TouchDelegate.h"

namespace engine {

namespace {
// Fingers and claims the dispatcher keeps room for: a hand's worth.
constexpr std::size_t kFingersKept = 10;
}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
    static TouchDispatcher* d = [] {
        auto* made = new TouchDispatcher();
        made->m_touches.reserve(kFingersKept);
        return made;
    }();
    return *d;
}

// With fingers 1 and 4 down, asking for 3 gives the position of 4: inserting there keeps the ids
// ascending, and finger() sees the different id and reports 3 as not down.
std::vector<Touch>::iterator TouchDispatcher::fingerAt(int id) {
    return std::lower_bound(m_touches.begin(), m_touches.end(), id,
                            [](const Touch& t, int wanted) { return t.id < wanted; });
}

std::vector<Touch>::iterator TouchDispatcher::finger(int id) {
    auto it = fingerAt(id);
    return it != m_touches.end() && it->id == id ? it : m_touches.end();
}

TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* d) const {
    for (Handler* h : m_targeted) {
        if (h->delegate == d && !h->removed) return h;
    }
    for (Handler* h : m_standard) {
        if (h->delegate == d && !h->removed) return h;
    }
    return nullptr;
}

// The upper bound puts a newcomer after its equals: adding 5 to priorities 0, 5, 5, 10 places it
// at index 3. The list must already be sorted for the search to work.
void TouchDispatcher::insertSorted(std::vector<Handler*>& list, Handler* h) {
    auto pos = std::upper_bound(
        list.begin(), list.end(), h,
        [](const Handler* a, const Handler* b) { return a->priority < b->priority; });
    list.insert(pos, h);
}

// Takes ownership of `h`. A delegate found in either list keeps its existing handler and priority,
// and the new one is freed; during an event that check is left to applyPendingChanges.
void TouchDispatcher::addHandler(Handler* h) {
    if (m_dispatching) {
        m_toAdd.push_back(h);
        return;
    }
    if (find(h->delegate)) {
        delete h;
        return;
    }
    insertSorted(h->targeted ? m_targeted : m_standard, h);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) return;
    auto* h = new Handler{delegate, priority, true, swallows, {}, false, false, 0};
    // A handler registered during play claims its first finger without allocating.
    h->claimed.reserve(kFingersKept);
    addHandler(h);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (delegate) addHandler(new Handler{delegate, priority, false, false, {}, false, false, 0});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    // A pending add of the same delegate is cancelled.
    std::erase_if(m_toAdd, [&](Handler* h) {
        if (h->delegate != delegate) return false;
        delete h;
        return true;
    });
    // Flagged rather than deleted, since a dispatch further up the stack may be holding this very
    // handler.
    for (auto* list : {&m_targeted, &m_standard}) {
        for (Handler* h : *list) {
            if (h->delegate == delegate) h->removed = true;
        }
    }
    if (!m_dispatching) applyPendingChanges();
}

void TouchDispatcher::removeAllDelegates() {
    for (Handler* h : m_toAdd) delete h;
    m_toAdd.clear();
    for (auto* list : {&m_targeted, &m_standard}) {
        for (Handler* h : *list) h->removed = true;
    }
    if (!m_dispatching) applyPendingChanges();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return find(delegate) != nullptr;
}

// During an event this still gives the old priority after setPriority, and 0 for a delegate whose
// addition is pending.
int TouchDispatcher::priorityOf(const TouchDelegate* delegate) const {
    Handler* h = find(delegate);
    return h ? h->priority : 0;
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    // Added during this event and not in the lists yet: it will arrive with the new one.
    for (Handler* pending : m_toAdd) {
        if (pending->delegate == delegate) pending->priority = priority;
    }
    Handler* h = find(delegate);
    if (!h) return;
    h->reprioritize = true;
    h->newPriority = priority;
    if (!m_dispatching) applyPendingChanges();
}

// Must run only at depth zero, as it deletes and moves handlers. Removals go first and additions
// last, so a delegate removed and added again in one event ends up with its new handler.
void TouchDispatcher::applyPendingChanges() {
    for (auto* list : {&m_targeted, &m_standard}) {
        std::erase_if(*list, [](Handler* h) {
            if (!h->removed) return false;
            delete h;
            return true;
        });
        // Handlers to be moved are all taken out before one is put back, because a changed
        // priority left in place would unsort the list that insertSorted searches.
        std::vector<Handler*> moved;
        std::erase_if(*list, [&](Handler* h) {
            if (!h->reprioritize) return false;
            moved.push_back(h);
            return true;
        });
        for (Handler* h : moved) {
            h->reprioritize = false;
            h->priority = h->newPriority;
            insertSorted(*list, h);
        }
    }
    std::vector<Handler*> adds;
    adds.swap(m_toAdd);
    for (Handler* h : adds) {
        // Also catches a delegate added twice during the event: the first is in its list by now,
        // so the second is freed.
        if (find(h->delegate)) {
            delete h;
            continue;
        }
        insertSorted(h->targeted ? m_targeted : m_standard, h);
    }
}

void TouchDispatcher::dispatch(Phase phase, Touch& touch) {
    if (!m_enabled) return;
    ++m_dispatching;
    bool swallowed = false;
    // Walk by index over what was registered when the event started.
    const std::size_t targetedCount = m_targeted.size();
    for (std::size_t i = 0; i < targetedCount && !swallowed; ++i) {
        Handler* h = m_targeted[i];
        if (h->removed) continue;
        auto claimed = std::find(h->claimed.begin(), h->claimed.end(), touch.id);
        if (phase == Phase::Began) {
            if (h->delegate->ccTouchBegan(&touch)) {
                // A delegate that removed itself while claiming gets no claim recorded, yet its
                // swallowing still counts for this event.
                if (!h->removed) h->claimed.push_back(touch.id);
                swallowed = h->swallows;
            }
        } else if (claimed != h->claimed.end()) {
            if (phase == Phase::Moved) {
                h->delegate->ccTouchMoved(&touch);
            } else {
                // Erased before the call: a handler that dispatches touches of its own can change
                // `claimed` and invalidate the iterator.
                h->claimed.erase(claimed);
                if (phase == Phase::Ended) {
                    h->delegate->ccTouchEnded(&touch);
                } else {
                    h->delegate->ccTouchCancelled(&touch);
                }
            }
            // Only a claimant can stop the event. If a non-swallowing delegate at priority 0 and a
            // swallowing one at 10 both claimed finger 3, its move reaches both and then no later
            // delegate.
            swallowed = h->swallows;
        }
    }
    if (!swallowed) {
        // The outermost event reuses one list; a handler's own event gets a list of its own.
        std::vector<Touch*> nested;
        std::vector<Touch*>& touches = m_dispatching == 1 ? m_singleTouch : nested;
        touches.assign(1, &touch);
        const std::size_t standardCount = m_standard.size();
        for (std::size_t i = 0; i < standardCount; ++i) {
            Handler* h = m_standard[i];
            if (h->removed) continue;
            switch (phase) {
                case Phase::Began:
                    h->delegate->ccTouchesBegan(touches);
                    break;
                case Phase::Moved:
                    h->delegate->ccTouchesMoved(touches);
                    break;
                case Phase::Ended:
                    h->delegate->ccTouchesEnded(touches);
                    break;
                case Phase::Cancelled:
                    h->delegate->ccTouchesCancelled(touches);
                    break;
            }
        }
    }
    if (--m_dispatching == 0) applyPendingChanges();
}

namespace {

// A broken driver or host can report NaN or infinite positions; one of them would stick
// to whatever follows the finger (the plane, a scroll offset) for good.
bool isFinite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

// Called before the touch methods check anything, so the observer also hears direct events that
// are then dropped, such as a move of a finger that is not down.
void TouchDispatcher::observeDirect(Phase phase, int id, const Point& p) {
    if (m_observer && m_internal == 0 && m_dispatching == 0) m_observer(phase, id, p, false);
}

void TouchDispatcher::touchBegan(int id, const Point& p) {
    observeDirect(Phase::Began, id, p);
    if (!isFinite(p)) return;
    if (auto down = finger(id); down != m_touches.end()) {
        ++m_internal;
        // m_internal is raised so that this cancel, which no caller sent, is not reported.
        touchCancelled(id, down->location);
        --m_internal;
    }
    // The place is searched for again, since the cancel and its handlers may have changed the
    // list. All three positions start equal, so the first delta is zero.
    Touch& t = *m_touches.insert(fingerAt(id), Touch{id, p, p, p});
    // Handlers get a copy because they may put down or lift fingers, which shifts the elements of
    // m_touches.
    Touch copy = t;
    dispatch(Phase::Began, copy);
}

void TouchDispatcher::touchMoved(int id, const Point& p) {
    observeDirect(Phase::Moved, id, p);
    auto it = finger(id);
    // A move to a non-finite position leaves the stored one alone, so the next delta is measured
    // from the last good position.
    if (it == m_touches.end() || !isFinite(p)) return;
    it->previousLocation = it->location;
    it->location = p;
    Touch copy = *it;
    dispatch(Phase::Moved, copy);
}

void TouchDispatcher::finishTouch(Phase phase, int id, const Point& p) {
    auto it = finger(id);
    if (it == m_touches.end()) return;
    Touch copy = *it;
    copy.previousLocation = copy.location;
    // The finger is released all the same, where it was last seen.
    if (isFinite(p)) copy.location = p;
    // `p` may refer to this element's own location, as when touchBegan cancels, so it is read
    // before the erase. The finger is gone before handlers run, so a cancelAllTouches from one of
    // them does not finish it twice.
    m_touches.erase(it);
    dispatch(phase, copy);
}

void TouchDispatcher::touchEnded(int id, const Point& p) {
    observeDirect(Phase::Ended, id, p);
    finishTouch(Phase::Ended, id, p);
}

void TouchDispatcher::touchCancelled(int id, const Point& p) {
    observeDirect(Phase::Cancelled, id, p);
    finishTouch(Phase::Cancelled, id, p);
}

void TouchDispatcher::cancelAllTouches() {
    ++m_internal;
    while (!m_touches.empty()) {
        // Copied because touchCancelled erases the element. The front is read afresh each round,
        // as handlers may change the list too.
        const Touch t = m_touches.front();
        touchCancelled(t.id, t.location);
    }
    --m_internal;
}

void TouchDispatcher::queue(Phase phase, int id, const Point& p) {
    m_queue.push_back({phase, id, p});
}

void TouchDispatcher::dispatchQueued() {
    // The two lists swap storage every frame, so a finger that moves every frame allocates
    // nothing once both have grown; a dispatch from inside a delivery gets a list of its own.
    std::vector<Queued> nested;
    std::vector<Queued>& events = m_deliveringQueue ? nested : m_delivering;
    // Events that handlers queue from here on go to the emptied m_queue and wait for the next
    // dispatchQueued.
    events.swap(m_queue);
    // Read before the flag is set, so that a nested call does not clear it while the outer loop is
    // still walking m_delivering.
    const bool outermost = !m_deliveringQueue;
    m_deliveringQueue = true;
    for (const Queued& e : events) {
        if (m_observer) m_observer(e.phase, e.id, e.p, true);
        // The observer has just heard this event, and the raised depth stops observeDirect from
        // reporting it again as a direct one.
        ++m_internal;
        deliver(e.phase, e.id, e.p);
        --m_internal;
    }
    events.clear();
    if (outermost) m_deliveringQueue = false;
}

void TouchDispatcher::deliver(Phase phase, int id, const Point& p) {
    switch (phase) {
        case Phase::Began:
            touchBegan(id, p);
            break;
        case Phase::Moved:
            touchMoved(id, p);
            break;
        case Phase::Ended:
            touchEnded(id, p);
            break;
        case Phase::Cancelled:
            touchCancelled(id, p);
            break;
    }
}

}  // namespace engine

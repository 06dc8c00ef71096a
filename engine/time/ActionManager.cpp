/*
 * Keeps a list of entries, one per target, and steps their actions frame by frame. A lookup by
 * target finds an entry, while the list fixes the stepping order. Removal only nulls an action's
 * slot or marks an entry dead; compact() later erases these and hands entries back for reuse.
 * During update() that is put off to the end of the frame, so positions in both lists stay valid
 * while actions add or remove others.
 */
#include "engine/time/ActionManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Action.h"

namespace engine {

ActionManager::ActionManager() {
    m_entries.reserve(kTargetsKept);
    // Nothing to prepare here: the Entry constructor already reserves room for its actions.
    m_index.reserve(kTargetsKept, [](Entry&) {});
    m_startCounts.reserve(kTargetsKept);
}

ActionManager::~ActionManager() {
    // Entries in the list are not among the index's spares, so they are deleted here. Their
    // actions are released without being stopped.
    for (Entry* e : m_entries) {
        for (Action* a : e->actions) safeRelease(a);
        delete e;
    }
}

ActionManager::Entry* ActionManager::find(Node* target) const {
    return m_index.find(target);
}

ActionManager::Entry* ActionManager::newEntry(Node* target, bool paused) {
    Entry* e = m_index.obtain();
    e->target = target;
    // A reused entry comes back as it was left, so each field is reset; clear() keeps the vector's
    // capacity.
    e->actions.clear();
    e->paused = paused;
    e->dead = false;
    m_entries.push_back(e);
    m_index.insert(target, e);
    return e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager: action %llu is already running; not started again",
            static_cast<unsigned long long>(action->objectId()));
        return;
    }
    Entry* e = find(target);
    if (!e) e = newEntry(target, paused);
    action->retain();
    // Stored before it starts, so a removal made from within startWithTarget finds it.
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::clearSlot(Entry& e, std::size_t index, bool stopAction) {
    Action* a = e.actions[index];
    // Emptied before stop() runs, so a nested removal finds nothing here and cannot release the
    // action twice.
    e.actions[index] = nullptr;
    if (!a) return;
    // A target being destroyed has a count of 0; its actions must not touch it.
    if (stopAction) {
        if (e.target->retainCount() > 0) {
            a->stop();
        } else {
            a->forgetTarget();
        }
    }
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            clearSlot(*e, i, true);
            break;
        }
    }
    if (!m_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            clearSlot(*e, i, true);
            break;
        }
    }
    if (!m_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = m_index.find(target);
    if (!e) return;
    // Unindexed first: an action added to this target by a stop() below gets a fresh entry instead
    // of joining the dead one.
    m_index.erase(target);
    e->dead = true;
    for (std::size_t i = 0; i < e->actions.size(); ++i) clearSlot(*e, i, true);
    if (!m_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

std::size_t ActionManager::totalRunningActions() const {
    std::size_t n = 0;
    for (const auto& [target, e] : m_index) n += numberOfRunningActionsInTarget(target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    Entry* e = find(target);
    // Remember the pause so actions started later wait too.
    if (!e) e = newEntry(target, true);
    e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::compact() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry* e = *it;
        std::erase(e->actions, nullptr);
        if (e->dead || (e->actions.empty() && !e->paused)) {
            // A dead entry has already left the index, and its target may since have a new entry
            // there that must stay.
            if (!e->dead) m_index.erase(e->target);
            m_index.giveBack(e);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Only what exists when the frame starts runs this frame.
    const std::size_t targetCount = m_entries.size();
    m_startCounts.resize(targetCount);
    // Counted for all targets up front: if the first target's action adds a third action to a
    // later target holding two, that one still steps only two this frame.
    for (std::size_t ti = 0; ti < targetCount; ++ti)
        m_startCounts[ti] = m_entries[ti]->actions.size();
    for (std::size_t ti = 0; ti < targetCount; ++ti) {
        Entry* e = m_entries[ti];
        if (e->dead || e->paused) continue;
        RefPtr<Node> keep(e->target);
        const std::size_t actionCount = m_startCounts[ti];
        for (std::size_t i = 0; i < actionCount && !e->dead && !e->paused; ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            RefPtr<Action> keepAction(a);
            a->step(dt);
            // Slots are not reused during the update, so a changed slot means this action was
            // removed.
            if (e->dead || e->actions[i] != a) continue;  // removed while stepping
            if (a->isDone()) {
                a->stop();
                // stop() may have removed it already.
                if (!e->dead && e->actions[i] == a) clearSlot(*e, i, false);
            }
        }
    }
    m_updating = false;
    compact();
}

}  // namespace engine

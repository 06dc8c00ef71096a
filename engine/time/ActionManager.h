#pragma once

#include <cstddef>
#include <vector>

#include "engine/time/EntryIndex.h"

namespace engine {

class Action;
class Node;

// Runs actions on nodes. Targets are stepped in the order their first action was added,
// and each target's actions in the order they were added. An action added during a step
// first runs on the next frame; one removed during a step is not stepped again, and a
// target paused during a step has its remaining actions wait from then on. Running
// actions are retained; targets are not (a node removes its actions when it is cleaned up
// or destroyed), but a target is kept alive while its actions are being stepped.
//
// Removing an action stops it (`Action::stop` runs, so e.g. a blink restores visibility),
// except while its target is being destroyed. A finished action is stopped and dropped
// after its last step.
class ActionManager {
public:
    // Targets a busy scene has at once (a battle: up to about 170) and actions one of them
    // runs at once; the manager keeps room for them from the start.
    static constexpr std::size_t kTargetsKept = 256;
    static constexpr std::size_t kActionsKept = 4;

    ActionManager();
    ~ActionManager();

    // Starts `action` on `target` now (its startWithTarget runs immediately). An action
    // that is already running somewhere is refused (logged). `paused` applies only when
    // the manager holds no actions or pause state for the target yet; otherwise the
    // target's pause state holds.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // The first running action with `tag` on `target`, or null. Borrowed.
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    // Advances every running action by `dt` seconds.
    void update(float dt);

    std::size_t totalRunningActions() const;

private:
    struct Entry {
        Entry() { actions.reserve(kActionsKept); }
        Node* target = nullptr;
        std::vector<Action*> actions;  // retained; null once removed
        bool paused = false;
        bool dead = false;
    };
    Entry* find(Node* target) const;
    Entry* newEntry(Node* target, bool paused);
    void clearSlot(Entry& e, std::size_t index, bool stopAction);
    void compact();

    std::vector<Entry*> m_entries;
    EntryIndex<Node, Entry> m_index;
    std::vector<std::size_t> m_startCounts;
    bool m_updating = false;
};

}  // namespace engine

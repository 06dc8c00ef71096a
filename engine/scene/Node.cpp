/*
 * Builds and maintains a tree of nodes and walks it for entering, exiting, cleanup and drawing. A
 * parent retains its children and keeps them sorted by z-order, then by arrival, and drawing
 * relies on that order. Setters only mark the local matrix stale; it is rebuilt when next asked
 * for, and visit multiplies the matrices down the tree. Timers and actions live in the director's
 * scheduler and action manager, keyed by node: they start paused on a node that is not running,
 * resume in onEnter and pause in onExit. Hooks may change the tree while it is walked, so the
 * lifecycle walks use held copies of the child lists.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/time/Action.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace {
// Shared by all nodes and raised on each insertion, so a later arrival has the higher number
// whichever parent it joins.
std::uint64_t g_arrivalCounter = 0;

Scheduler& scheduler() {
    return Director::shared().getScheduler();
}
ActionManager& actions() {
    return Director::shared().getActionManager();
}
}  // namespace

Node::Node() = default;

// Children get no exit or cleanup call here: they lose their parent pointer and the reference
// taken in addChild. A child that someone else still retains lives on as a parentless node, so the
// pointer must be cleared before the release.
Node::~Node() {
    // Nothing may call back into a dead node.
    scheduler().unscheduleAllForTarget(this);
    actions().removeAllActionsFromTarget(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    safeRelease(m_userObject);
}

Node* Node::create() {
    return createWithInit<Node>();
}

bool Node::init() {
    return true;
}

// Puts a detached node back to its starting state. A node that has a parent, has children or is
// running is refused before anything is touched, so false means it is unchanged. A field added to
// the node needs its reset here too, or its old value leaks into the next use.
bool Node::resetForReuse() {
    if (m_parent || !m_children.empty() || m_running) return false;
    scheduler().unscheduleAllForTarget(this);
    actions().removeAllActionsFromTarget(this);
    m_tag = kInvalidTag;
    m_zOrder = 0;
    m_orderOfArrival = 0;
    m_userData = nullptr;
    safeRelease(m_userObject);
    // The destructor and the next setUserObject both work on this pointer, so it must not keep
    // naming an object already let go.
    m_userObject = nullptr;
    m_position = {};
    m_anchorPoint = {};
    m_contentSize = {};
    m_scaleX = m_scaleY = 1;
    m_rotation = 0;
    m_skewX = m_skewY = 0;
    m_ignoreAnchorPoint = false;
    m_visible = true;
    m_drawnByParent = false;
    m_color = colors::white;
    m_opacity = 255;
    m_cascadeColor = m_cascadeOpacity = false;
    m_transform = {};
    m_transformDirty = true;
    return true;
}

void Node::setUserObject(Ref* object) {
    assignRetained(m_userObject, object);
}

// --- hierarchy ---

void Node::insertChild(Node* child, int z) {
    child->m_zOrder = z;
    child->m_orderOfArrival = ++g_arrivalCounter;
    // The binary search needs the list already sorted by the same rule. The new child has the
    // highest arrival number, so it lands behind siblings of equal z: with z values -1, 0, 0, 5, a
    // new child of z 0 goes to index 3.
    auto pos = std::upper_bound(
        m_children.begin(), m_children.end(), child, [](const Node* a, const Node* b) {
            return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder
                                              : a->m_orderOfArrival < b->m_orderOfArrival;
        });
    m_children.insert(pos, child);
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->m_zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->m_tag);
}

// The other overloads end here, passing the child's own z-order or tag for what the caller left
// out. A refused child keeps its old tag, z-order and parent, because every check comes before the
// first change.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->m_parent) {
        log("addChild: node %llu already has a parent; not added",
            static_cast<unsigned long long>(child->objectId()));
        return;
    }
    // The walk starts at this node itself, so adding a node to itself is refused as well as adding
    // one of its ancestors.
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child) {
            // The tree would become a loop: drawing and removal would never end.
            log("addChild: a node cannot be added below itself");
            return;
        }
    }
    // Balanced by one release in detachChild, removeAllChildrenWithCleanup or the destructor.
    child->retain();
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child, zOrder);
    // A running parent has already had its own enter calls, so the child gets both now. Under a
    // parent that is not running, the child waits for the parent's onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Searches direct children only, in draw order; when several share the tag, the one drawn first is
// returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : m_children) {
        if (c->m_tag == tag) return c;
    }
    return nullptr;
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // This extra hold keeps the child alive through the hooks and past the release below, even if
    // a hook drops every other reference.
    RefPtr<Node> child = m_children[index];
    // The exit hook may remove the child itself; that nested removal must not exit it again.
    if (m_running && child->m_running) child->onExit();
    // Look the child up again: the hooks may have changed our children, or taken it off.
    auto find = [&] { return std::find(m_children.begin(), m_children.end(), child.get()); };
    if (find() == m_children.end()) return;
    // Cleanup runs while the child is still listed and still has its parent. It may itself take
    // the child off, so the position is looked up once more before erasing; an iterator from
    // before the hooks could be invalid.
    if (cleanup) child->cleanup();
    auto it = find();
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

// Does nothing without a parent. The parent's reference goes, so a node that nobody else holds may
// be destroyed before this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Taking the list away first means that hooks see no children: a nested removeChild finds
    // nothing to remove twice, and a child added by a hook goes into the fresh list and stays.
    old.swap(m_children);
    for (Node* child : old) {
        if (m_running) child->onExit();
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
        child->release();
    }
    // The list keeps its room for the next children (a node emptied again and again in
    // play, such as the bullets riding on a plane), unless some came while it emptied.
    old.clear();
    if (m_children.empty()) m_children.swap(old);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    // Inserting gives a new arrival number, so the child moves behind siblings of equal z even
    // when its z-order does not change. The parent's reference carries over, with no retain or
    // release.
    insertChild(child, zOrder);
}

void Node::setZOrder(int z) {
    // With a parent, the change must go through its list: writing m_zOrder directly would break
    // the sorting that insertChild and visit depend on. Without one, the value is kept for
    // addChild(child).
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_zOrder = z;
    }
}

// --- properties ---

void Node::setPosition(const Point& p) {
    m_position = p;
    m_transformDirty = true;
}

void Node::setAnchorPoint(const Point& anchor) {
    m_anchorPoint = anchor;
    m_transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    m_transformDirty = true;
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPoint = ignore;
    m_transformDirty = true;
}

void Node::setScale(float s) {
    m_scaleX = m_scaleY = s;
    m_transformDirty = true;
}

void Node::setScaleX(float s) {
    m_scaleX = s;
    m_transformDirty = true;
}

void Node::setScaleY(float s) {
    m_scaleY = s;
    m_transformDirty = true;
}

void Node::setRotation(float degreesClockwise) {
    m_rotation = degreesClockwise;
    m_transformDirty = true;
}

void Node::setSkewX(float degrees) {
    m_skewX = degrees;
    m_transformDirty = true;
}

void Node::setSkewY(float degrees) {
    m_skewY = degrees;
    m_transformDirty = true;
}

// Recurses upwards as long as each parent cascades, and stops at the first that does not. Channels
// multiply as fractions of 255 and round down: 200 under a parent's 128 gives 200 * 128 / 255 =
// 100. This is the same arithmetic as in visit.
Color3B Node::getDisplayedColor() const {
    if (!m_parent || !m_parent->m_cascadeColor) return m_color;
    Color3B p = m_parent->getDisplayedColor();
    return {static_cast<std::uint8_t>(m_color.r * p.r / 255),
            static_cast<std::uint8_t>(m_color.g * p.g / 255),
            static_cast<std::uint8_t>(m_color.b * p.b / 255)};
}

// Follows the opacity cascade flag, which is separate from the colour one. Visibility plays no
// part: a hidden node still reports its opacity.
std::uint8_t Node::getDisplayedOpacity() const {
    if (!m_parent || !m_parent->m_cascadeOpacity) return m_opacity;
    return static_cast<std::uint8_t>(m_opacity * m_parent->getDisplayedOpacity() / 255);
}

// --- transforms ---

AffineTransform Node::nodeToParentTransform() const {
    if (!m_transformDirty) return m_transform;
    const Point anchor = getAnchorPointInPoints();
    Point pos = m_position;
    // Moves the anchor's target by the anchor itself, so that an unrotated, unscaled, unskewed
    // node has its origin, not its anchor, at m_position.
    if (m_ignoreAnchorPoint) pos += anchor;

    // parent = T(pos) · R(rotation, clockwise) · K(skew) · S(scale) · T(-anchor)
    const float r = degreesToRadians(m_rotation);
    // Zero rotation skips the trigonometry and gives exactly 1 and 0. The minus sign on sr in the
    // matrices makes positive angles clockwise with y pointing up: at 90 degrees the local point
    // (1, 0) turns to (0, -1).
    const float cr = m_rotation == 0 ? 1 : std::cos(r), sr = m_rotation == 0 ? 0 : std::sin(r);
    if (m_skewX == 0 && m_skewY == 0) {
        // The common case, multiplied out: most nodes move every frame and never skew.
        const float a = cr * m_scaleX, b = -sr * m_scaleX, c = sr * m_scaleY, d = cr * m_scaleY;
        // The translation is chosen so that the anchor lands on pos. With scale 2, no rotation,
        // anchor (10, 20) and pos (100, 100), it is (80, 60), and the anchor maps to 2 * 10 + 80 =
        // 100 and 2 * 20 + 60 = 100. It must stay equal to the full product below with zero skew.
        m_transform = {a,
                       b,
                       c,
                       d,
                       pos.x - (a * anchor.x + c * anchor.y),
                       pos.y - (b * anchor.x + d * anchor.y)};
        m_transformDirty = false;
        return m_transform;
    }
    AffineTransform rot{cr, -sr, sr, cr, 0, 0};
    AffineTransform skew{
        1, std::tan(degreesToRadians(m_skewY)), std::tan(degreesToRadians(m_skewX)), 1, 0, 0};
    AffineTransform scale{m_scaleX, 0, 0, m_scaleY, 0, 0};
    AffineTransform t = AffineTransform::translation(pos.x, pos.y)
                            .concat(rot)
                            .concat(skew)
                            .concat(scale)
                            .concat(AffineTransform::translation(-anchor.x, -anchor.y));
    m_transform = t;
    m_transformDirty = false;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's matrix goes on the left, so a local point passes through the nearest parent
    // first and the root last.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
    return t;
}

Point Node::convertToNodeSpace(const Point& world) const {
    return worldToNodeTransform().apply(world);
}

Point Node::convertToWorldSpace(const Point& local) const {
    return nodeToWorldTransform().apply(local);
}

// Measures from the anchor instead of the node's origin: the world position of the anchor itself
// gives (0, 0).
Point Node::convertToNodeSpaceAR(const Point& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// In the parent's space and from the content size alone; children reaching outside it are not
// counted.
Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, m_contentSize.width, m_contentSize.height});
}

// --- lifecycle ---

namespace {

// The children of a node as they were when a walk over them began, held: a hook may add
// or remove siblings. The lists are kept per depth of nesting and reused, so walking the
// tree allocates only while they grow (units come and go every few frames in a battle).
class ChildrenSnapshot {
public:
    // Claims the list of the current depth and moves the depth on, so a walk started inside a hook
    // gets a list of its own. Snapshots must therefore end in the reverse order of their creation,
    // as locals do.
    explicit ChildrenSnapshot(const std::vector<Node*>& children) : m_list(listAt(s_depth++)) {
        take(children);
    }
    ~ChildrenSnapshot() {
        // Releasing may free a child whose own walks then take the next depth's list.
        m_list.clear();
        --s_depth;
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;

    void take(const std::vector<Node*>& children) {
        m_list.clear();
        m_list.insert(m_list.end(), children.begin(), children.end());
    }
    auto begin() { return m_list.begin(); }
    auto end() { return m_list.end(); }

private:
    static std::vector<RefPtr<Node>>& listAt(std::size_t depth) {
        // Held by pointer: growing this list must not move one that a walk is using.
        while (s_lists.size() <= depth) {
            s_lists.push_back(std::make_unique<std::vector<RefPtr<Node>>>());
        }
        return *s_lists[depth];
    }
    static thread_local std::vector<std::unique_ptr<std::vector<RefPtr<Node>>>> s_lists;
    static thread_local std::size_t s_depth;

    std::vector<RefPtr<Node>>& m_list;
};

thread_local std::vector<std::unique_ptr<std::vector<RefPtr<Node>>>> ChildrenSnapshot::s_lists;
thread_local std::size_t ChildrenSnapshot::s_depth = 0;

}  // namespace

// Children enter before this node's timers resume and before it counts as running. The parent
// check skips a child that an earlier sibling's hook has taken off; the snapshot still holds it,
// so reading it is valid.
void Node::onEnter() {
    ChildrenSnapshot kids(m_children);
    for (auto& c : kids) {
        if (c->m_parent == this) c->onEnter();
    }
    resumeSchedulerAndActions();
    m_running = true;
    // Children added by those hooks joined while this node was not running yet.
    kids.take(m_children);
    for (auto& c : kids) {
        // The running check leaves out children already entered in the first pass, and those that
        // addChild entered at once because this node was running by then.
        if (c->m_parent == this && !c->m_running) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    ChildrenSnapshot kids(m_children);
    for (auto& c : kids) {
        if (c->m_parent == this) c->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so that a child added by one of their hooks is not entered
    // by addChild under a node that is leaving.
    m_running = false;
    ChildrenSnapshot kids(m_children);
    for (auto& c : kids) {
        if (c->m_parent == this) c->onExit();
    }
}

// Removes timers and actions for the whole subtree, where onExit only pauses them. A node detached
// without cleanup thus keeps them and resumes them when it next enters.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildrenSnapshot kids(m_children);
    for (auto& c : kids) c->cleanup();
}

// --- drawing ---

void Node::visit(DrawList& list, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                 const Color3B& parentColor) {
    // Leaves out the whole subtree, not just this node's own drawing.
    if (!m_visible) return;
    const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    const std::uint8_t opacity = static_cast<std::uint8_t>(m_opacity * parentOpacity / 255);
    const Color3B color{static_cast<std::uint8_t>(m_color.r * parentColor.r / 255),
                        static_cast<std::uint8_t>(m_color.g * parentColor.g / 255),
                        static_cast<std::uint8_t>(m_color.b * parentColor.b / 255)};
    // Without cascading, children start afresh from 255 and white, which also cuts off what this
    // node inherited: at opacity 128 with the flag off, a child is still visited with 255.
    const std::uint8_t childOpacity = m_cascadeOpacity ? opacity : 255;
    const Color3B childColor = m_cascadeColor ? color : colors::white;

    // Children of negative z are drawn beneath this node and the rest above it. One index serves
    // both loops because the list is sorted by z; a child marked m_drawnByParent is passed over
    // with its subtree.
    std::size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) {
        if (!m_children[i]->m_drawnByParent)
            m_children[i]->visit(list, world, childOpacity, childColor);
    }
    draw(list, world, opacity, color);
    for (; i < m_children.size(); ++i) {
        if (!m_children[i]->m_drawnByParent)
            m_children[i]->visit(list, world, childOpacity, childColor);
    }
}

// --- actions ---

Action* Node::runAction(Action* action) {
    // Added paused while the node is not running; onEnter then starts it.
    if (action) actions().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, const_cast<Node*>(this));
}
std::size_t Node::numberOfRunningActions() const {
    return actions().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- timers ---

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a plain pointer to this node, not a reference, so it must be unscheduled
    // before the node dies, as the destructor does.
    scheduler().scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::kRepeatForever, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    scheduler().scheduleSelector(selector, this, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // A delay of 0 still waits for the next tick.
    scheduler().scheduleSelector(selector, this, 0, 0, delay, !m_running);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler().unscheduleSelector(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler().isScheduled(selector, const_cast<Node*>(this));
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::setSchedulerAndActionsPaused(bool paused) {
    if (paused) {
        pauseSchedulerAndActions();
    } else {
        resumeSchedulerAndActions();
    }
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class DrawList;

// A node of the scene graph.
//
// Geometry: `position` is where the anchor point sits in the parent's space (design
// units, y up). The anchor point is a fraction of the content size (0,0 bottom left).
// Rotation is in degrees, positive clockwise. Skew is in degrees: a positive skew X leans
// the top to the right (x grows by tan(skewX)·y), a positive skew Y lifts the right side
// (y grows by tan(skewY)·x). The node-to-parent transform is, applied right to left,
// translate(position) · rotate · skew · scale · translate(−anchor). Nodes that ignore the
// anchor point for positioning (layers, scenes) are placed by their bottom-left corner
// but still rotate and scale about the anchor.
//
// Children are kept sorted by z-order; equal z-orders keep the order in which they were
// added (or last reordered). The parent retains its children.
//
// Lifecycle: `onEnter` runs when the node joins the running scene; it enters the
// children first, then resumes the node's timers and actions. `onEnterTransitionDidFinish`
// follows the same way. `onExit` pauses timers and actions and then exits the children.
// Subclasses call the base implementation first. `cleanup` stops actions and timers
// recursively; removing a child "with cleanup" calls it.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Autoreleased empty node.
    static Node* create();
    ~Node() override;

    virtual bool init();
    // Puts the node's own properties (tag, z-order, user data and object, geometry,
    // visibility, colour, opacity and cascades) back to those of a new node and drops its
    // timers and actions, for pools that hand a node out again. Refused (false, nothing
    // changed) for a node in a tree: one with a parent or children, or running. Subclasses
    // with state of their own reset it too, after the base.
    virtual bool resetForReuse();

    // --- hierarchy ---
    // Retains `child`. A child that already has a parent, or that is this node or one of
    // its ancestors, is not added (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // The first child with `tag` in child order, or null. Borrowed.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    // Room for `count` children in all, for a node whose children come and go in play:
    // adding one up to that many then allocates nothing.
    void reserveChildren(std::size_t count) { m_children.reserve(count); }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // Removes this node from its parent (releasing it), running `cleanup` when asked.
    // The node may be deleted by this call if nothing else holds it.
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    // Changes a child's z-order; it goes after the children already at that z-order.
    virtual void reorderChild(Node* child, int zOrder);

    // --- properties ---
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    // Sets the z-order; when the node has a parent it is reordered there.
    virtual void setZOrder(int z);
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    // A retained object the node carries for its owner.
    Ref* getUserObject() const { return m_userObject; }
    void setUserObject(Ref* object);

    virtual void setPosition(const Point& p);
    void setPosition(float x, float y) { setPosition(Point{x, y}); }
    const Point& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Point{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Point{m_position.x, y}); }

    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return m_anchorPoint; }
    Point getAnchorPointInPoints() const {
        return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPoint; }

    virtual void setScale(float s);
    float getScale() const { return m_scaleX; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return m_rotation; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // Colour and opacity. When cascading is on, this node's displayed colour/opacity is
    // passed on to its children (multiplied into theirs).
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    std::uint8_t getOpacity() const { return m_opacity; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    // The colour and opacity this node is drawn with, after its ancestors' cascades.
    Color3B getDisplayedColor() const;
    std::uint8_t getDisplayedOpacity() const;

    // --- transforms ---
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    // As above, but local points are relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& world) const;
    Point convertToWorldSpaceAR(const Point& local) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- drawing ---
    // Appends this subtree to the frame's draw list: children with negative z first,
    // then this node, then the rest. Invisible nodes are skipped with their subtrees.
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld,
                       std::uint8_t parentOpacity, const Color3B& parentColor);
    // A child drawn by its parent's own draw (for example at a place in the parent's own
    // drawing order) is skipped by the parent's visit.
    void setDrawnByParent(bool on) { m_drawnByParent = on; }
    bool isDrawnByParent() const { return m_drawnByParent; }
    // Draws this node only; `world` is its node-to-world transform.
    virtual void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                      const Color3B& color) {}

    // --- actions (run by the director's action manager) ---
    // Starts `action` on this node (paused while the node is not running). Returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- timers (run by the director's scheduler; seconds) ---
    virtual void update(float dt) {}
    // Calls `update(dt)` every frame; lower priorities run first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Every frame (interval 0) or every `interval` seconds.
    void schedule(SEL_SCHEDULE selector, float interval = 0);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void unscheduleAllSelectors();
    // Pauses and resumes this node's timers and actions together (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    // Pauses (true) or resumes (false) them.
    void setSchedulerAndActionsPaused(bool paused);

    // Prefer create(); a subclass's create() may `new` and then call init().
    Node();

protected:
    void detachChild(std::size_t index, bool cleanup);
    void insertChild(Node* child, int z);

    std::vector<Node*> m_children;  // retained, sorted by (z, arrival)
    Node* m_parent = nullptr;
    int m_tag = kInvalidTag;
    int m_zOrder = 0;
    std::uint64_t m_orderOfArrival = 0;
    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;

    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    float m_skewX = 0, m_skewY = 0;
    bool m_ignoreAnchorPoint = false;
    bool m_visible = true;
    bool m_drawnByParent = false;
    bool m_running = false;

    Color3B m_color = colors::white;
    std::uint8_t m_opacity = 255;
    bool m_cascadeColor = false;
    bool m_cascadeOpacity = false;

    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;
};

}  // namespace engine

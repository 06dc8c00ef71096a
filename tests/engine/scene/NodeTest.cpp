#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// A node that writes its lifecycle hooks to a journal, calling the base first as every
// subclass must.
class HookNode : public Node {
public:
    static HookNode* create(Journal& journal, const std::string& name) {
        auto* n = new HookNode(journal, name);
        n->autorelease();
        return n;
    }
    HookNode(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~HookNode() override { m_journal.push_back("dtor " + m_name); }

    void onEnter() override {
        // The base call enters the children, so their lines land in the journal before this node's
        // own.
        Node::onEnter();
        m_journal.push_back("enter " + m_name);
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        m_journal.push_back("entered " + m_name);
    }
    void onExit() override {
        // Exit goes the same way, with the children's lines ahead of the parent's.
        Node::onExit();
        m_journal.push_back("exit " + m_name);
    }
    void cleanup() override {
        Node::cleanup();
        m_journal.push_back("cleanup " + m_name);
    }

private:
    // The destructor writes here too, so the journal must outlive the node. Tests with a local
    // journal therefore see their nodes destroyed before they return.
    Journal& m_journal;
    std::string m_name;
};

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

using engine::testing::LogCapture;

class NodeTest : public engine::testing::SceneTest {};

TEST_F(NodeTest, ChildrenAreSortedByZThenArrival) {
    struct Step {
        const char* what;
        int tag;                 // child to add (new tag) or reorder
        int z;                   // its z-order
        bool add;                // add a new child, or reorder an existing one
        std::vector<int> order;  // tags after the step
    };
    // Each step works on the tree the previous one left. Reordering to the same z still counts as
    // a new arrival: from 3, 1, 2, 5, 4 child 1 stays at z 0 but moves behind 2 and 5.
    const Step steps[] = {
        {"first", 1, 0, true, {1}},
        {"same z goes last", 2, 0, true, {1, 2}},
        {"negative goes first", 3, -1, true, {3, 1, 2}},
        {"higher goes last", 4, 5, true, {3, 1, 2, 4}},
        {"same z again after its peers", 5, 0, true, {3, 1, 2, 5, 4}},
        {"reorder to the same z moves behind its peers", 1, 0, false, {3, 2, 5, 1, 4}},
        {"reorder up", 3, 5, false, {2, 5, 1, 4, 3}},
        {"reorder down", 4, -2, false, {4, 2, 5, 1, 3}},
    };
    Node* parent = Node::create();
    for (const Step& s : steps) {
        if (s.add) {
            parent->addChild(Node::create(), s.z, s.tag);
        } else {
            parent->reorderChild(parent->getChildByTag(s.tag), s.z);
        }
        EXPECT_EQ(tagsOf(parent), s.order) << s.what;
        EXPECT_EQ(parent->getChildByTag(s.tag)->getZOrder(), s.z) << s.what;
    }
    // setZOrder on a child reorders it in its parent, like reorderChild.
    parent->getChildByTag(2)->setZOrder(1);
    // By now child 4 is at -2, 5 and 1 at 0, and 3 at 5, so z 1 puts child 2 between 1 and 3.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 5, 1, 2, 3}));
    // The z-order of a loose node is kept for when it is added.
    Node* loose = Node::create();
    loose->setZOrder(-7);
    loose->setTag(9);
    // Adding without a z-order uses the node's own -7, which is below the lowest so far, -2, and
    // so it comes first.
    parent->addChild(loose);
    EXPECT_EQ(tagsOf(parent).front(), 9);
}

TEST_F(NodeTest, TagLookupFindsTheFirstInChildOrder) {
    Node* parent = Node::create();
    Node* late = Node::create();
    Node* early = Node::create();
    parent->addChild(late, 3, 7);
    // This child arrives second but has the lower z, so it stands ahead of `late` and is the one
    // found by the shared tag.
    parent->addChild(early, 1, 7);
    parent->addChild(Node::create(), 0, 8);
    EXPECT_EQ(parent->getChildByTag(7), early);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    // Only the first match is removed, which leaves `late` to answer for the tag.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), late);
    parent->removeChildByTag(99);  // absent: nothing happens
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTest, ChildWithAParentOrAnAncestorIsNotAdded) {
    LogCapture log;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    a->addChild(child);
    child->addChild(grandchild);
    // The child already belongs to `a`. The add is refused and does not move it.
    b->addChild(child);
    a->addChild(a);
    // `a` is the grandparent of this node, so a check of the direct parent alone would miss the
    // loop.
    grandchild->addChild(a);  // a loop
    a->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
    // Four adds are refused but three lines are expected, so one of the refusals is silent.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(NodeTest, EnterEntersChildrenFirstAndExitAndCleanupReachTheWholeSubtree) {
    Journal j;
    HookNode* p = HookNode::create(j, "p");
    HookNode* a = HookNode::create(j, "a");
    p->addChild(a);
    a->addChild(HookNode::create(j, "a1"));
    // Added last but with z -1, so `b` comes before `a` in every pass over the children.
    p->addChild(HookNode::create(j, "b"), -1);
    EXPECT_TRUE(j.empty());  // nothing runs before the subtree joins the running scene
    EXPECT_FALSE(p->isRunning());

    scene()->addChild(p);
    // Entering takes two passes over the whole subtree. No node hears that the transition finished
    // until all of them have entered.
    EXPECT_EQ(j, (Journal{"enter b", "enter a1", "enter a", "enter p", "entered b", "entered a1",
                          "entered a", "entered p"}));
    EXPECT_TRUE(p->isRunning());
    // The children have no tags of their own, so looking up the default tag finds the first in
    // child order.
    EXPECT_TRUE(p->getChildByTag(Node::kInvalidTag)->isRunning());
    step();  // drains the pool: from here on the tree is held by its parents only

    j.clear();
    // After the pool has drained the scene is the only owner, and without this reference the
    // removal would destroy the subtree.
    p->retain();
    p->removeFromParentAndCleanup(false);
    // Without cleanup there are exit lines only, and the nodes stay usable for the return below.
    EXPECT_EQ(j, (Journal{"exit b", "exit a1", "exit a", "exit p"}));
    EXPECT_FALSE(a->isRunning());

    j.clear();
    scene()->addChild(p);  // back into the running scene: enters again
    p->release();
    // Four nodes give one enter and one entered line each.
    EXPECT_EQ(j.size(), 8u);
    j.clear();
    p->removeFromParent();  // with cleanup, and the last reference goes
    // Exit and cleanup run children first, but destruction runs parent first. A node's own
    // destructor body comes before the base lets go of its children, so p is followed by b and a,
    // and a1 goes last as a's child.
    EXPECT_EQ(j, (Journal{"exit b", "exit a1", "exit a", "exit p", "cleanup b", "cleanup a1",
                          "cleanup a", "cleanup p", "dtor p", "dtor b", "dtor a", "dtor a1"}));
}

// A unit with parts (children of children) joins and leaves the battle every few frames:
// once the tree has done so, entering, leaving and cleaning it up again allocates nothing.
TEST_F(NodeTest, ATreeThatComesAndGoesAllocatesNothingOnceWarm) {
    RefPtr<Node> unit(Node::create());
    for (int i = 0; i < 3; ++i) {
        Node* part = Node::create();
        part->addChild(Node::create());
        unit->addChild(part);
    }
    auto cycle = [&] {
        scene()->addChild(unit.get());
        unit->removeFromParentAndCleanup(true);
    };
    cycle();
    cycle();
    const std::uint64_t before = allocationsOnThisThread();
    cycle();
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_FALSE(unit->isRunning());
}

TEST_F(NodeTest, ChildAddedDuringItsParentsEnterIsEnteredToo) {
    // A child whose enter hook adds a sibling: the sibling must end up running like
    // every other child of a running node.
    struct Spawner : Node {
        Node* sibling = nullptr;
        void onEnter() override {
            Node::onEnter();
            // Without this check, entering again would add a second sibling.
            if (!sibling) {
                sibling = Node::create();
                // This changes the parent's child list while the parent is still going through it
                // to enter its children.
                getParent()->addChild(sibling);
            }
        }
    };
    Node* parent = Node::create();
    auto* spawner = new Spawner();
    parent->addChild(spawner);
    // The parent has its own reference, so the one from new is given up.
    spawner->release();
    scene()->addChild(parent);
    ASSERT_NE(spawner->sibling, nullptr);
    EXPECT_TRUE(spawner->sibling->isRunning());
}

// Counts ticks of its timer and update; can remove itself from inside either.
class Ticker : public Node {
public:
    static Ticker* create() { return createWithInit<Ticker>(); }
    void tick(float) {
        ++ticks;
        // This has to be the last thing done here, since removal may free the object whose method
        // is running.
        if (removeInTick) removeFromParentAndCleanup(cleanupOnRemove);
    }
    void update(float) override {
        ++updates;
        if (removeInUpdate) removeFromParent();
    }
    int ticks = 0;
    int updates = 0;
    bool removeInTick = false;
    bool removeInUpdate = false;
    bool cleanupOnRemove = true;
};

TEST_F(NodeTest, RemovingWithoutCleanupKeepsTimersForWhenTheNodeReturns) {
    struct Case {
        bool cleanup;
        int ticksAfterReturn;
    };
    // Without cleanup the timer and the update are only paused, so three frames after the return
    // give 3 of each. With cleanup they are dropped and the counts stay at 0.
    for (Case c : {Case{false, 3}, Case{true, 0}}) {
        Ticker* t = Ticker::create();
        scene()->addChild(t);
        t->schedule(schedule_selector(&Ticker::tick));
        t->scheduleUpdate();
        step(2);
        EXPECT_EQ(t->ticks, 2);
        // Keeps the node alive between its removal and its return to the scene.
        t->retain();
        t->removeFromParentAndCleanup(c.cleanup);
        step(2);  // off stage: paused either way
        EXPECT_EQ(t->ticks, 2) << c.cleanup;
        // Cleared so that the last checks count only what happens after the return.
        t->ticks = 0;
        t->updates = 0;
        scene()->addChild(t);
        t->release();
        step(3);
        EXPECT_EQ(t->ticks, c.ticksAfterReturn) << "cleanup " << c.cleanup;
        EXPECT_EQ(t->updates, c.ticksAfterReturn) << "cleanup " << c.cleanup;
        // Clears the stage for the next case.
        t->removeFromParent();
    }
}

TEST_F(NodeTest, NodeRemovingItselfFromItsOwnCallbackIsSafe) {
    struct Case {
        const char* what;
        bool inTick;
        bool cleanup;
    };
    const Case cases[] = {
        {"timer, with cleanup", true, true},
        {"timer, without cleanup", true, false},
        {"update", false, true},
    };
    for (const Case& c : cases) {
        Ticker* t = Ticker::create();
        scene()->addChild(t);
        // Held by nothing but its parent: removal frees it inside its own callback.
        if (c.inTick) {
            t->removeInTick = true;
            t->cleanupOnRemove = c.cleanup;
            t->schedule(schedule_selector(&Ticker::tick));
        } else {
            t->removeInUpdate = true;
            t->scheduleUpdate();
        }
        // The first frame runs the callback and removes the node, and the other two run the timers
        // again with it gone.
        step(3);
        EXPECT_EQ(scene()->getChildrenCount(), 0u) << c.what;
    }
    // The same from inside its own actions: a call at the end of a sequence, and the
    // remove-self action.
    Node* called = Node::create();
    // The node removes itself from inside an action it is running, so the sequence and its
    // bookkeeping must survive the loss of their target.
    called->runAction(Sequence::create(
        {DelayTime::create(0.02f), CallFuncN::create([](Node* n) { n->removeFromParent(); })}));
    Node* removed = Node::create();
    removed->runAction(Sequence::create({DelayTime::create(0.02f), RemoveSelf::create()}));
    scene()->addChild(called);
    scene()->addChild(removed);
    // The four frames have to add up to more than the 0.02 second delay, or the removals would not
    // be reached.
    step(4);
    EXPECT_EQ(scene()->getChildrenCount(), 0u) << "actions";
}

TEST_F(NodeTest, ExitHooksThatRemoveNodesDuringARemovalAreSafe) {
    // A node that takes itself (or a sibling) off the tree when it leaves the stage.
    struct Leaver : Node {
        Node* alsoRemove = nullptr;
        int exits = 0;
        void onExit() override {
            Node::onExit();
            ++exits;
            if (alsoRemove) alsoRemove->removeFromParent();
            // The parent is already removing this node when the hook asks for the same again. The
            // inner call must not lead to a second exit, which `exits` checks.
            removeFromParentAndCleanup(true);
        }
    };
    Node* parent = Node::create();
    scene()->addChild(parent);
    auto* self = new Leaver();
    auto* first = new Leaver();
    Node* sibling = Node::create();
    parent->addChild(self);
    parent->addChild(first);
    parent->addChild(sibling);
    first->alsoRemove = sibling;
    // The test reads both nodes after they have left the tree, so it keeps references of its own
    // before giving up those from new.
    RefPtr<Leaver> keepSelf(self), keepFirst(first);
    self->release();
    first->release();

    parent->removeChild(self);
    EXPECT_EQ(self->exits, 1);
    EXPECT_EQ(self->getParent(), nullptr);
    // The hook takes `sibling` out of the same child list while `first` is being removed from it,
    // so any position found beforehand may no longer be right.
    parent->removeChild(first);
    EXPECT_EQ(first->exits, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // No frame runs in this test, so the pool has not drained and the sibling can still be read
    // after leaving its parent.
    EXPECT_EQ(sibling->getParent(), nullptr);
}

TEST_F(NodeTest, RemoveAllChildrenExitsAndCleansEach) {
    Journal j;
    Node* parent = Node::create();
    scene()->addChild(parent);
    parent->addChild(HookNode::create(j, "x"));
    parent->addChild(HookNode::create(j, "y"));
    // Draining the pool leaves the parent as sole owner, so each destructor runs during the
    // removal and not at some later frame.
    step();
    j.clear();
    parent->removeAllChildren();
    // Each child is taken all the way through exit, cleanup and destruction before the next one is
    // touched.
    EXPECT_EQ(j, (Journal{"exit x", "cleanup x", "dtor x", "exit y", "cleanup y", "dtor y"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// A node emptied again and again in play (the bullets riding on a plane) keeps its list's
// room: filling it again allocates nothing.
TEST_F(NodeTest, RemovingAllChildrenKeepsTheRoomForTheNext) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    std::vector<RefPtr<Node>> kids(8);
    for (auto& kid : kids) kid = Node::create();
    for (auto& kid : kids) parent->addChild(kid.get());
    parent->removeAllChildrenWithCleanup(true);
    const std::uint64_t before = allocationsOnThisThread();
    for (auto& kid : kids) parent->addChild(kid.get());
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(parent->getChildrenCount(), 8u);
}

TEST_F(NodeTest, UserObjectIsRetained) {
    Node* n = Node::create();
    Node* payload = Node::create();
    n->setUserObject(payload);
    // One reference comes from creation and the second from the node. Setting null gives the
    // second one back.
    EXPECT_EQ(payload->retainCount(), 2u);
    n->setUserObject(nullptr);
    EXPECT_EQ(payload->retainCount(), 1u);
}

// Everything a node's own properties are, as its getters show them.
struct NodeLook {
    explicit NodeLook(const Node& n)
        : tag(n.getTag()),
          z(n.getZOrder()),
          userData(n.getUserData()),
          userObject(n.getUserObject()),
          position(n.getPosition()),
          anchor(n.getAnchorPoint()),
          size(n.getContentSize()),
          ignoresAnchor(n.isIgnoreAnchorPointForPosition()),
          scaleX(n.getScaleX()),
          scaleY(n.getScaleY()),
          rotation(n.getRotation()),
          skewX(n.getSkewX()),
          skewY(n.getSkewY()),
          visible(n.isVisible()),
          drawnByParent(n.isDrawnByParent()),
          color(n.getColor()),
          opacity(n.getOpacity()),
          cascadeColor(n.isCascadeColorEnabled()),
          cascadeOpacity(n.isCascadeOpacityEnabled()),
          transform(n.nodeToParentTransform()),
          timers(n.isScheduled(schedule_selector(&Ticker::tick))),
          actions(n.numberOfRunningActions()) {}
    bool operator==(const NodeLook&) const = default;

    int tag, z;
    void* userData;
    Ref* userObject;
    Point position, anchor;
    Size size;
    bool ignoresAnchor;
    float scaleX, scaleY, rotation, skewX, skewY;
    bool visible, drawnByParent;
    Color3B color;
    std::uint8_t opacity;
    bool cascadeColor, cascadeOpacity;
    AffineTransform transform;
    bool timers;
    std::size_t actions;
};

// A node reset for reuse looks like a new one again (its timers and actions gone, its user
// object released); one in a tree is left as it is.
TEST_F(NodeTest, ANodeResetForReuseIsANewNodeAgain) {
    const NodeLook fresh(*Ticker::create());
    Ticker* used = Ticker::create();
    Node* payload = Node::create();
    auto change = [payload](Ticker& n) {
        n.setTag(7);
        n.setZOrder(3);
        n.setUserData(&n);
        n.setUserObject(payload);
        n.setPosition(10, 20);
        n.setAnchorPoint({0.5f, 0.5f});
        n.setContentSize({30, 40});
        n.ignoreAnchorPointForPosition(true);
        n.setScaleX(2);
        n.setScaleY(3);
        n.setRotation(45);
        n.setSkewX(5);
        n.setSkewY(6);
        n.setVisible(false);
        n.setDrawnByParent(true);
        n.setColor({1, 2, 3});
        n.setOpacity(9);
        n.setCascadeColorEnabled(true);
        n.setCascadeOpacityEnabled(true);
        n.schedule(schedule_selector(&Ticker::tick), 1);
        n.runAction(DelayTime::create(5));
    };
    change(*used);
    const NodeLook changed(*used);
    EXPECT_FALSE(changed == fresh);
    EXPECT_EQ(payload->retainCount(), 2u);
    ASSERT_TRUE(used->resetForReuse());
    EXPECT_TRUE(NodeLook(*used) == fresh);
    EXPECT_EQ(payload->retainCount(), 1u);

    Node* parent = Node::create();
    Ticker* child = Ticker::create();
    change(*child);
    parent->addChild(child);
    EXPECT_FALSE(child->resetForReuse());
    EXPECT_FALSE(parent->resetForReuse());
    EXPECT_EQ(child->getTag(), 7);
    EXPECT_TRUE(child->isScheduled(schedule_selector(&Ticker::tick)));
    scene()->addChild(used);
    EXPECT_FALSE(used->resetForReuse());  // running
}

}  // namespace
}  // namespace engine

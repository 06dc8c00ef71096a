#include "engine/core/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/scene/Node.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

// Records its own destruction in a shared journal.
class Probe : public Ref {
public:
    Probe(std::vector<std::string>& journal, std::string name)
        : m_journal(journal), m_name(std::move(name)) {}
    ~Probe() override { m_journal.push_back(m_name); }
    static Probe* create(std::vector<std::string>& journal, const std::string& name) {
        auto* p = new Probe(journal, name);
        p->autorelease();
        return p;
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

// Autoreleases a fresh probe when it dies, as a destructor that builds something would.
class ChainProbe : public Ref {
public:
    explicit ChainProbe(std::vector<std::string>& journal) : m_journal(journal) {}
    ~ChainProbe() override { Probe::create(m_journal, "made while draining"); }

private:
    std::vector<std::string>& m_journal;
};

TEST(AutoreleasePool, DrainReleasesOnceInOrderIncludingObjectsAutoreleasedMeanwhile) {
    std::vector<std::string> journal;
    Probe::create(journal, "a");
    Probe* kept = Probe::create(journal, "b");
    kept->retain();
    (new ChainProbe(journal))->autorelease();
    Probe::create(journal, "c");

    AutoreleasePool::shared().drain();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "made while draining"}));
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
    EXPECT_EQ(journal.back(), "b");
}

// Objects made and autoreleased every frame cost the pool nothing of its own once its
// lists have grown.
TEST(AutoreleasePool, AFrameOfAutoreleasedObjectsCostsThePoolNothingOnceWarm) {
    struct Plain : Ref {};
    std::vector<RefPtr<Plain>> kept;
    for (int i = 0; i < 40; ++i) {
        auto* p = new Plain;
        kept.emplace_back(p);
        p->release();  // the list's reference is the only one
    }
    auto frame = [&kept] {
        for (RefPtr<Plain>& p : kept) {
            p->retain();
            p->autorelease();
        }
        AutoreleasePool::shared().drain();
    };
    frame();
    frame();
    const std::uint64_t before = allocationsOnThisThread();
    frame();
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(kept.front()->retainCount(), 1u);
}

TEST(AutoreleasePool, AutoreleasingTwiceReleasesTwice) {
    std::vector<std::string> journal;
    Probe* p = Probe::create(journal, "twice");
    p->retain();
    p->autorelease();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(journal, std::vector<std::string>{"twice"});
}

TEST(Containers, RetainWhatTheyHoldAndReleaseOnRemovalOrDeath) {
    std::vector<std::string> journal;
    Array* array = Array::create();
    Dictionary* dict = Dictionary::create();
    array->retain();
    dict->retain();
    Probe* p = Probe::create(journal, "held");
    array->addObject(p);
    array->addObject(p);
    dict->setObject(p, "k");
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(p->retainCount(), 3u);

    dict->setObject(p, "k");  // same value again: still one reference from the dictionary
    EXPECT_EQ(p->retainCount(), 3u);
    array->removeObject(p);  // first occurrence only
    EXPECT_EQ(array->count(), 1u);
    EXPECT_EQ(array->objectAtIndex(0), p);
    EXPECT_EQ(array->objectAtIndex(5), nullptr);  // out of range: null, not a throw
    array->removeObjectAtIndex(5);
    EXPECT_EQ(array->count(), 1u);
    dict->setObject(String::create("other"), "k");
    array->release();
    EXPECT_EQ(journal, std::vector<std::string>{"held"});
    EXPECT_EQ(dict->valueForKey("k"), "other");
    EXPECT_EQ(dict->intForKey("missing", 7), 7);
    dict->release();
    AutoreleasePool::shared().drain();
}

// Kept by its keeper on its last release while `keep` says so, counting the times.
class KeptProbe : public Probe {
public:
    using Probe::Probe;
    bool keep = true;
    int kept = 0;

protected:
    bool keepOnLastRelease() override {
        if (!keep) return false;
        ++kept;
        // Its own retains and releases in here must balance, not end it a second time.
        retain();
        release();
        return true;
    }
};

TEST(Containers, AnObjectKeptOnItsLastReleaseLivesOnWithOneReference) {
    std::vector<std::string> journal;
    auto* p = new KeptProbe(journal, "kept");
    Array* array = Array::create();
    array->retain();
    array->addObject(p);
    p->release();  // the array's reference is the only one
    array->addObject(Probe::create(journal, "plain"));
    AutoreleasePool::shared().drain();
    const std::size_t room = array->capacity();
    array->removeAllObjects();  // releases both, the array already empty
    EXPECT_EQ(p->kept, 1);
    EXPECT_EQ(p->retainCount(), 1u);
    EXPECT_EQ(journal, std::vector<std::string>{"plain"});
    EXPECT_EQ(array->capacity(), room);  // its room stays for the next objects
    p->keep = false;
    p->release();
    EXPECT_EQ(journal, (std::vector<std::string>{"plain", "kept"}));
    array->release();
}

class FrameLifetime : public engine::testing::SceneTest {};

// Counts live instances, so a test can see what a frame's drain freed.
class CountedNode : public Node {
public:
    static int alive;
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
    static CountedNode* create() { return createWithInit<CountedNode>(); }
};
int CountedNode::alive = 0;

TEST_F(FrameLifetime, AutoreleasedObjectLivesUntilTheEndOfTheFrameUnlessRetained) {
    CountedNode* loose = CountedNode::create();
    CountedNode* attached = CountedNode::create();
    scene()->addChild(attached);
    CountedNode* held = CountedNode::create();
    held->retain();
    EXPECT_EQ(CountedNode::alive, 3);
    // Still usable all through the frame: touching it would trip the address sanitizer
    // if it had gone.
    loose->setTag(5);
    EXPECT_EQ(loose->getTag(), 5);

    step();
    EXPECT_EQ(CountedNode::alive, 2);  // `loose` went at the end of the frame
    EXPECT_EQ(attached->retainCount(), 1u);
    EXPECT_EQ(held->retainCount(), 1u);

    attached->removeFromParent();
    EXPECT_EQ(CountedNode::alive, 1);
    held->release();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(FrameLifetime, ObjectMadeInAnUpdateIsStillAliveWhenTheSceneIsDrawn) {
    // Made and not retained in the update; read back while the same frame is visited.
    struct Maker : Node {
        Node* made = nullptr;
        int aliveWhenDrawn = -1;
        float xWhenDrawn = 0;
        void update(float) override {
            made = CountedNode::create();
            made->setPositionX(42);
        }
        void draw(DrawList&, const AffineTransform&, std::uint8_t, const Color3B&) override {
            if (!made) return;
            aliveWhenDrawn = CountedNode::alive;
            xWhenDrawn = made->getPositionX();
        }
    };
    auto* maker = new Maker();
    scene()->addChild(maker);
    maker->release();
    maker->scheduleUpdate();
    step();
    EXPECT_EQ(maker->aliveWhenDrawn, 1);
    EXPECT_EQ(maker->xWhenDrawn, 42);
    EXPECT_EQ(CountedNode::alive, 0);
    maker->unscheduleUpdate();
}

}  // namespace
}  // namespace engine

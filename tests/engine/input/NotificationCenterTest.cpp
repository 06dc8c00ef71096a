/*
 * Exercises the shared notification centre: who hears a posted name, in what order, and what
 * happens when observers come, go or die while a post is running. Observers append what they hear
 * to the fixture's journal, and the tests compare it with the expected lines. An optional callback
 * on each observer lets a test change registrations from inside a post.
 */
#include "engine/input/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Registers nothing itself, but unregisters on destruction, so a local observer leaves no dangling
// pointer in the shared centre.
class Observer : public Ref {
public:
    Observer(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~Observer() override { NotificationCenter::shared().removeAllObservers(this); }
    // Writes the text of a String payload, "?" for an object of another type and "null" when none
    // was posted.
    void heard(Ref* object) {
        auto* s = dynamic_cast<String*>(object);
        m_journal.push_back(m_name + " " + (s ? s->getString() : object ? "?" : "null"));
        // Stays the last statement: the callback may release this observer, after which no member
        // may be touched.
        if (onHeard) onHeard();
    }
    std::function<void()> onHeard;

private:
    Journal& m_journal;
    std::string m_name;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    // A null sender means no filter: the observer hears the name whatever object is posted with
    // it.
    void observe(Observer& o, const std::string& name, Ref* sender = nullptr) {
        nc.addObserver(&o, callfuncO_selector(&Observer::heard), name, sender);
    }
    NotificationCenter& nc = NotificationCenter::shared();
    Journal j;
};

TEST_F(NotificationCenterTest, ObserversOfTheNameHearInOrderWithTheObject) {
    Observer a(j, "a"), b(j, "b"), other(j, "other");
    observe(a, "score");
    observe(other, "lives");
    observe(b, "score");
    observe(a, "score");  // once only
    RefPtr<String> payload = String::create("100");
    nc.postNotification("score", payload.get());
    nc.postNotification("nobody listens");
    nc.postNotification("lives");
    EXPECT_EQ(j, (Journal{"a 100", "b 100", "other null"}));
    nc.removeObserver(&a, "score");
    j.clear();
    nc.postNotification("score", payload.get());
    EXPECT_EQ(j, Journal{"b 100"});
}

// Waves and bosses start and stop observing all through a battle, under long names: an
// observer added in place of one removed, and posts by literal names, make nothing.
TEST_F(NotificationCenterTest, ObserversComingAndGoingAllocateNothing) {
    Observer a(j, "a"), b(j, "b");
    const char* name = "a_notification_with_a_long_name";
    observe(a, name);
    nc.removeAllObservers(&a);
    j.reserve(3);  // what the observer writes down is not the centre's
    const std::uint64_t before = allocationsOnThisThread();
    for (int round = 0; round < 3; ++round) {
        // Calls the centre directly, since observe() takes a std::string and building one from so
        // long a name could allocate inside the measured span.
        nc.addObserver(&a, callfuncO_selector(&Observer::heard), name);
        nc.addObserver(&b, callfuncO_selector(&Observer::heard), "another_long_notification_name");
        nc.postNotification(name);
        nc.removeAllObservers(&a);
        nc.removeObserver(&b, "another_long_notification_name");
    }
    // Taken before the assertions, so nothing they allocate is counted. Only a's name is posted,
    // once a round, which gives the three lines reserved above.
    const std::uint64_t made = allocationsOnThisThread() - before;
    EXPECT_EQ(j.size(), 3u);
    j.clear();
    EXPECT_EQ(made, 0u);
    nc.postNotification(name);
    EXPECT_TRUE(j.empty()) << "a removed observer is not called";
}

// The posted object is what the filter compares: `theirs` is passed over and `mine` is heard.
TEST_F(NotificationCenterTest, SenderFilterLimitsTheObserverToThatSender) {
    Observer a(j, "a");
    RefPtr<String> mine = String::create("mine");
    RefPtr<String> theirs = String::create("theirs");
    observe(a, "hit", mine.get());
    nc.postNotification("hit", theirs.get());
    nc.postNotification("hit", mine.get());
    EXPECT_EQ(j, Journal{"a mine"});
}

// `second` is dropped although its turn in the running post was still to come, while `late` waits
// for the next one. removeAllObservers returns how many registrations it removed, hence 1 and then
// 0.
TEST_F(NotificationCenterTest, RemovedDuringAPostIsNotCalledAndAddedIsCalledFromTheNextPost) {
    Observer first(j, "first"), second(j, "second"), late(j, "late");
    first.onHeard = [&] {
        nc.removeObserver(&second, "go");
        observe(late, "go");
        first.onHeard = nullptr;
    };
    observe(first, "go");
    observe(second, "go");
    nc.postNotification("go");
    EXPECT_EQ(j, Journal{"first null"});
    j.clear();
    nc.postNotification("go");
    EXPECT_EQ(j, (Journal{"first null", "late null"}));
    EXPECT_EQ(nc.removeAllObservers(&late), 1);
    EXPECT_EQ(nc.removeAllObservers(&late), 0);
}

TEST_F(NotificationCenterTest, ObserverRemovingItselfAndDyingDuringAPostIsSafe) {
    // On the heap because its own release() destroys it; the lambda holds the pointer by value.
    auto* doomed = new Observer(j, "doomed");
    Observer after(j, "after");
    doomed->onHeard = [doomed] { doomed->release(); };  // its destructor unregisters it
    observe(*doomed, "bye");
    observe(after, "bye");
    nc.postNotification("bye");
    nc.postNotification("bye");
    EXPECT_EQ(j, (Journal{"doomed null", "after null", "after null"}));
}

TEST_F(NotificationCenterTest, PostFromInsideAPostReachesEveryoneOnce) {
    Observer outer(j, "outer"), inner(j, "inner");
    outer.onHeard = [&] {
        nc.postNotification("inner");
        nc.removeObserver(&inner, "inner");
        outer.onHeard = nullptr;  // last: this destroys the running lambda
    };
    observe(outer, "outer");
    observe(inner, "inner");
    nc.postNotification("outer");
    nc.postNotification("inner");
    EXPECT_EQ(j, (Journal{"outer null", "inner null"}));
    // Only outer is still registered; as the centre is shared, the count also shows that earlier
    // tests left nothing behind.
    EXPECT_EQ(nc.observerCount(), 1u);
}

}  // namespace
}  // namespace engine

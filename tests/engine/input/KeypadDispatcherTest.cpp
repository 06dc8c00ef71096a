/*
 * Checks, through a delegate that records its calls, that the shared key dispatcher follows
 * registration order and applies changes made inside a handler from the next key on. Each recorder
 * appends to the test's journal, which is then compared with the expected sequence. Keys arrive
 * either directly through dispatchKey or from a queue that is delivered by a frame step.
 */
#include "engine/input/KeypadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/TouchDelegate.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

class KeyRecorder : public KeypadDelegate {
public:
    KeyRecorder(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    // The dispatcher is shared and outlives the test's local recorders, so each one takes its own
    // pointer out.
    ~KeyRecorder() override { KeypadDispatcher::shared().removeDelegate(this); }
    void keyBackClicked() override {
        m_journal.push_back(m_name + " back");
        if (onBack) onBack();
    }
    void keyMenuClicked() override { m_journal.push_back(m_name + " menu"); }
    std::function<void()> onBack;

private:
    Journal& m_journal;
    std::string m_name;
};

// While Back is being delivered, a removes b before its turn and adds c, so only a hears Back;
// Menu then reaches a and c.
TEST(KeypadDispatcher, KeysReachDelegatesInRegistrationOrderWithChangesFromTheNextKey) {
    Journal j;
    KeypadDispatcher& d = KeypadDispatcher::shared();
    KeyRecorder a(j, "a"), b(j, "b"), c(j, "c");
    d.addDelegate(&a);
    d.addDelegate(&b);
    d.addDelegate(&a);  // once only
    a.onBack = [&] {
        d.removeDelegate(&b);
        d.addDelegate(&c);
        a.onBack = nullptr;
    };
    d.dispatchKey(KeypadDispatcher::Key::Back);
    EXPECT_EQ(j, Journal{"a back"});
    d.dispatchKey(KeypadDispatcher::Key::Menu);
    EXPECT_EQ(j, (Journal{"a back", "a menu", "c menu"}));
}

class QueuedKeys : public engine::testing::SceneTest {};

TEST_F(QueuedKeys, QueuedKeyArrivesAtTheStartOfTheNextFrame) {
    Journal j;
    KeyRecorder a(j, "a");
    KeypadDispatcher::shared().addDelegate(&a);
    KeypadDispatcher::shared().queue(KeypadDispatcher::Key::Back);
    // Queuing alone calls nobody; the second step below shows that the key was delivered once and
    // not kept.
    EXPECT_TRUE(j.empty());
    step();
    EXPECT_EQ(j, Journal{"a back"});
    step();
    EXPECT_EQ(j.size(), 1u);
}

// An input recorder sees the queue's keys and direct ones, not those a delegate sends.
TEST_F(QueuedKeys, TheObserverSeesQueuedAndDirectKeysOnly) {
    Journal j, seen;
    KeyRecorder a(j, "a");
    KeypadDispatcher& d = KeypadDispatcher::shared();
    d.addDelegate(&a);
    a.onBack = [&] {
        a.onBack = nullptr;
        d.dispatchKey(KeypadDispatcher::Key::Menu);
    };
    d.setObserver([&](KeypadDispatcher::Key key, bool fromQueue) {
        seen.push_back(std::string(fromQueue ? "queued " : "direct ") +
                       (key == KeypadDispatcher::Key::Back ? "back" : "menu"));
    });
    d.queue(KeypadDispatcher::Key::Back);
    step();
    d.dispatchKey(KeypadDispatcher::Key::Menu);
    // The observer writes to the local `seen`, so it has to be cleared before the test returns.
    d.setObserver(nullptr);
    EXPECT_EQ(seen, (Journal{"queued back", "direct menu"}));
    EXPECT_EQ(j, (Journal{"a back", "a menu", "a menu"}));
}

}  // namespace
}  // namespace engine

#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// A scene with one child; both write their hooks, and the child counts its timer ticks.
class JournalScene : public Scene {
public:
    static JournalScene* create(Journal& journal, const std::string& name) {
        auto* s = new JournalScene(journal, name);
        s->init();
        s->autorelease();
        return s;
    }
    JournalScene(Journal& journal, std::string name)
        : m_journal(journal), m_name(std::move(name)) {}

    bool init() override {
        Scene::init();
        auto* child = new Child(*this);
        addChild(child);
        child->release();
        child->schedule(schedule_selector(&Child::tick));
        return true;
    }
    void onEnter() override {
        Scene::onEnter();
        write("enter");
    }
    void onExit() override {
        Scene::onExit();
        write("exit");
    }
    void cleanup() override {
        Scene::cleanup();
        write("cleanup");
    }
    void write(const std::string& what) { m_journal.push_back(what + " " + m_name); }

    int ticks = 0;
    // Runs inside the child's timer, once, at the given tick.
    std::function<void()> onTick;
    int onTickAt = -1;

private:
    struct Child : Node {
        explicit Child(JournalScene& owner) : m_owner(owner) {}
        void onEnter() override {
            Node::onEnter();
            m_owner.write("enter child of");
        }
        void onExit() override {
            Node::onExit();
            m_owner.write("exit child of");
        }
        void tick(float) {
            ++m_owner.ticks;
            if (m_owner.ticks == m_owner.onTickAt && m_owner.onTick) m_owner.onTick();
        }
        JournalScene& m_owner;
    };
    Journal& m_journal;
    std::string m_name;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override {
        Director::shared().reset();
        Director::shared().startAnimation();
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::shared().step();
    }
    Director& director = Director::shared();
    Journal j;
};

TEST_F(DirectorTest, RunReplacePushPopCallTheHooksAtTheNextFrame) {
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    RefPtr<JournalScene> b = JournalScene::create(j, "b");
    RefPtr<JournalScene> c = JournalScene::create(j, "c");

    director.runWithScene(a.get());
    EXPECT_TRUE(j.empty());  // nothing happens before the frame
    EXPECT_EQ(director.getRunningScene(), nullptr);
    step();
    EXPECT_EQ(j, (Journal{"enter child of a", "enter a"}));
    EXPECT_EQ(director.getRunningScene(), a.get());

    j.clear();
    director.pushScene(b.get());
    step();
    // The covered scene exits but keeps its timers: no cleanup.
    EXPECT_EQ(j, (Journal{"exit child of a", "exit a", "enter child of b", "enter b"}));
    EXPECT_EQ(director.sceneCount(), 2u);
    const int aTicks = a->ticks;
    step(5);
    EXPECT_EQ(a->ticks, aTicks);  // paused underneath
    EXPECT_EQ(b->ticks, 5);

    j.clear();
    director.popScene();
    step();
    EXPECT_EQ(j,
              (Journal{"exit child of b", "exit b", "cleanup b", "enter child of a", "enter a"}));
    EXPECT_EQ(director.getRunningScene(), a.get());
    step(3);
    EXPECT_EQ(a->ticks, aTicks + 3);  // resumed from the frame after the pop
    const int bTicks = b->ticks;

    j.clear();
    director.replaceScene(c.get());
    step();
    EXPECT_EQ(j,
              (Journal{"exit child of a", "exit a", "cleanup a", "enter child of c", "enter c"}));
    EXPECT_EQ(director.sceneCount(), 1u);
    EXPECT_EQ(b->ticks, bTicks);
    // The director let go of the scenes that left; only this test holds them now.
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(c->retainCount(), 2u);
}

TEST_F(DirectorTest, ChangeRequestedInsideAFrameAppliesAtThatFramesSceneStep) {
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    RefPtr<JournalScene> b = JournalScene::create(j, "b");
    b->addChild(LayerColor::create(Color4B{7, 7, 7, 255}, 10, 10));
    director.runWithScene(a.get());
    step();
    a->onTickAt = 2;
    a->onTick = [&] {
        director.replaceScene(b.get());
        j.push_back("asked");
    };
    j.clear();
    step();  // tick 1
    step();  // tick 2: the request, then the change, then b is drawn in the same frame
    EXPECT_EQ(j, (Journal{"asked", "exit child of a", "exit a", "cleanup a", "enter child of b",
                          "enter b"}));
    EXPECT_EQ(director.getRunningScene(), b.get());
    EXPECT_EQ(director.getRenderer().lastQuadCount(), 1u);
    EXPECT_EQ(director.lastDrawList().quads()[0].bl.color.r, 7);
    step(3);
    EXPECT_EQ(a->ticks, 2);  // cleaned up: its timer is gone
}

TEST_F(DirectorTest, SeveralRequestsInOneFrameEndOnTheLastAndReleaseTheRest) {
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    RefPtr<JournalScene> b = JournalScene::create(j, "b");
    RefPtr<JournalScene> c = JournalScene::create(j, "c");
    director.runWithScene(a.get());
    step();
    j.clear();
    director.replaceScene(b.get());
    director.pushScene(c.get());
    director.popScene();
    step();
    // b was never on screen alone before c came and went; it ends up running.
    EXPECT_EQ(j,
              (Journal{"exit child of a", "exit a", "cleanup a", "enter child of b", "enter b"}));
    EXPECT_EQ(director.getRunningScene(), b.get());
    EXPECT_EQ(c->retainCount(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(DirectorTest, SceneThatMovesOnFromItsOwnEnterHookGoesAtTheNextFrame) {
    // A splash that decides at once where to go: the request comes from inside the scene
    // step, while the director is still entering it.
    struct Redirect : Scene {
        Scene* target = nullptr;
        Journal* journal = nullptr;
        void onEnter() override {
            Scene::onEnter();
            journal->push_back("enter redirect");
            Director::shared().replaceScene(target);
        }
        void onExit() override {
            Scene::onExit();
            journal->push_back("exit redirect");
        }
    };
    RefPtr<JournalScene> menu = JournalScene::create(j, "menu");
    auto* redirect = new Redirect();
    redirect->init();
    redirect->target = menu.get();
    redirect->journal = &j;
    director.runWithScene(redirect);
    redirect->release();  // the director holds it alone
    step();
    EXPECT_EQ(j, Journal{"enter redirect"});
    EXPECT_EQ(director.getRunningScene(), redirect);
    step();
    EXPECT_EQ(j, (Journal{"enter redirect", "exit redirect", "enter child of menu", "enter menu"}));
    EXPECT_EQ(director.getRunningScene(), menu.get());
    EXPECT_EQ(director.sceneCount(), 1u);
}

TEST_F(DirectorTest, EndExitsTheSceneAndReleasesEveryScene) {
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    RefPtr<JournalScene> b = JournalScene::create(j, "b");
    director.runWithScene(a.get());
    director.pushScene(b.get());
    step();
    j.clear();
    director.end();
    EXPECT_FALSE(director.isEnded());
    director.mainLoop();
    EXPECT_TRUE(director.isEnded());
    EXPECT_EQ(j, (Journal{"exit child of b", "exit b", "cleanup b"}));
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_EQ(director.sceneCount(), 0u);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
}

TEST_F(DirectorTest, EndRequestedDuringAFrameAppliesWhenSteppedToo) {
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    director.runWithScene(a.get());
    step();
    a->onTickAt = 1;
    a->onTick = [&] { director.end(); };
    j.clear();
    step();
    EXPECT_TRUE(director.isEnded());
    EXPECT_EQ(j, (Journal{"exit child of a", "exit a", "cleanup a"}));
    EXPECT_EQ(director.sceneCount(), 0u);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheGame) {
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    director.runWithScene(a.get());
    step();
    director.popScene();
    director.mainLoop();
    director.mainLoop();
    EXPECT_TRUE(director.isEnded());
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(DirectorTest, FrameStartHookMayAddHooks) {
    // Like a touch handler that starts the first asynchronous texture load, which hooks
    // the texture cache into the frame start. Hooks stay for good, so they share their
    // counters by value rather than pointing into this test's stack.
    struct Counts {
        int added = 0;
        int ran = 0;
    };
    auto counts = std::make_shared<Counts>();
    director.addFrameStartHook([counts] {
        if (counts->added == 3) return;
        ++counts->added;
        for (int i = 0; i < 50; ++i) {
            Director::shared().addFrameStartHook([counts] { ++counts->ran; });
        }
    });
    step();
    EXPECT_EQ(counts->ran, 0);  // hooks added during a frame start wait for the next frame
    step();
    EXPECT_EQ(counts->ran, 50);
    step(2);
    EXPECT_EQ(counts->ran, 50 + 100 + 150);
    // Hooks holding more than fits in a function's own storage are called where they
    // are: a frame costs them nothing.
    const std::uint64_t before = allocationsOnThisThread();
    step();
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(counts->ran, 50 + 100 + 150 + 150);
}

TEST_F(DirectorTest, EachStepAdvancesOneFrameIntervalTimesTheTimeScale) {
    struct Clock : Node {
        std::vector<float> dts;
        void update(float dt) override { dts.push_back(dt); }
    };
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    auto* clock = new Clock();
    a->addChild(clock);
    clock->release();
    clock->scheduleUpdate();
    director.runWithScene(a.get());
    step();
    director.setAnimationInterval(1.0 / 30.0);
    director.setAnimationInterval(0);  // ignored
    step();
    director.getScheduler().setTimeScale(0.5f);
    step();
    director.getScheduler().setTimeScale(1.0f);
    director.setAnimationInterval(1.0 / 60.0);
    ASSERT_EQ(clock->dts.size(), 2u);  // none in the frame that entered the scene
    EXPECT_FLOAT_EQ(clock->dts[0], 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(clock->dts[1], 0.5f / 30.0f);
}

TEST_F(DirectorTest, NullRendererCountsFramesAndANullReplacementIsRefused) {
    auto owned = std::make_unique<NullRenderer>();
    NullRenderer* mine = owned.get();
    director.setRenderer(std::move(owned));
    step(3);
    EXPECT_EQ(mine->framesRendered(), 3u);
    director.setRenderer(nullptr);  // falls back to a fresh null renderer
    step();
    EXPECT_EQ(director.getRenderer().lastDrawCalls(), 0u);
}

// Each frame adds what it drew, the particles alive and the allocations its updates made;
// the statistics corner's own drawing is not the frame's.
TEST_F(DirectorTest, FrameStatisticsCountWhatEachFrameDid) {
    struct Allocator : Node {
        int perFrame = 0;
        void update(float) override {
            for (int i = 0; i < perFrame; ++i) m_kept.push_back(std::make_unique<int>(i));
        }
        std::vector<std::unique_ptr<int>> m_kept;
    };
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    auto* allocator = new Allocator();
    allocator->m_kept.reserve(64);
    a->addChild(allocator);
    allocator->release();
    allocator->scheduleUpdate();
    auto* block = LayerColor::create({255, 0, 0, 255}, 10, 10);
    a->addChild(block);
    director.runWithScene(a.get());
    step(2);
    FrameStats& stats = director.getFrameStats();
    stats.clear();
    step();
    const std::uint64_t quiet = stats.last().allocations;
    allocator->perFrame = 5;
    step();
    EXPECT_EQ(stats.last().allocations, quiet + 5);
    EXPECT_EQ(stats.last().quads, 1u);
    EXPECT_EQ(stats.last().drawCalls, 1u);
    EXPECT_EQ(stats.frames(), 2u);
    EXPECT_EQ(stats.peak().allocations, quiet + 5);

    director.setDisplayStats(true);
    step(2);
    EXPECT_EQ(stats.last().allocations, quiet + 5);
    // The corner is drawn over the scene, and costs the frame's figures nothing.
    EXPECT_GT(director.lastDrawList().quadCount(), 1u);
    EXPECT_EQ(stats.last().quads, 1u);
    EXPECT_EQ(stats.last().drawCalls, 1u);
    director.setDisplayStats(false);
}

// Work asked for during a frame runs once, after the frame drew; asked for by such work,
// at the end of the next frame.
TEST_F(DirectorTest, FrameEndTasksRunOnceAfterTheFrameDrew) {
    struct Asker : Node {
        Journal* journal = nullptr;
        bool ask = true;
        void update(float) override {
            journal->push_back("update");
            if (!ask) return;
            ask = false;
            Director::shared().runAtFrameEnd([this] {
                journal->push_back("end of frame");
                Director::shared().runAtFrameEnd([this] { journal->push_back("next end"); });
            });
        }
        void draw(DrawList&, const AffineTransform&, std::uint8_t, const Color3B&) override {
            journal->push_back("draw");
        }
    };
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    auto* asker = new Asker();
    Journal log;
    asker->journal = &log;
    a->addChild(asker);
    asker->release();
    asker->scheduleUpdate();
    director.runWithScene(a.get());
    step(3);
    // The first frame only enters the scene.
    EXPECT_EQ(log,
              (Journal{"draw", "update", "draw", "end of frame", "update", "draw", "next end"}));
}

// Gameplay asks for a save at the frame's end now and then: once the lists have been used,
// asking (and the task asking again) allocates nothing.
TEST_F(DirectorTest, FrameEndTasksAskedEveryFrameAllocateNothingOnceWarm) {
    Director& director = Director::shared();
    RefPtr<Scene> a = Scene::create();
    director.runWithScene(a.get());
    int ran = 0;
    auto ask = [&director, &ran] {
        director.runAtFrameEnd([&director, &ran] {
            ++ran;
            director.runAtFrameEnd([&ran] { ++ran; });
        });
    };
    for (int i = 0; i < 3; ++i) {
        ask();
        step();
    }
    const std::uint64_t before = allocationsOnThisThread();
    for (int i = 0; i < 10; ++i) {
        ask();
        step();
    }
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(ran, 25);  // each frame runs its own task and the one the last frame's asked for
    step();              // the last one asked for, before `ran` goes
    EXPECT_EQ(ran, 26);
}

TEST(FrameStatsTest, PeaksMeansAndTheSettledFramesGoIntoOneLine) {
    FrameStats stats;
    constexpr std::uint64_t settle = FrameStats::kSettleFrames;
    for (std::uint64_t f = 0; f < settle + 14; ++f) {
        FrameSample frame;
        frame.milliseconds = f == 3 ? 9.0 : 1.0;
        frame.drawCalls = 4;
        frame.quads = f;
        frame.particles = 100;
        // Loading allocates; after settling, two steady frames still do, and so do the
        // four unsteady ones (an overlay opening, up, closing), which settled leaves out.
        frame.allocations = f < 10 ? 50 : (f == settle + 4 ? 7 : 0);
        if (f == settle + 6) frame.allocations = 1;
        if (f >= settle + 10) {
            frame.steady = false;
            frame.allocations = f == settle + 12 ? 60 : 9;
        }
        // Unsteady frames in the first seconds count as nothing more than frames.
        if (f == 5) frame.steady = false;
        stats.add(frame);
    }
    EXPECT_EQ(stats.peak().milliseconds, 9.0);
    EXPECT_EQ(stats.peak().allocations, 60u);
    EXPECT_EQ(stats.mean().drawCalls, 4u);
    EXPECT_EQ(stats.settledFrames(), 10u);
    EXPECT_EQ(stats.unsteadyFrames(), 4u);
    EXPECT_EQ(stats.settledFramesThatAllocated(), 2u);
    EXPECT_EQ(stats.settledAllocationPeak(), 7u);
    const std::string line = stats.summaryLine();
    EXPECT_EQ(line.rfind("STATS frames=314 frame_ms_peak=9.00 ", 0), 0u) << line;
    for (const char* field : {" draw_calls_peak=4 ", " particles_mean=100.0 ", " allocs_peak=60 ",
                              " settled_frames=10 ", " settled_allocs_peak=7 ",
                              " settled_frames_allocating=2 ", " unsteady_frames=4"}) {
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
    }
}

// The probe is asked at a frame's start and end: the frame in which the game leaves its
// running state, and the one in which it comes back, are not steady either.
TEST_F(DirectorTest, AFrameIsSteadyOnlyWhenTheProbeHoldsAtItsStartAndEnd) {
    struct Toggler : Node {
        bool running = true;
        std::uint64_t frame = 0;
        std::uint64_t pauseAt = 0, resumeAt = 0;
        void update(float) override {
            ++frame;
            if (frame == pauseAt) running = false;
            if (frame == resumeAt) running = true;
        }
    };
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    auto* toggler = new Toggler();
    a->addChild(toggler);
    toggler->release();
    toggler->scheduleUpdate();
    director.runWithScene(a.get());
    step();
    director.setSteadyStateProbe([toggler] { return toggler->running; });
    FrameStats& stats = director.getFrameStats();
    stats.clear();
    constexpr std::uint64_t settle = FrameStats::kSettleFrames;
    // Counted from the clear: paused in frame settle+5 (it opens), running again in
    // settle+9 (it closes): frames settle+5 to settle+9 are not steady.
    toggler->frame = 0;
    toggler->pauseAt = settle + 5;
    toggler->resumeAt = settle + 9;
    step(static_cast<int>(settle + 20));
    director.setSteadyStateProbe(nullptr);
    EXPECT_EQ(stats.unsteadyFrames(), 5u);
    EXPECT_EQ(stats.settledFrames(), 15u);
    EXPECT_EQ(stats.frames(), settle + 20);
    // Without a probe every frame is steady.
    step();
    EXPECT_EQ(stats.settledFrames(), 16u);
    EXPECT_TRUE(stats.last().steady);
}

TEST_F(DirectorTest, StoppedAnimationSkipsFramesButStepStillRuns) {
    RefPtr<JournalScene> a = JournalScene::create(j, "a");
    director.runWithScene(a.get());
    director.stopAnimation();
    const auto frames = director.getTotalFrames();
    director.mainLoop();
    EXPECT_EQ(director.getTotalFrames(), frames);
    EXPECT_EQ(director.getRunningScene(), nullptr);
    step();
    EXPECT_EQ(director.getRunningScene(), a.get());
    director.startAnimation();
    director.mainLoop();
    EXPECT_EQ(director.getTotalFrames(), frames + 2);
}

}  // namespace
}  // namespace engine

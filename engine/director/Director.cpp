#include "engine/director/Director.h"

#include <algorithm>
#include <chrono>

#include "engine/core/AllocationCounter.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/FontTable.h"
#include "engine/text/LabelTTF.h"

namespace engine {

namespace {
// A busy battle frame draws a few hundred quads in a few dozen commands.
constexpr std::size_t kQuadsKept = 1024;
constexpr std::size_t kCommandsKept = 256;
// Work asked for at a frame's end in one frame (a save or two, a scene's clean-up).
constexpr std::size_t kFrameEndTasksKept = 8;
// The statistics corner sits below a screen's top bar (a battle's pause button and
// counters take the top ~90).
constexpr float kStatsTopMargin = 100;
}  // namespace

Director& Director::shared() {
    // Never destroyed: nodes that die during static destruction still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director() : m_renderer(std::make_unique<NullRenderer>()) {
    m_drawList.reserve(kQuadsKept, kCommandsKept);
    m_frameEndTasks.reserve(kFrameEndTasksKept);
    m_runningFrameEndTasks.reserve(kFrameEndTasksKept);
    // Input that arrived since the last frame is delivered before anything else runs.
    addFrameStartHook([] { TouchDispatcher::shared().dispatchQueued(); });
    addFrameStartHook([] { KeypadDispatcher::shared().dispatchQueued(); });
}

void Director::runWithScene(Scene* scene) {
    if (!m_stack.empty()) {
        log("runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // Pushing a scene after the game ended makes it count as running again.
    m_ended = false;
    scene->retain();
    m_stack.push_back(scene);
    m_sceneChangePending = true;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (m_stack.empty()) {
        pushScene(scene);
        return;
    }
    scene->retain();
    // The old scene's reference moves to `m_leaving` instead of being released, because its exit
    // hooks have yet to run.
    m_leaving.push_back(m_stack.back());
    m_stack.back() = scene;
    m_sceneChangePending = true;
}

void Director::popScene() {
    if (m_stack.empty()) return;
    m_leaving.push_back(m_stack.back());
    m_stack.pop_back();
    m_sceneChangePending = true;
    if (m_stack.empty()) end();
}

void Director::end() {
    m_endPending = true;
}

void Director::exitScene(Scene* scene, bool cleanup) {
    // Held here so that the scene outlives its own hooks even if they drop other references to it.
    RefPtr<Scene> keep(scene);
    scene->onExit();
    if (cleanup) scene->cleanup();
}

void Director::enterScene(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
    if (!m_sceneChangePending) return;
    m_sceneChangePending = false;
    // Taken now: a hook below may ask for another change (even to leave the scene being
    // entered), which then waits for the next frame with its scenes still held.
    std::vector<Scene*> leaving;
    leaving.swap(m_leaving);
    // Only the final top of the stack matters. If B is pushed and then replaced by C within one
    // frame, C is entered and B is just released, without any hooks.
    Scene* next = m_stack.empty() ? nullptr : m_stack.back();
    if (m_runningScene != next) {
        if (m_runningScene) {
            // Tells a removed scene from a covered one. With A running, pushing B leaves `leaving`
            // empty, so A exits without cleanup and can be entered again; replacing A by B puts A
            // in `leaving`, so it is cleaned up too.
            bool removed =
                std::find(leaving.begin(), leaving.end(), m_runningScene) != leaving.end();
            exitScene(m_runningScene, removed);
        }
        // Set before the enter hooks, so that `getRunningScene` called from them gives the
        // arriving scene.
        m_runningScene = next;
        if (next) enterScene(next);
    }
    // Last, since the leaving scene must stay alive through its exit hooks. Replacing the running
    // scene by itself calls no hooks and only drops the extra reference here.
    for (Scene* s : leaving) s->release();
}

void Director::reset() {
    if (m_runningScene) exitScene(m_runningScene, true);
    m_runningScene = nullptr;
    std::vector<Scene*> stack;
    // The members are emptied before any release, so code that runs while a scene is destroyed
    // finds an empty stack, not one holding released pointers.
    stack.swap(m_stack);
    for (Scene* s : stack) s->release();
    std::vector<Scene*> leaving;
    leaving.swap(m_leaving);
    for (Scene* s : leaving) s->release();
    m_sceneChangePending = false;
    m_endPending = false;
    AutoreleasePool::shared().drain();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) m_interval = seconds;
}

void Director::mainLoop() {
    // Checked before `m_animating`, so a game that is stopped in the background can still end.
    if (m_endPending) {
        reset();
        m_ended = true;
        return;
    }
    if (m_animating) step();
}

void Director::setDisplayStats(bool on) {
    m_displayStats = on;
    if (!on) safeRelease(m_statsLabel);
}

void Director::prepareToDraw(Node* node) {
    if (!node) return;
    DrawList list;
    node->visit(list, AffineTransform::identity(), 255, colors::white);
    m_renderer->prepare(list);
}

void Director::drawStats() {
    if (!m_statsLabel) {
        m_statsLabel = LabelTTF::create("", kLatinFont, 14);
        m_statsLabel->retain();
        m_statsLabel->setHorizontalAlignment(TextAlignment::Left);
        m_statsLabel->setAnchorPoint({0, 1});
    }
    // A new text costs a rasterisation: twice a second is enough to read it.
    if (m_stats.frames() % 30 == 1 || m_statsLabel->getString().empty()) {
        m_statsLabel->setString(m_stats.overlayText());
    }
    m_statsLabel->setPosition(4, getWinSize().height - kStatsTopMargin);
    m_statsLabel->visit(m_drawList, AffineTransform::identity(), 255, colors::white);
}

void Director::step() {
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t allocationsBefore = allocationsOnThisThread();
    const bool steadyAtStart = isSteady();
    // A hook may add another (say, a touch handler that starts the first asynchronous
    // load): it waits for the next frame, and since the hooks live in a deque, adding one
    // moves none, so each is called in place (a copy could allocate every frame).
    const std::size_t hooks = m_frameStartHooks.size();
    for (std::size_t i = 0; i < hooks; ++i) m_frameStartHooks[i]();
    const float dt = static_cast<float>(m_interval);
    m_actionManager.update(dt * m_scheduler.getTimeScale());
    m_scheduler.update(dt);
    applyPendingScene();
    if (m_endPending) {
        reset();
        m_ended = true;
    }
    m_drawList.clear();
    std::uint64_t statsAllocations = 0;
    std::size_t statsQuads = 0;
    std::size_t statsDrawCalls = 0;
    {
        const Random::DrawScope drawing;
        if (m_runningScene) {
            m_runningScene->visit(m_drawList, AffineTransform::identity(), 255, colors::white);
            for (const auto& draw : m_overlays) draw(m_drawList);
        }
        // What the statistics themselves allocate and draw is not the frame's.
        if (m_displayStats) {
            const std::uint64_t allocationsBeforeStats = allocationsOnThisThread();
            const std::size_t quadsBeforeStats = m_drawList.quadCount();
            const std::size_t batchesBeforeStats = m_drawList.batchCount();
            drawStats();
            statsAllocations = allocationsOnThisThread() - allocationsBeforeStats;
            statsQuads = m_drawList.quadCount() - quadsBeforeStats;
            statsDrawCalls = m_drawList.batchCount() - batchesBeforeStats;
        }
        m_renderer->render(m_drawList);
    }
    AutoreleasePool::shared().drain();
    // A task may ask for another: that one waits for the next frame's end.
    if (!m_frameEndTasks.empty()) {
        // The two lists trade places and keep their storage: asking costs nothing once warm.
        m_runningFrameEndTasks.swap(m_frameEndTasks);
        for (auto& task : m_runningFrameEndTasks) task();
        m_runningFrameEndTasks.clear();
        AutoreleasePool::shared().drain();
    }
    ++m_frames;

    FrameSample frame;
    frame.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The overlay's label is its own texture, drawn last: one call of its own.
    frame.drawCalls =
        m_renderer->lastDrawCalls() - std::min(statsDrawCalls, m_renderer->lastDrawCalls());
    frame.quads = m_renderer->lastQuadCount() - std::min(statsQuads, m_renderer->lastQuadCount());
    frame.particles = ParticleEmitter::liveParticleCount();
    frame.allocations = allocationsOnThisThread() - allocationsBefore - statsAllocations;
    frame.steady = steadyAtStart && isSteady();
    m_stats.add(frame);
}

bool Director::isSteady() const {
    return !m_steadyProbe || m_steadyProbe();
}

Size Director::getWinSize() const {
    return GLView::shared().getDesignResolutionSize();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    m_renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Director::runAtFrameEnd(std::function<void()> task) {
    m_frameEndTasks.push_back(std::move(task));
}

void Director::addOverlay(std::function<void(DrawList&)> draw) {
    m_overlays.push_back(std::move(draw));
}

void Director::addFrameStartHook(std::function<void()> hook) {
    m_frameStartHooks.push_back(std::move(hook));
}

}  // namespace engine

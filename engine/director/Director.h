#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/director/FrameStats.h"
#include "engine/render/DrawList.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"

namespace engine {

class LabelTTF;
class Scene;
class Renderer;

// Owns the scene stack and runs the frame.
//
// One frame (`step`), always in this order:
//  1. frame-start hooks (the input dispatchers deliver the touches and keys queued since
//     the last frame);
//  2. actions step, then the scheduler ticks (per-frame updates by priority, then
//     timers; see Scheduler), both by one frame interval × the scheduler's time scale;
//  3. a pending scene change (run, replace, push, pop) takes effect: the leaving scene
//     gets its exit hooks (and cleanup unless it was pushed), the arriving scene its
//     enter hooks;
//  4. the running scene is visited into the frame's draw list and the renderer draws it;
//  5. the autorelease pool is drained, then the tasks asked for with runAtFrameEnd run.
// Every frame's cost is added to the frame statistics (getFrameStats), with whether the
// frame was steady (setSteadyStateProbe); with display stats on, a corner of the screen
// shows them, drawn over the scene.
// Scene changes requested during a frame therefore never tear down a scene while its
// callbacks are running. The clock is the caller's: each step advances exactly one frame
// interval, whatever the wall clock says.
class Director {
public:
    static Director& shared();

    // Scene stack. The director retains the scenes it holds.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene ends the game, as `end()` does.
    void popScene();
    Scene* getRunningScene() const { return m_runningScene; }
    std::size_t sceneCount() const { return m_stack.size(); }
    // Ends the game: at step 3 of the next frame (of the current one when asked during a
    // frame) the running scene exits, every scene is released and `isEnded` becomes true.
    void end();
    bool isEnded() const { return m_ended; }
    // Drops every scene at once, without a frame (tests, shutdown).
    void reset();

    // Frame interval in seconds (1/60 by default).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_interval; }
    // While stopped, `mainLoop` does nothing (the app is in the background).
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    bool isAnimating() const { return m_animating; }

    // Runs one frame if animating; a pending end is processed even when not animating.
    void mainLoop();
    // Runs exactly one frame of one interval, animating or not.
    void step();
    std::uint64_t getTotalFrames() const { return m_frames; }

    // The design size (what every position is measured in).
    Size getWinSize() const;
    // The frame statistics in the top-left corner, over the scene.
    void setDisplayStats(bool on);
    bool isDisplayingStats() const { return m_displayStats; }
    // Kept for the game's start-up configuration; the 2D pipeline always draws without
    // depth test and with an orthographic projection.
    void setDepthTest(bool on) { m_depthTest = on; }
    // Every frame stepped since the start (or the last clear).
    FrameStats& getFrameStats() { return m_stats; }
    // Whether the game is in its running state (a battle under way, say, with no overlay
    // up): asked at each frame's start and at its end, and a frame counts as steady in the
    // statistics only when both answers are yes, so the frames that open or close an
    // overlay are not steady either. Without a probe (or with an empty one) every frame
    // is steady. The probe is called twice a frame and should not allocate.
    void setSteadyStateProbe(std::function<bool()> probe) { m_steadyProbe = std::move(probe); }

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }

    // The renderer that draws each frame (a null renderer by default). Owned.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& getRenderer() { return *m_renderer; }
    // Has the renderer upload now the pictures `node` draws (as it stands, wherever it
    // is), so that the frame it first shows in does not.
    void prepareToDraw(Node* node);
    // The draw list of the last frame, valid until the next frame.
    const DrawList& lastDrawList() const { return m_drawList; }

    // Called at the start of every frame, in the order added (input dispatch). A hook added
    // by a hook first runs at the next frame.
    void addFrameStartHook(std::function<void()> hook);
    // Runs `task` once, after the current frame has been drawn and its pool drained (or
    // at the end of the next frame when called outside one): work that gameplay asks for
    // in the middle of a frame but that must not run there, such as writing a save.
    void runAtFrameEnd(std::function<void()> task);
    // Called every frame after the running scene has been visited, in the order added, to
    // draw over it (for example the keyboard focus).
    void addOverlay(std::function<void(DrawList&)> draw);

private:
    Director();
    void applyPendingScene();
    void enterScene(Scene* scene);
    void exitScene(Scene* scene, bool cleanup);
    // Brings the statistics corner up to date and adds it to the draw list.
    void drawStats();
    bool isSteady() const;

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    std::unique_ptr<Renderer> m_renderer;
    DrawList m_drawList;
    std::deque<std::function<void()>> m_frameStartHooks;
    std::vector<std::function<void()>> m_frameEndTasks;
    std::vector<std::function<void()>> m_runningFrameEndTasks;  // the ones being run
    std::vector<std::function<void(DrawList&)>> m_overlays;
    std::function<bool()> m_steadyProbe;

    std::vector<Scene*> m_stack;      // retained
    std::vector<Scene*> m_leaving;    // retained: removed from the stack, not yet exited
    Scene* m_runningScene = nullptr;  // the scene currently entered (retained via m_stack)
    bool m_sceneChangePending = false;
    bool m_endPending = false;
    bool m_ended = false;
    bool m_animating = true;
    bool m_displayStats = false;
    FrameStats m_stats;
    LabelTTF* m_statsLabel = nullptr;  // retained while stats are displayed
    bool m_depthTest = false;
    double m_interval = 1.0 / 60.0;
    std::uint64_t m_frames = 0;
};

}  // namespace engine

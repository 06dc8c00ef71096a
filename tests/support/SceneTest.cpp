/*
 * Gives each test a running scene on the shared director, view and touch dispatcher. As these
 * singletons outlive a test, both SetUp and TearDown clear them.
 */
#include "tests/support/SceneTest.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

void SceneTest::SetUp() {
    GLView& view = GLView::shared();
    view.setFrameSize(540, 960);
    view.setDesignResolutionSize(540, 960, ResolutionPolicy::ExactFit);
    Director& director = Director::shared();
    // The reset comes before the settings and the new scene, so nothing from an earlier test is
    // stepped with them.
    director.reset();
    director.setAnimationInterval(1.0 / 60.0);
    director.getScheduler().setTimeScale(1.0f);
    director.startAnimation();
    TouchDispatcher::shared().removeAllDelegates();
    TouchDispatcher::shared().cancelAllTouches();
    TouchDispatcher::shared().setDispatchEvents(true);
    m_scene = Scene::create();
    director.runWithScene(m_scene);
    step();
}

void SceneTest::TearDown() {
    Director::shared().reset();
    TouchDispatcher::shared().removeAllDelegates();
    TouchDispatcher::shared().cancelAllTouches();
    AutoreleasePool::shared().drain();
    // The pointer is only borrowed, so it must not be used after the reset and drain above.
    m_scene = nullptr;
}

void SceneTest::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::shared().step();
}

}  // namespace engine::testing

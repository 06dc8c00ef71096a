#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace engine::testing {

// A headless director with a running scene, for tests that need the scene graph live.
//
// SetUp puts the design resolution at 540 × 960 (exact fit, window of the same size),
// the frame interval at 1/60 s and the time scale at 1, then runs a fresh Scene and
// steps one frame so that it has entered. `step(n)` runs n whole frames (input, actions,
// timers, scene change, visit, autorelease drain) through Director::shared().step().
// TearDown drops every scene (their nodes get exit and cleanup hooks), removes every
// touch delegate, forgets fingers left down and drains the autorelease pool, so the next
// test starts clean.
//
// Use it as the base of a test: `class MyTest : public engine::testing::SceneTest {};`
// and call SceneTest::SetUp()/TearDown() first when overriding them.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of one interval each.
    void step(int frames = 1);
    // The scene made in SetUp (borrowed; the director retains it). It stays the running
    // scene unless the test changes scenes; once replaced or popped it may be gone.
    Scene* scene() const { return m_scene; }

private:
    Scene* m_scene = nullptr;
};

}  // namespace engine::testing

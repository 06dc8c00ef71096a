#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

// A running scene driven frame by frame at 1/60 s. Frame numbers count the frames
// stepped by the test: the first `step()` is frame 1.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = Scene::create();
        Director::shared().runWithScene(m_scene);
        Director::shared().step();  // the scene enters
        m_firstFrame = Director::shared().getTotalFrames();
    }
    void TearDown() override {
        Director::shared().getScheduler().setTimeScale(1.0f);
        Director::shared().reset();
    }

    // The frame being run while called from inside a step, else the last one run.
    int frame() const {
        return static_cast<int>(Director::shared().getTotalFrames() - m_firstFrame) +
               (m_inStep ? 1 : 0);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_inStep = true;
            Director::shared().step();
            m_inStep = false;
        }
    }
    // A plain node in the running scene (retained by the scene).
    Node* addNode() {
        Node* n = Node::create();
        m_scene->addChild(n);
        return n;
    }
    Scene* scene() const { return m_scene; }
    Scheduler& scheduler() { return Director::shared().getScheduler(); }

    std::vector<std::string> m_log;

private:
    Scene* m_scene = nullptr;
    std::uint64_t m_firstFrame = 0;
    bool m_inStep = false;
};

}  // namespace engine::testing

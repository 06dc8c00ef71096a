/*
 * Checks which random stream may be used while the scene is being drawn. A node that takes a
 * number on each draw is stepped through frames: with the cosmetic stream the frames complete and
 * are counted, while with the shared stream the process must die, which is tested where
 * ZX_DEBUG_CHECKS is defined.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

// Draws from `stream` whenever it is drawn, as a decoration (or a mistake) would.
class RandomDrawingNode : public Node {
public:
    explicit RandomDrawingNode(Random& stream) : m_stream(stream) {}
    void draw(DrawList&, const AffineTransform&, std::uint8_t, const Color3B&) override {
        m_last = m_stream.nextU32();
        ++m_draws;
    }
    int draws() const { return m_draws; }

private:
    Random& m_stream;
    std::uint32_t m_last = 0;
    int m_draws = 0;
};

using DrawRandomnessTest = testing::SceneTest;

TEST_F(DrawRandomnessTest, TheSceneMayDrawDecorationAndUpdatesMayDrawGameplay) {
    auto* node = new RandomDrawingNode(Random::cosmetic());
    scene()->addChild(node);
    // The scene holds its own reference after addChild, so the one from new is dropped and the raw
    // pointer stays usable while the scene keeps the node.
    node->release();
    step(2);
    EXPECT_EQ(node->draws(), 2);
    EXPECT_FALSE(Random::isDrawing());
    Random::shared().nextU32();  // between frames, as updates and timers draw
}

#ifdef ZX_DEBUG_CHECKS
TEST_F(DrawRandomnessTest, DrawingGameplayRandomnessWhileTheSceneIsDrawnAborts) {
    // The threadsafe style runs the test binary again for the dying child instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* node = new RandomDrawingNode(Random::shared());
    scene()->addChild(node);
    node->release();
    EXPECT_DEATH(step(), "gameplay random stream was drawn from while the scene is visited");
    // A render-to-texture pass visits too, outside the director's frame.
    auto* loose = new RandomDrawingNode(Random::shared());
    EXPECT_DEATH(
        {
            RenderTexture* target = RenderTexture::create(8, 8);
            target->begin();
            target->visitNode(loose);
        },
        "Random::cosmetic");
    // The death happens in a child process, so here the node is still alive and has no parent to
    // free it.
    loose->release();
}
#endif

}  // namespace
}  // namespace engine

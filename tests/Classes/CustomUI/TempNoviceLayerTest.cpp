#include "Classes/CustomUI/TempNoviceLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlSurface.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneTest.h"

// Mesa's software rasteriser keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:swrast_dri.so\n";
}

namespace {

// Stands for the control under the hole: it takes every touch that reaches it.
class Control : public engine::Layer {
public:
    static Control* create() { return engine::createWithInit<Control>(); }
    bool ccTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class TempNoviceLayerTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_control = Control::create();
        m_control->setTouchEnabled(true);
        m_control->setTouchPriority(-128);
        scene()->addChild(m_control);
        m_mask = TempNoviceLayer::create();
        ASSERT_NE(m_mask, nullptr);
        scene()->addChild(m_mask);
    }
    // True when a touch at `p` reaches the control below.
    bool passes(const engine::Point& p) {
        const int before = m_control->touches;
        engine::TouchDispatcher::shared().touchBegan(0, p);
        engine::TouchDispatcher::shared().touchEnded(0, p);
        return m_control->touches > before;
    }
    int maskSprites() const {
        int n = 0;
        for (engine::Node* child : m_mask->getChildren()) {
            if (child != m_mask->getHand() && dynamic_cast<engine::Sprite*>(child)) ++n;
        }
        return n;
    }
    Control* m_control = nullptr;
    TempNoviceLayer* m_mask = nullptr;
};

TEST_F(TempNoviceLayerTest, WithoutAHoleEverythingIsClaimedAndNothingShown) {
    EXPECT_LT(m_mask->getTouchPriority(), -128);
    EXPECT_EQ(m_mask->getMask(), nullptr);
    EXPECT_FALSE(m_mask->getHand()->isVisible());
    EXPECT_TRUE(m_mask->getHand()->isFlipY());
    for (const engine::Point& p : {engine::Point{0, 0}, engine::Point{270, 480}}) {
        EXPECT_FALSE(passes(p));
    }
    m_mask->setMaskRect(engine::Rect());
    EXPECT_FALSE(passes({0, 0}));
}

TEST_F(TempNoviceLayerTest, OnlyTouchesInsideTheHoleGetThrough) {
    m_mask->setMaskRect({100, 200, 80, 40});
    const struct {
        engine::Point p;
        bool passes;
    } cases[] = {
        {{140, 220}, true},      // centre
        {{100, 220}, true},      // left edge
        {{180, 240}, true},      // top right corner
        {{140, 200}, true},      // bottom edge
        {{99.5f, 220}, false},   // just left
        {{140, 240.5f}, false},  // just above
        {{10, 900}, false},      // far away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
        EXPECT_EQ(passes(c.p), c.passes);
    }
}

TEST_F(TempNoviceLayerTest, SecondHoleReplacesTheMaskAndMovesTheHand) {
    m_mask->setMaskRect({100, 200, 80, 40});
    engine::Sprite* first = m_mask->getMask();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isFlipY());
    EXPECT_EQ(first->getContentSize(), engine::Size(540, 960));
    m_mask->setMaskRect({300, 500, 100, 60});
    EXPECT_EQ(maskSprites(), 1);
    EXPECT_NE(m_mask->getMask(), nullptr);

    engine::Sprite* hand = m_mask->getHand();
    const float h = hand->getContentSize().height;
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), engine::Point(350, 560 + h / 2));
    EXPECT_EQ(hand->numberOfRunningActions(), 1u);
    EXPECT_TRUE(passes({350, 530}));
    EXPECT_FALSE(passes({140, 220}));
    // The hand bobs up by 0.3 of its height in half a second and comes back.
    step(30);
    EXPECT_NEAR(hand->getPosition().y, 560 + h / 2 + 0.3f * h, 0.5f);
    step(30);
    EXPECT_NEAR(hand->getPosition().y, 560 + h / 2, 0.5f);
}

// The mask as GL draws it: 60 % black everywhere but the hole, the right way up.
TEST_F(TempNoviceLayerTest, MaskDarkensAllButTheHole) {
    // One offscreen surface for the process, never closed (see the engine's GL tests).
    static engine::GlSurface* surface = [] {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        engine::GlSurface::Options o;
        o.headless = true;
        return engine::GlSurface::create(o).release();
    }();
    if (!surface) GTEST_SKIP() << "no GL ES 2 surface (Mesa offscreen)";
    std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::create();
    ASSERT_NE(renderer, nullptr);
    engine::Director::shared().setRenderer(std::move(renderer));

    // A hole in the lower left quarter, so that a mask drawn upside down would show.
    m_mask->setMaskRect({100, 200, 80, 40});
    const engine::Image image = m_mask->getMask()->getTexture()->getImage();
    engine::Director::shared().setRenderer(nullptr);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // The texture's first row is the bottom of the screen (the sprite is flipped to show it).
    auto alphaAt = [&](int x, int y) { return image.pixels[(y * image.width + x) * 4 + 3]; };
    const struct {
        int x, y;
        int alpha;
    } cases[] = {
        {140, 220, 0},    // inside the hole
        {101, 201, 0},    // just inside its corner
        {140, 740, 153},  // the same x, mirrored y: dark
        {50, 220, 153},   // left of the hole
        {140, 100, 153},  // below it
        {140, 300, 153},  // above it
        {400, 900, 153},  // far away
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(alphaAt(c.x, c.y), c.alpha, 2) << "(" << c.x << ", " << c.y << ")";
    }
}

}  // namespace

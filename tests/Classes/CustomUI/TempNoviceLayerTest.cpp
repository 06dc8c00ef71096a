#include "Classes/CustomUI/TempNoviceLayer.h"

#include <gtest/gtest.h>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneTest.h"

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

}  // namespace

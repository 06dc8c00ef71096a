#include "Classes/SelectPlaneScene/BottomLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "tests/Classes/ShellFixture.h"

namespace {

// Stands in for the hangar or the level select: records the tags of tapped items.
class Owner : public engine::Ref {
public:
    void menuCallBack(engine::Ref* sender) {
        if (auto* node = dynamic_cast<engine::Node*>(sender)) tags.push_back(node->getTag());
    }
    std::vector<int> tags;
};

// Where the buttons sit once they have slid in (screen coordinates, bar at rest).
constexpr engine::Point kBackAtRest{78, 75};
constexpr engine::Point kStartAtRest{445, 81};

class BottomLayerTest : public ShellFixture {
protected:
    BottomLayer* open() {
        BottomLayer* bar = BottomLayer::create();
        bar->setTarget(&m_owner, engine::menu_selector(&Owner::menuCallBack));
        scene()->addChild(bar);
        bar->reset(-128);
        return bar;
    }
    static void tap(const engine::Point& p) {
        engine::TouchDispatcher::shared().touchBegan(0, p);
        engine::TouchDispatcher::shared().touchEnded(0, p);
    }
    template <class T>
    static int count(const engine::Node* parent, bool visibleOnly = false) {
        int n = 0;
        for (engine::Node* child : parent->getChildren()) {
            n += dynamic_cast<T*>(child) != nullptr && (!visibleOnly || child->isVisible());
        }
        return n;
    }
    Owner m_owner;
};

TEST_F(BottomLayerTest, TapsReachTheOwnerOnlyOnceTheBarHasArrived) {
    BottomLayer* bar = open();
    EXPECT_FLOAT_EQ(bar->getPositionY(), -150);
    ASSERT_NE(bar->getMenu(), nullptr);
    EXPECT_EQ(bar->getMenu()->getTouchPriority(), -128);

    // 0.1 s: rising; 0.3 s: up, buttons in place, touches still off.
    step(6);
    tap(kStartAtRest);
    step(12);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 0);
    tap(kStartAtRest);
    tap(kBackAtRest);
    EXPECT_TRUE(m_owner.tags.empty());

    step(4);  // past 0.35 s
    tap(kStartAtRest);
    tap(kBackAtRest);
    tap({270, 40});  // the bar itself is no button
    EXPECT_EQ(m_owner.tags, (std::vector<int>{BottomLayer::kStartTag, BottomLayer::kBackTag}));
}

TEST_F(BottomLayerTest, ResetRebuildsTheBarFromScratchIncludingTheSlideIn) {
    BottomLayer* bar = open();
    step(60);
    const size_t children = bar->getChildren().size();
    tap(kBackAtRest);
    ASSERT_EQ(m_owner.tags.size(), 1u);

    bar->reset(-200);
    EXPECT_FLOAT_EQ(bar->getPositionY(), -150);
    EXPECT_EQ(bar->getMenu()->getTouchPriority(), -200);
    step(2);
    tap(kBackAtRest);
    EXPECT_EQ(m_owner.tags.size(), 1u);
    step(60);
    tap(kBackAtRest);
    EXPECT_EQ(m_owner.tags.size(), 2u);
    // No second star field, sweep timer or flash timer left from the first build.
    EXPECT_EQ(bar->getChildren().size(), children);
    EXPECT_EQ(count<engine::Sprite>(bar, false) - count<engine::Sprite>(bar, true), 1);
}

TEST_F(BottomLayerTest, TheStartButtonSweepsAndFlashesForAsLongAsTheBarExists) {
    BottomLayer* bar = open();
    EXPECT_EQ(count<engine::ProgressTimer>(bar), 2);
    EXPECT_EQ(count<engine::ParticleEmitter>(bar), 1);  // the star field
    step(30);                                           // the sweep lasts 0.3 s
    EXPECT_EQ(count<engine::ProgressTimer>(bar), 0);

    step(150);  // 3 s: the first flash
    EXPECT_EQ(count<engine::ParticleEmitter>(bar), 2);
    // The next sweep comes between 7.5 and 8.95 s after the first.
    step(264);  // 7.4 s
    EXPECT_EQ(count<engine::ProgressTimer>(bar), 0);
    int sweeps = 0;
    for (int frame = 0; frame < 100; ++frame) {
        step();
        if (count<engine::ProgressTimer>(bar) > 0) {
            ++sweeps;
            step(20);
        }
    }
    EXPECT_EQ(sweeps, 1);
}

}  // namespace

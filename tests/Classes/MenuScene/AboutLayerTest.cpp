/*
 * Opens the about layer over a running scene and checks its zoom, its texts, its hold on touches
 * and the back key, and the button that replays the tutorial. Opening and closing are animations,
 * so the tests let frames pass before they look at scale or parent. The contact line depends on a
 * stored setting, and the replay button works by setting battle flags in g_GlobalAppData and then
 * changing the scene.
 */
#include "Classes/MenuScene/AboutLayer.h"

#include <gtest/gtest.h>

#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/Classes/ShellFixture.h"

namespace {

class AboutLayerTest : public ShellFixture {
protected:
    // The 20 frames let the opening zoom finish.
    AboutLayer* open() {
        AboutLayer* about = AboutLayer::create();
        scene()->addChild(about);
        step(20);
        return about;
    }
    // Searches only the first menu among the panel's children and gives null when the tag is not
    // in it.
    static engine::MenuItem* item(AboutLayer* about, int tag) {
        for (engine::Node* child : about->getPanel()->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                return dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag));
            }
        }
        return nullptr;
    }
    // Walks the tree below the node depth first. A label counts only when its whole string equals
    // the text, and the node itself is not looked at.
    static bool showsText(const engine::Node* node, const std::string& text) {
        for (engine::Node* child : node->getChildren()) {
            auto* label = dynamic_cast<engine::LabelTTF*>(child);
            if ((label && label->getString() == text) || showsText(child, text)) return true;
        }
        return false;
    }
};

TEST_F(AboutLayerTest, ItZoomsOpenSwallowsTouchesAndClosesOnBack) {
    AboutLayer* about = AboutLayer::create();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->getTag(), kAboutLayerTag);
    EXPECT_EQ(about->getZOrder(), kAboutLayerTag);
    EXPECT_FLOAT_EQ(about->getContainer()->getScale(), AboutLayer::kClosedScale);
    // Closing takes the layer out of the scene, which may drop the last other reference. This one
    // keeps it alive so that getParent() can still be asked afterwards.
    engine::RefPtr<AboutLayer> keep(about);
    scene()->addChild(about);
    step(20);
    EXPECT_FLOAT_EQ(about->getContainer()->getScale(), 1);
    EXPECT_TRUE(showsText(about, "1、手指在屏幕中进行拖动可控制战机行动"));
    EXPECT_TRUE(showsText(about, "进入新手引导"));

    // A tap on the dimmed area is claimed and closes nothing.
    engine::TouchDispatcher::shared().touchBegan(0, {20, 20});
    engine::TouchDispatcher::shared().touchEnded(0, {20, 20});
    step();
    EXPECT_EQ(about->getParent(), scene());

    engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    // The two waits bracket the closing zoom: still attached after 10 frames, gone by 25.
    step(10);
    EXPECT_EQ(about->getParent(), scene());  // zooming shut
    step(15);
    EXPECT_EQ(about->getParent(), nullptr);
}

TEST_F(AboutLayerTest, TheContactLineIsASetting) {
    // Without a stored contact the caption is left out too, not just the number.
    EXPECT_FALSE(showsText(open(), "客服电话："));
    SaveKeys::kServiceContact.write(engine::KeyValueStore::shared(), "400-000-0000");
    engine::KeyValueStore::shared().flush();
    // A second layer is opened after the setting was written, since the first was built without
    // it.
    AboutLayer* about = open();
    EXPECT_TRUE(showsText(about, "客服电话："));
    EXPECT_TRUE(showsText(about, "400-000-0000"));
}

TEST_F(AboutLayerTest, TheTutorialReplaySetsTheBattleFlagsAlsoAfterItWasDone) {
    // False means the tutorial is done. Mode 1 and gate 4 are set so that the button's reset of
    // both to 0 can be seen.
    g_GlobalAppData.setFinishNovice(false);
    g_GlobalAppData.setGameMode(1);
    g_GlobalAppData.setGateIndex(4);
    AboutLayer* about = open();
    engine::MenuItem* replay = item(about, AboutLayer::kNoviceTag);
    ASSERT_NE(replay, nullptr);
    replay->activate();
    EXPECT_EQ(g_GlobalAppData.getGameMode(), 0);
    EXPECT_EQ(g_GlobalAppData.getGateIndex(), 0);
    EXPECT_TRUE(g_GlobalAppData.getTempNovice());
    // The flags are set during the press itself, but the new scene runs only from the next frame.
    step();
    engine::Scene* running = engine::Director::shared().getRunningScene();
    ASSERT_NE(running, scene());
    EXPECT_NE(dynamic_cast<MainGameLayer*>(running->getChildren().front()), nullptr);
}

}  // namespace

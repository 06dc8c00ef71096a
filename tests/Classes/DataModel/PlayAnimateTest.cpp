/*
 * Plays small JSON scripts through DataModel::playAnimate and checks what they leave under one
 * node: sprites, progress bars, a menu of buttons or particle emitters. The fixture writes the
 * script to a file, playAnimate reads it from that path, adds its results to m_node and returns
 * only the menu items. The tests then let time pass with step, at 60 frames a second, and look at
 * the direct children with first and count. Button presses come back through m_presses, the
 * callback target handed to playAnimate.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "Classes/DataModel/DataModel.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "tests/Classes/ShellFixture.h"

namespace {

// Counts the presses the buttons report, by tag.
class Presses : public engine::Ref {
public:
    // The callback receives a plain Ref, which has to be cast to Node before its tag can be read.
    // The sender must therefore be a Node, as menu items are.
    void pressed(engine::Ref* sender) {
        tags.push_back(dynamic_cast<engine::Node*>(sender)->getTag());
    }
    // Kept in the order of the presses, so a test can compare the whole sequence.
    std::vector<int> tags;
};

class PlayAnimateTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base goes first, because m_node is attached to the scene it provides.
        ShellFixture::SetUp();
        m_node = engine::Node::create();
        scene()->addChild(m_node);
    }

    // Plays a script whose "main" array is `elements` (JSON text) into the node.
    std::vector<engine::MenuItem*> play(const std::string& elements) {
        // The name is fixed, so a later call overwrites the script of an earlier one. The
        // directory is joined without a separator and has to end with one.
        const std::string path = m_writableDir + "script.json";
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before playAnimate opens it.
        std::ofstream(path) << "{\"main\": [" << elements << "]}";
        return DataModel::sharedInstance()->playAnimate(
            m_node, &m_presses, engine::menu_selector(&Presses::pressed), path.c_str());
    }

    // The first child of the node that is a T.
    template <class T>
    T* first() const {
        // The dynamic_cast also accepts classes derived from T. Without a match the result is
        // null, which the tests use to show that something was not added.
        for (engine::Node* child : m_node->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) return t;
        }
        return nullptr;
    }
    // Looks at direct children only, so buttons, which sit one level down inside the menu, have to
    // be checked through the returned items.
    template <class T>
    int count() const {
        int n = 0;
        for (engine::Node* child : m_node->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }

    engine::Node* m_node = nullptr;
    Presses m_presses;
};

// One row of the table below: the script keys, how long to run and what must hold then. The frame
// count also picks the moment to look, so the flash appears twice with the same keys: opaque after
// 10 frames, transparent after 30.
struct SpriteCase {
    const char* name;
    const char* element;  // the keys after "type": 1 and the picture
    // For example, 40 frames are about 0.67 s, enough to get past the 0.5 s of the move and scale
    // cases.
    int frames;
    std::function<void(engine::Node*)> check;
};

TEST_F(PlayAnimateTest, EachActionTypeOfASpriteHasItsEffect) {
    const std::string signal1 = "main/signal_1.png";
    const SpriteCase cases[] = {
        {"1 move to", R"("actionType": 1, "mx": 100, "my": 50, "time": 0.5)", 40,
         [](engine::Node* n) {
             EXPECT_FLOAT_EQ(n->getPosition().x, 100);
             EXPECT_FLOAT_EQ(n->getPosition().y, 50);
         }},
        {"2 scale from, to",
         R"("actionType": 2, "startX": 0.5, "startY": 2, "endX": 1.5, "endY": 0.5, "time": 0.5)",
         40,
         [](engine::Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
         }},
        {"3 scale steps, hide", R"("actionType": 3, "list": "0.1,2,2;0.1,3,1", "hide": 1)", 20,
         [](engine::Node* n) {
             // The steps read as time, x scale, y scale: 0.1 s to (2, 2), then 0.1 s to (3, 1).
             // Together they take 12 of the 20 frames, so the last step has been reached.
             EXPECT_FLOAT_EQ(n->getScaleX(), 3);
             EXPECT_FLOAT_EQ(n->getScaleY(), 1);
             EXPECT_FALSE(n->isVisible());
         }},
        {"3 scale steps stay shown", R"("actionType": 3, "list": "0.1,2,2")", 20,
         [](engine::Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"4 frames",
         R"("actionType": 4, "list": "main/signal_2.png,main/signal_1.png", "time": 0.1)", 20,
         [&](engine::Node* n) {
             // The sprite was created with signal_0 and must end on the last picture of the list.
             // Comparing pointers works because the shared cache hands out the same texture for
             // the same path.
             EXPECT_EQ(dynamic_cast<engine::Sprite*>(n)->getTexture(),
                       engine::TextureCache::shared().addImage(signal1));
         }},
        {"5 flash: in, wait", R"("actionType": 5, "time": 0.1)", 10,
         [](engine::Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"5 flash: out", R"("actionType": 5, "time": 0.1)", 30,
         [](engine::Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"6 scale steps, always hide", R"("actionType": 6, "list": "0.1,2,2")", 10,
         [](engine::Node* n) {
             // The script has no "hide" key here, yet the sprite ends hidden; with type 3 the same
             // list leaves it shown.
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FALSE(n->isVisible());
         }},
        {"7 rotate from, steps, hide", R"("actionType": 7, "rotate": 30, "list": "0.1,90;0.1,120")",
         15,
         [](engine::Node* n) {
             // The listed angles are targets, not turns to add up: from 30 to 90 and then to 120,
             // not 30 + 90 + 120 = 240.
             EXPECT_FLOAT_EQ(n->getRotation(), 120);
             EXPECT_FALSE(n->isVisible());
         }},
        {"8 rotate, scale and fade", R"("actionType": 8, "rotate": 45, "scale": 2, "time": 0.1)",
         10,
         [](engine::Node* n) {
             // The three changes run together. One after another they would need 0.3 s, or 18
             // frames, but all are complete within these 10.
             EXPECT_FLOAT_EQ(n->getRotation(), 45);
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_EQ(n->getOpacity(), 0);
         }},
        {"9 move steps", R"("actionType": 9, "list": "0.1,10,20;0.1,30,40")", 15,
         [](engine::Node* n) {
             // The steps are absolute positions too: x ends at 30, not at 10 + 30 = 40.
             EXPECT_FLOAT_EQ(n->getPosition().x, 30);
             EXPECT_FLOAT_EQ(n->getPosition().y, 40);
             EXPECT_TRUE(n->isVisible());
         }},
        {"9 move steps, hide", R"("actionType": 9, "list": "0.1,10,20", "hide": 1)", 10,
         [](engine::Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"11 fade steps keep the low 8 bits", R"("actionType": 11, "list": "0.1,128;0.1,300")", 15,
         [](engine::Node* n) { EXPECT_EQ(n->getOpacity(), 300 & 0xFF); }},
        {"unknown action type: placed, nothing runs",
         R"("actionType": 42, "x": 7, "y": 9, "order": 3)", 5,
         [](engine::Node* n) {
             EXPECT_FLOAT_EQ(n->getPosition().x, 7);
             EXPECT_EQ(n->getZOrder(), 3);
             EXPECT_TRUE(n->isVisible());
             EXPECT_EQ(n->numberOfRunningActions(), 0u);
         }},
        {"anchor when ax is given", R"("actionType": 0, "ax": 0.2, "ay": 0.7)", 1,
         [](engine::Node* n) {
             EXPECT_FLOAT_EQ(n->getAnchorPoint().x, 0.2f);
             EXPECT_FLOAT_EQ(n->getAnchorPoint().y, 0.7f);
         }},
        {"autoRemove", R"("actionType": 1, "mx": 1, "my": 1, "time": 0.1, "autoRemove": 1)", 10,
         [](engine::Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one node, so the sprite of the previous case has to go or first would
        // find that one again.
        m_node->removeAllChildrenWithCleanup(true);
        EXPECT_TRUE(
            play(std::string(R"({"type": 1, "icon": "main/signal_0.png", )") + c.element + "}")
                .empty());
        // Holds a reference of its own, because the autoRemove case takes the sprite off the node
        // during step and the check still reads it afterwards.
        engine::RefPtr<engine::Sprite> sprite(first<engine::Sprite>());
        ASSERT_NE(sprite.get(), nullptr);
        step(c.frames);
        c.check(sprite.get());
    }
}

TEST_F(PlayAnimateTest, DelayAndRepeatHideTheSpriteAtTheStartOfEveryCycle) {
    // One cycle lasts 0.2 + 0.2 + 0.1 = 0.5 s. The looks at 0.3, 0.6 and 0.8 s therefore fall 0.3
    // s into the first cycle, then 0.1 s and 0.3 s into the second, on either side of the 0.2 s
    // delay.
    play(R"({"type": 1, "icon": "main/star_big.png", "actionType": 1, "mx": 50, "my": 0,
             "time": 0.2, "delay": 0.2, "repeat": 0.1})");
    auto* sprite = first<engine::Sprite>();
    ASSERT_NE(sprite, nullptr);
    // No frame has run yet, so playAnimate itself must hide the sprite; otherwise it would show
    // before its delay.
    EXPECT_FALSE(sprite->isVisible());
    step(18);  // 0.3 s: shown, moving
    EXPECT_TRUE(sprite->isVisible());
    step(18);  // 0.6 s: the cycle (0.5 s) ended hidden and waits hidden again
    EXPECT_FALSE(sprite->isVisible());
    step(12);  // 0.8 s: shown once more
    EXPECT_TRUE(sprite->isVisible());
}

TEST_F(PlayAnimateTest, AProgressBarFillsFromTheLeftAndStartsAgain) {
    play(R"({"type": 1, "icon": "main/scan_bar.png", "x": 95, "y": 140, "order": 2,
             "actionType": 10, "time": 0.2, "delay": 0.1, "repeat": 0.1})");
    // For action type 10 the picture goes into a ProgressTimer, and no plain sprite is added
    // beside it.
    EXPECT_EQ(first<engine::Sprite>(), nullptr);
    auto* bar = first<engine::ProgressTimer>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::Bar);
    EXPECT_FLOAT_EQ(bar->getAnchorPoint().x, 0);
    // A midpoint at x 0 pins the left edge, and a y change rate of 0 keeps the full height, so the
    // bar grows only to the right.
    EXPECT_FLOAT_EQ(bar->getMidpoint().x, 0);
    EXPECT_FLOAT_EQ(bar->getBarChangeRate().y, 0);
    EXPECT_EQ(bar->getZOrder(), 2);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    step(13);  // 0.22 s: half full
    // After the 0.1 s delay about 0.12 s of the 0.2 s fill have passed, roughly 60 percent. The
    // wide bounds keep the check independent of how single frames are rounded.
    EXPECT_GT(bar->getPercentage(), 20);
    EXPECT_LT(bar->getPercentage(), 80);
    step(7);  // 0.33 s: full, holding
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    step(8);  // 0.47 s: emptied and hidden for the next cycle
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(PlayAnimateTest, ButtonsGoIntoOneMenuWithTheirTagsAndCallBack) {
    const auto items = play(R"(
        {"type": 2, "icon": "main/btn_boss.png", "icon1": "main/btn_boss_press.png",
         "icon2": "main/btn_boss_disable.png", "tag": 2, "x": 270, "y": 410},
        {"type": 2, "icon": "main/btn_mission.png", "icon1": "main/btn_mission_press.png",
         "tag": 1, "x": 740, "y": 520, "actionType": 9, "list": "0.1,270,520", "hide": 1,
         "delay": 0.1},
        {"type": 2, "icon": "main/icon_sound_on.png", "icon1": "main/icon_sound_off.png",
         "toggle": 1, "tag": 5, "x": 470, "y": 94})");
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(count<engine::Menu>(), 1);
    auto* menu = first<engine::Menu>();
    // With the menu at the origin, the x and y of a button in the script are also its place within
    // m_node.
    EXPECT_EQ(menu->getPosition(), (engine::Point{0, 0}));
    for (engine::MenuItem* item : items) EXPECT_EQ(item->getParent(), menu);

    // The items come back in script order, so the index tells which element made them.
    auto* boss = dynamic_cast<engine::MenuItemSprite*>(items[0]);
    auto* mission = dynamic_cast<engine::MenuItemSprite*>(items[1]);
    auto* sound = dynamic_cast<engine::MenuItemToggle*>(items[2]);
    ASSERT_TRUE(boss && mission && sound);
    EXPECT_EQ(boss->getTag(), 2);
    EXPECT_NE(boss->getDisabledImage(), nullptr);
    EXPECT_NE(boss->getSelectedImage(), nullptr);
    // This button has no "icon2" in the script, and its disabled image stays null instead of
    // borrowing another picture.
    EXPECT_EQ(mission->getDisabledImage(), nullptr);
    boss->setEnabled(false);
    EXPECT_TRUE(boss->getDisabledImage()->isVisible());
    EXPECT_FALSE(boss->getNormalImage()->isVisible());

    // A button's move ends shown, whatever "hide" says.
    EXPECT_FALSE(mission->isVisible());
    // The delay and the move take 0.1 s each, 12 frames in all, so after 20 the button has
    // arrived.
    step(20);
    EXPECT_TRUE(mission->isVisible());
    EXPECT_FLOAT_EQ(mission->getPosition().x, 270);

    ASSERT_EQ(sound->getSubItems().size(), 2u);
    EXPECT_EQ(sound->getSelectedIndex(), 0u);
    // Activating a toggle moves it on to its other picture and also reports a press, under the tag
    // of the toggle, 5.
    sound->activate();
    EXPECT_EQ(sound->getSelectedIndex(), 1u);
    mission->activate();
    boss->activate();  // disabled
    // The disabled button with tag 2 leaves no entry, though activate was called on it last.
    EXPECT_EQ(m_presses.tags, (std::vector<int>{5, 1}));
}

TEST_F(PlayAnimateTest, UnknownTypesAndMissingPicturesAddNothingAndKeepTheRest) {
    // The two usable elements stand last, so finding them shows that a bad element is skipped
    // without ending the script.
    const auto items = play(R"(
        {"type": 9, "icon": "main/planet.png"},
        {"icon": "main/planet.png"},
        {"type": 1, "icon": "main/no_such_picture.png", "x": 1, "y": 1},
        {"type": 2, "icon": "main/no_such_button.png", "tag": 4},
        {"type": 1, "icon": "main/planet.png", "x": 88, "y": 820},
        {"type": 2, "icon": "main/icon_help.png", "tag": 4, "x": 370, "y": 94})");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getPosition(), (engine::Point{370, 94}));
    ASSERT_EQ(count<engine::Sprite>(), 1);
    EXPECT_EQ(first<engine::Sprite>()->getPosition(), (engine::Point{88, 820}));
    EXPECT_NE(findLog("no_such_picture.png"), -1);
    EXPECT_NE(findLog("no_such_button.png"), -1);
}

TEST_F(PlayAnimateTest, AMissingOrBrokenScriptAddsNothing) {
    EXPECT_TRUE(DataModel::sharedInstance()
                    ->playAnimate(m_node, &m_presses, engine::menu_selector(&Presses::pressed),
                                  "base/no_such_script.json")
                    .empty());
    // The text breaks off inside the array. The whole script is then refused, so not even the
    // element already begun may add anything.
    std::ofstream(m_writableDir + "broken.json") << "{\"main\": [ {\"type\": 1,";
    EXPECT_TRUE(DataModel::sharedInstance()
                    ->playAnimate(m_node, &m_presses, engine::menu_selector(&Presses::pressed),
                                  (m_writableDir + "broken.json").c_str())
                    .empty());
    EXPECT_TRUE(m_node->getChildren().empty());
    EXPECT_NE(findLog("no_such_script.json"), -1);
}

TEST_F(PlayAnimateTest, AParticleDescriptionEmitsAtItsIntervalWhileTheNodeRuns) {
    play(R"({"type": 3, "file": "spine/menuSpark.plist", "interval": 0.5, "x": 270, "y": 880})");
    ASSERT_EQ(count<engine::ParticleEmitter>(), 1);
    auto* emitter = first<engine::ParticleEmitter>();
    EXPECT_EQ(emitter->getPosition(), (engine::Point{270, 880}));
    // The script gives no "order", so this is the z order a particle element gets by default.
    EXPECT_EQ(emitter->getZOrder(), 200);
    // The first emitter is there at once; 31 frames are just over the 0.5 s interval, so a second
    // one must have joined it.
    step(31);
    EXPECT_GE(count<engine::ParticleEmitter>(), 2);
    EXPECT_GT(first<engine::ParticleEmitter>()->getParticleCount(), 0u);
    // Removing the node ends the spawning.
    engine::RefPtr<engine::Node> node(m_node);
    // The reference taken above keeps the node alive once its parent lets go, so its children can
    // still be counted.
    m_node->removeFromParentAndCleanup(true);
    const auto before = node->getChildrenCount();
    // One second is two intervals, time enough for more emitters to appear if the spawning had
    // gone on.
    step(60);
    EXPECT_EQ(node->getChildrenCount(), before);
}

}  // namespace

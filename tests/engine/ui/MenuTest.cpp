/*
 * Drives a menu with simulated finger events and checks which items highlight, fire or let the
 * touch through. The fixture puts three items in front of a recording layer, which is both the
 * target of every item's handler and the layer that receives touches the menu declines. Events
 * wait in the shared dispatcher until a frame runs, so each helper queues one and then steps.
 * Tests therefore compare two records: presses that reached the handler, and touches that reached
 * the layer.
 */
#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using Phase = TouchDispatcher::Phase;

// Records which items were pressed, and what a layer behind the menu saw.
class Recorder : public Layer {
public:
    // The reference from `new` goes to the autorelease pool, so the caller must add the layer to a
    // scene before the pool drains.
    static Recorder* create() {
        auto* r = new Recorder();
        r->init();
        r->setTouchEnabled(true);  // priority 0, targeted, swallowing
        r->autorelease();
        return r;
    }
    // The toggle's index is read inside the call, so it records the state the handler sees rather
    // than the state after the touch. `onPress` comes last because it may remove the menu; by then
    // the press is already recorded.
    void pressed(Ref* sender) {
        auto* item = static_cast<MenuItem*>(sender);
        presses.push_back(item->getTag());
        if (auto* toggle = dynamic_cast<MenuItemToggle*>(item)) {
            toggleIndices.push_back(toggle->getSelectedIndex());
        }
        if (onPress) onPress(item);
    }
    // Returning true claims the touch, which is what makes its end arrive here as well.
    bool ccTouchBegan(Touch*) override {
        ++layerBegan;
        return true;
    }
    void ccTouchEnded(Touch*) override { ++layerEnded; }

    std::vector<int> presses;
    std::vector<std::size_t> toggleIndices;
    // Optional extra action for a press; while it is empty, presses are only recorded.
    std::function<void(MenuItem*)> onPress;
    int layerBegan = 0;
    int layerEnded = 0;
};

// Makes an opaque white picture, four bytes per pixel: 100 × 50 takes 20000 bytes. The cast comes
// first so that the product is computed in `std::size_t`, not `int`.
Texture2D* solid(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    return Texture2D::createWithImage(std::move(img));
}

class MenuTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        recorder = Recorder::create();
        scene()->addChild(recorder);
        // Items of 100 × 50 centred at (100, 100), (100, 200) and (300, 100).
        menu = Menu::create(item(1, 100, 100), item(2, 100, 200), item(3, 300, 100), nullptr);
        // With the menu at the origin, item positions equal touch coordinates. Item 1 covers x
        // 50..150 and y 75..125, item 2 y 175..225, and item 3 x 250..350.
        menu->setPosition(0, 0);
        scene()->addChild(menu);
        step();
    }

    // Each state gets its own sprite because a node can have only one parent. All three have the
    // same size, so a change of state does not change the item's measurements.
    MenuItemSprite* item(int tag, float x, float y) {
        auto* normal = Sprite::createWithTexture(solid(100, 50));
        auto* selected = Sprite::createWithTexture(solid(100, 50));
        auto* disabled = Sprite::createWithTexture(solid(100, 50));
        auto* i = MenuItemSprite::create(normal, selected, disabled, recorder,
                                         menu_selector(&Recorder::pressed));
        i->setTag(tag);
        i->setPosition(x, y);
        return i;
    }
    // The cast is unchecked: use it only for tags given to items made by `item()`.
    MenuItemSprite* itemWithTag(int tag) const {
        return static_cast<MenuItemSprite*>(menu->getChildByTag(tag));
    }

    // One finger event, delivered at the start of the next frame.
    void touch(Phase phase, float x, float y) {
        // The finger id is 1 for each event, so a began, its moves and its end form one touch.
        TouchDispatcher::shared().queue(phase, 1, Point{x, y});
        step();
    }
    void tap(float x, float y) {
        touch(Phase::Began, x, y);
        touch(Phase::Ended, x, y);
    }

    Recorder* recorder = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, TapOnAnItemFiresItAndSwallowsTheTouch) {
    EXPECT_EQ(TouchDispatcher::shared().priorityOf(menu), Menu::kDefaultTouchPriority);
    EXPECT_EQ(Menu::kDefaultTouchPriority, -128);
    // Off the centre of item 1 but inside its 50..150 by 75..125 area.
    touch(Phase::Began, 130, 110);
    // Highlighted while the finger is down; nothing fired yet.
    MenuItemSprite* one = itemWithTag(1);
    EXPECT_TRUE(one->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), one);
    EXPECT_TRUE(one->getSelectedImage()->isVisible());
    EXPECT_FALSE(one->getNormalImage()->isVisible());
    EXPECT_TRUE(recorder->presses.empty());
    touch(Phase::Ended, 130, 110);
    EXPECT_EQ(recorder->presses, (std::vector<int>{1}));
    EXPECT_FALSE(one->isSelected());
    EXPECT_TRUE(one->getNormalImage()->isVisible());
    // The layer at priority 0 never saw it.
    EXPECT_EQ(recorder->layerBegan, 0);
}

TEST_F(MenuTest, TouchesOutsideTheItemsGoToLayersBehind) {
    // No item covers this point, so the menu declines the began and the layer receives the whole
    // touch, end included.
    tap(500, 900);
    EXPECT_TRUE(recorder->presses.empty());
    EXPECT_EQ(recorder->layerBegan, 1);
    EXPECT_EQ(recorder->layerEnded, 1);
}

TEST_F(MenuTest, HighlightFollowsTheFingerAndOnlyAReleaseInsideFires) {
    struct Case {
        const char* name;
        std::vector<Point> moves;
        Point release;
        std::vector<int> fired;
    };
    const Case cases[] = {
        {"release on the starting item", {{120, 90}}, {120, 90}, {1}},
        {"slide onto a second item", {{100, 160}, {100, 210}}, {100, 210}, {2}},
        {"slide off and back", {{400, 500}, {100, 100}}, {100, 100}, {1}},
        {"release outside every item", {{100, 200}, {400, 500}}, {400, 500}, {}},
        {"release in the gap between items", {}, {100, 150}, {}},
    };
    // The cases share one menu, so each also relies on the one before it leaving no highlight
    // behind. Points such as (100, 160) fall between item 1, which ends at y 125, and item 2,
    // which starts at 175.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->presses.clear();
        touch(Phase::Began, 100, 100);
        for (const Point& p : c.moves) {
            touch(Phase::Moved, p.x, p.y);
            // Null when the finger is over no item; the loop then expects all three to be
            // unhighlighted.
            MenuItem* under = menu->getSelectedItem();
            for (int tag : {1, 2, 3}) {
                EXPECT_EQ(itemWithTag(tag)->isSelected(), itemWithTag(tag) == under);
            }
        }
        // The last case has no moves, so the release position itself must be tested against the
        // items, not just the last highlight.
        touch(Phase::Ended, c.release.x, c.release.y);
        EXPECT_EQ(recorder->presses, c.fired);
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
        for (int tag : {1, 2, 3}) EXPECT_FALSE(itemWithTag(tag)->isSelected());
    }
    // Claimed touches never leaked to the layer.
    EXPECT_EQ(recorder->layerBegan, 0);
    EXPECT_EQ(recorder->layerEnded, 0);
}

TEST_F(MenuTest, CancelledTouchFiresNothing) {
    touch(Phase::Began, 100, 100);
    touch(Phase::Cancelled, 100, 100);
    EXPECT_TRUE(recorder->presses.empty());
    EXPECT_FALSE(itemWithTag(1)->isSelected());
}

TEST_F(MenuTest, DisabledItemsAndMenusIgnoreTouches) {
    MenuItemSprite* one = itemWithTag(1);
    one->setEnabled(false);
    EXPECT_TRUE(one->getDisabledImage()->isVisible());
    EXPECT_FALSE(one->getNormalImage()->isVisible());
    tap(100, 100);
    EXPECT_TRUE(recorder->presses.empty());
    EXPECT_EQ(recorder->layerBegan, 1);  // not claimed by the menu
    // Sliding from an enabled item onto the disabled one drops the highlight.
    touch(Phase::Began, 300, 100);
    touch(Phase::Moved, 100, 100);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touch(Phase::Ended, 100, 100);
    EXPECT_TRUE(recorder->presses.empty());
    // Disabled while the finger is down: releasing does not fire it.
    touch(Phase::Began, 300, 100);
    // The highlight was set while the item was enabled, so the release has to check the enabled
    // state again.
    itemWithTag(3)->setEnabled(false);
    touch(Phase::Ended, 300, 100);
    EXPECT_TRUE(recorder->presses.empty());
    one->setEnabled(true);
    EXPECT_TRUE(one->getNormalImage()->isVisible());

    menu->setEnabled(false);
    tap(100, 200);
    menu->setEnabled(true);
    // The menu is enabled again first, so only the hidden item can explain the missing press.
    itemWithTag(2)->setVisible(false);
    tap(100, 200);
    EXPECT_TRUE(recorder->presses.empty());
    menu->setVisible(false);
    tap(100, 100);
    EXPECT_TRUE(recorder->presses.empty());
    menu->setVisible(true);
    tap(100, 100);
    // Exactly one press, so none of the ignored taps was held back and delivered later.
    EXPECT_EQ(recorder->presses, (std::vector<int>{1}));
}

TEST_F(MenuTest, AMoreUrgentLayerWinsOverTheMenu) {
    // Overlays put their own layer at −129 or below to block the menus under them.
    auto* blocker = Recorder::create();
    // Lower values are served first, so -129 comes just before the menu's -128.
    blocker->setTouchPriority(-129);
    scene()->addChild(blocker);
    step();
    tap(100, 100);
    EXPECT_EQ(blocker->layerBegan, 1);
    EXPECT_TRUE(recorder->presses.empty());
    // A menu raised above it gets the touch again.
    menu->setTouchPriority(-130);
    tap(100, 100);
    EXPECT_EQ(recorder->presses, (std::vector<int>{1}));
    EXPECT_EQ(blocker->layerBegan, 1);
}

TEST_F(MenuTest, HandlerMayRemoveTheMenu) {
    // The scene may hold the last reference to the menu, so `menu` must not be used after this
    // handler has run.
    recorder->onPress = [this](MenuItem*) { menu->removeFromParent(); };
    tap(100, 100);
    EXPECT_EQ(recorder->presses, (std::vector<int>{1}));
    // Extra frames give released nodes time to go before the next tap, which would expose a stale
    // registration in the dispatcher.
    step(2);
    tap(100, 100);
    EXPECT_EQ(recorder->presses.size(), 1u);
    // The first tap was claimed by the menu; only the second, with the menu gone, reaches the
    // layer.
    EXPECT_EQ(recorder->layerBegan, 1);
}

TEST_F(MenuTest, ItemsFollowTheMenuTransformAndOverlapTopMostFirst) {
    // Moves item 1 from (100, 100) to (1100, 100) on screen, so the old spot must miss and the new
    // one hit.
    menu->setPosition(1000, 0);
    tap(100, 100);
    EXPECT_TRUE(recorder->presses.empty());
    tap(1100, 100);
    EXPECT_EQ(recorder->presses, (std::vector<int>{1}));
    menu->setPosition(0, 0);
    // Item 4 lies over item 1's right half.
    menu->addChild(item(4, 150, 100));
    recorder->presses.clear();
    tap(160, 100);
    tap(60, 100);
    EXPECT_EQ(recorder->presses, (std::vector<int>{4, 1}));
}

TEST_F(MenuTest, FadingTheMenuFadesItsItems) {
    menu->setOpacity(128);
    step();
    const DrawList& list = Director::shared().lastDrawList();
    // One quad per item: the hidden selected and disabled pictures are not drawn.
    ASSERT_EQ(list.quadCount(), 3u);
    for (const Quad& q : list.quads()) EXPECT_EQ(q.bl.color.a, 128);
    itemWithTag(1)->setOpacity(128);
    step();
    // Opacities multiply: 128 * 128 / 255 is about 64. Item 1 was added first, so its quad is the
    // first in the list.
    EXPECT_EQ(Director::shared().lastDrawList().quads()[0].bl.color.a, 64);
}

TEST_F(MenuTest, AlignmentStacksItemsAroundTheMenuOrigin) {
    itemWithTag(2)->setScale(2);  // 200 × 100 once scaled
    menu->alignItemsVerticallyWithPadding(10);
    // Heights 50 + 100 + 50 and two gaps of 10: 220 in all.
    EXPECT_EQ(itemWithTag(1)->getPosition(), (Point{0, 85}));
    EXPECT_EQ(itemWithTag(2)->getPosition(), (Point{0, 0}));
    EXPECT_EQ(itemWithTag(3)->getPosition(), (Point{0, -85}));
    menu->alignItemsHorizontallyWithPadding(0);
    // Widths 100 + 200 + 100 make 400, so the row starts at -200 and the centres fall at -150, 0
    // and 150. The y values from the vertical layout are replaced by 0.
    EXPECT_EQ(itemWithTag(1)->getPosition(), (Point{-150, 0}));
    EXPECT_EQ(itemWithTag(2)->getPosition(), (Point{0, 0}));
    EXPECT_EQ(itemWithTag(3)->getPosition(), (Point{150, 0}));
}

TEST_F(MenuTest, ToggleAdvancesBeforeItsHandlerRuns) {
    // The sub-items carry the same handler as the toggle, yet three taps later record three
    // presses: only the toggle's own handler runs.
    auto* on = item(0, 0, 0);
    auto* off = item(0, 0, 0);
    auto* toggle = MenuItemToggle::createWithTarget(recorder, menu_selector(&Recorder::pressed),
                                                    {on, nullptr, off});
    toggle->setTag(5);
    toggle->setPosition(300, 300);
    menu->addChild(toggle);
    // The null entry in the list is dropped, so indices count only real sub-items.
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    EXPECT_EQ(toggle->getContentSize(), (Size{100, 50}));
    EXPECT_EQ(toggle->selectedItem(), on);
    for (int i = 0; i < 3; ++i) tap(300, 300);
    // The toggle starts at 0, and each tap advances the index with wrap-around before the handler
    // reads it.
    EXPECT_EQ(recorder->toggleIndices, (std::vector<std::size_t>{1, 0, 1}));
    EXPECT_EQ(toggle->selectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    // Only the shown sub-item is a child. The toggle must keep the others alive itself, since a
    // detached node has no parent to hold it.
    EXPECT_EQ(on->getParent(), nullptr);
    // Set from code (the music switch at start-up): no handler call.
    toggle->setSelectedIndex(0);
    // With two sub-items, 7 is out of range and leaves the index at 0.
    toggle->setSelectedIndex(7);  // ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(recorder->presses.size(), 3u);
    // Highlight and disabling reach the shown sub-item.
    touch(Phase::Began, 300, 300);
    EXPECT_TRUE(on->isSelected());
    touch(Phase::Cancelled, 300, 300);
    EXPECT_FALSE(on->isSelected());
    toggle->setEnabled(false);
    // At index 0 `off` is not shown, so disabling reaches the hidden sub-items too.
    EXPECT_FALSE(off->isEnabled());
    tap(300, 300);
    EXPECT_EQ(recorder->presses.size(), 3u);
}

TEST_F(MenuTest, LabelItemGreysOutWhenDisabledAndZoomsWhenSelected) {
    auto* label = LabelTTF::create("领取", "", 30);
    label->setColor({10, 20, 30});
    auto* claim = MenuItemLabel::create(label, recorder, menu_selector(&Recorder::pressed));
    claim->setTag(0);
    claim->setPosition(270, 700);
    menu->addChild(claim);
    EXPECT_EQ(claim->getContentSize(), label->getContentSize());
    touch(Phase::Began, 270, 700);
    // The zoom is animated, so the scale is read only after enough frames for it to finish.
    step(10);
    EXPECT_FLOAT_EQ(claim->getScale(), 1.2f);
    touch(Phase::Ended, 270, 700);
    step(10);
    EXPECT_FLOAT_EQ(claim->getScale(), 1.0f);
    EXPECT_EQ(recorder->presses, (std::vector<int>{0}));
    claim->setEnabled(false);
    EXPECT_EQ(label->getColor(), (Color3B{126, 126, 126}));
    claim->setEnabled(true);
    // The label's own colour returns, so the item must remember it while the grey is showing.
    EXPECT_EQ(label->getColor(), (Color3B{10, 20, 30}));
    // Saved before the text changes, because the item's size follows its label.
    const float oldWidth = claim->getContentSize().width;
    claim->setString("领取奖励");
    EXPECT_EQ(label->getString(), "领取奖励");
    EXPECT_GT(claim->getContentSize().width, oldWidth);
}

TEST_F(MenuTest, PicturesMovedFromAnotherParentOrReusedStayValid) {
    // The old parent holds the only reference once the frame's pool has drained.
    auto* holder = Node::create();
    scene()->addChild(holder);
    auto* picture = Sprite::createWithTexture(solid(40, 40));
    holder->addChild(picture);
    step();
    // Taking the sprite from `holder` could drop its last reference, so the item must hold it
    // before detaching it. The same sprite is also passed as the selected picture.
    auto* moved = MenuItemSprite::create(picture, picture);
    EXPECT_EQ(picture->getParent(), moved);
    EXPECT_EQ(moved->getNormalImage(), picture);
    EXPECT_EQ(moved->getSelectedImage(), nullptr);  // one node cannot be two pictures
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    menu->addChild(moved);
    step();
    auto* label = LabelTTF::create("x", "", 20);
    holder->addChild(label);
    step();
    // The same move for a label item; the text is read after another frame, when a label freed too
    // early would be gone.
    auto* item = MenuItemLabel::create(label);
    menu->addChild(item);
    step();
    EXPECT_EQ(label->getParent(), item);
    EXPECT_EQ(label->getString(), "x");
}

TEST_F(MenuTest, BadItemsAreLoggedNotFatal) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto* broken = MenuItemImage::create("no/such/picture.png", "no/such/pressed.png", recorder,
                                         menu_selector(&Recorder::pressed));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getContentSize(), Size{});
    menu->addChild(broken);
    menu->addChild(Sprite::create());  // not an item: refused
    // The sink captures `lines` by reference, so it is removed before that vector goes out of
    // scope.
    setLogSink({});
    // The three fixture items plus the broken one; the plain sprite was not added.
    EXPECT_EQ(menu->getChildrenCount(), 4u);
    bool mentioned = false;
    // Searches only for the file name, so the wording of the message may change freely.
    for (const auto& l : lines) mentioned |= l.find("no/such/picture.png") != std::string::npos;
    EXPECT_TRUE(mentioned);
    // An item with an empty size must not disturb touches on its neighbours.
    tap(100, 100);
    EXPECT_EQ(recorder->presses, (std::vector<int>{1}));
}

}  // namespace
}  // namespace engine

#include "engine/ui/MenuFocus.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using Direction = MenuFocus::Direction;

class Presses : public Layer {
public:
    static Presses* create() { return createWithInit<Presses>(); }
    void pressed(Ref* sender) { tags.push_back(static_cast<MenuItem*>(sender)->getTag()); }
    std::vector<int> tags;
};

// A modal mask: a layer ahead of the menus that swallows every touch.
class Mask : public Layer {
public:
    static Mask* create(int priority) {
        auto* mask = createWithInit<Mask>();
        mask->setTouchMode(true);
        mask->setTouchPriority(priority);
        mask->setTouchEnabled(true);
        return mask;
    }
    bool ccTouchBegan(Touch*) override { return true; }
};

class MenuFocusTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        focus().clear();
        presses = Presses::create();
        scene()->addChild(presses);
        // Three buttons in a column and one to the right of the middle one:
        //   1
        //   2  4
        //   3
        menu = Menu::create();
        menu->addChild(item(1, 0, 200));
        menu->addChild(item(2, 0, 0));
        menu->addChild(item(3, 0, -200));
        menu->addChild(item(4, 200, 10));
        scene()->addChild(menu);
        step();
    }
    void TearDown() override {
        focus().clear();
        SceneTest::TearDown();
    }
    MenuItem* item(int tag, float x, float y) {
        MenuItem* i = MenuItem::create(presses, menu_selector(&Presses::pressed));
        i->setContentSize({120, 60});
        i->setTag(tag);
        i->setPosition(x, y);
        return i;
    }
    static MenuFocus& focus() { return MenuFocus::shared(); }
    static int focusedTag() { return focus().focused() ? focus().focused()->getTag() : 0; }

    Presses* presses = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuFocusTest, DirectionsWalkTheButtonsAsTheyAreLaidOut) {
    EXPECT_EQ(focusedTag(), 0);
    focus().move(Direction::Down);  // the first press only shows where the focus is
    EXPECT_EQ(focusedTag(), 1);
    const std::pair<Direction, int> walk[] = {
        {Direction::Down, 2}, {Direction::Right, 4}, {Direction::Right, 4},
        {Direction::Left, 2}, {Direction::Down, 3},  {Direction::Down, 3},
        {Direction::Up, 2},   {Direction::Up, 1},    {Direction::Right, 4},
    };
    for (const auto& [direction, expected] : walk) {
        focus().move(direction);
        EXPECT_EQ(focusedTag(), expected);
    }
}

TEST_F(MenuFocusTest, ConfirmPressesTheFocusedButtonOnly) {
    EXPECT_FALSE(focus().confirm());  // several buttons and no focus: show one first
    EXPECT_TRUE(presses->tags.empty());
    EXPECT_EQ(focusedTag(), 1);
    focus().move(Direction::Down);
    EXPECT_TRUE(focus().confirm());
    EXPECT_EQ(presses->tags, std::vector<int>{2});

    // Disabled, hidden or gone, a button loses the focus and cannot be pressed.
    menu->getChildByTag(2)->setVisible(false);
    EXPECT_EQ(focusedTag(), 0);
    menu->getChildByTag(2)->setVisible(true);
    focus().move(Direction::Down);
    focus().move(Direction::Down);
    static_cast<MenuItem*>(menu->getChildByTag(2))->setEnabled(false);
    EXPECT_FALSE(focus().confirm());
    menu->removeChildByTag(1);
    focus().move(Direction::Down);  // the first of what is left
    EXPECT_EQ(focusedTag(), 3);
    menu->removeChildByTag(3);
    EXPECT_EQ(focusedTag(), 0);
    EXPECT_EQ(presses->tags, std::vector<int>{2});
}

TEST_F(MenuFocusTest, ADialogAheadOfAMaskKeepsTheFocus) {
    scene()->addChild(Mask::create(-200));
    Menu* dialog = Menu::create();
    dialog->setTouchPriority(-201);
    dialog->addChild(item(9, 0, -300));
    scene()->addChild(dialog);
    step();
    focus().move(Direction::Up);
    EXPECT_EQ(focusedTag(), 9);
    focus().move(Direction::Up);  // the buttons behind the mask are out of reach
    EXPECT_EQ(focusedTag(), 9);

    // A lone button is pressed by the first confirm.
    focus().clear();
    EXPECT_TRUE(focus().confirm());
    EXPECT_EQ(presses->tags, std::vector<int>{9});
}

TEST_F(MenuFocusTest, TheFocusedButtonIsOutlined) {
    DrawList list;
    focus().drawHighlight(list);
    EXPECT_EQ(list.quadCount(), 0u);
    focus().move(Direction::Down);
    focus().drawHighlight(list);
    ASSERT_EQ(list.quadCount(), 4u);
    // Button 1 covers x 210..330, y 650..710 in the design (the menu sits at the centre).
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const Quad& q : list.quads()) {
        for (const QuadVertex& v : {q.bl, q.br, q.tl, q.tr}) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
    }
    const float w = MenuFocus::kOutlineWidth;
    EXPECT_FLOAT_EQ(left, 210 - w);
    EXPECT_FLOAT_EQ(right, 330 + w);
    EXPECT_FLOAT_EQ(bottom, 650 - w);
    EXPECT_FLOAT_EQ(top, 710 + w);
}

}  // namespace
}  // namespace engine

/*
 * Checks the helpers that build a sprite, a menu item or a label in one call. The sprite and label
 * helpers add the new node to the parent they are given, while the menu item comes back without a
 * parent for the caller to place. The fixture writes a small picture to a temporary folder, so the
 * tests need no game assets.
 */
#include "Classes/CreateFunctions.h"

#include <gtest/gtest.h>

#include "engine/platform/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneTest.h"

namespace {

class CreateFunctionsTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Image img;
        img.width = 8;
        img.height = 4;
        // Four bytes for each of the 8 x 4 pixels make 128 bytes, all set to 200.
        img.pixels.assign(8 * 4 * 4, 200);
        m_png = engine::testing::makeTempDir("create") + "box.png";
        ASSERT_TRUE(img.savePng(m_png));
    }
    std::string m_png;
};

TEST_F(CreateFunctionsTest, SpriteIsPlacedScaledAndAdded) {
    engine::Sprite* sp = CREATE_SP(scene(), m_png.c_str(), {270, 480}, 2.0f);
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->getParent(), scene());
    EXPECT_EQ(sp->getPosition(), engine::Point(270, 480));
    EXPECT_FLOAT_EQ(sp->getScale(), 2.0f);
    EXPECT_EQ(sp->getContentSize(), engine::Size(8, 4));
}

TEST_F(CreateFunctionsTest, MissingPictureAddsNothing) {
    // Counting the children before and after also catches a node that was added although the
    // helper returned null.
    std::size_t before = scene()->getChildrenCount();
    EXPECT_EQ(CREATE_SP(scene(), "no/such.png", {0, 0}, 1.0f), nullptr);
    EXPECT_EQ(CREATE_MISP("no/such.png", {0, 0}, nullptr, nullptr, 3), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), before);
}

TEST_F(CreateFunctionsTest, MenuItemSelectedImageIsDimmedAndTagKeptUnlessMinusOne) {
    engine::MenuItemSprite* item = CREATE_MISP(m_png.c_str(), {10, 20}, nullptr, nullptr, 7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getTag(), 7);
    EXPECT_EQ(item->getPosition(), engine::Point(10, 20));
    EXPECT_EQ(item->getParent(), nullptr);
    ASSERT_NE(item->getSelectedImage(), nullptr);
    // An opacity of 178 out of 255 is about 70%. The normal image stays at 255, so the two states
    // cannot share one node.
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 178);
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 255);
    // Passing -1 means no tag of its own, so the item reports the engine's invalid tag.
    engine::MenuItemSprite* untagged = CREATE_MISP(m_png.c_str(), {0, 0}, nullptr, nullptr, -1);
    EXPECT_EQ(untagged->getTag(), engine::Node::kInvalidTag);
}

TEST_F(CreateFunctionsTest, LabelGetsFontSizeAndPosition) {
    engine::LabelTTF* lb = CREATE_LB(scene(), "得分", 24, {100, 200}, "Helvetica-Bold");
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(lb->getParent(), scene());
    EXPECT_FLOAT_EQ(lb->getFontSize(), 24);
    EXPECT_EQ(lb->getPosition(), engine::Point(100, 200));
}

}  // namespace

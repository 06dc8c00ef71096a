/*
 * Renders a half-faded menu to real pixels and checks that its opacity reaches whichever picture
 * each item is showing: normal, disabled and then selected.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {
namespace {

using MenuPixelTest = GlTest;

TEST_F(MenuPixelTest, FadingTheMenuFadesTheShownPicture) {
    auto* item = MenuItemSprite::create(
        Sprite::createWithTexture(solidTexture(80, 80, {255, 255, 255, 255})),
        Sprite::createWithTexture(solidTexture(80, 80, {255, 0, 0, 255})));
    item->setPosition(-100, 0);
    auto* disabled = MenuItemSprite::create(
        Sprite::createWithTexture(solidTexture(80, 80, {255, 255, 255, 255})), nullptr,
        Sprite::createWithTexture(solidTexture(80, 80, {0, 0, 255, 255})), nullptr, nullptr);
    disabled->setPosition(100, 0);
    disabled->setEnabled(false);
    auto* menu = Menu::create(item, disabled);  // centred on the screen: (270, 480)
    menu->setOpacity(128);
    Scene* scene = Scene::create();
    scene->addChild(menu);
    const Image img = renderScene(scene);
    // The item sits 100 left of the centre, so x is 270 - 100 = 170. White at opacity 128 over
    // black gives 255 * 128 / 255 = 128.
    EXPECT_TRUE(colorNear(pixelAt(img, 170, 480), {128, 128, 128, 255}));
    EXPECT_TRUE(colorNear(pixelAt(img, 370, 480), {0, 0, 128, 255}));
    // The red picture was hidden in the first frame, so its red of 128 shows that the fade applies
    // to it too once it appears.
    item->selected();
    const Image selected = renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(selected, 170, 480), {128, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::testing

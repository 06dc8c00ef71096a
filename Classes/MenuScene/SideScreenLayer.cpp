/*
 * Sets up a dimmed 540 by 960 overlay and gives its subclasses a text menu and a common way out. A
 * subclass calls initWithTag first and then addTextMenu, which derives the menu's touch priority
 * from the one set there. Chosen items come back through the subclass's menuCallBack, while the
 * back key goes straight to close.
 */
#include "Classes/MenuScene/SideScreenLayer.h"

#include "Classes/GameConstants.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

namespace {
constexpr float kItemSpacing = 10;
}  // namespace

bool SideScreenLayer::initWithTag(int tag) {
    if (!KeyPadCCLayer::init()) return false;
    setTouchMode(true);
    setTouchPriority(kModalTouchPriority);
    setTouchEnabled(true);
    setZOrder(tag);
    setTag(tag);
    engine::LayerColor* dim = engine::LayerColor::create({1, 1, 1, 128}, 540, 960);
    dim->setPosition({0, 0});
    addChild(dim);
    return true;
}

void SideScreenLayer::keyBackClicked() {
    close();
}

void SideScreenLayer::close() {
    // May drop the last reference to this layer, so nothing may use its members after close.
    removeFromParentAndCleanup(true);
}

engine::Menu* SideScreenLayer::addTextMenu(const engine::Point& position,
                                           std::initializer_list<const char*> texts) {
    engine::Menu* menu = engine::Menu::create();
    int tag = 0;
    for (const char* text : texts) {
        // The member pointer names a virtual method, so the call lands in the subclass's override.
        engine::MenuItemLabel* item =
            engine::MenuItemLabel::create(engine::LabelTTF::create(text, "", kFontSize), this,
                                          engine::menu_selector(&SideScreenLayer::menuCallBack));
        item->setTag(tag++);
        menu->addChild(item);
    }
    menu->alignItemsVerticallyWithPadding(kItemSpacing);
    menu->setPosition(position);
    menu->setTouchPriority(getTouchPriority() - 1);
    addChild(menu);
    return menu;
}

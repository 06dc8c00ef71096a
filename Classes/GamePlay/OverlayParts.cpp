/*
 * Each helper here builds one node, attaches it to the parent or menu it is given and returns it,
 * so ownership stays with the scene graph. The picture and button helpers fall back to an empty
 * sprite when the real one cannot be made, which lets callers use the result unchecked.
 */
#include "Classes/GamePlay/OverlayParts.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/RookLog.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

engine::Sprite* addPictureOrBlank(engine::Node* parent, const char* file,
                                  const engine::Point& pos) {
    if (engine::Sprite* sprite = CREATE_SP(parent, file, pos, 1.0f)) return sprite;
    ROOKLOG("picture %s is missing: an empty stand-in takes its place", file);
    engine::Sprite* blank = engine::Sprite::create();
    blank->setPosition(pos);
    parent->addChild(blank);
    return blank;
}

engine::MenuItemSprite* addButtonOrBlank(engine::Menu* menu, const char* normal,
                                         const char* pressed, const engine::Point& pos,
                                         engine::Ref* target, engine::SEL_MenuHandler selector,
                                         int tag, const engine::Size& blankSize) {
    engine::MenuItemSprite* item = CREATE_MISP(normal, pressed, pos, target, selector, tag);
    if (!item) {
        ROOKLOG("button picture %s or %s is missing: a blank button takes its place", normal,
                pressed);
        engine::Sprite* blank = engine::Sprite::create();
        // An empty sprite brings no picture size, so the button's size has to be given here.
        blank->setContentSize(blankSize);
        item = engine::MenuItemSprite::create(blank, nullptr, target, selector);
        item->setPosition(pos);
        if (tag != -1) item->setTag(tag);
    }
    menu->addChild(item);
    return item;
}

engine::LayerColor* addDimming(engine::Node* parent) {
    engine::LayerColor* veil =
        engine::LayerColor::create({0, 0, 0, 128}, kDesignWidth, kDesignHeight);
    veil->setPosition({0, 0});
    veil->setAnchorPoint({0, 0});
    parent->addChild(veil);
    veil->runAction(engine::FadeTo::create(0.5f, 180));
    return veil;
}

engine::Menu* addOverlayMenu(engine::Node* parent, const engine::Layer* layer) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition({0, 0});
    // The priority is read once, so the layer must have its final one before this call. Lower
    // numbers are served first: a layer at -10 gets its menu at -11.
    menu->setTouchPriority(layer->getTouchPriority() - 1);
    parent->addChild(menu);
    return menu;
}

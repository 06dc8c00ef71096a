/*
 * Turns picture file names into sprites and hands them to the sprite-based item, which takes them
 * as children.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// An empty name becomes null without a load attempt, and the base class treats a null picture as
// an empty slot.
Node* spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Ref* target, SEL_MenuHandler selector) {
    // The empty third name leaves the disabled slot without a picture.
    return create(normalFile, selectedFile, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target,
                                     SEL_MenuHandler selector) {
    auto* item = new MenuItemImage();
    item->initWithNormalSprite(spriteOrNull(normalFile), spriteOrNull(selectedFile),
                               spriteOrNull(disabledFile), target, selector);
    item->autorelease();
    return item;
}

}  // namespace engine

/*
 * Manages up to three picture children, of which at most one is visible at a time. The image
 * setters go through replaceImage to swap a child, and they and the state changes end in
 * updateImagesVisibility, which picks the picture from the enabled and selected flags.
 */
#include "engine/ui/MenuItemSprite.h"

#include "engine/core/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target,
                                       SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    auto* item = new MenuItemSprite();
    item->initWithNormalSprite(normal, selected, disabled, target, selector);
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    initWithTarget(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// `slot` refers to one of the three member pointers, so assigning it updates the item. Passing the
// current node changes nothing, and a node already in another slot is refused with the old picture
// left in place.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image && (image == m_normal || image == m_selectedImage || image == m_disabled)) {
        log("menu item: one node cannot be two of its pictures; use a second node");
        return;
    }
    // Held while it moves: its old parent may have had the only reference.
    RefPtr<Node> keep(image);
    if (slot) removeChild(slot, true);
    // Emptied before the null check, so passing null simply clears the picture.
    slot = nullptr;
    if (!image) return;
    // A node shown elsewhere cannot be shown here too.
    if (image->getParent()) image->removeFromParentAndCleanup(false);
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    // Only the normal picture sets the size, so the touch area stays the same when another picture
    // is shown.
    setContentSize(m_normal ? m_normal->getContentSize() : Size{});
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabled, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// The normal picture is the fallback. A disabled item without a disabled picture shows the normal
// one, even if still selected. If the chosen picture is null, the others are all hidden.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normal;
    if (!m_enabled && m_disabled) shown = m_disabled;
    if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
    for (Node* image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine

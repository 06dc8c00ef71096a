#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item that shows one of up to three nodes (usually sprites): the normal one, the
// selected one while the finger is on it, the disabled one while disabled. A missing
// selected or disabled node falls back to the normal one. The nodes become children
// (retained), placed with their bottom-left corner at the item's; the item takes the
// normal node's content size.
class MenuItemSprite : public MenuItem {
public:
    // Autoreleased. `normal` may be null (an empty, zero-sized item).
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target = nullptr,
                                  SEL_MenuHandler selector = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                              SEL_MenuHandler selector);

    // Borrowed; valid while the item holds them.
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* m_normal = nullptr;  // children of the item
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

}  // namespace engine

#pragma once

#include <initializer_list>
#include <type_traits>

#include "engine/scene/Layer.h"

namespace engine {

class Array;
class MenuItem;

// A layer that holds menu items and turns touches into item presses.
//
// It takes touches as a targeted, swallowing delegate at priority kDefaultTouchPriority
// (−128, ahead of ordinary layers at 0). A touch that begins on an enabled, visible item
// is claimed and swallowed: the item is selected (highlighted) while the finger is on
// it, the highlight follows the finger from item to item, and lifting the finger inside
// an item (wherever the finger went in between) unselects and activates it; lifting it outside
// every item (or a cancelled touch) activates nothing. Touches that begin elsewhere are left to
// others. Items overlapping each other are hit top-most first. A disabled menu, an invisible one
// (or one with an invisible ancestor) takes no touches.
//
// Like other layers it covers the screen and is placed by its bottom-left corner; new
// menus sit at the centre of the screen, and item positions are relative to that point.
// Colour and opacity cascade into the items, so fading a menu fades its items.
class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    // Autoreleased. Null items are skipped, so a trailing nullptr is harmless.
    static Menu* create();
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(Array* items);
    static Menu* createWithItem(MenuItem* item) { return createWithItems({item}); }
    template <class... Rest>
    static Menu* create(MenuItem* first, Rest... rest) {
        static_assert((std::is_convertible_v<Rest, MenuItem*> && ...),
                      "Menu::create takes menu items");
        return createWithItems({first, static_cast<MenuItem*>(rest)...});
    }
    bool init() override;

    // Only menu items may be added; other nodes are logged and refused.
    void addChild(Node* child, int zOrder, int tag) override;
    using Layer::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The item under the finger while a touch is being tracked, else null. Borrowed.
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    // Stacks the items top to bottom (in child order), centred on the menu's position, with
    // `padding` design units between neighbours; scaled sizes count.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    // Lines the items up left to right, centred likewise.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    static constexpr float kDefaultPadding = 5;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    void clearTracking();

    bool m_enabled = true;
    bool m_tracking = false;
    MenuItem* m_selectedItem = nullptr;  // one of the children
};

}  // namespace engine

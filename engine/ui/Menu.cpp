/*
 * Follows one touch at a time over the child items, highlighting and pressing them, and lays the
 * items out in a column or a row. ccTouchBegan claims a touch by setting m_tracking and
 * m_selectedItem, ccTouchMoved shifts the highlight, and ccTouchEnded or ccTouchCancelled gives
 * both up. The hit test downcasts the children unchecked, which relies on addChild refusing other
 * nodes. m_selectedItem is a plain pointer, so the removal methods and onExit reset it before the
 * base class acts.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Array.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    auto* menu = new Menu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    menu->autorelease();
    return menu;
}

Menu* Menu::createWithArray(Array* items) {
    Menu* menu = create();
    if (menu && items) {
        for (Ref* object : *items) {
            // The cast yields null for null entries and other types, so these are skipped here
            // without reaching the log in addChild.
            if (auto* item = dynamic_cast<MenuItem*>(object)) menu->addChild(item);
        }
    }
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    // Priority, swallowing and one-by-one mode are in place before touches are switched on, so
    // whatever that call does already sees them.
    m_touchPriority = kDefaultTouchPriority;
    m_swallowsTouches = true;
    m_touchOneByOne = true;
    setTouchEnabled(true);
    const Size win = Director::shared().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    if (child && !dynamic_cast<MenuItem*>(child)) {
        log("menu: only menu items can be added to a menu; node not added");
        return;
    }
    Layer::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Tracking ends while the item still exists, because clearTracking calls unselected() on it.
    // Removing any other child leaves the touch in progress alone.
    if (child && child == m_selectedItem) clearTracking();
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    clearTracking();
    Layer::removeAllChildrenWithCleanup(cleanup);
}

// With m_tracking false, later moves and the end of the same touch return at once, so a press
// interrupted this way activates nothing.
void Menu::clearTracking() {
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_tracking = false;
}

void Menu::onExit() {
    clearTracking();
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // Later children are drawn on top, so they are hit first.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* item = static_cast<MenuItem*>(*it);
        if (!item->isVisible() || !item->isEnabled()) continue;
        // The point is taken into the item's own space, so the plain rectangle from (0, 0) to the
        // content size also fits a scaled or rotated item.
        const Point local = item->convertToNodeSpace(touch->getLocation());
        const Size& s = item->getContentSize();
        if (Rect{0, 0, s.width, s.height}.containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked, since there is just one
    // m_selectedItem.
    if (m_tracking || !m_enabled) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    m_selectedItem = item;
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (!m_tracking) return;
    MenuItem* item = itemForTouch(touch);
    // Staying on the same item must not call selected() again. Off all items m_selectedItem
    // becomes null but m_tracking stays true, so sliding back highlights an item again.
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (item) item->selected();
}

void Menu::ccTouchEnded(Touch* touch) {
    if (!m_tracking) return;
    // What counts is where the finger is lifted, even if no move reported getting there.
    ccTouchMoved(touch);
    // The handler may remove the item or the whole menu.
    RefPtr<Menu> keepMenu(this);
    // The item is held and the menu's state reset before the handler runs, so a handler that
    // removes the item finds no tracking left to clear.
    RefPtr<MenuItem> item(m_selectedItem);
    m_selectedItem = nullptr;
    m_tracking = false;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch* touch) {
    clearTracking();
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Heights 40 and 20 with
    // padding 5 give 65, so y starts at 32.5 and the centres land at 12.5 and -22.5. Placing
    // centres relies on the items' middle anchor.
    float height = -padding;
    for (Node* child : m_children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : m_children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Same scheme from the left edge: widths 60 and 30 with padding 10 give 100, so x starts at
    // -50 and the centres land at -20 and 35.
    float width = -padding;
    for (Node* child : m_children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2;
    for (Node* child : m_children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine

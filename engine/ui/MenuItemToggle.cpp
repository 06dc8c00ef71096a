/*
 * Keeps a list of retained sub-items and has at most one of them as its child. Adding the first
 * item, choosing an index and activating all end in show(), which swaps the child and resizes the
 * toggle. Selected and enabled states are forwarded, so the visible item matches the toggle.
 */
#include "engine/ui/MenuItemToggle.h"

#include "engine/core/Log.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector,
                                                 std::initializer_list<MenuItem*> items) {
    auto* toggle = new MenuItemToggle();
    toggle->initWithTarget(target, selector);
    for (MenuItem* item : items) toggle->addSubItem(item);
    toggle->autorelease();
    return toggle;
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return createWithTarget(nullptr, nullptr, {item});
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : m_items) item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->retain();
    m_items.push_back(item);
    // A late item takes over the toggle's current state, since setEnabled() reaches only the items
    // already in the list.
    item->setEnabled(m_enabled);
    if (m_items.size() == 1) show(0);
}

MenuItem* MenuItemToggle::selectedItem() const {
    return m_index < m_items.size() ? m_items[m_index] : nullptr;
}

void MenuItemToggle::setSelectedIndex(std::size_t index) {
    if (index >= m_items.size()) {
        log("menu toggle: no sub-item %zu (it has %zu)", index, m_items.size());
        return;
    }
    if (index != m_index || !m_shown) show(index);
}

void MenuItemToggle::show(std::size_t index) {
    if (m_shown) {
        // Otherwise the outgoing item would still look pressed when its turn comes round again.
        if (m_selected) m_shown->unselected();
        removeChild(m_shown, false);
    }
    m_index = index;
    m_shown = m_items[index];
    const Size size = m_shown->getContentSize();
    setContentSize(size);
    m_shown->setPosition(size.width / 2, size.height / 2);
    addChild(m_shown);
    if (m_selected) m_shown->selected();
}

void MenuItemToggle::activate() {
    if (!m_enabled) return;
    // With three items, index 2 goes to (2 + 1) % 3 = 0. The empty test also keeps the modulo from
    // dividing by zero.
    if (!m_items.empty()) setSelectedIndex((m_index + 1) % m_items.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (m_shown) m_shown->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (m_shown) m_shown->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : m_items) item->setEnabled(enabled);
}

}  // namespace engine

/*
 * Holds the target, handler and state flags of a pressable node, and calls the handler with the
 * item itself as argument. The flags are merely stored here; subclasses override the setters to
 * change what is shown.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItem();
    item->initWithTarget(target, selector);
    item->autorelease();
    return item;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setTarget(target, selector);
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    m_target = target;
    m_selector = selector;
}

void MenuItem::activate() {
    // A disabled item, a null target or a null selector makes this a silent no-op, so callers need
    // not check first.
    if (!m_enabled || !m_target || !m_selector) return;
    // The handler may remove this item from its menu; keep it alive for the call.
    RefPtr<MenuItem> keep(this);
    (m_target->*m_selector)(this);
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

Rect MenuItem::rect() const {
    return boundingBox();
}

}  // namespace engine

/*
 * Wraps a label node as an item's child, taking the item's size from it and showing state through
 * scale and colour. Selection zooms the whole item by a tagged action, while disabling recolours
 * just the label and keeps its own colour in m_labelColor.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/text/LabelProtocol.h"
#include "engine/time/ActionIntervals.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItemLabel();
    item->initWithLabel(label, target, selector);
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector) {
    initWithTarget(target, selector);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == m_label) return;
    // Held while it moves: its old parent may have had the only reference.
    RefPtr<Node> keep(label);
    if (m_label) removeChild(m_label, true);
    m_label = nullptr;
    if (label) {
        // Detached without cleanup, since the node is moving rather than being discarded.
        if (label->getParent()) label->removeFromParentAndCleanup(false);
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        addChild(label);
        m_label = label;
        // The label's own colour is saved before the disabled colour may replace it, so enabling
        // can restore it.
        m_labelColor = label->getColor();
        if (!m_enabled) label->setColor(m_disabledColor);
    }
    setContentSize(m_label ? m_label->getContentSize() : Size{});
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<LabelProtocol*>(m_label)) label->setString(text);
    setContentSize(m_label ? m_label->getContentSize() : Size{});
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    m_disabledColor = color;
    if (!m_enabled && m_label) m_label->setColor(color);
}

void MenuItemLabel::selected() {
    if (!m_enabled) return;
    MenuItem::selected();
    // While zoomed, a repeated call keeps the stored scale, so 1 goes to 1.2 and not on to 1.44.
    if (!m_zoomed) {
        m_unzoomedScale = getScale();
        m_zoomed = true;
    }
    zoomTo(m_unzoomedScale * kZoom);
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    if (m_zoomed) {
        m_zoomed = false;
        zoomTo(m_unzoomedScale);
    }
}

void MenuItemLabel::zoomTo(float scale) {
    // An unfinished zoom is stopped first, or two actions would set the scale at once.
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(kZoomSeconds, scale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Without this return, disabling twice would save the disabled colour as the label's own.
    if (enabled == m_enabled) return;
    if (m_label) {
        if (!enabled) m_labelColor = m_label->getColor();
        m_label->setColor(enabled ? m_labelColor : m_disabledColor);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine

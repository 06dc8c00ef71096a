#pragma once

#include "engine/core/Callbacks.h"
#include "engine/scene/Node.h"

namespace engine {

// A pressable element of a Menu. When activated it calls its handler, a member function
// of the target (not retained; the target must outlive the item or clear it), with the
// item as the sender. Disabled items are not activated, highlighted or hit by touches.
// The anchor defaults to the centre; colour and opacity cascade into the item's pictures.
class MenuItem : public Node {
public:
    // Autoreleased. `target` and `selector` may be null (an item that does nothing).
    static MenuItem* create(Ref* target = nullptr, SEL_MenuHandler selector = nullptr);
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    void setTarget(Ref* target, SEL_MenuHandler selector);
    Ref* getTarget() const { return m_target; }

    // Calls the handler when enabled.
    virtual void activate();
    // The finger is on the item (highlight) / left it or lifted.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The item's area in its parent's space (what touches hit).
    Rect rect() const;

protected:
    Ref* m_target = nullptr;
    SEL_MenuHandler m_selector = nullptr;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine

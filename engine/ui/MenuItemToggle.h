#pragma once

#include <initializer_list>
#include <vector>

#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item that cycles through sub-items (for example "music on" / "music off"). It
// shows the selected sub-item as its child; activating it first advances the selected
// index (wrapping round) and then calls the handler, which can read the new index.
// Selecting, unselecting and enabling are passed on to the sub-items. The toggle retains
// all its sub-items; it takes the size of the one shown, centred in it.
class MenuItemToggle : public MenuItem {
public:
    // Autoreleased, never null. Null sub-items are skipped.
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector,
                                            std::initializer_list<MenuItem*> items);
    static MenuItemToggle* create(MenuItem* item);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return m_items; }
    // The sub-item shown, or null without sub-items. Borrowed.
    MenuItem* selectedItem() const;
    std::size_t getSelectedIndex() const { return m_index; }
    // Shows sub-item `index`; out-of-range indices are ignored (logged).
    void setSelectedIndex(std::size_t index);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void show(std::size_t index);

    std::vector<MenuItem*> m_items;  // retained
    std::size_t m_index = 0;
    MenuItem* m_shown = nullptr;  // child, one of m_items
};

}  // namespace engine

#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class DrawList;
class MenuItem;

// Lets keys and gamepad buttons press menu items. At most one item of the running
// scene's menus has the focus; `move` passes it to the nearest item in a direction and
// `confirm` activates it as a tap would. The focused item is framed by a bright outline
// drawn over the whole scene.
//
// Only items a tap could reach take the focus: enabled and visible items of enabled,
// visible, running menus registered for touches. When a layer that swallows every touch
// (a modal mask) lies ahead of some menus in touch priority, only the menus ahead of it
// count, so the focus stays inside a dialog (and a dialog without buttons has none). Nothing is
// retained: the focused item is looked up again among those candidates every time, and the focus
// drops when it is gone. Main thread only.
class MenuFocus {
public:
    enum class Direction { Up, Down, Left, Right };
    static MenuFocus& shared();

    // Moves the focus to the nearest item in `direction` (the focus stays when there is
    // none that way); without a focus, focuses the first item of the most urgent menu.
    void move(Direction direction);
    // Activates the focused item. Without a focus, a lone item is activated and otherwise
    // the first one is focused, so the player sees what a second confirm would press.
    // False when nothing was activated.
    bool confirm();
    void clear() { m_focused = nullptr; }
    // True when some item could take the focus.
    bool hasItems() const;
    // The focused item, or null (borrowed).
    MenuItem* focused();

    // Draws the outline round the focused item (the director calls it after the scene).
    void drawHighlight(DrawList& list);

    static constexpr float kOutlineWidth = 4;

private:
    MenuFocus() = default;
    MenuItem* m_focused = nullptr;  // not retained: checked against the candidates
};

}  // namespace engine

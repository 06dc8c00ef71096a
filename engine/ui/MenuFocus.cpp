/*
 * Finds the menu items a key press may reach by walking the running scene, and moves, confirms and
 * outlines a focus among them. candidates() rebuilds that list on each call, so no state about the
 * scene is kept between calls. The one thing remembered is m_focused, a plain pointer that may
 * outlive its item. Hence move, confirm and focused look it up in a fresh list by address before
 * anything is read through it.
 */
#include "engine/ui/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/render/QuadBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace engine {

namespace {

struct Candidate {
    MenuItem* item;
    int priority;
};

// Menus and modal masks of the running scene, in drawing order.
void collect(Node* node, std::vector<Candidate>& items, int& maskPriority) {
    // Stopping here drops the whole subtree, so a hidden ancestor hides every item below it.
    if (!node->isVisible()) return;
    auto& touches = TouchDispatcher::shared();
    // Menus are handled before the Layer test because a Menu is itself a swallowing layer. Counted
    // as a mask it would set maskPriority to its own priority and so shut out its own items.
    if (auto* menu = dynamic_cast<Menu*>(node)) {
        if (menu->isRunning() && menu->isEnabled() && touches.isRegistered(menu)) {
            const int priority = touches.priorityOf(menu);
            for (Node* child : menu->getChildren()) {
                auto* item = static_cast<MenuItem*>(child);
                if (item->isVisible() && item->isEnabled()) items.push_back({item, priority});
            }
        }
        return;
    }
    if (auto* layer = dynamic_cast<Layer*>(node)) {
        if (layer->isTouchEnabled() && layer->isTouchOneByOne() && layer->isSwallowsTouches() &&
            touches.isRegistered(layer)) {
            // The lowest number is the most urgent, so the minimum over all masks is the one that
            // decides.
            maskPriority = std::min(maskPriority, touches.priorityOf(layer));
        }
    }
    for (Node* child : node->getChildren()) collect(child, items, maskPriority);
}

// The reachable items, the most urgent menu's first.
std::vector<Candidate> candidates() {
    std::vector<Candidate> items;
    Scene* scene = Director::shared().getRunningScene();
    if (!scene) return items;
    int maskPriority = std::numeric_limits<int>::max();
    collect(scene, items, maskPriority);
    // A menu must be strictly ahead of the mask. With a mask at -200, a menu at -201 stays while
    // those at -200 and -128 are dropped.
    items.erase(
        std::remove_if(items.begin(), items.end(),
                       [maskPriority](const Candidate& c) { return c.priority >= maskPriority; }),
        items.end());
    // Stability keeps the walk order among items of equal priority, which makes the front item,
    // used as the default focus, predictable.
    std::stable_sort(items.begin(), items.end(), [](const Candidate& a, const Candidate& b) {
        return a.priority < b.priority;
    });
    return items;
}

Rect worldRect(const MenuItem* item) {
    const Size& s = item->getContentSize();
    return item->nodeToWorldTransform().apply(Rect{0, 0, s.width, s.height});
}

Point centre(const Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// Compares addresses only, so `item` may point to a node that is already gone.
bool contains(const std::vector<Candidate>& items, const MenuItem* item) {
    return std::any_of(items.begin(), items.end(),
                       [item](const Candidate& c) { return c.item == item; });
}

}  // namespace

MenuFocus& MenuFocus::shared() {
    static MenuFocus focus;
    return focus;
}

bool MenuFocus::hasItems() const {
    return !candidates().empty();
}

MenuItem* MenuFocus::focused() {
    if (m_focused && !contains(candidates(), m_focused)) m_focused = nullptr;
    return m_focused;
}

void MenuFocus::move(Direction direction) {
    const std::vector<Candidate> items = candidates();
    if (items.empty()) {
        m_focused = nullptr;
        return;
    }
    // Without a valid focus the key press just places it on the first item; the direction is not
    // applied until the next press.
    if (!m_focused || !contains(items, m_focused)) {
        m_focused = items.front().item;
        return;
    }
    const Point from = centre(worldRect(m_focused));
    const Point axis = direction == Direction::Up     ? Point{0, 1}
                       : direction == Direction::Down ? Point{0, -1}
                       : direction == Direction::Left ? Point{-1, 0}
                                                      : Point{1, 0};
    // Distance along the direction counts once, sideways distance twice: the item straight
    // ahead wins over a nearer one off to the side. Only items within 60 degrees of the
    // direction are in the running.
    MenuItem* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : items) {
        if (c.item == m_focused) continue;
        // `along` is the dot product with the axis and `across` the size of the cross product.
        // Going right, an item at offset (100, 30) scores 100 + 2 * 30 = 160 and beats one at (80,
        // 60), which scores 200.
        const Point d = centre(worldRect(c.item)) - from;
        const float along = d.x * axis.x + d.y * axis.y;
        const float across = std::fabs(d.x * axis.y - d.y * axis.x);
        // Drops items behind or level with the focus, and those too far aside: 1.75 is just above
        // tan 60° (about 1.732). Going right, (10, 20) fails because 20 > 17.5.
        if (along <= 0 || across > along * 1.75f) continue;
        const float score = along + 2 * across;
        // The strict comparison lets the earlier candidate win a tie.
        if (score < bestScore) {
            bestScore = score;
            best = c.item;
        }
    }
    if (best) m_focused = best;
}

bool MenuFocus::confirm() {
    const std::vector<Candidate> items = candidates();
    // A stale focus is treated like none. With several items the first merely gets the focus and
    // false is returned; a lone item goes on to be activated in the same call.
    if (!m_focused || !contains(items, m_focused)) {
        m_focused = nullptr;
        if (items.size() != 1) {
            if (!items.empty()) m_focused = items.front().item;
            return false;
        }
        m_focused = items.front().item;
    }
    // The handler may remove the item, its menu or the whole scene.
    RefPtr<MenuItem> item(m_focused);
    // The pair runs before activate() so that the item goes through the same calls as in a tap,
    // ending unselected when its handler starts.
    item->selected();
    item->unselected();
    item->activate();
    return true;
}

void MenuFocus::drawHighlight(DrawList& list) {
    MenuItem* item = focused();
    if (!item) return;
    const Rect r = worldRect(item);
    const float w = kOutlineWidth;
    // The two horizontal bars include the corners and the side bars span just the item's height,
    // so none overlap. For a 100 by 40 item at (10, 10) and width 4, the bottom bar starts at (6,
    // 6) and measures 108 by 4.
    const Rect bars[] = {
        {r.origin.x - w, r.origin.y - w, r.size.width + 2 * w, w},
        {r.origin.x - w, r.origin.y + r.size.height, r.size.width + 2 * w, w},
        {r.origin.x - w, r.origin.y, w, r.size.height},
        {r.origin.x + r.size.width, r.origin.y, w, r.size.height},
    };
    const Color4B colour{255, 214, 64, 255};
    for (const Rect& bar : bars) {
        // The bars are already in world coordinates, hence the identity transform.
        list.addQuad(nullptr, BlendFunc{},
                     makeQuad(AffineTransform::identity(), bar, Rect{}, colour));
    }
}

}  // namespace engine

#pragma once

#include "Classes/CustomUI/AutoMaskLayer.h"
#include "engine/core/Geometry.h"

namespace engine {
class Sprite;
}

// The menus' highlight mask: darkens the whole screen except one rectangular hole, points
// a bobbing hand at the hole's top edge and lets touches through only inside the hole
// (edges included). Without a hole it claims every touch and shows nothing.
//
// The mask only guides: it never keeps the back key for itself. It joins the back-key
// queue above the screen it covers (so that screen's own key handler is not called twice),
// and hands every back key press to that screen, the nearest layer above it in the tree.
class TempNoviceLayer : public AutoMaskLayer {
public:
    // Autoreleased; null when set-up fails.
    static TempNoviceLayer* create();
    bool init() override;

    // Makes `rect` (design units) the hole, replaces the mask and moves the hand to it.
    void setMaskRect(const engine::Rect& rect);
    bool ccTouchBegan(engine::Touch* touch) override;
    // Passes the key to the screen the mask covers.
    void keyBackClicked() override;

    const engine::Rect& getHole() const { return m_hole; }
    engine::Sprite* getMask() const { return m_mask; }
    engine::Sprite* getHand() const { return m_hand; }

private:
    engine::Rect m_hole;
    engine::Sprite* m_mask = nullptr;  // child, or null before the first setMaskRect
    engine::Sprite* m_hand = nullptr;  // child
};

#pragma once

#include <utility>
#include <vector>

#include "Classes/CustomUI/KeyPadCCLayer.h"

namespace engine {
class Node;
}

// The base of every modal pop-up: it swallows every touch at a priority more urgent than
// anything on screen, so the layers below stop reacting, and it can place itself above
// the layer that currently holds the back key.
class AutoMaskLayer : public KeyPadCCLayer {
public:
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override { return true; }
    void ccTouchEnded(engine::Touch* touch) override {}

    // (touch priority, z-order) for a new modal layer: one below the lowest touch
    // priority in use (at most -129) and one above the highest z-order holding the back key.
    static std::pair<int, int> autoMaxMaskPriority();
    // Applies autoMaxMaskPriority to this layer.
    void autoMask();
    static void calcLowPriority(const std::vector<engine::Node*>& children, int& lowestPriority,
                                int& highestZ);

protected:
    void registerWithTouchDispatcher() override;
};

/*
 * Makes a layer modal by claiming touches as soon as it enters the scene. It can also work out a
 * touch priority and a z-order that beat what is on screen, by walking the layers of the running
 * scene and keeping the extremes found.
 */
#include "Classes/CustomUI/AutoMaskLayer.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"

void AutoMaskLayer::onEnter() {
    KeyPadCCLayer::onEnter();  // enters the children, then joins the back-key queue
    setTouchEnabled(true);
}

void AutoMaskLayer::onExit() {
    KeyPadCCLayer::onExit();
}

void AutoMaskLayer::registerWithTouchDispatcher() {
    // The last argument makes the dispatcher swallow the touches this layer claims, and
    // ccTouchBegan claims each one.
    engine::TouchDispatcher::shared().addTargetedDelegate(this, getTouchPriority(), true);
    m_touchRegistered = true;
}

std::pair<int, int> AutoMaskLayer::autoMaxMaskPriority() {
    // These starting values hold when there is no running scene or no layer beats them; the result
    // is then (-129, 1).
    int lowestPriority = -128;
    int highestZ = 0;
    if (engine::Scene* scene = engine::Director::shared().getRunningScene()) {
        calcLowPriority(scene->getChildren(), lowestPriority, highestZ);
    }
    return {lowestPriority - 1, highestZ + 1};
}

void AutoMaskLayer::autoMask() {
    auto [priority, z] = autoMaxMaskPriority();
    setTouchPriority(priority);
    setZOrder(z);
}

void AutoMaskLayer::calcLowPriority(const std::vector<engine::Node*>& children, int& lowestPriority,
                                    int& highestZ) {
    for (engine::Node* child : children) {
        if (!child) break;
        auto* layer = dynamic_cast<engine::Layer*>(child);
        // Only layers are followed: a plain node is passed over together with its children.
        if (!layer) continue;
        // Lower numbers are served first, so a layer found at -200 puts the new one at -201.
        if (layer->isTouchEnabled() && layer->getTouchPriority() < lowestPriority) {
            lowestPriority = layer->getTouchPriority();
        }
        if (layer->isKeypadEnabled() && layer->getZOrder() > highestZ)
            highestZ = layer->getZOrder();
        if (layer->getChildrenCount() > 0)
            calcLowPriority(layer->getChildren(), lowestPriority, highestZ);
    }
}

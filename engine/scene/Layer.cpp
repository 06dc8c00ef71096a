/*
 * Keeps a layer's dispatcher registrations in step with its enabled flags and with whether it is
 * running. Setters only store the value while the layer is not running, and onEnter acts on it; on
 * a running layer they take effect at once. Touch options are handed over at registration, so
 * changing one means unregistering and registering again.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
    return createWithInit<Layer>();
}

Layer::~Layer() {
    // Normally done on exit; a layer destroyed while still registered must not be called.
    TouchDispatcher::shared().removeDelegate(this);
    KeypadDispatcher::shared().removeDelegate(this);
}

bool Layer::init() {
    // Position now places the layer's origin corner, while the centre anchor remains the pivot for
    // scaling and rotation.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::onEnter() {
    // Touch is registered before the children enter, so the layer precedes them in registration
    // order; the back key is registered after them.
    if (m_touchEnabled) registerWithTouchDispatcher();
    Node::onEnter();
    if (m_keypadEnabled) KeypadDispatcher::shared().addDelegate(this);
}

void Layer::onExit() {
    unregisterFromTouchDispatcher();
    if (m_keypadEnabled) KeypadDispatcher::shared().removeDelegate(this);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& d = TouchDispatcher::shared();
    if (m_touchOneByOne) {
        d.addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    } else {
        d.addStandardDelegate(this, m_touchPriority);
    }
    m_touchRegistered = true;
}

void Layer::unregisterFromTouchDispatcher() {
    // Unconditional: a subclass may have registered itself without telling the base.
    TouchDispatcher::shared().removeDelegate(this);
    m_touchRegistered = false;
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // onEnter registers later if the flag is still set.
    if (!m_running) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    if (m_touchEnabled && m_running) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchMode(bool oneByOne) {
    if (m_touchOneByOne == oneByOne) return;
    m_touchOneByOne = oneByOne;
    if (m_touchEnabled && m_running) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallow) {
    if (m_swallowsTouches == swallow) return;
    m_swallowsTouches = swallow;
    // Standard delegates are registered without this flag, so only one-touch mode needs a new
    // entry.
    if (m_touchEnabled && m_running && m_touchOneByOne) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    if (enabled) {
        KeypadDispatcher::shared().addDelegate(this);
    } else {
        KeypadDispatcher::shared().removeDelegate(this);
    }
}

}  // namespace engine

#pragma once

#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that can take touches and the back key.
//
// When touch is enabled and the layer is running, it is registered with the touch
// dispatcher: in one-touch mode as a targeted delegate with its touch priority (lower is
// served first) and swallowing flag (a touch whose began handler returns true is then
// kept from delegates served later); otherwise as a standard delegate that sees every
// touch. When the back key is enabled and the layer is running, the back-key dispatcher
// calls `keyBackClicked`.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Lower priorities are served first. Changing it re-registers a running layer.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    // One-touch (targeted) mode is the default.
    void setTouchMode(bool oneByOne);
    bool isTouchOneByOne() const { return m_touchOneByOne; }
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return m_swallowsTouches; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

protected:
    // Registers with the touch dispatcher; subclasses may override to register
    // differently (for example with another priority). Whatever they register is removed
    // when the layer exits or dies.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

    bool m_touchEnabled = false;
    bool m_touchOneByOne = true;
    bool m_swallowsTouches = true;
    int m_touchPriority = 0;
    bool m_keypadEnabled = false;
    bool m_touchRegistered = false;
};

}  // namespace engine

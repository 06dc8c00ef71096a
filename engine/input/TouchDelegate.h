#pragma once

#include <vector>

namespace engine {

struct Touch;

// Receives touches from the touch dispatcher. Targeted delegates get the single-touch
// handlers; standard delegates get the all-touches handlers.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // Return true to claim the touch: only then do moved, ended and cancelled follow.
    virtual bool ccTouchBegan(Touch* touch) { return false; }
    virtual void ccTouchMoved(Touch* touch) {}
    virtual void ccTouchEnded(Touch* touch) {}
    virtual void ccTouchCancelled(Touch* touch) {}
    virtual void ccTouchesBegan(const std::vector<Touch*>& touches) {}
    virtual void ccTouchesMoved(const std::vector<Touch*>& touches) {}
    virtual void ccTouchesEnded(const std::vector<Touch*>& touches) {}
    virtual void ccTouchesCancelled(const std::vector<Touch*>& touches) {}
};

// Receives the back and menu keys from the keypad dispatcher.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine

#pragma once

#include <functional>

#include "engine/core/Callbacks.h"
#include "engine/core/Geometry.h"
#include "engine/time/Action.h"

namespace engine {

// Instant actions act once, on the step (or, inside a sequence, the moment) they are
// reached. Every create() returns an autoreleased action.

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
};

// Sets the target's position (design units, in the parent's space).
class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    bool init(const Point& position);
    void update(float t) override;

private:
    Point m_position;
};

// Removes the target from its parent, by default with cleanup (which stops the target's
// actions, so nothing after this in a sequence runs). The target may be destroyed by it.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;

private:
    bool m_cleanup = true;
};

// Calls a member function of `target` (retained until the action dies, so the call
// never reaches a dead object), or a std::function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> function);
    ~CallFunc() override;
    bool init(Ref* target, SEL_CallFunc selector);
    bool init(std::function<void()> function);
    void update(float t) override;

protected:
    Ref* m_callTarget = nullptr;  // retained
    SEL_CallFunc m_selector = nullptr;
    std::function<void()> m_function;
};

// Calls `selector(node)` on `target`, passing the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> function);
    ~CallFuncN() override;
    bool init(Ref* target, SEL_CallFuncN selector);
    bool init(std::function<void(Node*)> function);
    void update(float t) override;

private:
    Ref* m_callTarget = nullptr;  // retained
    SEL_CallFuncN m_selector = nullptr;
    std::function<void(Node*)> m_function;
};

// Calls `selector(node, data)` on `target`; `data` is borrowed and passed as given.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
    ~CallFuncND() override;
    bool init(Ref* target, SEL_CallFuncND selector, void* data);
    void update(float t) override;

private:
    Ref* m_callTarget = nullptr;  // retained
    SEL_CallFuncND m_selector = nullptr;
    void* m_data = nullptr;
};

// Calls `selector(object)` on `target`; `object` is retained until the action dies.
class CallFuncO : public ActionInstant {
public:
    static CallFuncO* create(Ref* target, SEL_CallFuncO selector, Ref* object);
    ~CallFuncO() override;
    bool init(Ref* target, SEL_CallFuncO selector, Ref* object);
    void update(float t) override;

private:
    Ref* m_callTarget = nullptr;  // retained
    SEL_CallFuncO m_selector = nullptr;
    Ref* m_object = nullptr;  // retained
};

}  // namespace engine

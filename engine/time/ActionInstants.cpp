/*
 * Performs one-off effects on a node, or calls back into other code, from an update that ignores
 * progress. The node actions change visibility, position or parent and do nothing without a
 * target. The callback actions store a receiver and member pointer, or in two classes a
 * std::function, and invoke it when updated. Receivers are retained at init and released in the
 * destructor, so a callback can come long after creation.
 */
#include "engine/time/ActionInstants.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// For actions that take no arguments and so need no init step. The autoreleased result must be
// retained by whoever wants to keep it.
template <class T>
T* createPlain() {
    T* a = new T();
    a->autorelease();
    return a;
}

}  // namespace

Show* Show::create() {
    return createPlain<Show>();
}

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() {
    return createPlain<Hide>();
}

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createPlain<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    // Flips the visibility found at this moment, so running it twice restores the first state.
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

Place* Place::create(const Point& position) {
    return createWithInit<Place>(position);
}

bool Place::init(const Point& position) {
    m_position = position;
    return true;
}

void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWithInit<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    // Nothing may touch the target after this call, which can destroy it.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    return createWithInit<CallFunc>(target, selector);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return createWithInit<CallFunc>(std::move(function));
}

CallFunc::~CallFunc() {
    safeRelease(m_callTarget);
}

bool CallFunc::init(Ref* target, SEL_CallFunc selector) {
    // A missing part is just logged. Init still succeeds, and update later skips the call, so a
    // sequence holding this action can carry on.
    if (!target || !selector) log("CallFunc: created without a target or selector");
    assignRetained(m_callTarget, target);
    m_selector = selector;
    return true;
}

bool CallFunc::init(std::function<void()> function) {
    m_function = std::move(function);
    return true;
}

void CallFunc::update(float) {
    // A std::function takes precedence over a target and selector.
    if (m_function) {
        m_function();
    } else if (m_callTarget && m_selector) {
        // The callback may drop the last reference to this action, whose destructor releases the
        // receiver. The local reference keeps the receiver alive until its method returns.
        RefPtr<Ref> keep(m_callTarget);
        (m_callTarget->*m_selector)();
    }
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    return createWithInit<CallFuncN>(target, selector);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createWithInit<CallFuncN>(std::move(function));
}

CallFuncN::~CallFuncN() {
    // Balances the retain made in init; an action built from a std::function leaves this pointer
    // null.
    safeRelease(m_callTarget);
}

bool CallFuncN::init(Ref* target, SEL_CallFuncN selector) {
    if (!target || !selector) log("CallFuncN: created without a target or selector");
    assignRetained(m_callTarget, target);
    m_selector = selector;
    return true;
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    m_function = std::move(function);
    return true;
}

void CallFuncN::update(float) {
    if (m_function) {
        // The node is passed without a null check, so a function run with no target receives null.
        m_function(m_target);
    } else if (m_callTarget && m_selector) {
        RefPtr<Ref> keep(m_callTarget);
        (m_callTarget->*m_selector)(m_target);
    }
}

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    return createWithInit<CallFuncND>(target, selector, data);
}

CallFuncND::~CallFuncND() {
    safeRelease(m_callTarget);
}

bool CallFuncND::init(Ref* target, SEL_CallFuncND selector, void* data) {
    if (!target || !selector) log("CallFuncND: created without a target or selector");
    assignRetained(m_callTarget, target);
    m_selector = selector;
    // Stored as a bare pointer with no ownership, so whatever it points to must stay valid until
    // the call has been made.
    m_data = data;
    return true;
}

void CallFuncND::update(float) {
    if (!m_callTarget || !m_selector) return;
    // Holds the receiver through the call, as in CallFunc, even if the callback ends this action.
    RefPtr<Ref> keep(m_callTarget);
    (m_callTarget->*m_selector)(m_target, m_data);
}

CallFuncO* CallFuncO::create(Ref* target, SEL_CallFuncO selector, Ref* object) {
    return createWithInit<CallFuncO>(target, selector, object);
}

CallFuncO::~CallFuncO() {
    safeRelease(m_callTarget);
    // The argument has its own reference, separate from the receiver's, so both are released even
    // when they are the same object.
    safeRelease(m_object);
}

bool CallFuncO::init(Ref* target, SEL_CallFuncO selector, Ref* object) {
    if (!target || !selector) log("CallFuncO: created without a target or selector");
    assignRetained(m_callTarget, target);
    // A null object is not logged, since it does not prevent the call; the selector then receives
    // null.
    assignRetained(m_object, object);
    m_selector = selector;
    return true;
}

void CallFuncO::update(float) {
    if (!m_callTarget || !m_selector) return;
    RefPtr<Ref> keep(m_callTarget);
    (m_callTarget->*m_selector)(m_object);
}

}  // namespace engine

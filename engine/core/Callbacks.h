#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Callbacks are a target object plus one of its member functions. Targets are never
// owned by whoever stores the callback. The helpers below turn a member function of a
// class derived from Ref into the stored form, checking the signature at compile time.
using SEL_SCHEDULE = void (Ref::*)(float dt);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node* node);
using SEL_CallFuncND = void (Ref::*)(Node* node, void* data);
using SEL_CallFuncO = void (Ref::*)(Ref* object);
using SEL_MenuHandler = void (Ref::*)(Ref* sender);

template <class T>
SEL_SCHEDULE schedule_selector(void (T::*f)(float)) {
    return static_cast<SEL_SCHEDULE>(f);
}
template <class T>
SEL_CallFunc callfunc_selector(void (T::*f)()) {
    return static_cast<SEL_CallFunc>(f);
}
template <class T>
SEL_CallFuncN callfuncN_selector(void (T::*f)(Node*)) {
    return static_cast<SEL_CallFuncN>(f);
}
template <class T>
SEL_CallFuncND callfuncND_selector(void (T::*f)(Node*, void*)) {
    return static_cast<SEL_CallFuncND>(f);
}
template <class T>
SEL_CallFuncO callfuncO_selector(void (T::*f)(Ref*)) {
    return static_cast<SEL_CallFuncO>(f);
}
template <class T>
SEL_MenuHandler menu_selector(void (T::*f)(Ref*)) {
    return static_cast<SEL_MenuHandler>(f);
}

}  // namespace engine

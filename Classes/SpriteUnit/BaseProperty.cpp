/*
 * Defines the virtual destructor that lets derived records be deleted through a base pointer.
 */
#include "Classes/SpriteUnit/BaseProperty.h"

BaseProperty::~BaseProperty() = default;

/*
 * Stores the action name and delay exactly as given, unchecked.
 */
#include "Classes/SpriteUnit/UnitAction.h"

UnitAction::UnitAction(const std::string& name, float delay)
    : m_ActionName(name), m_ActionDelayTime(delay) {}

UnitAction::~UnitAction() = default;

/*
 * Construction and destruction of a flight segment, both left to the defaults.
 */
#include "Classes/DataModel/Movement.h"

Movement::Movement() = default;

Movement::~Movement() = default;

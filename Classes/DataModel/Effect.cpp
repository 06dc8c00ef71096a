/*
 * Gives a plain bullet record its defaulted constructor and destructor, with nothing to release by
 * hand.
 */
#include "Classes/DataModel/Effect.h"

Effect::Effect() = default;

Effect::~Effect() = default;

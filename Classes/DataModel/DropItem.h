#pragma once

#include <string>

#include "Classes/Synthesize.h"

// What a wave drops: `DropNum` pickups of the item `Name`.
class DropItem {
public:
    DropItem();
    virtual ~DropItem();

    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Name)
    ZX_SYNTHESIZE(int, DropNum)
};

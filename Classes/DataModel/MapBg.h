#pragma once

#include <string>

// One decoration piece of a battle background: picture and position in design units.
struct MapBg {
    std::string name;
    float x = 0;
    float y = 0;
};

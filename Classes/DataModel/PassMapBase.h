#pragma once

#include <string>
#include <vector>

// The scoring entry of a gate: score thresholds and the coin percentage paid at each.
struct PassMapBase {
    int number = 0;
    std::string name;
    std::vector<int> ScoreLv;
    std::vector<int> ScoreRate;
};

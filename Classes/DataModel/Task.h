#pragma once

#include <string>
#include <vector>

#include "Classes/Synthesize.h"

// Which game events advance a task.
enum TaskType : int {
    TaskGateFinished = 0,   // a gate won: value = gate number + 1
    TaskUpgradeBought = 5,  // an upgrade level bought in the shop: value 1
};

// An achievement, copied by value. State: 0 open, 1 completed (reward claimable),
// 2 reward claimed.
class Task {
public:
    static constexpr int kStateOpen = 0;
    static constexpr int kStateCompleted = 1;
    static constexpr int kStateClaimed = 2;

    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = default;
    Task& operator=(const Task&) = default;

    ZX_SYNTHESIZE(int, Id)
    ZX_SYNTHESIZE(TaskType, Type)
    ZX_SYNTHESIZE(int, Need)
    // [0] coins, [1] shields, [2] bombs; missing entries mean none.
    ZX_SYNTHESIZE_PASS_BY_REF(std::vector<int>, Reward)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Title)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, Desc)
    ZX_SYNTHESIZE(int, State)
    ZX_SYNTHESIZE(int, Progress)
};

#pragma once

// Told when the gate in the front slot of the level select's carousel changes.
class SelectDelegateCircle {
public:
    virtual ~SelectDelegateCircle() = default;
    // `index` is the gate number minus one (0 to 5).
    virtual void onSelectIndex(int index) = 0;
};

#pragma once

// Told when the plane in front of the hangar's ring changes.
class SelectDelegate {
public:
    virtual ~SelectDelegate() = default;
    // `index` is the plane index, 0 to 3.
    virtual void onSelectIndex(int index) = 0;
};

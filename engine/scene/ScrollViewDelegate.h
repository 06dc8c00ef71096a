#pragma once

namespace engine {

class ScrollView;

// Told whenever a scroll view's content moves or its zoom changes (by touch, by code, or
// while animating or slowing down). Not owned by the scroll view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

}  // namespace engine

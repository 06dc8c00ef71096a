#pragma once

#include "Classes/CustomUI/AutoMaskLayer.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

// The help screen over the main menu: three lines on the controls, the support contact
// (a setting), and an item that replays the tutorial battle. It zooms open; the close
// button and the back key zoom it shut and remove it. Touches on the dimmed area are
// swallowed.
class AboutLayer : public AutoMaskLayer {
public:
    static constexpr float kZoomSeconds = 0.3f;
    static constexpr float kClosedScale = 0.1f;
    enum ItemTag { kNoviceTag = 0, kCloseTag = 1 };

    // Autoreleased; null when set-up fails.
    static AboutLayer* create();
    bool init() override;

    // Removes the panel and starts the tutorial battle as a mission on gate 0.
    void startNovice();
    void menuCallBack(engine::Ref* sender);
    void keyBackClicked() override;

    engine::Layer* getContainer() const { return m_container; }
    engine::Sprite* getPanel() const { return m_panel; }

private:
    void close();

    engine::Layer* m_container = nullptr;  // child; holds the panel
    engine::Sprite* m_panel = nullptr;     // child of the container
    bool m_closing = false;
};

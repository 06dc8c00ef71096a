#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class ClippingNode;
class LabelTTF;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

namespace host {

// What the desktop program shows until the game's start-up scene takes over: a starfield,
// a plane that follows the finger, radial and bar progress timers, a clipped window onto
// moving stripes, a nine-patch panel with a label and a menu. Pictures are drawn in code,
// so it needs no assets. The back key ends the program.
class DemoScene : public engine::Layer {
public:
    // Autoreleased scene holding the demo.
    static engine::Scene* scene();
    static DemoScene* create();
    bool init() override;
    void update(float dt) override;
    void keyBackClicked() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;

private:
    void onPause(engine::Ref* sender);

    std::vector<engine::Sprite*> m_stars;  // children
    engine::Sprite* m_plane = nullptr;
    engine::ProgressTimer* m_radial = nullptr;
    engine::ProgressTimer* m_bar = nullptr;
    engine::Node* m_stripes = nullptr;
    engine::LabelTTF* m_status = nullptr;
    long m_frame = 0;
    bool m_paused = false;
};

}  // namespace host

#pragma once

#include "Classes/SelectPlaneScene/SelectDelegate.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/ScrollViewDelegate.h"

class GameCollisionWorld;
class SpriteHero;

// The hangar's live preview: a viewport that only clips (it never scrolls) onto a small
// battlefield of its own, in which the chosen plane flies and fires its real weapons at
// the player's current upgrade levels, and turns into super mode now and then.
class PlaneShowLayer : public engine::ScrollView,
                       public engine::ScrollViewDelegate,
                       public SelectDelegate {
public:
    static constexpr int kHeroZOrder = 100;
    static constexpr float kHeroLift = 30;  // the plane's foot above the view's bottom

    // Autoreleased; null when set-up fails.
    static PlaneShowLayer* create(const engine::Size& viewSize, engine::Node* container);
    using engine::ScrollView::init;
    bool init(const engine::Size& viewSize, engine::Node* container);

    // Shows plane `index` (0 to 3; other values are ignored).
    void onSelectIndex(int index) override;
    // On: the plane fires again; off: every weapon stops and the plane looks normal.
    void playShutSound(bool flag);

    void scrollViewDidScroll(engine::ScrollView* view) override;

    SpriteHero* getShowPlane() const { return m_ShowPlane; }
    GameCollisionWorld* getWorld() const { return m_world; }

private:
    // A new plane of `heroId` in the world, or null when it cannot be made.
    SpriteHero* addPlane(int heroId);

    SpriteHero* m_ShowPlane = nullptr;      // child of the world, or null
    GameCollisionWorld* m_world = nullptr;  // child of the container
};

#pragma once

#include <array>

#include "Classes/CustomUI/AutoMaskLayer.h"
#include "Classes/SelectPlaneScene/SelectDelegate.h"

namespace engine {
class Armature;
class Scene;
class Sprite;
class Texture2D;
}  // namespace engine
class BottomLayer;
class LayerPlaneHall;
class PlaneShowLayer;

// The hangar: the player turns a ring of the four planes by dragging, sees the name of
// the plane in front and watches it fly and fire in a live preview. Merely turning the
// ring changes the plane of the next battle. The bottom bar's back button (and the back
// key) return to the main menu; start opens the level select over the hangar, or, in
// mission mode before the tutorial battle was flown, goes straight into it.
//
// The ring and the preview exist only while the hangar is in the running scene: a battle
// pushed over it destroys them and its end rebuilds them, opening the shop or the level
// select when the battle's result screen asked for it.
class SelectPlaneLayer : public AutoMaskLayer, public SelectDelegate {
public:
    static constexpr int kPlaneCount = 4;
    static constexpr int kBarTouchPriority = -128;
    static constexpr int kNameTag = 1;  // first value; the tag holds plane index + 1
    static constexpr float kNameFlashSeconds = 1;

    static bool s_bIsBossMode;
    static const char* const PlaneName[kPlaneCount];

    // Autoreleased scene holding a new hangar; sets s_bIsBossMode.
    static engine::Scene* scene(bool bossMode);
    // Autoreleased; null when set-up fails.
    static SelectPlaneLayer* create();
    ~SelectPlaneLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onSelectIndex(int index) override;
    // A new preview plane of the shown index, at the current upgrade levels.
    void refreshPreview();
    void menuCallBack(engine::Ref* item);
    void keyBackClicked() override;
    // The hangar claims no touch itself: it is the bottom of its own scene, and its ring,
    // preview and bar take their touches at their own priorities.
    bool ccTouchBegan(engine::Touch* touch) override { return false; }

    void onLoadResComplete();
    void changePlaneName(engine::Node* node);
    void addParticle(engine::Node* node);

    LayerPlaneHall* getPlaneHall() const { return m_PlaneHall; }
    PlaneShowLayer* getPreview() const { return m_preview; }
    BottomLayer* getBottomLayer() const { return m_bottom; }
    engine::Sprite* getNamePicture() const { return m_namePicture; }
    int getShownIndex() const { return m_shownIndex; }

private:
    // The level select over the hangar (once), the preview's fire stopped under it.
    void openLevelSelect();

    LayerPlaneHall* m_PlaneHall = nullptr;  // child while running, else null
    PlaneShowLayer* m_preview = nullptr;    // child while running, else null
    BottomLayer* m_bottom = nullptr;        // child
    engine::Sprite* m_namePicture = nullptr;
    engine::Armature* m_nameArmature = nullptr;  // child, or null when its file is missing
    int m_shownIndex = 0;
    bool m_leaving = false;                                        // the scene is being popped
    std::array<engine::Texture2D*, kPlaneCount> m_nameTextures{};  // retained, or null
};

#pragma once

#include <string>
#include <vector>

#include "Classes/CustomUI/AutoMaskLayer.h"
#include "Classes/SelectPlaneScene/SelectDelegateCircle.h"
#include "engine/core/Geometry.h"

namespace engine {
class Armature;
class Layer;
class LabelTTF;
class Node;
class Ref;
class Sprite;
}  // namespace engine
class GameCollisionWorld;
class BottomLayer;
class GateItemNew;
class SpriteBoss;

// The level select, opened over the hangar: the six gates ride a carousel of curved paths
// between fixed slots, and the gate in the front slot (path 0) is the selection, kept in
// GlobalAppData's gate index. It shows that gate's name, description, best stars and an
// idle preview of its boss. Dragging in the top panel or tapping an arrow turns the
// carousel one slot; start flies an unlocked front gate (mission mode) or asks for the
// difficulty first (boss mode); back closes the screen.
//
// Carousel coordinates are those of the container layer at (0, 400).
class SelectGateLayerNew : public AutoMaskLayer, public SelectDelegateCircle {
public:
    static constexpr int kGateCount = 6;
    static constexpr int kStarSlots = 6;
    static constexpr float kStepSeconds = 0.03f;  // one point along a path
    static constexpr float kSnapSeconds = 0.2f;   // onto a slot after a release
    static constexpr float kRevealDelay = 0.3f;   // halo and preview back after a turn
    static constexpr float kDragThreshold = 3;    // design units per step
    enum Direction { kNone = 0, kBackward = 1, kForward = 2 };

    // Autoreleased; null when set-up fails. Add it as a child of the hangar.
    static SelectGateLayerNew* create();
    bool init() override;

    void onSelectIndex(int index) override;
    void onLeftMove();
    void onRightMove();
    void onChangeScale();
    void onEndedTouch();
    void initGate(int a);
    void changeShowBoss(int index);
    void changePlaneName(engine::Node* node);
    void playXuanGuan(float dt);
    void onMove(engine::Ref* sender);
    // The bottom bar's buttons: tag 0 back, tag 2 start (only for an unlocked gate).
    void menuCallBack(engine::Ref* sender);
    void startGame();
    void keyBackClicked() override;

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override { ccTouchEnded(touch); }

    // Read-outs for the screen's owner and its tests (all borrowed).
    const std::vector<GateItemNew*>& getGateItems() const { return m_items; }
    const std::vector<std::vector<engine::Point>>& getPaths() const { return m_paths; }
    engine::Layer* getContainer() const { return m_container; }
    engine::Sprite* getTopPanel() const { return m_topPanel; }
    engine::Sprite* getHalo() const { return m_halo; }
    engine::LabelTTF* getDescLabel() const { return m_descLabel; }
    engine::Sprite* getGateName() const { return m_gateName; }
    SpriteBoss* getBossPreview() const { return m_boss; }
    BottomLayer* getBottom() const { return m_bottom; }
    GameCollisionWorld* getBossWorld() const { return m_bossWorld; }
    // Stars lit on the front gate's row.
    int getShownStars() const { return m_shownStars; }
    int getMoveDirection() const { return m_moveDirection; }
    bool isDragReady() const { return m_dragReady; }
    // The gate (1 to 6) standing in the front slot, 0 while none does.
    int getFrontGate() const;

private:
    void addCardView();
    void loadPaths();
    float slotScale(int slot) const;
    int pointCount(int path) const;
    void moveItemTo(GateItemNew* item);
    void showPicture(engine::Sprite* sprite, const std::string& file);
    void showStars(int gate);
    void hideMarks();
    void showMarks(float dt);
    void moveEnd();

    std::vector<std::string> m_descs;
    std::vector<std::vector<engine::Point>> m_paths;
    std::vector<float> m_scales;
    std::vector<GateItemNew*> m_items;  // children of the container
    std::vector<engine::Sprite*> m_stars;
    engine::Layer* m_container = nullptr;
    engine::Sprite* m_topPanel = nullptr;
    engine::LabelTTF* m_descLabel = nullptr;
    engine::Sprite* m_gateName = nullptr;
    engine::Armature* m_nameArmature = nullptr;
    engine::Sprite* m_halo = nullptr;
    engine::Armature* m_haloArmature = nullptr;
    engine::Armature* m_arrowLights[2] = {nullptr, nullptr};
    GameCollisionWorld* m_bossWorld = nullptr;
    SpriteBoss* m_boss = nullptr;     // child of the boss world, or null
    BottomLayer* m_bottom = nullptr;  // child
    engine::Point m_dragStart;
    int m_moveDirection = kNone;
    bool m_dragReady = true;
    int m_shownStars = 0;
};

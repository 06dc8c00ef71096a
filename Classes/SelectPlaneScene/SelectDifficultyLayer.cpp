/*
 * Offers three buttons over a darkening mask and turns the pressed one into a boss difficulty.
 * start stores the difficulty in g_GlobalAppData, where it outlasts the dialog, and startGame then
 * closes the screens and pushes the battle scene. keyBackClicked and a tap outside the panel just
 * remove the dialog.
 */
#include "Classes/SelectPlaneScene/SelectDifficultyLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SelectPlaneScene/SelectGateLayerNew.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// Alpha of the black layer: half dark at once, then about 70 % (180 / 255) after half a second.
constexpr std::uint8_t kDimStart = 128;
constexpr std::uint8_t kDimEnd = 180;
constexpr float kDimSeconds = 0.5f;

struct DifficultyButton {
    const char* picture;
    const char* pressed;
    engine::Point position;
    int tag;
};
constexpr DifficultyButton kButtons[] = {
    {"selectGate/normal.png",
     "selectGate/normal_press.png",
     {270, 576},
     SelectDifficultyLayer::kNormalTag},
    {"selectGate/hard.png",
     "selectGate/hard_press.png",
     {270, 480},
     SelectDifficultyLayer::kHardTag},
    {"selectGate/hell.png",
     "selectGate/hell_press.png",
     {270, 384},
     SelectDifficultyLayer::kHellTag},
};

}  // namespace

SelectDifficultyLayer* SelectDifficultyLayer::create() {
    return engine::createWithInit<SelectDifficultyLayer>();
}

bool SelectDifficultyLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, kDimStart});
    dim->setPosition({0, 0});
    dim->setAnchorPoint({0, 0});
    dim->runAction(engine::FadeTo::create(kDimSeconds, kDimEnd));
    addChild(dim);
    autoMask();
    setTag(kSelectDifficultyTag);

    m_panel = CREATE_SP(this, "selectGate/selectBg.png", {270, 480}, 1.0f);
    if (!m_panel) {
        // Without its frame the dialog still offers the three buttons and closes beside them.
        m_panel = engine::Node::create();
        m_panel->setContentSize({400, 420});
        m_panel->setAnchorPoint({0.5f, 0.5f});
        m_panel->setPosition({270, 480});
        addChild(m_panel);
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition({0, 0});
    // One below the dialog's own priority, so the buttons get a tap before ccTouchBegan sees it.
    menu->setTouchPriority(getTouchPriority() - 1);
    for (const DifficultyButton& button : kButtons) {
        if (auto* item =
                CREATE_MISP(button.picture, button.pressed, button.position, this,
                            engine::menu_selector(&SelectDifficultyLayer::start), button.tag)) {
            menu->addChild(item);
        }
    }
    addChild(menu);
    return true;
}

void SelectDifficultyLayer::start(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Tags outside 0 to 2 are dropped, so the stored value stays within 1 to 3; hell, tag 2, is
    // stored as 3.
    if (!item || item->getTag() < kNormalTag || item->getTag() > kHellTag) return;
    g_GlobalAppData.setBossDifficulty(item->getTag() + 1);
    startGame();
}

void SelectDifficultyLayer::startGame() {
    // Removing the parent or this dialog may release the last reference while this method still
    // runs; keep holds it until the end.
    engine::RefPtr<SelectDifficultyLayer> keep(this);
    // Closing the level select takes this dialog with it.
    if (auto* gate = dynamic_cast<SelectGateLayerNew*>(getParent())) {
        // The level select's own way out, which also lets the hangar preview fire again.
        gate->keyBackClicked();
    } else {
        removeFromParentAndCleanup(true);
    }
    if (engine::Scene* battle = MainGameLayer::scene())
        engine::Director::shared().pushScene(battle);
}

void SelectDifficultyLayer::keyBackClicked() {
    removeFromParentAndCleanup(true);
}

// The panel's box is in the dialog's coordinates and the touch in the screen's, so the two agree
// only while the dialog stays at the origin. The touch is claimed in either case.
bool SelectDifficultyLayer::ccTouchBegan(engine::Touch* touch) {
    if (!m_panel->boundingBox().containsPoint(touch->getLocation())) keyBackClicked();
    return true;
}

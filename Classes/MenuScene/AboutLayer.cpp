/*
 * Builds the help panel and handles leaving it. The dimming layer and a container sit side by side
 * on this layer; the panel, texts and buttons hang under the container, so the zoom scales them
 * together while the dimming keeps its size. The buttons and the back key end in close, which
 * shrinks the container before removing the layer, or in startNovice, which removes it at once and
 * pushes a tutorial battle.
 */
#include "Classes/MenuScene/AboutLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "engine/director/Director.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

constexpr float kFontSize = 26;
constexpr float kTextX = 30;
constexpr engine::Color3B kHelpColour{101, 199, 255};
constexpr engine::Color3B kNoviceColour{255, 178, 12};
constexpr float kUnderlineHeight = 3;

// Positions are fractions, so the lines follow the panel picture's size: on a panel 560 high, y
// 0.75 puts the line's centre at 420 and height 0.15 gives a box of 84.
struct HelpLine {
    const char* text;
    float y;       // fraction of the panel's height
    float height;  // box height, fraction of the panel's height
};
constexpr HelpLine kHelpLines[] = {
    {"1、手指在屏幕中进行拖动可控制战机行动", 0.75f, 0.15f},
    {"2、左下角为必杀技能，可对敌人进行致命打击", 0.6f, 0.15f},
    {"3、右下角为护盾技能，被击中时自动释放，并将场中所有敌方子弹变成宝石", 0.45f, 0.2f},
};

engine::LabelTTF* addLabel(engine::Node* parent, const char* text, const char* font,
                           const engine::Point& position) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, font, kFontSize);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

}  // namespace

AboutLayer* AboutLayer::create() {
    return engine::createWithInit<AboutLayer>();
}

bool AboutLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    setTouchMode(true);
    setTouchPriority(autoMaxMaskPriority().first);
    setZOrder(kAboutLayerTag);
    setTag(kAboutLayerTag);

    engine::LayerColor* dim = engine::LayerColor::create({1, 1, 1, 128});
    dim->setPosition({0, 0});
    addChild(dim);

    m_container = engine::Layer::create();
    addChild(m_container);
    m_panel = CREATE_SP(m_container, "main/helpBg.png", {270, 480}, 1.0f);
    if (!m_panel) {
        // Without its frame the help still reads on the dimmed screen.
        m_panel = engine::Sprite::create();
        m_panel->setContentSize({480, 560});
        m_panel->setPosition({270, 480});
        m_container->addChild(m_panel);
    }
    // Measured after the fallback, so the layout below works for either panel. With the 480 by 560
    // fallback the tutorial button lands at 312, 140.
    const float w = m_panel->getContentSize().width;
    const float h = m_panel->getContentSize().height;

    for (const HelpLine& line : kHelpLines) {
        engine::LabelTTF* label = engine::LabelTTF::create(
            line.text, "Helvetica-Bold", kFontSize, {0.8f * w, line.height * h},
            engine::TextAlignment::Left, engine::VerticalTextAlignment::Center);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition({kTextX, line.y * h});
        label->setColor(kHelpColour);
        m_panel->addChild(label);
    }
    const std::string contact = SaveKeys::kServiceContact.read(engine::KeyValueStore::shared());
    if (!contact.empty()) {
        addLabel(m_panel, "客服电话：", "Thonburi", {kTextX, 0.25f * h});
        addLabel(m_panel, contact.c_str(), "Thonburi", {kTextX, 0.15f * h});
    }

    const auto handler = engine::menu_selector(&AboutLayer::menuCallBack);
    engine::LabelTTF* noviceText = engine::LabelTTF::create("进入新手引导", "", kFontSize);
    noviceText->setColor(kNoviceColour);
    engine::MenuItemLabel* novice = engine::MenuItemLabel::create(noviceText, this, handler);
    novice->setTag(kNoviceTag);
    novice->setPosition({0.65f * w, 0.25f * h});
    // Needs the finished item for its width. As a child of the item it moves with the text, and
    // its negative y puts it just below the item's bottom edge.
    engine::LayerColor* underline =
        engine::LayerColor::create({kNoviceColour.r, kNoviceColour.g, kNoviceColour.b, 255},
                                   novice->getContentSize().width, kUnderlineHeight);
    underline->setPosition({0, -kUnderlineHeight});
    novice->addChild(underline);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition({0, 0});
    // Taken from the layer's own priority, which must therefore be set before the menu is built.
    menu->setTouchPriority(getTouchPriority() - 1);
    menu->addChild(novice);
    if (auto* closeButton = CREATE_MISP("game/close.png", "game/close_press.png",
                                        {0.885f * w, 1.01f * h}, this, handler, kCloseTag)) {
        menu->addChild(closeButton);
    }
    m_panel->addChild(menu);

    m_container->setScale(kClosedScale);
    m_container->runAction(engine::ScaleTo::create(kZoomSeconds, 1));
    return true;
}

void AboutLayer::menuCallBack(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kNoviceTag) {
        startNovice();
    } else if (item->getTag() == kCloseTag) {
        close();
    }
}

void AboutLayer::keyBackClicked() {
    close();
}

void AboutLayer::close() {
    // A press during the shrink must not start a second shrink and removal.
    if (m_closing) return;
    m_closing = true;
    setKeypadEnabled(false);
    m_container->runAction(engine::ScaleTo::create(kZoomSeconds, kClosedScale));
    // The wait runs on the layer and lasts as long as the container's shrink, so the layer goes
    // when the panel has reached its closed scale.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kZoomSeconds), engine::RemoveSelf::create()}));
}

void AboutLayer::startNovice() {
    // Removal may destroy this object, so nothing after it touches a member. Mode, gate and the
    // replay flag are set before the battle scene is built so that they are in place while it is
    // set up; pushing keeps the current scene underneath to return to.
    removeFromParentAndCleanup(true);
    g_GlobalAppData.setGameMode(0);
    g_GlobalAppData.setGateIndex(0);
    g_GlobalAppData.setTempNovice(true);
    if (engine::Scene* battle = MainGameLayer::scene())
        engine::Director::shared().pushScene(battle);
}

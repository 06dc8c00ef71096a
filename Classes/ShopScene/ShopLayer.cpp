/*
 * Runs the upgrade shop around one selected attribute. init builds the screen, copies the level
 * tables and selects the first attribute; a tap goes through selectItem to showAttribute, which
 * fills the panel from the stored level and the table. onAddLevel asks priceOf for the same price,
 * books the purchase and then redraws what changed. m_selected links the two callbacks, because
 * the upgrade button does not say which attribute it buys. onEnter starts the tutorial and the
 * entrance, and close informs the parent before the layer leaves it.
 */
#include "Classes/ShopScene/ShopLayer.h"

#include <string>

#include "Classes/Common.h"
#include "Classes/CreateFunctions.h"
#include "Classes/CustomUI/TempNoviceLayer.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/GamePlay/OverlayParts.h"
#include "Classes/GlobalAppData.h"
#include "Classes/MenuScene/GameMenuLayer.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/SelectPlaneLayer.h"
#include "Classes/Sound.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/core/Format.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

const char* const ShopLayer::StatName[kAttributes] = {
    "获得宝石", "神翼辅助", "镭射攻击", "神翼暴击", "初始护盾数量", "神翼风暴",
};
// Each text takes exactly one %d, the Value of the next level. The %% in the first prints one
// percent sign, so a Value of 20 reads "20%".
const char* const ShopLayer::Desc[kAttributes] = {
    "获得宝石数量额外增加至 %d%%", "神翼辅助初始强度提升至%d级",   "镭射攻击初始火力提升至%d级",
    "神翼暴击时间增加%d秒",        "复活后初始护盾数量提升至%d个", "神翼风暴持续时间增加%d秒",
};
// Set as they stand, without formatting, which is why a single % is enough here.
const char* const ShopLayer::Full[kAttributes] = {
    "获得宝石数量额外增加100%", "神翼辅助初始强度6级", "镭射攻击初始火力6级",
    "神翼暴击时间增加5秒",      "复活后初始护盾数5个", "神翼风暴持续时间增加5秒",
};

namespace {

constexpr const char* kFont = "Thonburi";
constexpr float kFontSize = 30;
constexpr engine::Point kHeroAt{270, 624};
constexpr engine::Point kPanelAt{270, 268.8f};
constexpr engine::Point kBackAt{78, 75};
// The back button slides in from the left edge to kBackAt.
constexpr float kBackSlide = 156;
constexpr engine::Size kBlankButton{120, 60};
// The attribute the tutorial shows: the main weapon, whose effect a first battle shows.
constexpr int kTutorialAttribute = ShuZhiGongji;
// Attributes 0 to 4 decide whether the first visit is still to come, as the menu's hint does.
constexpr int kTutorialAttributes = 5;
constexpr int kMarkerZOrder = 2;
constexpr int kSnapshotZOrder = 2000;

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

// Two columns (even attributes left, odd right), three rows from the top.
engine::Point buttonPosition(int i) {
    // Index 3 is row 1 in the right column: x = 540 * 0.8 = 432, y = 960 * (0.8 - 0.15) = 624.
    const int row = i / 2;
    return {540 * (i % 2 == 0 ? 0.2f : 0.8f), 960 * (0.8f - static_cast<float>(row) * 0.15f)};
}

// The rectangle of `item` with the menu holding it at `origin`, at scale 1.
engine::Rect restingRect(const engine::MenuItem* item, const engine::Point& origin) {
    // The anchor is the fraction of the size lying left of and below the position. A 120 x 60 item
    // at (250, 119) with anchor (0.5, 0.5) and origin (20, 98.8) gets its corner at (210, 187.8).
    const engine::Size size = item->getContentSize();
    const engine::Point anchor = item->getAnchorPoint();
    return {origin.x + item->getPosition().x - anchor.x * size.width,
            origin.y + item->getPosition().y - anchor.y * size.height, size.width, size.height};
}

}  // namespace

ShopLayer* ShopLayer::create() {
    return engine::createWithInit<ShopLayer>();
}

bool ShopLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    addPictureOrBlank(this, "bg.jpg", {270, 480});
    addPictureOrBlank(this, "mask.png", {270, 480});
    m_panel = addPictureOrBlank(this, "selectGate/selectGateBg1.png", kPanelAt);
    // The panel's contents are placed by fractions of its size, so a panel without a width would
    // pile them all up on its left edge.
    if (m_panel->getContentSize().width <= 0) m_panel->setContentSize({500, 340});
    setHeroPicture(0);

    engine::Menu* attributes = addOverlayMenu(this, this);
    reorderChild(attributes, 1);
    for (int i = 0; i < kAttributes; ++i) {
        const std::string props = engine::format("shop/props%d.png", i + 1);
        m_buttons[i] =
            addButtonOrBlank(attributes, props.c_str(), props.c_str(), buttonPosition(i), this,
                             engine::menu_selector(&ShopLayer::selectItem), i, {180, 110});
        CREATE_SP(m_buttons[i], engine::format("shop/text%d.png", i + 1).c_str(), {73, 29}, 1.0f);
    }
    // Waits off the screen until the first selection; selectItem removes the current marker before
    // making the next, so one has to exist already.
    m_marker = addPictureOrBlank(this, "shop/select1.png", {-100, -100});
    m_marker->setZOrder(kMarkerZOrder);

    for (int i = 0; i < kAttributes; ++i) {
        // The shop works on its own copy of each table. A short table does not stop it from
        // opening, because priceOf answers kNotForSale for the rows that are absent.
        m_levelTable[i] = DataModel::sharedInstance()->getShuZhi(static_cast<ShuZhiType>(i));
        if (m_levelTable[i].size() < kShuZhiMaxLevel) {
            ROOKLOG("level table: attribute %d has %zu levels of %d; the rest cannot be bought", i,
                    m_levelTable[i].size(), kShuZhiMaxLevel);
        }
    }

    const engine::Size panel = m_panel->getContentSize();
    auto at = [&panel](float fx, float fy) {
        return engine::Point{fx * panel.width, fy * panel.height};
    };
    engine::Menu* upgrade = addOverlayMenu(m_panel, this);
    m_panel->reorderChild(upgrade, 1);
    m_upgradeButton =
        addButtonOrBlank(upgrade, "shop/addLevel.png", "shop/addLevel.png", at(0.5f, 0.35f), this,
                         engine::menu_selector(&ShopLayer::onAddLevel), -1, kBlankButton);
    m_description = CREATE_LB(m_panel, "", kFontSize, at(0.1f, 0.7f), kFont);
    m_description->setAnchorPoint({0, 0.5f});
    m_priceLabel = CREATE_LB(m_panel, "", kFontSize, at(0.15f, 0.35f), kFont);
    m_priceLabel->setAnchorPoint({0, 0.5f});
    m_coinIcon = addPictureOrBlank(m_panel, "shop/coin.png", at(0.1f, 0.35f));
    m_coinIcon->setScale(0.8f);
    m_fullBadge = addPictureOrBlank(m_panel, "shop/fullLevel.png", at(0.6f, 0.35f));
    m_fullBadge->setVisible(false);
    for (int i = 0; i < kAttributes; ++i) {
        const int level = g_GlobalAppData.getLevelData(static_cast<ShuZhiType>(i));
        m_levelPictures[i] = addPictureOrBlank(
            m_buttons[i], engine::format("shop/level%d.png", level).c_str(), {142, 65});
    }

    // Hangs by its top left corner and drops from 1160 by 200 to 960, the upper edge of the design
    // area.
    if (engine::Sprite* top = CREATE_SP(this, "selectPlane/selectPlaneTop.png", {0, 1160}, 1.0f)) {
        top->setAnchorPoint({0, 1});
        top->runAction(engine::MoveBy::create(0.3f, {0, -200}));
    }
    CREATE_SP(this, "shop/title.png", {75.6f, 921.6f}, 1.0f);
    if (engine::Sprite* bar = CREATE_SP(this, "bottom/selectBottom.png", {270, -200}, 1.0f)) {
        bar->setAnchorPoint({0.5f, 0});
        bar->runAction(engine::MoveBy::create(0.2f, {0, 200}));
    }
    engine::Menu* back = addOverlayMenu(this, this);
    reorderChild(back, 1);
    m_backButton = addButtonOrBlank(back, "bottom/back.png", "bottom/back_press.png",
                                    {kBackAt.x - kBackSlide, kBackAt.y}, this,
                                    engine::menu_selector(&ShopLayer::onBack), 0, kBlankButton);
    m_backButton->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.15f), engine::MoveBy::create(0.2f, {kBackSlide, 0})}));

    CREATE_SP(this, "shop/coin.png", {324, 912}, 1.0f);
    m_goldDisplay = CREATE_LBM(this, int2str(g_GlobalAppData.getGold()), "shop/Gold_number.fnt",
                               {351, 912}, 1.0f);
    if (m_goldDisplay) {
        m_goldDisplay->setAnchorPoint({0, 0.5f});
    } else {
        ROOKLOG("shop: no gold font; the gold is not shown");
    }

    // Comes last because it touches the marker, the panel, its labels, the upgrade button and the
    // badge, all of which must exist by now. It also fills the description and price labels,
    // created empty above.
    selectItem(m_buttons[0]);
    return true;
}

void ShopLayer::onEnter() {
    AutoMaskLayer::onEnter();
    // Entering again (a scene pushed over the shop and popped) neither restarts the
    // tutorial nor replays the entrance.
    if (m_entered) return;
    m_entered = true;
    startTutorial();

    // The parent is looked up here and not in init, since the layer has none until it has been
    // added. Under a parent other than the menu, or without a snapshot, the shop simply appears.
    auto* menu = dynamic_cast<GameMenuLayer*>(getParent());
    if (!menu || !menu->getSnapshot()) return;
    engine::Sprite* snapshot = engine::Sprite::createWithTexture(menu->getSnapshot()->getTexture());
    if (!snapshot) return;
    // A render texture holds its rows upside down compared with a loaded picture, so the sprite
    // has to be flipped to show the menu upright.
    snapshot->setFlipY(true);
    snapshot->setPosition({270, 480});
    addChild(snapshot, kSnapshotZOrder);
    snapshot->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, 0.1f), engine::RemoveSelf::create()}));
}

void ShopLayer::startTutorial() {
    if (!g_GlobalAppData.getShopNovice()) return;
    for (int i = 0; i < kTutorialAttributes; ++i) {
        // One level bought in any of these attributes means the shop is already known. The last
        // attribute is not checked, so a level in that one alone does not hold back the tutorial.
        if (g_GlobalAppData.getLevelData(static_cast<ShuZhiType>(i)) >= 1) return;
    }
    // Selecting first makes the panel and m_selected match the highlighted button, so a tap on it
    // buys this attribute.
    selectItem(m_buttons[kTutorialAttribute]);
    m_tutorial = TempNoviceLayer::create();
    if (!m_tutorial) return;
    m_tutorial->setMaskRect(upgradeButtonRect());
    addChild(m_tutorial, m_tutorial->getZOrder());
}

engine::Rect ShopLayer::upgradeButtonRect() const {
    // Where the button rests once the panel has scaled in, whatever the panel does now.
    const engine::Size panel = m_panel->getContentSize();
    // The panel is centred on its position and may still be growing from scale 0.2, so the corner
    // is taken from its full size: a 500 x 340 panel at (270, 268.8) starts at (20, 98.8).
    const engine::Point origin{m_panel->getPosition().x - panel.width / 2,
                               m_panel->getPosition().y - panel.height / 2};
    return restingRect(m_upgradeButton, origin);
}

engine::Rect ShopLayer::backButtonRect() const {
    // Uses kBackAt instead of the button's own position, which starts at x = 78 - 156 = -78 and is
    // on the move during the slide.
    const engine::Size size = m_backButton->getContentSize();
    const engine::Point anchor = m_backButton->getAnchorPoint();
    return {kBackAt.x - anchor.x * size.width, kBackAt.y - anchor.y * size.height, size.width,
            size.height};
}

void ShopLayer::setHeroPicture(int i) {
    // Only two pictures exist, one for even and one for odd attributes. The tag remembers which is
    // up, so going from attribute 0 to 2 keeps the sprite, while 0 to 1 replaces it.
    const int tag = i % 2;
    if (m_hero && m_hero->getTag() == tag) return;
    if (m_hero) m_hero->removeFromParentAndCleanup(true);
    m_hero = addPictureOrBlank(this, tag == 0 ? "shop/plane1.png" : "shop/role.png", kHeroAt);
    m_hero->setTag(tag);
}

void ShopLayer::selectItem(engine::Ref* item) {
    auto* button = dynamic_cast<engine::Node*>(item);
    if (!button) return;
    const int i = button->getTag();
    // The tag becomes an index into the texts, tables and buttons, so anything outside 0 to
    // kAttributes - 1 is turned away before the selection changes.
    if (i < 0 || i >= kAttributes) return;
    setHeroPicture(i);
    m_selected = i;

    m_marker->removeFromParentAndCleanup(true);
    m_marker = addPictureOrBlank(this, engine::format("shop/select%d.png", i + 1).c_str(),
                                 button->getPosition());
    m_marker->setZOrder(kMarkerZOrder);
    m_marker->setScale(2);
    m_marker->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 1),
                                                  engine::ScaleTo::create(0.1f, 1.1f),
                                                  engine::ScaleTo::create(0.1f, 1)}));
    // A quick second tap may find the panel still growing; without the stop, two scale actions
    // would run on it at once.
    m_panel->stopAllActions();
    m_panel->setScale(0.2f);
    m_panel->runAction(engine::ScaleTo::create(0.2f, 1));

    showAttribute(i);
    Sound::playmp3("mp3/select_enhance.mp3");
}

// Rows are indexed by the level already reached: row 0 holds the price of going from 0 to 1, row 4
// that of going from 4 to 5. Bad arguments and absent rows give kNotForSale, which onAddLevel
// refuses, so callers need no check of their own.
int ShopLayer::priceOf(int attribute, int level) const {
    if (attribute < 0 || attribute >= kAttributes || level < 0) return kNotForSale;
    const std::vector<ShuZhi>& levels = m_levelTable[attribute];
    if (level >= static_cast<int>(levels.size())) return kNotForSale;
    return levels[level].Price;
}

void ShopLayer::showAttribute(int i) {
    const int level = g_GlobalAppData.getLevelData(static_cast<ShuZhiType>(i));
    // A full attribute swaps button, price and coin for the badge. All four are set on each call,
    // since the attribute shown before may have been in the other state.
    const bool full = level >= kShuZhiMaxLevel;
    m_upgradeButton->setVisible(!full);
    m_fullBadge->setVisible(full);
    m_priceLabel->setVisible(!full);
    m_coinIcon->setVisible(!full);
    if (full) {
        m_description->setString(Full[i]);
        return;
    }
    // The row at the current level describes the next one, so the text promises what the purchase
    // will bring, not what the player has now.
    const std::vector<ShuZhi>& levels = m_levelTable[i];
    const int value = level < static_cast<int>(levels.size()) ? levels[level].Value : 0;
    m_description->setString(engine::format(Desc[i], value));
    m_priceLabel->setString(int2str(priceOf(i, level)));
}

// Reads level and price afresh instead of trusting the labels, and leaves silently when the level
// is full, the price is out of reach or the gold falls short. Gold equal to the price is enough:
// 500 for a price of 500 leaves 0.
void ShopLayer::onAddLevel(engine::Ref* /*item*/) {
    const int i = m_selected;
    const auto type = static_cast<ShuZhiType>(i);
    const int level = g_GlobalAppData.getLevelData(type);
    const int price = priceOf(i, level);
    if (level >= kShuZhiMaxLevel || price >= kNotForSale || g_GlobalAppData.getGold() < price)
        return;

    const int next = level + 1;
    // Has to be worked out before the batch, which clears the flag it reads; the mask is moved by
    // it at the end. Later purchases in the same visit find the flag cleared and leave the mask on
    // the back button.
    const bool tutorialStep = m_tutorial != nullptr && g_GlobalAppData.getShopNovice();
    {
        // The gold, the level, the task progress and the tutorial's end reach the file
        // together: a crash can neither take the gold without the level nor show a level
        // that the next start has lost.
        engine::KeyValueStore::Batch batch(store());
        g_GlobalAppData.addGold(-price);
        g_GlobalAppData.saveItem();
        DataModel::sharedInstance()->finishTask(TaskUpgradeBought, 1);
        g_GlobalAppData.setLevelData(type, next);
        if (tutorialStep) {
            g_GlobalAppData.setShopNovice(false);
            SaveKeys::kShopNovice.write(store(), false);
        }
        // A failed commit is only logged. The gold and level already changed in memory stay, and
        // the screen below shows them as after a stored purchase.
        if (!batch.commit()) ROOKLOG("shop: the purchase could not be stored yet; kept pending");
    }

    if (m_goldDisplay) m_goldDisplay->setString(int2str(g_GlobalAppData.getGold()));
    // The level is part of the picture itself, so the old sprite is taken off the button and one
    // for the new level put in its place.
    m_levelPictures[i]->removeFromParentAndCleanup(true);
    m_levelPictures[i] = addPictureOrBlank(
        m_buttons[i], engine::format("shop/level%d.png", next).c_str(), {142, 65});
    if (next >= kShuZhiMaxLevel) {
        Statistics::onEvent(engine::format("升级 : %s : 5", StatName[i]).c_str());
    } else {
        Statistics::onEvent(engine::format("升级 : %s : %d", StatName[i], next).c_str());
    }
    // Runs after setLevelData so that the panel moves on to the following level's value and price,
    // or to the badge once the last level is reached.
    showAttribute(i);
    Sound::playmp3("mp3/enhance.mp3");

    if (tutorialStep) m_tutorial->setMaskRect(backButtonRect());
}

void ShopLayer::onBack(engine::Ref* /*item*/) {
    Sound::playmp3(Sound::kButtonSound);
    close();
}

void ShopLayer::keyBackClicked() {
    close();
}

void ShopLayer::close() {
    // The menu rebuilds its buttons for the new levels (and its hint, if the tutorial was
    // left before the first purchase).
    if (auto* menu = dynamic_cast<GameMenuLayer*>(getParent())) menu->refershBottomAnimate();
    // The hangar's preview plane flies again at the levels just bought.
    if (auto* hangar = dynamic_cast<SelectPlaneLayer*>(getParent())) hangar->refreshPreview();
    // Stays the last statement: the parent may hold the last reference, and the layer may be gone
    // when this returns.
    removeFromParentAndCleanup(true);
}

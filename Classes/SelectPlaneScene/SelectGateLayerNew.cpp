/*
 * Runs the gate carousel, from building the screen to starting the battle. Each gate's MaxIndex
 * and MinIndex name a path and a point on it; drags and arrows step these pairs, and onEndedTouch
 * settles the gates on the first points of their paths. The gate that settles on path 0 is in
 * front, and onSelectIndex updates the screen and the global gate index for it. m_halo's tag
 * remembers that gate, m_moveDirection the last step's direction, and m_dragReady whether the snap
 * is over. Halo and boss are hidden during a move and come back together.
 */
#include "Classes/SelectPlaneScene/SelectGateLayerNew.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Classes/CreateFunctions.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SelectPlaneScene/BottomLayer.h"
#include "Classes/SelectPlaneScene/GateItemNew.h"
#include "Classes/SelectPlaneScene/PlaneShowLayer.h"
#include "Classes/SelectPlaneScene/SelectDifficultyLayer.h"
#include "Classes/SelectPlaneScene/SelectPlaneLayer.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/SpriteBoss.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Format.h"
#include "engine/director/Director.h"
#include "engine/input/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionCurves.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// Path points, arrows and the boss are placed relative to this container: an arrow at y = 280
// stands at 680 on the layer.
constexpr engine::Point kContainerPosition{0, 400};
constexpr engine::Point kInfoPanelPosition{270, 259.2f};
constexpr float kDescFontSize = 24;
constexpr float kDescBoxFraction = 0.8f;
constexpr float kNameX = 0.75f;  // of the top panel's width
constexpr float kNameY = 0.87f;  // of the top panel's height
constexpr engine::Point kNameOffset{40, 3};
constexpr float kNameSwapSeconds = 1;
constexpr float kStarSpacing = 30;
constexpr float kStarScale = 0.5f;
constexpr float kStarsBelowName = 42;
constexpr float kBossScale = 0.4f;
constexpr engine::Point kBossAboveFront{0, 100};
constexpr int kBossZOrder = 100;
constexpr int kHaloArmatureZOrder = 1;
constexpr engine::Point kHaloArmatureOffset{10, -150};
constexpr float kHaloTurnSeconds = 2;
constexpr float kHaloInnerTurnSeconds = 1;
constexpr float kArrowLightSeconds = 4;
enum ArrowTag { kArrowBackward = 0, kArrowForward = 1 };
// Each arrow shows the chevron of its own direction ("<" turns forward, ">" backward).
struct Arrow {
    engine::Point position;
    int tag;
    const char* chevron;
    float chevronX;  // fraction of the button's width
};
constexpr Arrow kArrows[] = {{{30, 280}, kArrowForward, "selectGate/last.png", 0.6f},
                             {{510, 280}, kArrowBackward, "selectGate/after.png", 0.4f}};
constexpr float kChevronY = -0.1f;  // fraction of the button's height
constexpr engine::Point kArrowLightPositions[] = {{40, 280}, {500, 280}};
constexpr const char* kArrowLightMovements[] = {"left", "right"};

// The ring the gates stand on when the path table is unusable: one point per slot,
// front slot lowest, so the carousel still turns and every gate can be reached.
std::vector<std::vector<engine::Point>> fallbackPaths() {
    constexpr float kCentreX = 270, kCentreY = 230, kRadiusX = 205, kRadiusY = 95;
    std::vector<std::vector<engine::Point>> paths;
    for (int slot = 0; slot < SelectGateLayerNew::kGateCount; ++slot) {
        // Slots are 60° apart, starting at the bottom: slot 0 at -90° is (270, 135), slot 1 at
        // -30° about (447.5, 182.5).
        const double angle = (-90.0 + 60.0 * slot) * std::numbers::pi / 180.0;
        paths.push_back({{static_cast<float>(kCentreX + kRadiusX * std::cos(angle)),
                          static_cast<float>(kCentreY + kRadiusY * std::sin(angle))}});
    }
    return paths;
}

}  // namespace

SelectGateLayerNew* SelectGateLayerNew::create() {
    return engine::createWithInit<SelectGateLayerNew>();
}

bool SelectGateLayerNew::init() {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    setTag(kSelectGateLayerTag);
    m_descs = DataModel::sharedInstance()->getGateDesc();
    // Every gate index must have a text: front() below and onSelectIndex read the list without a
    // check.
    if (static_cast<int>(m_descs.size()) < kGateCount) {
        ROOKLOG("level select: %zu gate descriptions for %d gates; the rest stay blank",
                m_descs.size(), kGateCount);
        m_descs.resize(kGateCount);
    }

    CREATE_SP(this, "bg.jpg", {270, 480}, 1.0f);
    CREATE_SP(this, "mask.png", {270, 480}, 1.0f);
    m_topPanel = CREATE_SP(this, "selectGate/selectGateBg.png", {0, 940}, 1.0f);
    if (!m_topPanel) {
        // The drag area is the panel: without its picture it keeps the panel's size.
        m_topPanel = engine::Sprite::create();
        m_topPanel->setContentSize({540, 560});
        m_topPanel->setPosition({0, 940});
        addChild(m_topPanel);
    }
    // (0, 940) becomes the top left corner, so a panel of 540 by 560 covers y from 380 to 940.
    // ccTouchBegan starts a drag only inside this box.
    m_topPanel->setAnchorPoint({0, 1});
    engine::Size infoSize{500, 170};
    if (engine::Sprite* info =
            CREATE_SP(this, "selectGate/selectGateBg1.png", kInfoPanelPosition, 1.0f))
        infoSize = info->getContentSize();
    m_descLabel = engine::LabelTTF::create(
        m_descs.front(), "Helvetica-Bold", kDescFontSize,
        {kDescBoxFraction * infoSize.width, kDescBoxFraction * infoSize.height},
        engine::TextAlignment::Left, engine::VerticalTextAlignment::Center);
    m_descLabel->setPosition(kInfoPanelPosition);
    addChild(m_descLabel);

    const engine::Size panelSize = m_topPanel->getContentSize();
    const engine::Point namePosition{kNameX * panelSize.width, kNameY * panelSize.height};
    m_nameArmature =
        CREATE_SPINE(m_topPanel, "spine/name.ExportJson", "name", namePosition, nullptr);
    m_gateName = CREATE_SP(m_topPanel, "selectGate/gate1.png", namePosition + kNameOffset, 1.0f);
    if (!m_gateName) {
        m_gateName = engine::Sprite::create();
        m_gateName->setPosition(namePosition + kNameOffset);
        m_topPanel->addChild(m_gateName);
    }
    m_gateName->setTag(1);
    const engine::Point starRow = namePosition + kNameOffset - engine::Point{0, kStarsBelowName};
    for (int slot = 0; slot < kStarSlots; ++slot) {
        const float x = starRow.x + (slot - (kStarSlots - 1) / 2.0f) * kStarSpacing;
        engine::Sprite* star =
            CREATE_SP(m_topPanel, "result/star2.png", {x, starRow.y}, kStarScale);
        // A star without its picture is left out, so showStars goes by the size of m_stars and not
        // by kStarSlots.
        if (star) m_stars.push_back(star);
    }

    Statistics::onEvent("进入选关界面");
    // Needs the label, name sprite and stars made above, because addCardView ends by calling
    // onSelectIndex(0).
    addCardView();

    int highest = g_GlobalAppData.getHighestGate();
    if (highest < 1 || highest > kGateCount + 1) {
        // A damaged save must not put a gate out of range in front: the first gate is
        // always open, and 7 means every gate was won.
        ROOKLOG("level select: highest unlocked gate %d is out of range; using %d", highest,
                std::clamp(highest, 1, kGateCount + 1));
        highest = std::clamp(highest, 1, kGateCount + 1);
    }
    // initGate takes the slot for gate 1. On six paths, highest = 3 gives slot 4, which puts gate
    // 3 on slot 0; highest = 7 gives slot 0, so gate 1 comes to the front.
    initGate(kGateCount + 1 - highest);
    g_GlobalAppData.setGateIndex(highest <= kGateCount ? highest : 1);

    m_bottom = BottomLayer::create();
    m_bottom->setTarget(this, engine::menu_selector(&SelectGateLayerNew::menuCallBack));
    m_bottom->reset(getTouchPriority() - 1);
    addChild(m_bottom);
    return true;
}

// --- the carousel ---

void SelectGateLayerNew::loadPaths() {
    const std::vector<std::vector<engine::Point>> data =
        DataModel::sharedInstance()->getGateBasePoint();
    // An empty path would break front() and the division by its point count in onChangeScale, so
    // one such path rejects the whole table.
    const bool usable =
        static_cast<int>(data.size()) >= kGateCount &&
        std::none_of(data.begin(), data.end(), [](const auto& p) { return p.empty(); });
    if (usable) {
        // The table lists the front slot's path last.
        m_paths.assign(1, data.back());
        // Paths A to F in the table become F, A, B, C, D, E, so slot 0 is the front. The scales
        // are not reordered: they are read by slot as they come.
        m_paths.insert(m_paths.end(), data.begin(), data.end() - 1);
    } else {
        ROOKLOG(
            "level select: the gate paths are missing or incomplete (%zu paths); the gates "
            "stand on a plain ring",
            data.size());
        m_paths = fallbackPaths();
    }
    m_scales = DataModel::sharedInstance()->getGateScale();
    if (m_scales.size() < m_paths.size()) {
        ROOKLOG("level select: %zu slot scales for %zu paths; the others keep full size",
                m_scales.size(), m_paths.size());
        m_scales.resize(m_paths.size(), 1.0f);
    }
}

float SelectGateLayerNew::slotScale(int slot) const {
    return slot >= 0 && slot < static_cast<int>(m_scales.size()) ? m_scales[slot] : 1.0f;
}

int SelectGateLayerNew::pointCount(int path) const {
    return static_cast<int>(m_paths[path].size());
}

// Builds everything in the container. The order matters at the end: onSelectIndex(0) previews a
// boss, which needs m_paths, m_halo and m_bossWorld.
void SelectGateLayerNew::addCardView() {
    loadPaths();
    m_dragReady = true;
    m_container = engine::Layer::create();
    m_container->setPosition(kContainerPosition);
    addChild(m_container);

    const int highest = g_GlobalAppData.getHighestGate();
    for (int i = 0; i < kGateCount; ++i) {
        const std::string file = engine::format("selectGate/sphere_%d.png", i + 1);
        GateItemNew* item = GateItemNew::create(file.c_str());
        if (!item) {
            // A gate without its planet still turns with the others and keeps its lock.
            item = new GateItemNew();
            item->init();
            // initLock puts the lock at the centre of the content size, and the empty sprite has
            // no picture to take a size from.
            item->setContentSize({128, 128});
            item->autorelease();
        }
        const int path = i % static_cast<int>(m_paths.size());
        item->setPosition(m_paths[path].front());
        item->setMaxIndex(path);
        item->setMinIndex(0);
        item->setScale(slotScale(path));
        m_container->addChild(item);
        item->initLock(i < highest);
        m_items.push_back(item);
    }

    const engine::Point front = m_paths.front().front();
    m_halo = CREATE_SP(m_container, "selectGate/select.png", front, 1.0f);
    if (!m_halo) {
        m_halo = engine::Sprite::create();
        m_halo->setPosition(front);
        m_container->addChild(m_halo);
    }
    m_halo->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(kHaloTurnSeconds, 180)));
    // The index of the gate in front. It agrees with onSelectIndex(0) below, and onEndedTouch
    // reports only a gate that differs from it.
    m_halo->setTag(0);
    m_haloArmature = CREATE_SPINE(nullptr, "spine/xingqiuguang.ExportJson", "xingqiuguang",
                                  front + kHaloArmatureOffset, nullptr);
    if (m_haloArmature) {
        m_container->addChild(m_haloArmature, kHaloArmatureZOrder);
        m_haloArmature->getAnimation()->playByIndex(0, engine::ArmatureAnimation::kFromFile, 1);
    }
    m_halo->setUserData(m_haloArmature);
    const engine::Size haloSize = m_halo->getContentSize();
    if (engine::Sprite* inner = CREATE_SP(m_halo, "selectGate/select1.png",
                                          {haloSize.width / 2, haloSize.height / 2}, 1.0f)) {
        // The inner ring also turns with its parent: +90° a second from the halo and -180° of its
        // own make -90°, so the two rings turn against each other at equal speed.
        inner->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kHaloInnerTurnSeconds, -180)));
    }

    engine::Menu* arrows = engine::Menu::create();
    arrows->setPosition({0, 0});
    // A lower value is asked first: the arrows, then the bottom bar at priority - 1, then the
    // layer's own drags.
    arrows->setTouchPriority(getTouchPriority() - 2);
    for (const Arrow& arrow : kArrows) {
        engine::MenuItemSprite* item =
            CREATE_MISP("selectGate/click.png", arrow.position, this,
                        engine::menu_selector(&SelectGateLayerNew::onMove), arrow.tag);
        if (!item) continue;
        const engine::Size size = item->getContentSize();
        CREATE_SP(item, arrow.chevron, {arrow.chevronX * size.width, kChevronY * size.height},
                  1.0f);
        arrows->addChild(item);
    }
    m_container->addChild(arrows);
    for (int side = 0; side < 2; ++side) {
        m_arrowLights[side] = CREATE_SPINE(m_container, "spine/xuangguang.ExportJson", "xuangguang",
                                           kArrowLightPositions[side], kArrowLightMovements[side]);
    }
    schedule(engine::schedule_selector(&SelectGateLayerNew::playXuanGuan), kArrowLightSeconds);

    m_bossWorld = GameCollisionWorld::create();
    m_bossWorld->setPosition({0, 0});
    m_container->addChild(m_bossWorld);
    onSelectIndex(0);
}

// Makes gate index + 1 the chosen one everywhere: text, global gate index, boss, stars and name.
// The name first shows its _1 picture and swaps to the plain one after a second.
void SelectGateLayerNew::onSelectIndex(int index) {
    index = std::clamp(index, 0, kGateCount - 1);
    m_descLabel->setString(m_descs[index]);
    g_GlobalAppData.setGateIndex(index + 1);
    changeShowBoss(index);
    showStars(index + 1);

    showPicture(m_gateName, engine::format("selectGate/gate%d_1.png", index + 1));
    if (m_nameArmature) m_nameArmature->getAnimation()->playByIndex(0);
    m_gateName->setTag(index + 1);
    // Cancels a swap still waiting from the previous gate, which would otherwise cut the new
    // gate's first picture short.
    m_gateName->stopAllActions();
    m_gateName->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kNameSwapSeconds),
         engine::CallFuncN::create(
             this, engine::callfuncN_selector(&SelectGateLayerNew::changePlaneName))}));
}

// Replaces the preview boss above the front slot. m_boss is cleared before the new one is made, so
// it stays null when creation fails; hideMarks and showMarks test for that.
void SelectGateLayerNew::changeShowBoss(int index) {
    if (m_boss) {
        m_bossWorld->removeChildCollisionNode(m_boss);
        m_boss->removeFromParentAndCleanup(true);
        m_boss = nullptr;
    }
    SpriteBoss* boss = SpriteBoss::create(4000 + index);
    if (!boss) {
        ROOKLOG("level select: no boss %d to preview for gate %d", 4000 + index, index + 1);
        return;
    }
    boss->setScale(kBossScale);
    boss->setPosition(m_paths.front().front() + kBossAboveFront);
    boss->setCollisionWorld(m_bossWorld);
    // An idle model: no weapons, no timeline, no battle notifications.
    boss->stopAllSkillKeepingRecords();
    boss->stopFire();
    engine::NotificationCenter::shared().removeAllObservers(boss);
    // The steps are freed here, so the list must be emptied too, or the boss would keep dangling
    // pointers.
    for (UnitAction* step : boss->m_ActionSteps) delete step;
    boss->m_ActionSteps.clear();
    // A boss chosen during a move must stay hidden like the halo until showMarks reveals both.
    boss->setVisible(m_halo->isVisible());
    m_bossWorld->addChild(boss, kBossZOrder);
    m_boss = boss;
}

void SelectGateLayerNew::changePlaneName(engine::Node* node) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        showPicture(sprite, engine::format("selectGate/gate%d.png", sprite->getTag()));
}

void SelectGateLayerNew::showPicture(engine::Sprite* sprite, const std::string& file) {
    if (engine::Texture2D* texture = engine::TextureCache::shared().addImage(file)) {
        sprite->setTexture(texture);
    } else {
        ROOKLOG("level select: picture %s is missing; the old one stays", file.c_str());
    }
}

// Two stars on a row of three give star1, star1, star2. The cap keeps m_shownStars within the
// sprites that could be made.
void SelectGateLayerNew::showStars(int gate) {
    m_shownStars = std::min(g_GlobalAppData.getGateStars(gate), static_cast<int>(m_stars.size()));
    for (int slot = 0; slot < static_cast<int>(m_stars.size()); ++slot)
        showPicture(m_stars[slot], slot < m_shownStars ? "result/star1.png" : "result/star2.png");
}

void SelectGateLayerNew::playXuanGuan(float /*dt*/) {
    for (int side = 0; side < 2; ++side) {
        if (m_arrowLights[side])
            m_arrowLights[side]->getAnimation()->play(kArrowLightMovements[side]);
    }
}

// Gives the gate number, counted from 1, or 0 while no gate stands on the first point of path 0,
// as can happen between two steps of a drag.
int SelectGateLayerNew::getFrontGate() const {
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        if (m_items[i]->getMaxIndex() == 0 && m_items[i]->getMinIndex() == 0) return i + 1;
    }
    return 0;
}

// --- stepping and snapping ---

void SelectGateLayerNew::moveItemTo(GateItemNew* item) {
    // Ends a step still running at its target. Without this a fast drag would start the next step
    // from somewhere between two points.
    item->stopAllActions();
    item->setPosition(m_paths[item->getMaxIndex()][item->getMinIndex()]);
}

// Moves every gate one point forward. At the end of a path it goes on to the first point of the
// next, and from the last path to path 0: with 3 points a path, (0, 1) becomes (0, 2), then (1,
// 0).
void SelectGateLayerNew::onLeftMove() {
    m_moveDirection = kForward;
    const int paths = static_cast<int>(m_paths.size());
    for (GateItemNew* item : m_items) {
        moveItemTo(item);
        int p = item->getMaxIndex();
        int q = item->getMinIndex();
        if (q + 1 < pointCount(p)) {
            ++q;
        } else {
            p = p + 1 < paths ? p + 1 : 0;
            q = 0;
        }
        item->setMaxIndex(p);
        item->setMinIndex(q);
        item->runAction(engine::MoveTo::create(kStepSeconds, m_paths[p][q]));
    }
    onChangeScale();
}

// The reverse of onLeftMove: (1, 0) goes back to the last point of path 0, and (0, 0) to the last
// point of the last path.
void SelectGateLayerNew::onRightMove() {
    m_moveDirection = kBackward;
    const int paths = static_cast<int>(m_paths.size());
    for (GateItemNew* item : m_items) {
        moveItemTo(item);
        int p = item->getMaxIndex();
        int q = item->getMinIndex();
        if (q >= 1) {
            --q;
        } else {
            p = p >= 1 ? p - 1 : paths - 1;
            // Uses the new p: the last point depends on the length of the path just entered.
            q = pointCount(p) - 1;
        }
        item->setMaxIndex(p);
        item->setMinIndex(q);
        item->runAction(engine::MoveTo::create(kStepSeconds, m_paths[p][q]));
    }
    onChangeScale();
}

// Sizes each gate by how far along its path it is, between its slot's scale and the next one's.
// From 1.0 to 0.6 over 4 points the step is -0.1, so point 2 gives 0.8.
void SelectGateLayerNew::onChangeScale() {
    const int scales = static_cast<int>(m_scales.size());
    for (GateItemNew* item : m_items) {
        const int p = item->getMaxIndex();
        const int n = p + 1 < scales ? p + 1 : 0;
        const float step = (slotScale(n) - slotScale(p)) / static_cast<float>(pointCount(p));
        item->setScale(step * static_cast<float>(item->getMinIndex()) + slotScale(p));
    }
}

// Settles every gate on the first point of a path, by the direction of the last step. Forward runs
// the rest of the path and on to the next one; otherwise the gate runs back to the start of its
// own path. From (0, 2), forward ends on path 1 and backward on path 0.
void SelectGateLayerNew::onEndedTouch() {
    const int paths = static_cast<int>(m_paths.size());
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        GateItemNew* item = m_items[i];
        int p = item->getMaxIndex();
        // initGate stores the slot number as the point, which can lie beyond the path's end; the
        // clamp turns that into the last point.
        const int q = std::clamp(item->getMinIndex(), 0, pointCount(p) - 1);
        std::vector<engine::Point> points;
        if (m_moveDirection == kForward) {
            points.assign(m_paths[p].begin() + q, m_paths[p].end());
            p = p < paths - 1 ? p + 1 : 0;
            points.push_back(m_paths[p].front());
        } else {
            for (int k = q; k >= 0; --k) points.push_back(m_paths[p][k]);
        }
        // This gate will be in front. If the ring falls back to the gate it started with, the tag
        // matches and the boss and texts are not rebuilt.
        if (p == 0 && m_halo->getTag() != i) {
            m_halo->setTag(i);
            onSelectIndex(i);
        }
        item->setMaxIndex(p);
        item->setMinIndex(0);
        item->stopAllActions();
        // A gate going back to the point it is already on has a list of one, too short for a
        // spline, so it gets a plain move.
        engine::FiniteTimeAction* move =
            points.size() > 1 ? static_cast<engine::FiniteTimeAction*>(
                                    engine::CardinalSplineTo::create(kSnapSeconds, points, 0))
                              : engine::MoveTo::create(kSnapSeconds, points.front());
        item->runAction(engine::Spawn::create(
            {engine::Sequence::create({move, engine::CallFunc::create([this] { moveEnd(); })}),
             engine::ScaleTo::create(kSnapSeconds, slotScale(p))}));
    }
    // The actions run on later frames, so this is set before the first moveEnd, which comes after
    // kSnapSeconds.
    m_dragReady = false;
}

void SelectGateLayerNew::moveEnd() {
    m_dragReady = true;
}

// Puts gate 1 on slot a and the others after it, then lets them glide into place. kBackward
// matters: it keeps each gate on its path, where kForward would push all of them one slot on.
void SelectGateLayerNew::initGate(int a) {
    const int paths = static_cast<int>(m_paths.size());
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        const int v = ((a + i) % paths + paths) % paths;
        m_items[i]->setMaxIndex(v);
        m_items[i]->setMinIndex(v);
    }
    m_moveDirection = kBackward;
    onEndedTouch();
}

// --- touches and buttons ---

void SelectGateLayerNew::hideMarks() {
    // A reveal waiting from the last release must not show the marks in the middle of a new move.
    unschedule(engine::schedule_selector(&SelectGateLayerNew::showMarks));
    m_halo->setVisible(false);
    if (m_haloArmature) m_haloArmature->setVisible(false);
    if (m_boss) m_boss->setVisible(false);
}

void SelectGateLayerNew::showMarks(float /*dt*/) {
    m_halo->setVisible(true);
    if (m_haloArmature) m_haloArmature->setVisible(true);
    if (m_boss) m_boss->setVisible(true);
}

bool SelectGateLayerNew::ccTouchBegan(engine::Touch* touch) {
    const engine::Point location = touch->getLocation();
    // (0, 0) stands for a touch outside the panel; ccTouchMoved then ignores the finger.
    m_dragStart =
        m_topPanel->boundingBox().containsPoint(location) ? location : engine::Point{0, 0};
    if (m_dragReady) {
        m_moveDirection = kNone;
        hideMarks();
    }
    return true;
}

void SelectGateLayerNew::ccTouchMoved(engine::Touch* touch) {
    if (m_dragStart.x == 0 && m_dragStart.y == 0) return;
    const engine::Point location = touch->getLocation();
    const float dx = location.x - m_dragStart.x;
    const float dy = location.y - m_dragStart.y;
    // The longer axis decides, with its sign: dx = -30 and dy = 10 give -30. Right or up turns
    // forward, left or down backward.
    const float along = std::fabs(dx) >= std::fabs(dy) ? dx : dy;
    if (along >= kDragThreshold) {
        onLeftMove();
    } else if (along <= -kDragThreshold) {
        onRightMove();
    } else {
        return;
    }
    m_dragStart = location;
}

void SelectGateLayerNew::ccTouchEnded(engine::Touch* /*touch*/) {
    // Without a step there is nothing to settle, but the marks hidden at the start of the touch
    // still have to come back.
    if (m_moveDirection != kNone) {
        onEndedTouch();
        Sound::playmp3("mp3/Select.mp3");
    }
    scheduleOnce(engine::schedule_selector(&SelectGateLayerNew::showMarks), kRevealDelay);
}

// An arrow tap acts like a drag of one step with its release: step, hide the marks, settle, reveal
// them later.
void SelectGateLayerNew::onMove(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    Sound::playmp3(Sound::kButtonSound);
    if (item->getTag() != kArrowBackward) {
        onLeftMove();
    } else {
        onRightMove();
    }
    if (m_haloArmature) m_haloArmature->stopAllActions();
    // Must come before onEndedTouch, so that a newly chosen boss copies the hidden state of the
    // halo.
    hideMarks();
    onEndedTouch();
    scheduleOnce(engine::schedule_selector(&SelectGateLayerNew::showMarks), kRevealDelay);
}

void SelectGateLayerNew::menuCallBack(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    Sound::playmp3(Sound::kButtonSound);
    if (item->getTag() == BottomLayer::kBackTag) {
        keyBackClicked();
    } else if (item->getTag() == BottomLayer::kStartTag) {
        // A locked gate can be looked at but not started: with highest = 3, gate 4 stops here.
        if (g_GlobalAppData.getGateIndex() > g_GlobalAppData.getHighestGate()) return;
        if (SelectPlaneLayer::s_bIsBossMode) {
            if (SelectDifficultyLayer* dialog = SelectDifficultyLayer::create()) addChild(dialog);
        } else {
            startGame();
        }
    }
}

void SelectGateLayerNew::startGame() {
    // The layer leaves before the battle is pushed, so the scene underneath no longer holds it;
    // keep stops it from being destroyed in mid-call.
    engine::RefPtr<SelectGateLayerNew> keep(this);
    removeFromParentAndCleanup(true);
    if (engine::Scene* battle = MainGameLayer::scene())
        engine::Director::shared().pushScene(battle);
}

void SelectGateLayerNew::keyBackClicked() {
    // The hangar's preview stopped firing while this screen covered it.
    if (auto* hangar = dynamic_cast<SelectPlaneLayer*>(getParent())) {
        if (PlaneShowLayer* preview = hangar->getPreview()) preview->playShutSound(true);
    }
    removeFromParentAndCleanup(true);
}

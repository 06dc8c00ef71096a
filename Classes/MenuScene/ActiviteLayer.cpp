/*
 * Builds the achievements panel in one pass from the player state and the task list, then changes
 * it only through claims. init lays out the background, the lifetime totals and the close button,
 * and buildRows fills a scroll view with one row per task. The panel works on its own copy of the
 * task list, so callGet asks DataModel for the live state before it pays. A claim runs in a fixed
 * order: mark the task as rewarded, add the items, store, then refresh the gold label and show the
 * pop-up. Once close has begun, further claims and close requests are ignored.
 */
#include "Classes/MenuScene/ActiviteLayer.h"

#include <string>

#include "Classes/Common.h"
#include "Classes/CreateFunctions.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/GamePlay/OverlayParts.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/Sound.h"
#include "engine/core/Format.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

constexpr const char* kFont = "Helvetica-Bold";
constexpr engine::Color3B kTotalsColor{111, 252, 255};
constexpr engine::Color3B kRewardColor{221, 220, 54};
constexpr engine::Point kCentre{270, 480};
constexpr float kSwing = 0.3f;

// Space kept free at the right of a row's text.
constexpr float kTextGap = 6;

// Only shrinks, never enlarges: a text 200 wide with room for 160 gets scale 0.8, while one 100
// wide keeps its size. A room of zero or less leaves the label alone instead of giving it a zero
// or negative scale.
void fitWidth(engine::LabelTTF* label, float width) {
    const float natural = label->getContentSize().width;
    if (natural > width && width > 0) label->setScale(width / natural);
}

// The values are positions in the vector Task::getReward returns, so they must keep the order of
// the reward data.
enum RewardKind { kCoins = 0, kShields = 1, kBombs = 2 };

// A reward entry; a missing one counts as none.
int rewardOf(const Task& task, RewardKind kind) {
    // The vector may be shorter than three entries: with {100}, coins give 100, and shields and
    // bombs give 0 without reading past the end.
    const std::vector<int>& reward = task.getReward();
    return kind < static_cast<int>(reward.size()) ? reward[kind] : 0;
}

engine::LabelTTF* addText(engine::Node* parent, const std::string& text, float size,
                          const engine::Point& pos) {
    engine::LabelTTF* label = CREATE_LB(parent, text.c_str(), size, pos, kFont);
    // Anchored at the middle of the left edge, so a longer text grows to the right. The column
    // positions and fitWidth both count on that.
    label->setAnchorPoint({0, 0.5f});
    return label;
}

// One part of the reward pop-up: the item's picture with the amount beside it.
engine::Sprite* addRewardPart(engine::Node* toast, const char* picture, int amount) {
    // Every part starts at the centre; toast moves the parts sideways only when there is more than
    // one.
    engine::Sprite* part = addPictureOrBlank(toast, picture, kCentre);
    const engine::Size size = part->getContentSize();
    if (engine::LabelBMFont* label = CREATE_LBM(part, int2str(amount), "shop/Gold_number.fnt",
                                                {size.width * 1.1f, size.height * 0.5f}, 1.0f)) {
        label->setAnchorPoint({0, 0.5f});
    }
    return part;
}

}  // namespace

ActiviteLayer* ActiviteLayer::create() {
    return engine::createWithInit<ActiviteLayer>();
}

bool ActiviteLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    reorderChild(addDimming(this), -2);

    engine::Menu* closeMenu = engine::Menu::create();
    closeMenu->setPosition({0, 0});
    // The touch priorities are stepped from the panel's own value: scroll view -1, claim buttons
    // -2, close button -4. Each control needs its own step because their areas overlap.
    closeMenu->setTouchPriority(getTouchPriority() - 4);
    // Drawn over the background it overlaps.
    addChild(closeMenu, 1);
    addButtonOrBlank(closeMenu, "game/close.png", "game/close_press.png",
                     {kCentre.x + 183, kCentre.y + 313}, this,
                     engine::menu_selector(&ActiviteLayer::callBack), -1, {64, 64});

    m_background = addPictureOrBlank(this, "activite/bg.png", kCentre);
    // A missing picture leaves a blank of zero width. The size is then set by hand because
    // buildRows derives the view size and the button columns from it.
    if (m_background->getContentSize().width <= 0) m_background->setContentSize({470, 640});
    for (const auto& [picture, at] : {std::pair{"activite/killPlane.png", engine::Point{75, 571}},
                                      std::pair{"activite/diamond.png", engine::Point{285, 571}},
                                      std::pair{"activite/score.png", engine::Point{75, 540}}}) {
        CREATE_SP(m_background, picture, at, 1.0f);
    }
    addText(m_background, int2str(g_GlobalAppData.getKillNum()), 24, {115, 571})
        ->setColor(kTotalsColor);
    // Kept in a member, unlike the other two totals, because a claim can change the gold while the
    // panel is open.
    m_goldLabel = addText(m_background, int2str(g_GlobalAppData.getGold()), 24, {325, 571});
    m_goldLabel->setColor(kTotalsColor);
    addText(m_background, int2str(g_GlobalAppData.getScore()), 24, {115, 540})
        ->setColor(kTotalsColor);

    buildRows(m_background);

    // Starts small at the screen centre and grows into place at (0, 0); close plays the same
    // movement backwards.
    setPosition(kCentre);
    setScale(0.1f);
    runAction(engine::Spawn::create(
        {engine::ScaleTo::create(kSwing, 1.0f), engine::MoveTo::create(kSwing, {0, 0})}));
    return true;
}

void ActiviteLayer::buildRows(engine::Node* background) {
    const engine::Size bg = background->getContentSize();
    const engine::Size view{bg.width, bg.height * 0.75f};
    m_scrollView = engine::ScrollView::create(view);
    m_scrollView->setPosition({0, 10});
    m_scrollView->setAnchorPoint({0, 0});
    m_scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    m_scrollView->setTouchEnabled(true);
    m_scrollView->setTouchPriority(getTouchPriority() - 1);
    m_scrollView->setBackdropEnabled(false);
    background->addChild(m_scrollView);

    // A copy taken at build time. Claims don't update it, so its states can be out of date; row
    // numbers and button tags index this list.
    m_taskList = DataModel::sharedInstance()->getTaskList();
    const float height = static_cast<float>(m_taskList.size()) * kRowHeight;
    engine::Menu* claims = engine::Menu::create();
    claims->setPosition({0, 0});
    claims->setTouchPriority(getTouchPriority() - 2);
    // Drawn over the rows.
    m_scrollView->addChild(claims, 1);
    // Filled with null first, so both lists have an entry for every row, and a row that gets no
    // button or mark reads as null.
    m_claimButtons.assign(m_taskList.size(), nullptr);
    m_claimedMarks.assign(m_taskList.size(), nullptr);

    for (int i = 0; i < static_cast<int>(m_taskList.size()); ++i) {
        const Task& task = m_taskList[i];
        // Content coordinates grow upwards, so the first task gets the highest place. With 10
        // tasks the content is 820 high: row 0 starts at 738 and row 9 at 0.
        const float y = height - static_cast<float>(i + 1) * kRowHeight;
        engine::Sprite* row = addPictureOrBlank(m_scrollView, "activite/item.png", {25, y});
        row->setAnchorPoint({0, 0});
        if (row->getContentSize().width <= 0) row->setContentSize({410, 76});
        const engine::Size r = row->getContentSize();
        // Texts longer than their place in the row are shrunk to fit it.
        fitWidth(addText(row, engine::format("%d、%s", i, task.getTitle().c_str()), 22,
                         {0.2f * r.width, 0.7f * r.height}),
                 0.3f * r.width - kTextGap);
        fitWidth(addText(row, task.getDesc(), 22, {0.2f * r.width, 0.3f * r.height}),
                 0.8f * r.width - kTextGap);
        std::string reward;
        // Only amounts above zero are listed, so {100, 0, 2} gives "宝石X100  必杀X2  ".
        for (const auto& [kind, name] : {std::pair{kCoins, "宝石X"}, std::pair{kShields, "护盾X"},
                                         std::pair{kBombs, "必杀X"}}) {
            const int amount = rewardOf(task, kind);
            if (amount > 0) reward += name + std::to_string(amount) + "  ";
        }
        engine::LabelTTF* rewardLabel = addText(row, reward, 22, {0.5f * r.width, 0.7f * r.height});
        rewardLabel->setColor(kRewardColor);
        fitWidth(rewardLabel, 0.5f * r.width - kTextGap);

        // The mark is a child of the row and placed in row coordinates, while the claim button
        // belongs to the shared menu and is placed in content coordinates, hence the added y. A
        // task in another state gets neither.
        if (task.getState() == Task::kStateClaimed) {
            m_claimedMarks[i] =
                CREATE_SP(row, "activite/getEnd.png", {0.8f * bg.width, 0.5f * r.height}, 1.0f);
        } else if (task.getState() == Task::kStateCompleted) {
            m_claimButtons[i] =
                addButtonOrBlank(claims, "activite/get.png", "activite/get_press.png",
                                 {0.85f * bg.width, y + 0.5f * r.height}, this,
                                 engine::menu_selector(&ActiviteLayer::callGet), i, {96, 48});
        }
    }
    m_scrollView->setContentSize({view.width, height});
    // Lines the top of the list up with the top of the view. For a view 480 high and content 820
    // high the offset is -340, which puts row 0 (738 to 820) at 398 to 480.
    m_scrollView->setContentOffset({0, view.height - height}, false);
}

engine::MenuItem* ActiviteLayer::getClaimButton(int row) const {
    return row >= 0 && row < static_cast<int>(m_claimButtons.size()) ? m_claimButtons[row]
                                                                     : nullptr;
}

engine::Sprite* ActiviteLayer::getClaimedMark(int row) const {
    return row >= 0 && row < static_cast<int>(m_claimedMarks.size()) ? m_claimedMarks[row]
                                                                     : nullptr;
}

void ActiviteLayer::callBack(engine::Ref* /*sender*/) {
    Sound::playmp3(Sound::kButtonSound);
    close();
}

void ActiviteLayer::keyBackClicked() {
    close();
}

void ActiviteLayer::close() {
    if (m_closing) return;
    m_closing = true;
    // Stops an opening zoom still in progress, which would otherwise pull scale and position
    // against the closing one.
    stopAllActions();
    runAction(
        engine::Sequence::create({engine::Spawn::create({engine::ScaleTo::create(kSwing, 0.1f),
                                                         engine::MoveTo::create(kSwing, kCentre)}),
                                  engine::RemoveSelf::create()}));
}

void ActiviteLayer::callGet(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || m_closing) return;
    // The menu hears touches on rows clipped away by the view: those do nothing.
    const float y = button->getPosition().y + m_scrollView->getContentOffset().y;
    if (y < 0 || y > m_scrollView->getViewSize().height) return;

    const int row = button->getTag();
    {
        // Groups the writes of the claim, so the task's new state and the items it paid are
        // committed together. The inner block ends the batch before the panel is updated.
        engine::KeyValueStore::Batch batch(engine::KeyValueStore::shared());
        if (row >= 0 && row < static_cast<int>(m_taskList.size())) {
            const Task& task = m_taskList[row];
            // Paid once: the catalogue, not this panel's copy, knows whether it still is due.
            bool due = false;
            for (const Task& live : DataModel::sharedInstance()->getTaskList()) {
                if (live.getId() != task.getId()) continue;
                due = live.getState() == Task::kStateCompleted;
                break;
            }
            if (due) {
                DataModel::sharedInstance()->getTaskReward(task.getId());
                if (rewardOf(task, kCoins) > 0) g_GlobalAppData.addGold(rewardOf(task, kCoins));
                if (rewardOf(task, kShields) > 0)
                    g_GlobalAppData.addSheildNum(rewardOf(task, kShields));
                if (rewardOf(task, kBombs) > 0) g_GlobalAppData.addBombNum(rewardOf(task, kBombs));
            } else {
                ROOKLOG("achievements: task %d is not claimable; nothing is paid", task.getId());
            }
            g_GlobalAppData.saveItem();
            // A failed commit is only logged: the reward stays in the in-memory player state and
            // the panel goes on as after a stored claim.
            if (!batch.commit()) ROOKLOG("achievements: the claim could not be stored yet");
            if (due) toast(task);
        } else {
            g_GlobalAppData.saveItem();
        }
    }
    m_goldLabel->setString(int2str(g_GlobalAppData.getGold()));
    // Runs for a refused claim too, so a button whose task is no longer due also disappears and
    // can't be pressed again.
    button->setVisible(false);
    if (engine::Sprite* mark =
            CREATE_SP(m_scrollView, "activite/getEnd.png",
                      {button->getPosition().x - 50, button->getPosition().y - 20}, 1.0f)) {
        // Placed by its corner, so it covers the button it replaces.
        mark->setAnchorPoint({0, 0});
    }
}

engine::Node* ActiviteLayer::toast(const Task& task) {
    engine::Node* popup = engine::Node::create();
    popup->setCascadeOpacityEnabled(true);
    addChild(popup, 10);
    engine::Sprite* coins = nullptr;
    engine::Sprite* shields = nullptr;
    if (rewardOf(task, kCoins) >= 1)
        coins = addRewardPart(popup, "game/coin_03_0.png", rewardOf(task, kCoins));
    if (rewardOf(task, kShields) > 0) {
        shields = addRewardPart(popup, "game/emp.png", rewardOf(task, kShields));
        if (coins) {
            // Two parts stand at 162 and 378, both 108 away from the centre at 270. A single part
            // keeps the centre position it was created with.
            coins->setPositionX(162);
            shields->setPositionX(378);
        }
    }
    if (rewardOf(task, kBombs) > 0) {
        engine::Sprite* bombs = addRewardPart(popup, "game/pow.png", rewardOf(task, kBombs));
        // Bombs come last, so the earlier places are revised here: three parts stand at 118.8, 270
        // and 405, while bombs with one other part use the two-part places.
        if (coins && shields) {
            coins->setPositionX(118.8f);
            shields->setPositionX(270);
            bombs->setPositionX(405);
        } else if (shields || coins) {
            (shields ? shields : coins)->setPositionX(162);
            bombs->setPositionX(378);
        }
    }
    // Rises 20, rests two seconds, then rises 20 more while fading and removes itself, about 2.6
    // seconds in all. The fade reaches the pictures and amounts because the pop-up passes its
    // opacity on to its children.
    popup->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kSwing, {0, 20}), engine::DelayTime::create(2),
         engine::Spawn::create(
             {engine::MoveBy::create(kSwing, {0, 20}), engine::FadeOut::create(kSwing)}),
         engine::RemoveSelf::create()}));
    return popup;
}

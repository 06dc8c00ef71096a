/*
 * Draws the battle's heads-up display and passes its button presses on to the battle. init builds
 * the parts, including banners, boss warning and rampage actions that are kept and run again, so
 * little has to be made during a fight. From then on two paths drive it: updateGameInfo polls the
 * global data and the parent world for numbers, fire level and boss life, while notifications
 * start the rampage bar, the level-up banner and the boss warning. The parent is looked up by cast
 * at each use, and the code copes with one of another type.
 */
#include "Classes/GamePlay/UserOperationLayer.h"

#include <algorithm>
#include <vector>

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/OverlayParts.h"
#include "Classes/GamePlay/SkillButton.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/core/Format.h"
#include "engine/core/String.h"
#include "engine/input/NotificationCenter.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionEase.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/time/ActionProgress.h"
#include "engine/time/Animation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

constexpr const char* kNumberFont = "game/score_number.fnt";
constexpr int kOwnZOrder = 1024;
const engine::Point kGaugePosition(27, 336);
const engine::Point kBossBarPosition(270, 912);
const engine::Point kBannerPosition(270, 576);
constexpr int kMaxGaugeLevel = 5;
constexpr std::size_t kNumberCharacters = 11;  // "-2147483648"
// The rampage lasts as long as the plane's super mode: the super-mode upgrade
// level plus these seconds.
constexpr float kBaseRampageSeconds = 6.0f;
// Percentages of the rampage bar's picture: a rampage moves the bar from 95 down to 70, not to 0.
constexpr float kRampageStart = 95;
constexpr float kRampageEnd = 70;
constexpr float kSparkleInterval = 1.2f;
constexpr const char* kRampageSparkle = "spine/jingdutiao_1";  // an effect: ".plist" beside it
constexpr int kStripeWidth = 1350;
constexpr int kStripeHeight = 20;
constexpr float kStripeGap = 5;
// A stripe 1350 long that has slid 810 still covers 540 units from the edge it started at, so no
// bare end slides into that span.
constexpr float kStripeTravel = 810;
// The level-up flash opens from a thin streak, and its text lands on it from larger.
constexpr float kBannerOpenSeconds = 0.08f;
constexpr float kBannerOpenFromHeight = 0.2f;
constexpr float kBannerTextSeconds = 0.18f;
constexpr float kBannerTextFromScale = 1.8f;
// Made with the HUD: level-ups close together show a banner each, and a burst of
// power-ups in the busiest battles shows five at once.
constexpr std::size_t kBannersKept = 6;
// A sparkle lives up to 1.4 s and one comes every 1.2 s, and a new rampage starts one at
// once: the battle's effect pool keeps three of them ready.
constexpr std::size_t kSparklesKept = 6;
// Room for the children that come and go in a battle (banners, sparkles, the boss
// warning) beside the HUD's own.
constexpr std::size_t kChildrenComingAndGoing = 12;

// Built once and then returned by reference, so asking for the name during a battle makes no new
// string.
const std::string& sparkleName() {
    static const std::string name = kRampageSparkle;
    return name;
}

// An animation over the same rectangle of each picture.
engine::Animation* framesOf(std::initializer_list<const char*> files, const engine::Rect& rect,
                            float delay) {
    // A picture that cannot be loaded is left out, so the animation may have fewer frames than
    // there are files.
    std::vector<engine::SpriteFrame*> frames;
    for (const char* file : files) {
        if (engine::Texture2D* texture = engine::TextureCache::shared().addImage(file)) {
            frames.push_back(engine::SpriteFrame::create(texture, rect));
        }
    }
    return engine::Animation::createWithSpriteFrames(frames, delay);
}

// Makes a bar that fills from `midpoint` along the axis given in `rate`: {0.5, 0} with {0, 1}
// grows upward from the bottom, {0, 0.5} with {1, 0} grows rightward from the left. A missing
// picture is replaced by an empty sprite, because the callers use the bar without a null check.
engine::ProgressTimer* barOf(const char* file, const engine::Point& midpoint,
                             const engine::Point& rate, float percent) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) sprite = engine::Sprite::create();
    engine::ProgressTimer* bar = engine::ProgressTimer::create(sprite);
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(midpoint);
    bar->setBarChangeRate(rate);
    bar->setPercentage(percent);
    return bar;
}

engine::LabelBMFont* numberLabel(engine::Node* parent, const char* text, const engine::Point& pos,
                                 const engine::Point& anchor) {
    engine::LabelBMFont* label = CREATE_LBM(parent, text, kNumberFont, pos, 1.0f);
    // The callers use the label unchecked, so a failed CREATE_LBM is replaced by a plain label at
    // the same place.
    if (!label) {
        label = engine::LabelBMFont::create();
        label->setPosition(pos);
        parent->addChild(label);
    }
    label->setAnchorPoint(anchor);
    // The numbers change during the battle; the longest an int can be fits.
    label->reserveCharacters(kNumberCharacters);
    return label;
}

// A number that outgrows its room shrinks rather than run off the bar or the screen.
void fitWidth(engine::LabelBMFont* label, float room) {
    // The content width does not include the scale, so the fit is worked out afresh on each call:
    // a width of 150 in a room of 100 gives about 0.67, and a later width of 80 goes back to 1.
    // The second test keeps a zero width out of the division when the room is negative.
    const float width = label->getContentSize().width;
    label->setScale(width > room && width > 0 ? room / width : 1.0f);
}

// Space kept between a number and the edge of what holds it.
constexpr float kNumberMargin = 6;

// A number centred on `centreX` near the screen's right edge: no wider than `room`, and
// moved left as far as it must be to end inside the screen.
void fitCentredOnScreen(engine::LabelBMFont* label, float centreX, float room) {
    fitWidth(label, room);
    // Measured after fitWidth, so it is half the width as drawn. At 40, the centre may lie no
    // further right than 46 units from the screen's edge.
    const float halfWidth = 0.5f * label->getContentSize().width * label->getScaleX();
    label->setPositionX(std::min(centreX, kDesignWidth - kNumberMargin - halfWidth));
}

}  // namespace

UserOperationLayer* UserOperationLayer::create() {
    return engine::createWithInit<UserOperationLayer>();
}

UserOperationLayer::~UserOperationLayer() {
    engine::NotificationCenter::shared().removeAllObservers(this);
    // Matches the retain in drawWarningStripe; the pointer is still null if init stopped before
    // that.
    if (m_warningStripe) m_warningStripe->release();
}

bool UserOperationLayer::init() {
    if (!engine::Layer::init()) return false;
    // Starting from 0 makes the first real level count as a change, which is what brings the
    // hidden fire gauge up.
    m_ShowFireLevel = 0;

    engine::Sprite* top =
        addPictureOrBlank(this, "game/headBg.png", {kDesignWidth / 2, kDesignHeight});
    top->setAnchorPoint({0.5f, 1});
    const engine::Size topSize = top->getContentSize();
    addPictureOrBlank(top, "game/strok.png", {0.45f * topSize.width, 0.7f * topSize.height});
    engine::Sprite* scoreIcon =
        addPictureOrBlank(top, "game/score.png", {0.8f * topSize.width, 0.7f * topSize.height});
    m_GoldLabel = numberLabel(top, "0", {0.5f * topSize.width, 0.65f * topSize.height}, {0, 0.5f});
    m_ScoreLabel =
        numberLabel(top, "0", {0.85f * topSize.width, 0.65f * topSize.height}, {0, 0.5f});
    // The gold number may run from its left edge to the score icon's, less the margin. On a bar
    // 540 wide with an icon 40 wide, the icon begins at 412 and the number at 270, which leaves
    // 136.
    m_goldRoom = scoreIcon->getPositionX() - scoreIcon->getContentSize().width / 2 -
                 m_GoldLabel->getPositionX() - kNumberMargin;
    m_scoreRoom = topSize.width - m_ScoreLabel->getPositionX() - kNumberMargin;

    m_MeterLabel = engine::LabelTTF::create("0", "Thonburi", 24);
    m_MeterLabel->setVisible(false);
    addChild(m_MeterLabel);
    m_DebugLabel = engine::LabelTTF::create("", "Thonburi", 24);
    m_DebugLabel->setVisible(false);
    addChild(m_DebugLabel);

    const auto handler = engine::menu_selector(&UserOperationLayer::menuCallBack);
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, its items can be placed in this layer's own coordinates.
    menu->setPosition({0, 0});
    addChild(menu);
    m_pauseItem = CREATE_MISP("game/pause.png", "game/pause_press.png", {0, kDesignHeight}, this,
                              handler, kPauseTag);
    if (m_pauseItem) {
        m_pauseItem->setAnchorPoint({0, 1});
        menu->addChild(m_pauseItem);
    }

    engine::Texture2D* pow = engine::TextureCache::shared().addImage("game/pow.png");
    const engine::Size powSize = pow ? pow->getContentSize() : engine::Size(80, 80);
    m_bombButton = SkillButton::createSkillButton(1.0f, "game/pow_press.png", "game/pow.png",
                                                  "game/pow_press.png");
    // The button is null when one of its pictures is missing; the display then goes without it,
    // and later uses check for this too.
    if (m_bombButton) {
        m_bombButton->setPosition({0.7f * powSize.width, 0.7f * powSize.height});
        m_bombButton->setTag(kBombTag);
        m_bombButton->setTarget(this, handler);
        m_bombButton->setInitCD(kInitialBombCoolDown);
        addChild(m_bombButton);
    }
    m_bombLabel = numberLabel(this, "0", {1.1f * powSize.width, 1.1f * powSize.height}, {0, 0.5f});

    m_shieldItem =
        CREATE_MISP("game/emp.png", "game/emp_press.png", {0, 0}, this, handler, kShieldTag);
    // These two values serve when the shield button cannot be made; otherwise the block below
    // replaces them.
    m_shieldCentreX = kDesignWidth;
    m_shieldRoom = powSize.width;
    if (m_shieldItem) {
        const engine::Size size = m_shieldItem->getContentSize();
        m_shieldItem->setPosition({kDesignWidth - 0.7f * size.width, 0.7f * size.height});
        // The button's centre is 0.7 of its width from the screen's edge, so the number's centre
        // ends up 0.2 from it. For a button 100 wide that is 20 units, and a number more than 28
        // wide gets pushed left by fitCentredOnScreen.
        m_shieldCentreX = m_shieldItem->getPositionX() + 0.5f * size.width;
        m_shieldRoom = size.width;
        menu->addChild(m_shieldItem);
    }
    // Shows the upgrade level until updateGameInfo first runs and puts the current stock in its
    // place.
    m_shieldLabel =
        numberLabel(this, engine::format("%d", g_GlobalAppData.getLevelData(ShuZhiHudun)).c_str(),
                    {m_shieldCentreX, m_bombLabel->getPositionY()}, {0.5f, 0.5f});
    fitCentredOnScreen(m_shieldLabel, m_shieldCentreX, m_shieldRoom);
    // The bomb's number may reach as far as the shield button.
    m_bombRoom = m_shieldCentreX - m_shieldRoom - m_bombLabel->getPositionX() - kNumberMargin;

    // The background, the gauge and the rampage bar share this position and a bottom-centre
    // anchor, so they stand on the same base line whatever their heights.
    addPictureOrBlank(this, "game/energyBg.png", kGaugePosition)->setAnchorPoint({0.5f, 0});
    m_fireGauge = addPictureOrBlank(this, "game/energy_1.png", kGaugePosition);
    m_fireGauge->setAnchorPoint({0.5f, 0});
    m_fireGauge->setVisible(false);
    static_assert(std::tuple_size_v<decltype(m_gaugePictures)> == kMaxGaugeLevel);
    for (int level = 1; level <= kMaxGaugeLevel; ++level) {
        // Level 1 is stored at index 0. A missing picture stays null here, and setFireLevel checks
        // for that.
        m_gaugePictures[level - 1] =
            engine::TextureCache::shared().addImage(engine::format("game/energy_%d.png", level));
    }
    m_rampageBar = barOf("game/energy_6.png", {0.5f, 0}, {0, 1}, 100);
    m_rampageBar->setAnchorPoint({0.5f, 0});
    m_rampageBar->setPosition(kGaugePosition);
    m_rampageBar->setVisible(false);
    addChild(m_rampageBar);
    // Read now: the first rampage's sparkle would otherwise parse it in the battle.
    engine::EmitterConfigCache::shared().load(std::string(kRampageSparkle) + ".plist");

    m_bossBar = addPictureOrBlank(this, "game/bossbg.png", kBossBarPosition);
    m_bossBar->setVisible(false);
    const engine::Size barSize = m_bossBar->getContentSize();
    const engine::Point barStart(0.1f * barSize.width, 0.5f * barSize.height);
    // The boss's life is split over two bars lying on top of each other: the front one stands for
    // the upper half and covers the back one, which stands for the lower half. See setBossBlood.
    m_frontBlood = barOf("game/blood1.png", {0, 0.5f}, {1, 0}, 100);
    m_backBlood = barOf("game/blood2.png", {0, 0.5f}, {1, 0}, 50);
    for (engine::ProgressTimer* bar : {m_frontBlood, m_backBlood}) {
        bar->setAnchorPoint({0, 0.5f});
        bar->setPosition(barStart);
    }
    m_bossBar->addChild(m_frontBlood, 2);
    m_bossBar->addChild(m_backBlood, 1);
    addPictureOrBlank(m_bossBar, "game/bossIcon.png", {0, 0.5f * barSize.height});

    // The stripe has to be drawn first, since makeBossWarning takes its texture for the two moving
    // stripes.
    drawWarningStripe();
    makeBossWarning();
    // Called only to build and keep the actions; the result is not needed until a rampage starts.
    rampageRun(rampageSeconds());
    m_banners.reserve(kBannersKept);
    for (std::size_t i = 0; i < kBannersKept; ++i) makeBanner();
    // Comes after the fixed parts have been added, so that the count includes them and the extra
    // room is left for the passing ones.
    reserveChildren(getChildrenCount() + kChildrenComingAndGoing);

    setZOrder(kOwnZOrder);
    schedule(engine::schedule_selector(&UserOperationLayer::updateGameInfo));
    auto& centre = engine::NotificationCenter::shared();
    observeBaoZou();
    centre.addObserver(this, engine::callfuncO_selector(&UserOperationLayer::playEffect), kAddItem);
    centre.addObserver(this, engine::callfuncO_selector(&UserOperationLayer::onBossEnter),
                       kBossEnter);
    return true;
}

// Kept apart from the other observers because onPause takes this one off and puts it back.
void UserOperationLayer::observeBaoZou() {
    engine::NotificationCenter::shared().addObserver(
        this, engine::callfuncO_selector(&UserOperationLayer::onBaoZou), kBaoZou);
}

void UserOperationLayer::drawWarningStripe() {
    m_warningStripe = engine::RenderTexture::create(kStripeWidth, kStripeHeight);
    // Retained to outlive this call. It is made before the picture is checked, so makeBossWarning
    // has a texture to use even when the stripe stays blank.
    m_warningStripe->retain();
    engine::Texture2D* piece = engine::TextureCache::shared().addImage("game/bossEnter_1.png");
    if (!piece || piece->getContentSize().width <= 0) {
        ROOKLOG("game/bossEnter_1.png is missing: the boss warning has no stripes");
        return;
    }
    // The sprites must live until end() has drawn them.
    std::vector<engine::RefPtr<engine::Sprite>> pieces;
    m_warningStripe->begin();
    // Lays copies side by side until the width is covered. A piece 40 wide steps by 45, which
    // gives 30 pieces with the last at x = 1305; one that runs past 1350 is cut off by the
    // texture's edge.
    for (float x = 0; x < kStripeWidth; x += piece->getContentSize().width + kStripeGap) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(piece);
        sprite->setAnchorPoint({0, 0.5f});
        sprite->setPosition({x, kStripeHeight / 2.0f});
        m_warningStripe->visitNode(sprite);
        pieces.emplace_back(sprite);
    }
    m_warningStripe->end();
}

// The pool belongs to the parent, which is not known yet in init, so it is asked for here.
void UserOperationLayer::onEnter() {
    engine::Layer::onEnter();
    // The sparkles are made now, not at the first rampage of the fight.
    if (auto* world = dynamic_cast<GameCollisionWorld*>(getParent())) {
        world->getHitEffects().reserve(sparkleName(), kSparklesKept);
    }
}

void UserOperationLayer::onExit() {
    engine::Layer::onExit();
    // From here on no notification reaches the layer. The destructor does the same for a layer
    // that was made but never entered a scene.
    engine::NotificationCenter::shared().removeAllObservers(this);
}

void UserOperationLayer::setTouchEnabled(bool enabled) {
    engine::Layer::setTouchEnabled(enabled);
    // The pause button sits in a menu of its own, so it has to be switched along with the layer.
    if (m_pauseItem) m_pauseItem->setEnabled(enabled);
}

void UserOperationLayer::onPause(bool pause) {
    // Set before the check for a change, so the button follows even a repeated call. The observer
    // below is touched only on a real change, which keeps it from being registered twice.
    if (m_bombButton) m_bombButton->setEnable(!pause);
    if (pause == m_paused) return;
    m_paused = pause;
    if (pause) {
        engine::NotificationCenter::shared().removeObserver(this, kBaoZou);
    } else {
        observeBaoZou();
    }
}

void UserOperationLayer::menuCallBack(engine::Ref* sender) {
    Sound::playmp3(Sound::kButtonSound);
    auto* node = dynamic_cast<engine::Node*>(sender);
    auto* battle = dynamic_cast<MainGameLayer*>(getParent());
    if (!node || !battle) return;
    switch (node->getTag()) {
        case kPauseTag:
            battle->pressPause();
            break;
        case kBombTag:
            // With the plane dead the press releases nothing, and the cool-down it started is left
            // to run.
            if (battle->getIsPlayerDead()) break;
            if (g_GlobalAppData.getBomb() > 0) {
                if (SpriteHero* hero = battle->getPlaySpriteUnit()) hero->releaseBomb();
            } else if (m_bombButton) {
                // The press has already started the cool-down, so with no bomb to release it is
                // ended at once and the player does not wait for nothing.
                m_bombButton->skillCoolDownCallBack();
            }
            break;
        default:
            // The shield is spent by itself when the plane is hit; its button shows the
            // stock.
            break;
    }
}

void UserOperationLayer::updateGameInfo(float) {
    auto* world = dynamic_cast<GameTouchWorld*>(getParent());
    // Without a plane the shield number keeps its colour and the gauge its level; the counts below
    // are refreshed either way.
    if (world && world->getPlaySpriteUnit()) {
        SpriteHero* hero = world->getPlaySpriteUnit();
        m_shieldLabel->setColor(hero->getUnBeatable() ? engine::Color3B{255, 0, 0}
                                                      : engine::Color3B{255, 255, 255});
        setFireLevel(hero->getCurrMainSkillLevel());
    }
    m_shieldLabel->setString(engine::format("%d", g_GlobalAppData.getSheild()));
    // Fitted again after each new text, since a change in the number of digits changes the width.
    fitCentredOnScreen(m_shieldLabel, m_shieldCentreX, m_shieldRoom);
    m_GoldLabel->setString(engine::format("%d", g_GlobalAppData.getGold()));
    fitWidth(m_GoldLabel, m_goldRoom);
    m_ScoreLabel->setString(engine::format("%d", g_GlobalAppData.getCurrScore()));
    fitWidth(m_ScoreLabel, m_scoreRoom);
    // A negative count is not shown: the label keeps the last number it had.
    if (g_GlobalAppData.getBomb() >= 0) {
        m_bombLabel->setString(engine::format("%d", g_GlobalAppData.getBomb()));
        fitWidth(m_bombLabel, m_bombRoom);
    }
    CollisionNode* boss = world ? world->getBossUnit() : nullptr;
    // Testing the full life keeps a zero out of the division. With no boss, both bars are emptied.
    if (boss && boss->getConfigLife() > 0) {
        setBossBlood(boss->getCurrLife() / boss->getConfigLife());
    } else {
        setBossBlood(0);
    }
}

void UserOperationLayer::setFireLevel(int level) {
    // updateGameInfo calls this again and again with the same level, so the sound and the picture
    // change must be held back until the level differs.
    if (level == m_ShowFireLevel) return;
    m_ShowFireLevel = level;
    // A level outside 1 to 5 keeps the last picture, yet it is remembered and the gauge is shown.
    if (level >= 1 && level <= kMaxGaugeLevel) {
        if (engine::Texture2D* texture = m_gaugePictures[level - 1].get()) {
            m_fireGauge->setTexture(texture);
        }
    }
    m_fireGauge->setVisible(true);
    Sound::playmp3(Sound::kPowerUpSound);
}

void UserOperationLayer::setBossBlood(float ratio) {
    // The front bar empties first. A ratio of 0.8 gives front 60 and back 100; 0.5 gives front 0
    // and back 100; 0.3 gives front 0 and back 60.
    if (ratio > 0.5f) {
        m_frontBlood->setPercentage((2 * ratio - 1) * 100);
        m_backBlood->setPercentage(100);
    } else {
        m_frontBlood->setPercentage(0);
        m_backBlood->setPercentage(2 * ratio * 100);
    }
}

float UserOperationLayer::rampageSeconds() {
    return static_cast<float>(g_GlobalAppData.getLevelData(ShuZhiBaoji)) + kBaseRampageSeconds;
}

// Returns the kept drain, hide and stop sequence, building it again only when the duration has
// changed. There is just one, so the bar's running actions must be stopped before it is run again,
// as onBaoZou does.
engine::Action* UserOperationLayer::rampageRun(float seconds) {
    if (!m_rampageRun || seconds != m_rampageSeconds) {
        m_rampageSeconds = seconds;
        // Called through a function, not with the layer as its target: a kept action that
        // retained the layer would keep it alive.
        m_rampageRun = engine::Sequence::create(
            {engine::ProgressFromTo::create(seconds, kRampageStart, kRampageEnd),
             engine::Hide::create(), engine::CallFunc::create([this] { onBaoZouEnd(); })});
    }
    return m_rampageRun.get();
}

void UserOperationLayer::onBaoZou(engine::Ref*) {
    m_rampageBar->setVisible(true);
    // A rampage may start while the last one is still draining. Its actions are stopped first, so
    // the kept sequence is free to run again and the old ending cannot hide the bar early.
    m_rampageBar->stopAllActions();
    m_rampageBar->setPercentage(kRampageStart);
    // Rampages come again and again in a battle: the bar runs the same actions each time.
    m_rampageBar->runAction(rampageRun(rampageSeconds()));
    // Takes off the sparkle timer a previous rampage may have left, so the new interval counts
    // from now.
    onBaoZouEnd();
    schedule(engine::schedule_selector(&UserOperationLayer::playBaoZouParticle), kSparkleInterval);
    // The timer first fires after 1.2 s, so the first sparkle is made by hand. A rampage of 8 s
    // then shows seven, at 0 to 7.2 s.
    playBaoZouParticle(0);
}

void UserOperationLayer::onBaoZouEnd() {
    unschedule(engine::schedule_selector(&UserOperationLayer::playBaoZouParticle));
}

void UserOperationLayer::playBaoZouParticle(float) {
    // In a battle the sparkles come from its effect pool, as the hits' do: one every
    // 1.2 s of a rampage, each a new emitter otherwise.
    auto* world = dynamic_cast<GameCollisionWorld*>(getParent());
    // The pool takes the bare effect name, while the emitter made without a battle needs the file
    // with its ending.
    engine::ParticleEmitter* sparkle =
        world ? world->getHitEffects().obtain(sparkleName())
              : engine::ParticleEmitter::create(sparkleName() + ".plist");
    if (!sparkle) return;
    // Half the gauge's height above its base, so the sparkle appears at the gauge's middle: a
    // gauge 200 high puts it at y = 436.
    sparkle->setPosition(
        {kGaugePosition.x, kGaugePosition.y + m_fireGauge->getContentSize().height / 2});
    sparkle->setAnchorPoint({0.5f, 0});
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle);
}

// A banner counts as idle when its lightning has no parent, which is how the flash leaves it. If
// all are on screen, another is made and kept, so the store grows with the largest burst.
UserOperationLayer::Banner* UserOperationLayer::idleBanner() {
    for (Banner& banner : m_banners) {
        if (!banner.lightning->getParent()) return &banner;
    }
    return makeBanner();
}

UserOperationLayer::Banner* UserOperationLayer::makeBanner() {
    Banner banner;
    banner.lightning = CREATE_SP(nullptr, "game/shandian_1.png", kBannerPosition, 1.0f);
    // Nothing is stored without the lightning picture, and the caller gets null.
    if (!banner.lightning) return nullptr;
    // The flash swaps the lightning's texture, so the first picture is kept for playEffect to put
    // back.
    banner.picture = banner.lightning->getTexture();
    banner.text = engine::Sprite::create();
    banner.lightning->reserveChildren(1);
    // The frames are shared by the banners, but each banner gets its own actions, because several
    // can be on screen at once.
    if (!m_bannerFlash) {
        m_bannerFlash = framesOf({"game/shandian_2.png", "game/shandian_3.png"},
                                 {0, 0, kDesignWidth, 234}, 0.1f);
    }
    // Two frames of 0.1 s shown four times last 0.8 s, well past the opening and the text's
    // landing. Then the lightning takes itself off its parent and becomes idle; the banner still
    // holds it for the next use.
    banner.flash = engine::Sequence::create(
        {engine::Repeat::create(engine::Animate::create(m_bannerFlash.get()), 4),
         engine::RemoveSelf::create(false)});
    banner.open =
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kBannerOpenSeconds, 1.0f, 1.0f));
    banner.land = engine::EaseBackOut::create(engine::ScaleTo::create(kBannerTextSeconds, 1.0f));
    m_banners.push_back(std::move(banner));
    // Points into the vector, so it is good only until another banner is added.
    return &m_banners.back();
}

void UserOperationLayer::playEffect(engine::Ref* name) {
    // Level-ups come now and then through a battle: a banner that has gone is shown again,
    // set up as a new one would be.
    Banner* banner = idleBanner();
    if (!banner) return;
    engine::Sprite* lightning = banner->lightning.get();
    lightning->setTexture(banner->picture.get());
    lightning->setPosition(kBannerPosition);
    lightning->setScale(1.0f);
    addChild(lightning);
    lightning->runAction(banner->flash.get());
    // Only the height is squeezed, so the banner opens from a streak of full width.
    lightning->setScaleY(kBannerOpenFromHeight);
    lightning->runAction(banner->open.get());
    engine::Sprite* text = banner->text.get();
    // The text of the previous showing is still attached to the lightning. It is taken off before
    // the new picture is looked up, so a missing picture shows the lightning alone and not an old
    // text.
    if (text->getParent()) text->removeFromParentAndCleanup(true);
    auto* picture = dynamic_cast<engine::String*>(name);
    engine::Texture2D* texture =
        picture ? engine::TextureCache::shared().addImage(picture->getString()) : nullptr;
    if (!texture) return;
    text->setTexture(texture);
    const engine::Size size = lightning->getContentSize();
    text->setPosition({0.5f * size.width, 0.65f * size.height});
    text->setScale(kBannerTextFromScale);
    lightning->addChild(text);
    text->runAction(banner->land.get());
}

void UserOperationLayer::onBossEnter(engine::Ref*) {
    playBossEnter();
    // Only makes the bar visible; its filling comes from updateGameInfo.
    m_bossBar->setVisible(true);
    Sound::playMp3Music(Sound::kBossMusic);
}

void UserOperationLayer::makeBossWarning() {
    BossWarning& w = m_bossWarning;
    w.panel = CREATE_SP(nullptr, "game/bossEnterBg.png", kBannerPosition, 1.0f);
    // Leaves the panel null, and playBossEnter then stops after the warning sound.
    if (!w.panel) return;
    const engine::Size size = w.panel->getContentSize();
    // The first stripe hangs by its left end at x = 0 and slides left, the second by its right end
    // at the screen's far edge and slides right, so they pass in opposite directions.
    const engine::Point anchors[] = {{0, 0.5f}, {1, 0.5f}};
    w.stripeStarts[0] = {0, 0.88f * size.height};
    w.stripeStarts[1] = {kDesignWidth, 0.15f * size.height};
    const float travels[] = {-kStripeTravel, kStripeTravel};
    for (std::size_t i = 0; i < w.stripes.size(); ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(m_warningStripe->getTexture());
        // A render texture holds its picture upside down, so it is flipped back here.
        sprite->setFlipY(true);
        sprite->setAnchorPoint(anchors[i]);
        sprite->setPosition(w.stripeStarts[i]);
        w.panel->addChild(sprite);
        w.stripes[i] = sprite;
        w.slides[i] = engine::MoveBy::create(2.0f, {travels[i], 0});
    }
    w.title = CREATE_SP(w.panel.get(), "game/bossEnter_2.png",
                        {0.5f * size.width, 0.5f * size.height}, 1.0f);
    if (w.title) {
        w.titlePicture = w.title->getTexture();
        engine::Animation* blink =
            framesOf({"game/bossEnter_2.png", "game/bossEnter_3.png"}, {0, 0, 268, 52}, 0.3f);
        w.blink = engine::RepeatForever::create(engine::Animate::create(blink));
    }
    // The 1.8 s wait and the 0.2 s fade add up to the 2 s of the stripes' slide, so the panel goes
    // just as they stop.
    w.fade =
        engine::Sequence::create({engine::DelayTime::create(1.8f), engine::FadeOut::create(0.2f),
                                  engine::RemoveSelf::create()});
}

void UserOperationLayer::playBossEnter() {
    Sound::playEffect(Sound::kWarningEffect);
    BossWarning& w = m_bossWarning;
    engine::Sprite* panel = w.panel.get();
    if (!panel) return;
    // A boss comes once or twice a battle: the warning made with the HUD is shown again as
    // it was made, its stripes back at their starts and its title on its first picture.
    if (panel->getParent()) panel->removeFromParentAndCleanup(true);
    // The last showing ended with a fade to 0, so without this the panel would come back
    // invisible.
    panel->setOpacity(255);
    addChild(panel);
    for (std::size_t i = 0; i < w.stripes.size(); ++i) {
        // The slides move by a distance from wherever the stripe is, so a second warning would
        // otherwise start 810 units off.
        w.stripes[i]->setPosition(w.stripeStarts[i]);
        w.stripes[i]->runAction(w.slides[i].get());
    }
    if (w.title) {
        // The blink may have stopped on its other picture.
        w.title->setTexture(w.titlePicture.get());
        w.title->runAction(w.blink.get());
    }
    panel->runAction(w.fade.get());
}

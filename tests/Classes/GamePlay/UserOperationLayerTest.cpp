#include "Classes/GamePlay/UserOperationLayer.h"

#include <gtest/gtest.h>

#include "Classes/GameConstants.h"
#include "Classes/GamePlay/SkillButton.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/String.h"
#include "engine/input/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

// A HUD over a battle layer with a plane, as the battle puts it up.
class UserOperationLayerTest : public Battle2Test {
protected:
    void SetUp() override {
        Battle2Test::SetUp();
        m_hero = addHero({270, 200});
        m_hud = UserOperationLayer::create();
        ASSERT_NE(m_hud, nullptr);
        m_layer->addChild(m_hud, kHudZOrder);
        step();
    }
    void tap(const engine::Point& p) {
        auto& touches = engine::TouchDispatcher::shared();
        touches.queue(engine::TouchDispatcher::Phase::Began, 7, p);
        touches.queue(engine::TouchDispatcher::Phase::Ended, 7, p);
        step();
    }
    engine::Point bombButton() const { return m_hud->getBombButton()->getPosition(); }

    SpriteHero* m_hero = nullptr;
    UserOperationLayer* m_hud = nullptr;
};

TEST_F(UserOperationLayerTest, ShowsThePlayersNumbersEveryFrame) {
    g_GlobalAppData.setGold(1234);
    g_GlobalAppData.setCurrScore(56789);
    g_GlobalAppData.setSheild(2);
    g_GlobalAppData.setBomb(3);
    step();
    EXPECT_EQ(m_hud->getGoldLabel()->getString(), "1234");
    EXPECT_EQ(m_hud->getScoreLabel()->getString(), "56789");
    EXPECT_EQ(m_hud->getShieldLabel()->getString(), "2");
    EXPECT_EQ(m_hud->getBombLabel()->getString(), "3");
    // A long score shrinks to stay on the screen; a short one is drawn at full size.
    engine::LabelBMFont* score = m_hud->getScoreLabel();
    EXPECT_LE(score->getParent()->convertToWorldSpace(score->getPosition()).x +
                  score->getContentSize().width * score->getScaleX(),
              540);
    EXPECT_LT(score->getScaleX(), 1);
    g_GlobalAppData.setCurrScore(7);
    step();
    EXPECT_FLOAT_EQ(score->getScaleX(), 1);
    // The shield's number turns red while the plane cannot be hurt.
    EXPECT_EQ(m_hud->getShieldLabel()->getColor(), (engine::Color3B{255, 255, 255}));
    m_hero->setUnBeatable(true);
    step();
    EXPECT_EQ(m_hud->getShieldLabel()->getColor(), (engine::Color3B{255, 0, 0}));
    // A negative bomb stock is left as it was shown.
    g_GlobalAppData.setBomb(-1);
    step();
    EXPECT_EQ(m_hud->getBombLabel()->getString(), "3");
}

// The stocks' numbers sit at the screen's lower corners: a short one is centred on the
// shield button's edge at full size, a long one moves in, and only a very long one shrinks.
TEST_F(UserOperationLayerTest, LongStocksStayOnTheScreen) {
    engine::LabelBMFont* shield = m_hud->getShieldLabel();
    engine::LabelBMFont* bomb = m_hud->getBombLabel();
    auto right = [](engine::LabelBMFont* label) {
        return label->getPositionX() +
               (1 - label->getAnchorPoint().x) * label->getContentSize().width * label->getScaleX();
    };
    const float shieldButtonRight = m_hud->getShieldItem()->getPositionX() +
                                    0.5f * m_hud->getShieldItem()->getContentSize().width;
    g_GlobalAppData.setSheild(2);
    g_GlobalAppData.setBomb(3);
    step();
    EXPECT_FLOAT_EQ(shield->getPositionX(), shieldButtonRight);
    EXPECT_FLOAT_EQ(shield->getScaleX(), 1);
    const struct {
        int count;
        bool shrinks;
    } cases[] = {{999, false}, {99999, true}, {2000000000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        g_GlobalAppData.setSheild(c.count);
        g_GlobalAppData.setBomb(c.count);
        step();
        EXPECT_LE(right(shield), 540);
        EXPECT_LT(shield->getPositionX(), shieldButtonRight);
        EXPECT_EQ(shield->getScaleX() < 1, c.shrinks);
        EXPECT_LE(right(bomb), m_hud->getShieldItem()->getPositionX());
    }
    g_GlobalAppData.setSheild(1);
    step();
    EXPECT_FLOAT_EQ(shield->getPositionX(), shieldButtonRight);
    EXPECT_FLOAT_EQ(shield->getScaleX(), 1);
}

TEST_F(UserOperationLayerTest, TheGaugeFollowsTheFireLevel) {
    EXPECT_FALSE(m_hud->getFireGauge()->isVisible());
    m_hero->setCurrMainSkillLevel(3);
    step();
    EXPECT_EQ(m_hud->getShowFireLevel(), 3);
    EXPECT_TRUE(m_hud->getFireGauge()->isVisible());
    const engine::Texture2D* three = m_hud->getFireGauge()->getTexture();
    // Level 6 keeps the picture of the level before it.
    m_hero->setCurrMainSkillLevel(6);
    step();
    EXPECT_EQ(m_hud->getShowFireLevel(), 6);
    EXPECT_EQ(m_hud->getFireGauge()->getTexture(), three);
}

TEST_F(UserOperationLayerTest, TheBossBarEmptiesFrontFirstThenBack) {
    struct Case {
        float ratio, front, back;
    };
    for (const Case& c : {Case{1, 100, 100}, Case{0.75f, 50, 100}, Case{0.5f, 0, 100},
                          Case{0.25f, 0, 50}, Case{0, 0, 0}}) {
        m_hud->setBossBlood(c.ratio);
        EXPECT_FLOAT_EQ(m_hud->getFrontBlood()->getPercentage(), c.front) << c.ratio;
        EXPECT_FLOAT_EQ(m_hud->getBackBlood()->getPercentage(), c.back) << c.ratio;
    }
    // Without a boss in the world the frame's refresh shows an empty bar.
    step();
    EXPECT_FLOAT_EQ(m_hud->getBackBlood()->getPercentage(), 0);
}

// The warning is made with the HUD: each boss's entrance shows it as new, allocating
// nothing, its stripes sliding from their starts, and it goes by itself after two seconds.
TEST_F(UserOperationLayerTest, ABossEntranceShowsTheBarAndTheWarning) {
    EXPECT_FALSE(m_hud->getBossBar()->isVisible());
    const std::size_t before = m_hud->getChildren().size();
    engine::NotificationCenter::shared().postNotification(kBossEnter);
    EXPECT_TRUE(m_hud->getBossBar()->isVisible());
    ASSERT_EQ(m_hud->getChildren().size(), before + 1);
    engine::Node* warning = m_hud->getChildren().back();
    ASSERT_EQ(warning->getChildren().size(), 3u);  // two stripes and the title
    const engine::Point stripeStart = warning->getChildren().front()->getPosition();
    auto* title = dynamic_cast<engine::Sprite*>(warning->getChildren().back());
    ASSERT_NE(title, nullptr);
    engine::Texture2D* titlePicture = title->getTexture();
    run(1.0f);
    EXPECT_NE(warning->getChildren().front()->getPosition(), stripeStart);
    EXPECT_NE(title->getTexture(), titlePicture) << "the title blinks";
    run(1.2f);
    EXPECT_EQ(m_hud->getChildren().size(), before);

    const std::uint64_t allocations = engine::allocationsOnThisThread();
    m_hud->playBossEnter();
    EXPECT_EQ(engine::allocationsOnThisThread() - allocations, 0u);
    ASSERT_EQ(m_hud->getChildren().size(), before + 1);
    EXPECT_EQ(m_hud->getChildren().back(), warning);
    EXPECT_EQ(warning->getOpacity(), 255);
    EXPECT_EQ(warning->getChildren().front()->getPosition(), stripeStart);
    EXPECT_EQ(title->getTexture(), titlePicture);
    run(2.2f);
    EXPECT_EQ(m_hud->getChildren().size(), before);
}

// A banner opens from a streak, its text lands from larger, it flickers and goes; the
// banners are made with the HUD, so the first level-up of a fight allocates nothing, and
// the next shows the banner again as it was, and so does one without a text picture.
TEST_F(UserOperationLayerTest, TheLevelUpBannerFlashesAndGoes) {
    const std::size_t before = m_hud->getChildren().size();
    engine::RefPtr<engine::String> picture = engine::String::create("game/lable_addLevel.png");
    engine::TextureCache::shared().addImage(picture->getString());  // the battle preloads it
    engine::Node* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        const std::uint64_t allocations = engine::allocationsOnThisThread();
        m_hud->playEffect(picture.get());
        EXPECT_EQ(engine::allocationsOnThisThread() - allocations, 0u) << round;
        ASSERT_EQ(m_hud->getChildren().size(), before + 1) << round;
        engine::Node* flash = m_hud->getChildren().back();
        if (round == 0) first = flash;
        EXPECT_EQ(flash, first);
        ASSERT_EQ(flash->getChildren().size(), 1u);  // the banner
        engine::Node* text = flash->getChildren().front();
        EXPECT_LT(flash->getScaleY(), 1);
        EXPECT_GT(text->getScaleX(), 1);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(flash)->getTexture(),
                  engine::TextureCache::shared().addImage("game/shandian_1.png"));
        run(0.3f);
        EXPECT_FLOAT_EQ(flash->getScaleY(), 1);
        EXPECT_FLOAT_EQ(text->getScaleX(), 1);
        run(0.4f);  // four flickers of two 0.1 s frames
        EXPECT_EQ(m_hud->getChildren().size(), before + 1);
        EXPECT_NE(dynamic_cast<engine::Sprite*>(flash)->getTexture(),
                  engine::TextureCache::shared().addImage("game/shandian_1.png"));
        run(0.3f);
        EXPECT_EQ(m_hud->getChildren().size(), before) << round;
    }
    m_hud->playEffect(nullptr);
    ASSERT_EQ(m_hud->getChildren().size(), before + 1);
    EXPECT_TRUE(m_hud->getChildren().back()->getChildren().empty());
    // Two level-ups in a row show two banners, the second one made with the HUD too.
    const std::uint64_t allocations = engine::allocationsOnThisThread();
    m_hud->playEffect(picture.get());
    EXPECT_EQ(engine::allocationsOnThisThread() - allocations, 0u);
    EXPECT_EQ(m_hud->getChildren().size(), before + 2);
    EXPECT_NE(m_hud->getChildren().back(), m_hud->getChildren()[before]);
    run(1.1f);
    EXPECT_EQ(m_hud->getChildren().size(), before);
}

TEST_F(UserOperationLayerTest, ARampageIsIgnoredWhilePausedAndRestartsWhenRepeated) {
    m_hud->onPause(true);
    engine::NotificationCenter::shared().postNotification(kBaoZou);
    EXPECT_FALSE(m_hud->getRampageBar()->isVisible());
    m_hud->onPause(false);
    engine::NotificationCenter::shared().postNotification(kBaoZou);
    EXPECT_TRUE(m_hud->getRampageBar()->isVisible());
    run(3);
    EXPECT_LT(m_hud->getRampageBar()->getPercentage(), 90);
    engine::NotificationCenter::shared().postNotification(kBaoZou);
    EXPECT_FLOAT_EQ(m_hud->getRampageBar()->getPercentage(), 95);
    // Six seconds at upgrade level 0, then the bar goes.
    run(6.1f);
    EXPECT_FALSE(m_hud->getRampageBar()->isVisible());
}

// Every rampage, the battle's first one too, runs the bar's kept actions and takes its
// sparkles from the effect pool readied when the HUD entered the battle: starting one
// allocates nothing, and the bar fills, runs down and hides as a new run's would, the
// sparkles stopping with it. The kept run does not keep the HUD alive.
TEST_F(UserOperationLayerTest, EveryRampageRunsTheKeptBarWithoutAllocating) {
    engine::ProgressTimer* bar = m_hud->getRampageBar();
    const std::size_t children = m_hud->getChildren().size();
    for (int round = 0; round < 2; ++round) {
        const std::uint64_t before = engine::allocationsOnThisThread();
        engine::NotificationCenter::shared().postNotification(kBaoZou);
        EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u) << round;
        EXPECT_TRUE(bar->isVisible());
        EXPECT_FLOAT_EQ(bar->getPercentage(), 95);
        EXPECT_EQ(m_hud->getChildren().size(), children + 1) << "the first sparkle";
        run(3);
        EXPECT_NEAR(bar->getPercentage(), 82.5f, 0.5f) << round;
        EXPECT_TRUE(bar->isVisible());
        run(3.1f);
        EXPECT_FALSE(bar->isVisible()) << round;
        EXPECT_FLOAT_EQ(bar->getPercentage(), 70);
        run(1.5f);
        EXPECT_EQ(m_hud->getChildren().size(), children) << "no sparkle after the bar";
    }
    engine::RefPtr<UserOperationLayer> hud(m_hud);
    m_hud->removeFromParentAndCleanup(true);
    EXPECT_EQ(hud->retainCount(), 1u);
}

// Once warm, the HUD's frames allocate nothing: numbers that change every frame (and
// grow by a digit), the gauge following the fire level, and a rampage's sparkles, which
// come from the battle's effect pool.
TEST_F(UserOperationLayerTest, ARunningHudAllocatesNothingOnceWarm) {
    auto frame = [this](int f) {
        g_GlobalAppData.setCurrScore(9000 + 7 * f);
        g_GlobalAppData.setGold(90 + f);
        m_hud->updateGameInfo(1 / 60.0f);
    };
    m_hero->setCurrMainSkillLevel(1);
    frame(0);
    m_hero->setCurrMainSkillLevel(2);
    frame(0);
    engine::NotificationCenter::shared().postNotification(kBaoZou);
    run(3);  // sparkles at 0, 1.2 and 2.4 s; the first ones are done
    const std::size_t pooled = m_layer->getHitEffects().size();
    ASSERT_GT(pooled, 0u);

    const std::uint64_t before = engine::allocationsOnThisThread();
    for (int f = 0; f < 200; ++f) {
        if (f == 50) m_hero->setCurrMainSkillLevel(3);
        if (f == 90) m_hero->setCurrMainSkillLevel(1);
        frame(f);
    }
    m_hud->playBaoZouParticle(0);
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(m_hud->getScoreLabel()->getString(), "10393");
    EXPECT_EQ(m_hud->getGoldLabel()->getString(), "289");
    EXPECT_EQ(m_hud->getShowFireLevel(), 1);
    EXPECT_EQ(m_layer->getHitEffects().size(), pooled);
}

TEST_F(UserOperationLayerTest, TheBombButtonWaitsThreeSecondsThenFiresWhatIsInStock) {
    SkillButton* bomb = m_hud->getBombButton();
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->getMenuItem()->isEnabled());
    run(3.1f);
    ASSERT_TRUE(bomb->getMenuItem()->isEnabled());

    // No bomb in stock: the press changes nothing and the button is ready again at once.
    g_GlobalAppData.setBomb(0);
    tap(bombButton());
    EXPECT_TRUE(bomb->getMenuItem()->isEnabled());
    EXPECT_EQ(g_GlobalAppData.getBomb(), 0);

    // With one the plane releases it and the button cools down.
    g_GlobalAppData.setBomb(1);
    tap(bombButton());
    EXPECT_EQ(g_GlobalAppData.getBomb(), 0);
    EXPECT_FALSE(bomb->getMenuItem()->isEnabled());
    // A paused battle freezes the cool-down.
    m_hud->onPause(true);
    const float frozen = bomb->getProgressTimer()->getPercentage();
    run(1);
    EXPECT_FLOAT_EQ(bomb->getProgressTimer()->getPercentage(), frozen);
    m_hud->onPause(false);
    run(6.1f);
    EXPECT_TRUE(bomb->getMenuItem()->isEnabled());
}

TEST_F(UserOperationLayerTest, PauseFollowsTheLayersTouchAndOpensThePauseMenu) {
    m_hud->setTouchEnabled(false);
    EXPECT_FALSE(m_hud->getPauseItem()->isEnabled());
    m_hud->setTouchEnabled(true);
    EXPECT_TRUE(m_hud->getPauseItem()->isEnabled());
    tap({20, 940});
    EXPECT_NE(m_layer->getChildByTag(kPauseMenuTag), nullptr);
    EXPECT_TRUE(m_layer->getIsGamePause());
}

}  // namespace

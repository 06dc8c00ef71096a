/*
 * Runs complete battles and checks how they start, pause, offer a revive and end. Mode and gate
 * travel through the shared g_GlobalAppData, so push() writes them before it creates the scene,
 * and the tests then move time with step() and run(). Events are triggered by direct calls, posted
 * notifications or the back key, and the outcome is read from the battle's state and from the
 * overlays among its children. The revive offer and the result panel use the same tag, which is
 * why the tests also check the type of what they find there.
 */
#include "Classes/GamePlay/MainGameLayer.h"

#include <gtest/gtest.h>

#include "Classes/CustomUI/Application.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/NoviceLayer.h"
#include "Classes/GamePlay/PauseMenuLayer.h"
#include "Classes/GamePlay/ResultLayer.h"
#include "Classes/GamePlay/ReviceLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/GameMapControler.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteItemNew.h"
#include "engine/core/Array.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/NotificationCenter.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

constexpr int kMission = 0;
constexpr int kBoss = 1;

// Whole battles over the game's real content, each pushed as its own scene over the test's
// scene, as the menus push them.
class MainGameLayerTest : public Battle2Test {
protected:
    void SetUp() override {
        Battle2Test::SetUp();
        // Only the battles the tests start listen to the boss's notifications.
        m_layer->removeFromParentAndCleanup(true);
        // The removed layer may be gone for good, so the pointer is cleared to keep tests from
        // reaching it.
        m_layer = nullptr;
        step();
    }

    // A new battle of `mode` at `gate`, running (nothing is left to load, so it starts as it
    // is made).
    MainGameLayer* push(int mode, int gate) {
        // scene() takes no arguments, so the settings have to be in the global data before it is
        // called.
        g_GlobalAppData.setGameMode(mode);
        g_GlobalAppData.setGateIndex(gate);
        g_GlobalAppData.setBossDifficulty(0);
        engine::Director::shared().pushScene(MainGameLayer::scene());
        step();
        // The battle belongs to the pushed scene. Tests hold a bare pointer, which must not be
        // used once that scene has been popped or replaced.
        return MainGameLayer::g_CurrMainGameLayer;
    }
    // The battle scene was popped: the test's own scene runs again.
    bool popped() const { return engine::Director::shared().getRunningScene() == scene(); }

    // Kills the plane at `fireLevel` and waits for the revive offer.
    ReviceLayer* die(MainGameLayer* battle, int fireLevel) {
        SpriteHero* hero = battle->getPlaySpriteUnit();
        EXPECT_NE(hero, nullptr);
        // A gtest ASSERT cannot be used in a function that returns a value, so a missing plane is
        // reported by the EXPECT and the function leaves by hand. Callers must check for null.
        if (!hero) return nullptr;
        hero->setCurrMainSkillLevel(fireLevel);
        // A plane is unbeatable for a time after a revive, so the protection is switched off
        // first; otherwise a second death in the same battle could not be forced.
        hero->setUnBeatable(false);
        hero->BeAttacked(1e6f);
        EXPECT_TRUE(battle->getIsPlayerDead());
        // The offer appears only after the death delay; the extra tenth of a second carries the
        // run past that moment.
        run(MainGameLayer::kDeathDelay + 0.1f);
        return dynamic_cast<ReviceLayer*>(battle->getChildByTag(kReviveTag));
    }
    // getChildByTag returns a single child and would hide a duplicate overlay, so tests that
    // expect exactly one count them here.
    static int childrenTagged(engine::Node* parent, int tag) {
        int n = 0;
        for (engine::Node* child : parent->getChildren()) n += child->getTag() == tag;
        return n;
    }
    // Counts the pickups of one name on the field. Group entries of another type fail the cast and
    // are skipped.
    static int itemsNamed(MainGameLayer* battle, const std::string& name) {
        int n = 0;
        for (engine::Ref* ref : *battle->getGroupUnits(GroupItem)) {
            auto* item = dynamic_cast<SpriteItemNew*>(ref);
            n += item && item->getItemName() == name;
        }
        return n;
    }
    // The key goes through the dispatcher instead of straight to a layer, so the tests also cover
    // which layer receives it.
    static void pressBack() {
        engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    }
};

TEST_F(MainGameLayerTest, AFirstMissionBattleIsTheTutorialWhateverTheGateAndNeverShowsAResult) {
    for (int gate : {1, 4}) {
        SCOPED_TRACE(gate);
        // Without this call a mission at gate 1 shows the script gateMap_1, as the intro pause
        // test below expects. With it, gates 1 and 4 both show gateMap_0.
        g_GlobalAppData.setFinishNovice(true);
        MainGameLayer* battle = push(kMission, gate);
        run(2.0f);
        ASSERT_TRUE(battle->getIsLoadEnemy());
        EXPECT_TRUE(battle->getIsNoviceMap());
        EXPECT_FALSE(SaveKeys::kNovice.read(engine::KeyValueStore::shared()));
        ASSERT_NE(battle->getCurrNoviceLayer(), nullptr);
        EXPECT_EQ(battle->getCurrNoviceLayer()->getScriptKey(), "gateMap_0");

        // Completing the tutorial gives one star and no coins, and the battle leaves by itself: no
        // panel opens, and after one more step the test's own scene is running again.
        battle->missionComplete();
        EXPECT_EQ(battle->getResultStars(), 1);
        EXPECT_EQ(battle->getResultCoins(), 0);
        EXPECT_EQ(battle->getChildByTag(kReviveTag), nullptr);
        step();
        EXPECT_TRUE(popped());
    }
}

// The battle plays its own music from its first frame, the boss brings its own, a replay
// starts over on the battle music and leaving returns to the menu music.
TEST_F(MainGameLayerTest, EachBattleStartsOnItsOwnMusicAndTheBossBringsItsOwn) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (!audio.isAvailable()) GTEST_SKIP() << "no audio device, not even the dummy one";
    Sound::setIsMusic(true);
    // Starting on the menu track means that the battle has to replace it, so the check after the
    // push cannot pass on a track left playing by chance.
    audio.playBackgroundMusic(Sound::kMenuMusic, true);

    MainGameLayer* battle = push(kMission, 2);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(audio.getBackgroundMusicFile(), Sound::kBattleMusic);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The notification alone must switch the music; no boss has to be on the field.
    engine::NotificationCenter::shared().postNotification(kBossEnter, nullptr);
    EXPECT_EQ(audio.getBackgroundMusicFile(), Sound::kBossMusic);

    // A replay may put a new layer in place of this one, so from here on the test goes through
    // g_CurrMainGameLayer and no longer uses the old pointer.
    battle->continuePlay();
    step();
    ASSERT_NE(MainGameLayer::g_CurrMainGameLayer, nullptr);
    EXPECT_EQ(audio.getBackgroundMusicFile(), Sound::kBattleMusic) << "a replay starts over";

    MainGameLayer::g_CurrMainGameLayer->onEndGame();
    step();
    EXPECT_TRUE(popped());
    EXPECT_EQ(audio.getBackgroundMusicFile(), Sound::kMenuMusic);
}

TEST_F(MainGameLayerTest, BossModeShowsNoDialogueAndEndsFiveSecondsAfterTheFinishingWave) {
    MainGameLayer* battle = push(kBoss, 1);
    run(2.0f);
    ASSERT_NE(battle->getCurrGameMapControler(), nullptr);
    EXPECT_FALSE(battle->getIsGamePause());
    EXPECT_EQ(battle->getChildByTag(kTutorialLayerTag), nullptr);

    // The finish is reported twice on purpose. The end must still run once, which the single panel
    // counted at the bottom confirms.
    battle->onMonsterGroupFinish();
    battle->onMonsterGroupFinish();
    run(MainGameLayer::kFinishDelay + 0.1f);
    EXPECT_EQ(battle->getChildByTag(kTutorialLayerTag), nullptr);
    ASSERT_NE(battle->getPlaySpriteUnit(), nullptr);
    EXPECT_FALSE(battle->getPlaySpriteUnit()->getCollisonable()) << "the plane flies off";
    // After the finish delay the plane needs its five seconds to fly off; half a second more
    // brings the result up.
    run(5.5f);
    ASSERT_TRUE(battle->isMissionOver());
    EXPECT_TRUE(battle->isMissionWon());
    EXPECT_EQ(childrenTagged(battle, kReviveTag), 1);
    EXPECT_NE(dynamic_cast<ResultLayer*>(battle->getChildByTag(kReviveTag)), nullptr);
}

TEST_F(MainGameLayerTest, EveryReviveRestoresTheFireLevelOfItsDeath) {
    MainGameLayer* battle = push(kBoss, 1);
    run(2.0f);
    int revives = 0;
    // The levels go down and then up, so a level left over from an earlier death, or one that only
    // ever rises, would fail a round.
    for (int level : {3, 1, 5}) {
        SCOPED_TRACE(level);
        ReviceLayer* offer = die(battle, level);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(battle->getDiedFireLevel(), level);
        EXPECT_EQ(battle->getPlaySpriteUnit(), nullptr);
        // The plane is gone between death and revive, and a pause request in that gap must be
        // ignored.
        battle->pressPause();
        EXPECT_EQ(battle->getChildByTag(kPauseMenuTag), nullptr) << "no pause without a plane";

        offer->acceptRevive(nullptr);
        run(0.1f);
        EXPECT_EQ(battle->getChildByTag(kReviveTag), nullptr);
        EXPECT_EQ(battle->getReviveCount(), ++revives);
        EXPECT_FALSE(battle->getIsPlayerDead());
        // The countdown is shown by an overlay with the pause menu's tag, so finding one here does
        // not mean that the player paused.
        ASSERT_NE(battle->getChildByTag(kPauseMenuTag), nullptr) << "the revive countdown";
        run(MainGameLayer::kReviveCountdown + 0.2f);
        EXPECT_EQ(battle->getChildByTag(kPauseMenuTag), nullptr);
        EXPECT_FALSE(battle->getIsGamePause());
        SpriteHero* hero = battle->getPlaySpriteUnit();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->getCurrMainSkillLevel(), level);
        // The revived plane starts protected, and the next round's die() has to lift that
        // protection before it can kill again.
        EXPECT_TRUE(hero->getUnBeatable());
        run(0.6f);
    }
    EXPECT_FALSE(battle->isMissionOver());
}

TEST_F(MainGameLayerTest, BombsDroppedAtDeathLeaveTheStockOnlyOnAnAcceptedRevive) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        MainGameLayer* battle = push(kBoss, 1);
        run(2.0f);
        // The stock is set once the battle is running, so whatever the start does to it cannot
        // change the two bombs that the death should drop.
        g_GlobalAppData.setBomb(2);
        ReviceLayer* offer = die(battle, 2);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(battle->getDroppedBombCount(), 2);
        EXPECT_EQ(itemsNamed(battle, kItemBomb), 2);
        EXPECT_EQ(itemsNamed(battle, kItemUp), 2);
        // Two bombs now lie on the field while the stock still says two. They are taken from it
        // only when the revive is accepted, so that declining leaves the player's bombs untouched.
        EXPECT_EQ(g_GlobalAppData.getBomb(), 2);
        if (accept) {
            offer->acceptRevive(nullptr);
            run(0.1f);
            EXPECT_EQ(g_GlobalAppData.getBomb(), 0);
            EXPECT_FALSE(battle->isMissionOver());
        } else {
            // Calling the offer's own back handler declines it. The mission counts as lost only
            // after the fail delay, hence the wait.
            offer->keyBackClicked();
            run(ReviceLayer::kFailDelay + 0.1f);
            EXPECT_EQ(g_GlobalAppData.getBomb(), 2);
            EXPECT_TRUE(battle->isMissionOver());
            EXPECT_FALSE(battle->isMissionWon());
        }
        // Each round starts its own battle over the test's scene, so the finished one is popped
        // first.
        engine::Director::shared().popScene();
        step();
    }
}

// One finished battle: whether it was won and with what score, and the stars and coins it must
// give.
struct StarCase {
    bool win;
    int score;
    int stars;
    int coins;
};

TEST_F(MainGameLayerTest, AWinHasAtLeastOneStarAndALossPaysNothing) {
    // Gate 1's thresholds are 3600, 9200, ... 31300 at 4, 5, 6, 7, 8 and 10 %.
    const StarCase cases[] = {
        {true, 0, 1, 0},      {true, 3599, 1, 143},   {true, 3600, 1, 144},
        {true, 9200, 2, 460}, {true, 40000, 6, 4000}, {false, 40000, 0, 0},
    };
    // Coins are the score times the rate of the tier reached, with the fraction dropped: 3599 at 4
    // % is 143.96 and pays 143, 3600 pays 144, and 9200 at 5 % pays 460. A win below the first
    // threshold still gets one star and the 4 % rate. A loss at 40000 gives neither stars nor
    // coins, where a win pays 4000.
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.score);
        MainGameLayer* battle = push(kMission, 1);
        // The score is written after the push, so that nothing done while the battle starts can
        // overwrite it. calcResult then works from it without a fight.
        g_GlobalAppData.setCurrScore(c.score);
        battle->calcResult(c.win);
        EXPECT_EQ(battle->getResultStars(), c.stars);
        EXPECT_EQ(battle->getResultCoins(), c.coins);
        EXPECT_NE(dynamic_cast<ResultLayer*>(battle->getChildByTag(kReviveTag)), nullptr);
        engine::Director::shared().popScene();
        step();
    }
}

TEST_F(MainGameLayerTest, TheBackKeyOnlyEverReachesPressPause) {
    MainGameLayer* battle = push(kBoss, 1);
    run(2.0f);
    pressBack();
    EXPECT_TRUE(battle->getIsGamePause());
    EXPECT_EQ(childrenTagged(battle, kPauseMenuTag), 1);
    // The battle layer keeps the back key over its overlays; paused, it does nothing.
    EXPECT_EQ(Application::GetTopOfQueue(), battle);
    // The total number of children is compared as well, so an overlay added under some other tag
    // would also be noticed.
    const std::size_t children = battle->getChildren().size();
    pressBack();
    pressBack();
    EXPECT_EQ(childrenTagged(battle, kPauseMenuTag), 1);
    EXPECT_EQ(battle->getChildren().size(), children);

    auto* menu = dynamic_cast<PauseMenuLayer*>(battle->getChildByTag(kPauseMenuTag));
    ASSERT_NE(menu, nullptr);
    // Resuming is not immediate: the menu counts down first, so the battle stays paused until the
    // wait below is over.
    menu->cancelPauseInTime(PauseMenuLayer::kResumeSeconds);
    run(PauseMenuLayer::kResumeSeconds + 0.2f);
    EXPECT_FALSE(battle->getIsGamePause());
    EXPECT_EQ(battle->getChildByTag(kPauseMenuTag), nullptr);

    // Behind the revive offer the back key neither pauses nor declines.
    ASSERT_NE(die(battle, 1), nullptr);
    // The offer does decline when its own back handler is called, as the bomb test shows. The
    // offer surviving here proves that a real key press does not reach it.
    pressBack();
    run(2.0f);
    EXPECT_EQ(battle->getChildByTag(kPauseMenuTag), nullptr);
    EXPECT_NE(dynamic_cast<ReviceLayer*>(battle->getChildByTag(kReviveTag)), nullptr);
    EXPECT_FALSE(battle->isMissionOver());
}

TEST_F(MainGameLayerTest, APauseDuringTheIntroStartsTheLevelOnceWithOneBriefing) {
    MainGameLayer* battle = push(kMission, 1);
    // This stops inside the intro, before the level exists; the null level controller below
    // confirms it.
    run(0.8f);
    battle->pressPause();
    auto* menu = dynamic_cast<PauseMenuLayer*>(battle->getChildByTag(kPauseMenuTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(battle->getCurrGameMapControler(), nullptr);
    menu->cancelPauseInTime(PauseMenuLayer::kResumeSeconds);
    run(PauseMenuLayer::kResumeSeconds + 0.2f);
    // The pointer is kept for comparison. The intro still has its own level start to come, and
    // that must find this level instead of building a second one.
    GameMapControler* level = battle->getCurrGameMapControler();
    ASSERT_NE(level, nullptr) << "resuming loads the level";
    // Resuming loads the level but shows no briefing yet; that waits for the intro to end.
    EXPECT_EQ(battle->getChildByTag(kTutorialLayerTag), nullptr);

    run(1.0f);  // the rest of the intro, which ends with its own level start
    EXPECT_EQ(battle->getCurrGameMapControler(), level);
    // Two paths lead to the level start, the resume and the end of the intro, so the briefing is
    // counted and not merely looked up.
    EXPECT_EQ(childrenTagged(battle, kTutorialLayerTag), 1);
    ASSERT_NE(battle->getCurrNoviceLayer(), nullptr);
    EXPECT_EQ(battle->getCurrNoviceLayer()->getScriptKey(), "gateMap_1");
    // The briefing holds the battle: the back key opens no pause menu over it.
    EXPECT_TRUE(battle->getIsGamePause());
    pressBack();
    EXPECT_EQ(battle->getChildByTag(kPauseMenuTag), nullptr);
}

// When the boss escapes the mission fails, and the level's end that its leaving wave also
// triggers does not follow; a level already won stays won.
TEST_F(MainGameLayerTest, ABossEscapeFailsTheMissionUnlessThePlaneIsAlreadyFlyingOff) {
    struct EscapeCase {
        const char* name;
        // A negative value means that the escape comes before the finishing wave has left.
        float finishToEscape;  // seconds from the finishing wave's leaving to the escape
        bool won;
    };
    // The turning point is the moment when the plane starts to fly off, kFinishDelay after the
    // finishing wave. An escape before it loses the battle, and one half a second after it no
    // longer changes the win.
    const EscapeCase cases[] = {
        {"escape first", -1, false},
        {"escape while the end is due", 2.0f, false},
        {"escape while the plane flies off", MainGameLayer::kFinishDelay + 0.5f, true},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainGameLayer* battle = push(kBoss, 1);
        run(2.0f);
        auto& centre = engine::NotificationCenter::shared();
        if (c.finishToEscape < 0) {
            centre.postNotification(kBossEndAllMove);
            // The wave that leaves with the boss also reports its finish. Coming after the escape,
            // that report must not turn the loss into a win.
            battle->onMonsterGroupFinish();
        } else {
            battle->onMonsterGroupFinish();
            run(c.finishToEscape);
            centre.postNotification(kBossEndAllMove);
        }
        // The wait is long enough for the slowest case, finish delay and fly-off included, so a
        // late second ending would also have happened by now.
        run(12.0f);
        ASSERT_TRUE(battle->isMissionOver());
        EXPECT_EQ(battle->isMissionWon(), c.won);
        // Failure and victory would each put up a panel under this tag, so exactly one shows that
        // only one ending ran.
        EXPECT_EQ(childrenTagged(battle, kReviveTag), 1);
        engine::Director::shared().popScene();
        step();
    }
}

}  // namespace

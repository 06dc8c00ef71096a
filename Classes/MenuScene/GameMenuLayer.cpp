/*
 * Runs the main menu from the title screen to the button row and opens what each button stands
 * for. init plays the intro and polls until the resource scan has ended; loadRes then loads the
 * menu folders, and playHeadAnimate shows the start prompt. The first tap on the visible prompt
 * removes the title and builds the buttons, whose presses all arrive in menuCallBack and are told
 * apart by tag. refershBottomAnimate rebuilds the row from the current player state, both after
 * that tap and when the menu is entered again. Two star effects keep themselves going by calling
 * their own start method at the end of each round.
 */
#include "Classes/MenuScene/GameMenuLayer.h"

#include <cstdlib>
#include <ctime>

#include "Classes/CreateFunctions.h"
#include "Classes/CustomUI/PromptDialog.h"
#include "Classes/CustomUI/ResourceLoadingLayer.h"
#include "Classes/CustomUI/TempNoviceLayer.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/MenuScene/AboutLayer.h"
#include "Classes/MenuScene/ActiviteLayer.h"
#include "Classes/MenuScene/LoginAwardLayer.h"
#include "Classes/MenuScene/MissionLayer.h"
#include "Classes/MenuScene/RouletteLayer.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/SelectPlaneLayer.h"
#include "Classes/ShopScene/ShopLayer.h"
#include "Classes/Sound.h"
#include "Classes/morvantstat/MorvantStats.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/armature/Armature.h"
#include "engine/core/Format.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemToggle.h"

namespace {

// Both scripts go to DataModel::playAnimate: the first fills the intro layer, the second creates
// the button row and yields its menu items.
constexpr const char* kLoginScript = "base/loginAniamte.json";
constexpr const char* kMainScript = "base/mainAniamte.json";
constexpr const char* kMenuFolders = "main,bg,activity,shop,spine,test/spine";
constexpr const char* kExitQuestion = "              确认退出吗";
constexpr float kExitQuestionSize = 36;
constexpr float kPollSeconds = 0.1f;
constexpr float kShakeDelay = 0.9f;
constexpr float kShakeStep = 0.08f;
constexpr float kBlinkSeconds = 1;
constexpr float kFirstStarDelay = 2;
constexpr float kButtonSoundDelay = 0.5f;
constexpr float kActiviteStarSeconds = 3;
// Upgrade attributes 0 to 4 decide whether the shop's first visit is still to come.
constexpr int kShopHintAttributes = 5;

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

// A random whole number in [0, n).
long randomBelow(long n) {
    // lrand48 is never negative, so neither is the remainder. n must be above zero, since a
    // remainder by zero is undefined.
    return lrand48() % n;
}

}  // namespace

engine::Scene* GameMenuLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameMenuLayer* layer = create()) scene->addChild(layer);
    return scene;
}

GameMenuLayer* GameMenuLayer::create() {
    return engine::createWithInit<GameMenuLayer>();
}

GameMenuLayer::~GameMenuLayer() {
    // Gives back the reference onShowShop took with retain; the pointer is null if the shop was
    // never opened.
    if (m_snapshot) m_snapshot->release();
}

bool GameMenuLayer::init() {
    if (!KeyPadCCLayer::init()) return false;
    setTouchMode(false);
    setTouchEnabled(true);
    setZOrder(kMenuLayerZOrder);

    m_background = CREATE_SP(this, "bg.jpg", {270, 480}, 1.0f);
    CREATE_SP(this, "mask.png", {270, 480}, 1.0f);
    m_titleLayer = engine::Layer::create();
    addChild(m_titleLayer);
    m_introLayer = engine::Layer::create();
    addChild(m_introLayer);
    m_bottomMenuLayer = engine::Layer::create();
    addChild(m_bottomMenuLayer);

    engine::AudioEngine& audio = engine::AudioEngine::shared();
    for (const char* effect : {"test_sound_1.mp3", "test_sound_2.mp3", "test_sound_3.mp3"}) {
        audio.preloadEffect(effect);
    }
    // One stored flag sets both effects and music at start-up, and m_bMusic follows it.
    const bool sound = SaveKeys::kSound.read(store());
    Sound::roadSound();
    Sound::setIsSound(sound);
    // With music on this starts the menu music.
    Sound::setIsMusic(sound);
    m_bMusic = sound;

    // Seeds the generator behind randomBelow, which would otherwise repeat the same sequence in
    // every run. The draw 0 to 2 plus 1 picks one of the effects numbered 1 to 3.
    srand48(std::time(nullptr));
    Sound::playmp3(engine::format("mp3/test_sound_%ld.mp3", randomBelow(3) + 1).c_str());

    CREATE_SPINE(m_titleLayer, "spine/logo.ExportJson", "logo", {270, 432}, nullptr);

    if (engine::ParticleEmitter* sparkle =
            engine::ParticleEmitter::create("spine/NewParticle_1.plist")) {
        sparkle->setPosition({400, 775});
        sparkle->setVisible(false);
        sparkle->runAction(
            engine::Sequence::create({engine::DelayTime::create(1), engine::Show::create()}));
        m_introLayer->addChild(sparkle);
    }
    m_introLayer->setScale(1.1f);
    DataModel::sharedInstance()->playAnimate(
        m_introLayer, this, engine::menu_selector(&GameMenuLayer::menuCallBack), kLoginScript);

    // A short jolt after 0.9 seconds. The steps -8, +4, -4 and +8 add up to zero, so the picture
    // ends exactly where it started; a changed step needs a matching one.
    if (m_background) {
        m_background->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kShakeDelay), engine::MoveBy::create(kShakeStep, {0, -8}),
             engine::MoveBy::create(kShakeStep, {0, 4}),
             engine::MoveBy::create(kShakeStep, {0, -4}),
             engine::MoveBy::create(kShakeStep, {0, 8})}));
    }
    schedule(engine::schedule_selector(&GameMenuLayer::startLoadRes), kPollSeconds);
    return true;
}

void GameMenuLayer::onEnter() {
    KeyPadCCLayer::onEnter();
    // Back from a scene pushed over the menu: the player state may have changed.
    if (m_exitCount != 0) refershBottomAnimate();
}

void GameMenuLayer::onExit() {
    KeyPadCCLayer::onExit();
    ++m_exitCount;
}

void GameMenuLayer::startLoadRes(float /*dt*/) {
    // Returns until the flag is set and is called again 0.1 seconds later. The acquire load makes
    // data written before a matching release store visible here. Once the flag is seen the poll is
    // unscheduled, so loadRes is started only once.
    if (!ResourceLoadingLayer::g_resForeachIsEnd.load(std::memory_order_acquire)) return;
    unschedule(engine::schedule_selector(&GameMenuLayer::startLoadRes));
    scheduleOnce(engine::schedule_selector(&GameMenuLayer::loadRes), kPollSeconds);
}

void GameMenuLayer::loadRes(float /*dt*/) {
    Statistics::onEvent("进入加载界面");
    ResourceLoadingLayer* loading = ResourceLoadingLayer::create();
    // Without the loading layer nothing would report completion, so the title is made ready
    // directly; otherwise the menu would never accept the first tap.
    if (!loading) {
        playHeadAnimate();
        return;
    }
    loading->loadFolderList(kMenuFolders);
    loading->setLoadCompleteTarget(this,
                                   engine::callfunc_selector(&GameMenuLayer::playHeadAnimate));
    addChild(loading);
}

void GameMenuLayer::playHeadAnimate() {
    m_bTitleReady = true;
    if (!m_titleLayer) return;
    m_clickStart = CREATE_SP(m_titleLayer, "main/clickStart.png", {260, 485}, 1.0f);
    if (!m_clickStart) {
        // Without the picture the title still starts on a tap.
        m_clickStart = engine::Sprite::create();
        m_clickStart->setPosition({260, 485});
        m_titleLayer->addChild(m_clickStart);
    }
    // Hidden for the first second, while the blink fades out, so the prompt first appears as it
    // fades in. ccTouchesBegan tests visibility, so taps in that second do nothing. Later fades
    // change only the opacity, and a tap counts at any point of the blink.
    m_clickStart->setVisible(false);
    m_clickStart->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeOut::create(kBlinkSeconds), engine::FadeIn::create(kBlinkSeconds)})));
    m_clickStart->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kBlinkSeconds), engine::Show::create()}));
}

void GameMenuLayer::ccTouchesBegan(const std::vector<engine::Touch*>& /*touches*/) {
    // These tests let the tap through once. The prompt is a child of the title layer and goes with
    // it, so both pointers are cleared, and every later touch stops here.
    if (!m_bTitleReady || !m_clickStart || !m_clickStart->isVisible() || !m_titleLayer) return;
    m_titleLayer->removeFromParentAndCleanup(true);
    m_titleLayer = nullptr;
    m_clickStart = nullptr;
    Statistics::onEvent("进入初始界面");
    refershBottomAnimate();
    if (!SaveKeys::kTodayLoginReward.read(store())) {
        if (LoginAwardLayer* award = LoginAwardLayer::create()) addChild(award);
    }
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFirstStarDelay),
         engine::CallFuncN::create(this, engine::callfuncN_selector(&GameMenuLayer::onAddStar))}));
}

void GameMenuLayer::refershBottomAnimate() {
    // Also removes the running star emitter, a child of this layer, which is why the method ends
    // by starting a new one.
    if (!m_bottomMenuLayer->getChildren().empty())
        m_bottomMenuLayer->removeAllChildrenWithCleanup(true);
    removeChildByTag(kShopHintTag, true);
    // Replaces the whole item list along with the buttons; the old pointers belong to the row just
    // removed.
    m_menuItems = DataModel::sharedInstance()->playAnimate(
        m_bottomMenuLayer, this, engine::menu_selector(&GameMenuLayer::menuCallBack), kMainScript);

    m_bMusic = Sound::isMusic();
    if (!m_bMusic) {
        for (engine::MenuItem* item : m_menuItems) {
            auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item);
            // Index 1 is the toggle's off picture. A freshly built toggle is moved to it only when
            // music is off.
            if (toggle && item->getTag() == kSoundTag) toggle->setSelectedIndex(1);
        }
    }

    // The flag is true while the battle tutorial is still to be played, despite its name; until
    // then the boss and shop buttons are disabled.
    if (g_GlobalAppData.getFinishNovice()) {
        for (int tag : {kBossTag, kShopTag}) {
            if (engine::MenuItem* item = itemWithTag(tag)) item->setEnabled(false);
        }
    } else if (g_GlobalAppData.getShopNovice()) {
        // One level above zero in attributes 0 to 4 is enough to drop the hint: levels 0, 0, 1, 0,
        // 0 count as upgraded. The remaining attribute is not looked at.
        bool upgraded = false;
        for (int type = 0; type < kShopHintAttributes; ++type) {
            upgraded = upgraded || g_GlobalAppData.getLevelData(static_cast<ShuZhiType>(type)) > 0;
        }
        engine::MenuItem* shop = itemWithTag(kShopTag);
        if (!upgraded && shop) addShopHint(shop);
    }

    scheduleOnce(engine::schedule_selector(&GameMenuLayer::playButtonSound), kButtonSoundDelay);
    playActivteStar(nullptr);
}

engine::MenuItem* GameMenuLayer::itemWithTag(int tag) const {
    // Gives the first item with the tag, or null when the script created none, so callers test the
    // result.
    for (engine::MenuItem* item : m_menuItems) {
        if (item->getTag() == tag) return item;
    }
    return nullptr;
}

void GameMenuLayer::addShopHint(engine::MenuItem* shopButton) {
    TempNoviceLayer* hint = TempNoviceLayer::create();
    if (!hint) return;
    // The button may still be scaling in: the hole is cut to its size at rest.
    const engine::Size size = shopButton->getContentSize();
    const engine::Point anchor = shopButton->getAnchorPoint();
    // The lower left corner is the position minus anchor times size. A button at (300, 100), sized
    // 80 by 60 and anchored at its middle, gives (260, 70), which is then converted from its
    // menu's coordinates to world coordinates.
    const engine::Point local{shopButton->getPosition().x - anchor.x * size.width,
                              shopButton->getPosition().y - anchor.y * size.height};
    const engine::Node* menu = shopButton->getParent();
    hint->setMaskRect({menu ? menu->convertToWorldSpace(local) : local, size});
    addChild(hint, hint->getZOrder(), kShopHintTag);
    shopButton->setZOrder(hint->getZOrder() + 100);
}

void GameMenuLayer::playButtonSound(float /*dt*/) {
    Sound::playmp3("mp3/button_action.mp3");
}

void GameMenuLayer::menuCallBack(engine::Ref* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    if (!node) return;
    const int tag = node->getTag();
    // Tags up to kBossTag get no click sound here.
    if (tag > kBossTag) Sound::playmp3(Sound::kButtonSound);
    switch (tag) {
        case kMissionTag:
            onStartMissionModeGame();
            break;
        case kBossTag:
            onStartEndlessModeGame();
            break;
        case kShopTag:
            onShowShop();
            break;
        case kHelpTag:
        case kAboutTag:
            onShowAbout();
            break;
        case kSoundTag:
            changeSound(item);
            break;
        case kMissionBoardTag:
            onShowMissionBoard();
            break;
        case kRouletteTag:
            onShowRoulette();
            break;
        case kMusicTag:
            // Switches music alone. Unlike changeSound, this branch does not write the stored
            // sound flag.
            m_bMusic = !m_bMusic;
            Sound::setIsMusic(m_bMusic);
            break;
        case kAchievementsTag:
            if (ActiviteLayer* achievements = ActiviteLayer::create()) addChild(achievements);
            break;
        default:
            break;
    }
}

void GameMenuLayer::onStartMissionModeGame() {
    // The mode is shared state, so it is set before the hangar scene is created and pushed.
    g_GlobalAppData.setGameMode(0);
    removeAllPopLayer();
    openHangar(false);
}

void GameMenuLayer::onStartEndlessModeGame() {
    g_GlobalAppData.setGameMode(1);
    removeAllPopLayer();
    openHangar(true);
}

void GameMenuLayer::openHangar(bool bossMode) {
    SaveKeys::kNeedOpenShop.write(store(), false);
    store().flush();
    // Pushed rather than replaced: the menu stays underneath, and coming back runs onEnter, which
    // refreshes the buttons. The shop flag is cleared and flushed before the new scene is created.
    engine::Director::shared().pushScene(SelectPlaneLayer::scene(bossMode));
}

void GameMenuLayer::onShowShop() {
    // Drawn on the first opening only, and before the pop-ups and the hint are removed, so it
    // shows the screen as it was at the press. The retain keeps the texture alive beyond this
    // frame, until the destructor releases it.
    if (!m_snapshot) {
        m_snapshot = engine::RenderTexture::create(static_cast<int>(kDesignWidth),
                                                   static_cast<int>(kDesignHeight));
        if (m_snapshot) {
            m_snapshot->retain();
            m_snapshot->begin();
            m_snapshot->visitNode(engine::Director::shared().getRunningScene());
            m_snapshot->end();
        }
    }
    removeAllPopLayer();
    // The hint's tag is not among those removeAllPopLayer clears, so it is removed separately.
    removeChildByTag(kShopHintTag, true);
    if (ShopLayer* shop = ShopLayer::create()) addChild(shop, shop->getZOrder(), kShopLayerTag);
}

void GameMenuLayer::onShowAbout() {
    removeAllPopLayer();
    if (AboutLayer* about = AboutLayer::create()) addChild(about);
}

void GameMenuLayer::onShowMissionBoard() {
    removeAllPopLayer();
    if (MissionLayer* board = MissionLayer::create()) addChild(board);
}

void GameMenuLayer::onShowRoulette() {
    removeAllPopLayer();
    if (RouletteLayer* roulette = RouletteLayer::create()) addChild(roulette);
}

void GameMenuLayer::changeSound(engine::Ref* item) {
    // The stored flag decides the new state, not m_bMusic, which the music button changes on its
    // own. After a press effects and music are therefore in the same state again, and the toggle
    // is set to match.
    const bool wasOn = SaveKeys::kSound.read(store());
    const bool on = !wasOn;
    Sound::setIsSound(on);
    Sound::setIsMusic(on);
    m_bMusic = on;
    if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item))
        toggle->setSelectedIndex(wasOn ? 1 : 0);
    SaveKeys::kSound.write(store(), on);
    store().flush();
    if (!on) Sound::stopMusic();
}

void GameMenuLayer::removeAllPopLayer() {
    for (int tag : {kShopLayerTag, kRouletteLayerTag, kAboutLayerTag, kMissionLayerTag}) {
        removeChildByTag(tag, true);
    }
}

void GameMenuLayer::onAddStar(engine::Node* node) {
    // The node is the star whose round has ended, or this layer on the first call, which must not
    // remove itself.
    if (node != this) node->removeFromParentAndCleanup(true);
    // x falls in 300 to 499, y in 700 to 849 and the scale in 0.5 to 0.99. If the picture is
    // missing, the method returns and the chain ends.
    engine::Sprite* star = CREATE_SP(
        this, "main/liubian.png",
        {static_cast<float>(300 + randomBelow(200)), static_cast<float>(700 + randomBelow(150))},
        0.5f + static_cast<float>(randomBelow(50)) / 100);
    if (!star) return;
    // The star shrinks and fades for 0.3 seconds, waits another 0.2 to 0.6, then calls this method
    // again. Each round starts the next, so this chain shows one star at a time.
    star->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::ScaleTo::create(0.3f, 0.1f), engine::FadeOut::create(0.3f)}),
         engine::DelayTime::create(0.2f + static_cast<float>(randomBelow(5)) / 10),
         engine::CallFuncN::create(this, engine::callfuncN_selector(&GameMenuLayer::onAddStar))}));
}

void GameMenuLayer::playActivteStar(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
    engine::ParticleEmitter* stars = engine::ParticleEmitter::create("spine/activiteStar.plist");
    if (!stars) return;
    // The callback removes the emitter after three seconds. If the emitter removed itself earlier,
    // its pending action would go with it and no new round would start.
    stars->setAutoRemoveOnFinish(false);
    stars->setPosition({270, 100});
    m_bottomMenuLayer->addChild(stars, kMenuStarZOrder);
    stars->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kActiviteStarSeconds),
         engine::CallFuncN::create(this,
                                   engine::callfuncN_selector(&GameMenuLayer::playActivteStar))}));
}

void GameMenuLayer::keyBackClicked() {
    PromptDialog* prompt = PromptDialog::create();
    if (!prompt) return;
    prompt->setContent(kExitQuestion, kExitQuestionSize);
    // The back key only asks; quitting waits for the dialog to call onExitApp. If no dialog can be
    // created, the key does nothing.
    prompt->setConfirmTarget(this, engine::callfunc_selector(&GameMenuLayer::onExitApp));
    addChild(prompt);
}

void GameMenuLayer::onExitApp() {
    MorvantStats::exitGame();
}

/*
 * Shows continue and exit buttons over a battle, and doubles as a number countdown that ends by
 * closing the layer. Continue hides the buttons and starts the countdown; its last tick closes the
 * layer through keyBackClicked, which resumes the battle, and then calls the target set by
 * setTarget. Exit leaves the battle without a countdown. The battle is found as the layer's
 * parent, so under any other parent those calls are skipped.
 */
#include "Classes/GamePlay/PauseMenuLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/OverlayParts.h"
#include "Classes/Sound.h"
#include "engine/core/Format.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
constexpr float kTickSeconds = 1.0f;
constexpr float kRingStart = -90;
// With turns of 180 degrees, a ring makes one full revolution per one-second tick.
constexpr float kHalfTurnSeconds = 0.5f;

void spin(engine::Sprite* ring, float degrees) {
    ring->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(kHalfTurnSeconds, degrees)));
}
}  // namespace

PauseMenuLayer* PauseMenuLayer::create() {
    return engine::createWithInit<PauseMenuLayer>();
}

bool PauseMenuLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    setZOrder(kPauseMenuTag);
    setTag(kPauseMenuTag);
    m_IsCountDown = false;
    m_CountNum = 0;

    engine::LayerColor* veil =
        engine::LayerColor::create({1, 1, 1, 128}, kDesignWidth, kDesignHeight);
    veil->setPosition({0, 0});
    addChild(veil);
    const engine::Point centre(kDesignWidth / 2, kDesignHeight / 2);
    m_outerRing = addPictureOrBlank(veil, "pause/reverse.png", centre);
    m_innerRing = addPictureOrBlank(veil, "pause/reverse1.png", centre);
    m_number = addPictureOrBlank(veil, "pause/3.png", centre);
    for (engine::Sprite* sprite : {m_outerRing, m_innerRing}) sprite->setRotation(kRingStart);
    // Rings and number stay hidden until the first countDown call shows them.
    for (engine::Sprite* sprite : {m_outerRing, m_innerRing, m_number}) sprite->setVisible(false);
    // Loaded ahead so that a tick need not load its picture; the index is the number in the file
    // name, so entry 2 is pause/2.png.
    for (std::size_t n = 0; n < m_numberPictures.size(); ++n) {
        m_numberPictures[n] =
            engine::TextureCache::shared().addImage(engine::format("pause/%zu.png", n));
    }

    m_menu = addOverlayMenu(this, this);
    const auto handler = engine::menu_selector(&PauseMenuLayer::menuCallBack);
    // A button whose picture is missing is left out, with no blank in its place.
    if (auto* item =
            CREATE_MISP("pause/continue.png", "pause/continue_press.png",
                        {kDesignWidth / 2, 0.58f * kDesignHeight}, this, handler, kContinueTag)) {
        m_menu->addChild(item);
    }
    if (auto* item =
            CREATE_MISP("pause/exit.png", "pause/exit_press.png",
                        {kDesignWidth / 2, 0.45f * kDesignHeight}, this, handler, kExitTag)) {
        m_menu->addChild(item);
    }
    return true;
}

// Holds one callback at a time, called once when a countdown ends. Closing with the back key
// before a countdown does not call it.
void PauseMenuLayer::setTarget(engine::Ref* target, engine::SEL_CallFuncN callback) {
    m_target = target;
    m_callback = callback;
}

void PauseMenuLayer::menuCallBack(engine::Ref* sender) {
    Sound::playmp3(Sound::kButtonSound);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kContinueTag) {
        cancelPauseInTime(kResumeSeconds);
    } else if (item->getTag() == kExitTag) {
        // Leaving the battle may release this layer, which is still used below.
        engine::RefPtr<PauseMenuLayer> keep(this);
        if (auto* battle = dynamic_cast<MainGameLayer*>(getParent())) battle->onEndGame();
        Sound::playMp3Music(Sound::kMenuMusic);
        removeFromParentAndCleanup(true);
    }
}

// The first number shows at once and the rest follow a second apart: from 3 the layer shows 3, 2,
// 1 and closes on 0 after three seconds. Fractions are cut off.
void PauseMenuLayer::cancelPauseInTime(float seconds) {
    m_menu->setVisible(false);
    m_IsCountDown = true;
    m_CountNum = static_cast<int>(seconds);
    // From zero, the direct countDown call already removes the layer, yet m_IsCountDown is read
    // afterwards.
    engine::RefPtr<PauseMenuLayer> keep(this);
    countDown(0);
    if (seconds > 1.0f) Sound::playEffect(Sound::kCountEffect);
    // A countdown of one second still has its last tick to come; one from zero is
    // over.
    if (m_IsCountDown)
        schedule(engine::schedule_selector(&PauseMenuLayer::countDown), kTickSeconds);
}

void PauseMenuLayer::countDown(float) {
    // One spin per ring for the whole countdown: a spin started on every tick would only
    // pile up actions that overwrite one another's angle.
    if (!m_ringsSpinning) {
        m_ringsSpinning = true;
        m_outerRing->setVisible(true);
        spin(m_outerRing, 180);
        m_innerRing->setVisible(true);
        spin(m_innerRing, -180);
    }
    m_number->setVisible(true);
    // A number beyond the preloaded pictures is fetched by name instead of indexing past the
    // array.
    const bool known =
        m_CountNum >= 0 && static_cast<std::size_t>(m_CountNum) < m_numberPictures.size();
    engine::Texture2D* texture =
        known ? m_numberPictures[m_CountNum].get()
              : engine::TextureCache::shared().addImage(engine::format("pause/%d.png", m_CountNum));
    // If the picture is missing, the previous number stays on screen.
    if (texture) m_number->setTexture(texture);
    if (m_CountNum <= 0) {
        // Must be cleared before keyBackClicked, which returns at once while a countdown runs.
        m_IsCountDown = false;
        m_CountNum = 0;
        unschedule(engine::schedule_selector(&PauseMenuLayer::countDown));
        engine::Ref* target = m_target;
        engine::SEL_CallFuncN callback = m_callback;
        // Cleared before the call, so the callback cannot fire twice and may set a new one.
        m_target = nullptr;
        m_callback = nullptr;
        // keyBackClicked detaches the layer, but the callback still receives it as its argument.
        engine::RefPtr<PauseMenuLayer> keep(this);
        keyBackClicked();
        if (target && callback) (target->*callback)(this);
        return;
    }
    --m_CountNum;
}

// Ignored during a countdown; otherwise the battle resumes immediately. The battle is told before
// the removal, since getParent finds nothing afterwards.
void PauseMenuLayer::keyBackClicked() {
    if (m_IsCountDown) return;
    engine::RefPtr<PauseMenuLayer> keep(this);
    if (auto* battle = dynamic_cast<MainGameLayer*>(getParent())) battle->onResumeGame();
    removeFromParentAndCleanup(true);
}

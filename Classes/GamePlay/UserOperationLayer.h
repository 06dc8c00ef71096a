#pragma once

#include <array>
#include <vector>

#include "Classes/Synthesize.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Action.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class MenuItem;
class Animation;
class ProgressTimer;
class RenderTexture;
class Sprite;
}  // namespace engine
class SkillButton;

// The battle's heads-up display, added by the battle layer above the battlefield. It
// shows coins and score, the bomb and shield stocks, the plane's fire level, the
// rampage timer and the boss's health, holds the pause, bomb and shield buttons, and
// plays the boss warning and the level-up banner. Its numbers are refreshed every frame
// from the player state and from the battle world it is a child of.
//
// It listens to "baozou" (rampage), "additem" (level-up banner) and "boss_enter"; it
// stops listening when it leaves the scene. While the battle is paused "baozou" is
// ignored. What it shows now and then in a fight (the rampage bar's run, two level-up
// banners) is made with it and used again, so a fight's frames allocate nothing for it.
class UserOperationLayer : public engine::Layer {
    // Created hidden; nothing shows them.
    ZX_SYNTHESIZE(engine::LabelTTF*, MeterLabel)
    ZX_SYNTHESIZE(engine::LabelBMFont*, GoldLabel)
    ZX_SYNTHESIZE(engine::LabelBMFont*, ScoreLabel)
    // Created hidden; nothing shows them.
    ZX_SYNTHESIZE(engine::LabelTTF*, DebugLabel)
    // The fire level the gauge shows; 0 at creation.
    ZX_SYNTHESIZE(int, ShowFireLevel)

public:
    enum ButtonTag { kPauseTag = 0, kBombTag = 1, kShieldTag = 7 };
    // The bomb cannot be used in a battle's first seconds.
    static constexpr float kInitialBombCoolDown = 3.0f;

    // Autoreleased; null when set-up fails.
    static UserOperationLayer* create();
    ~UserOperationLayer() override;
    bool init() override;
    // Also readies the rampage's sparkles in the battle's effect pool.
    void onEnter() override;
    void onExit() override;

    // Also enables or disables the pause button.
    void setTouchEnabled(bool enabled) override;
    // The battle was paused (true) or resumed: the bomb button freezes or runs, and
    // "baozou" is ignored while paused.
    void onPause(bool pause);

    // The pause, bomb and shield buttons, told apart by tag.
    void menuCallBack(engine::Ref* sender);

    void updateGameInfo(float dt);
    void setFireLevel(int level);
    // Two-segment bar: the front bar empties over the upper half of `ratio`, the back
    // bar over the lower half.
    void setBossBlood(float ratio);

    void onBaoZou(engine::Ref* notification);
    void onBaoZouEnd();
    void playBaoZouParticle(float dt);
    // `banner` is an engine string with the banner picture's name.
    void playEffect(engine::Ref* banner);
    void onBossEnter(engine::Ref* notification);
    void playBossEnter();

    engine::MenuItem* getPauseItem() const { return m_pauseItem; }
    engine::MenuItem* getShieldItem() const { return m_shieldItem; }
    SkillButton* getBombButton() const { return m_bombButton; }
    engine::LabelBMFont* getBombLabel() const { return m_bombLabel; }
    engine::LabelBMFont* getShieldLabel() const { return m_shieldLabel; }
    engine::Sprite* getFireGauge() const { return m_fireGauge; }
    engine::ProgressTimer* getRampageBar() const { return m_rampageBar; }
    engine::Sprite* getBossBar() const { return m_bossBar; }
    engine::ProgressTimer* getFrontBlood() const { return m_frontBlood; }
    engine::ProgressTimer* getBackBlood() const { return m_backBlood; }

private:
    // A level-up banner: the lightning, its text and the actions they run. Once its
    // flashes are over it leaves the layer and waits for the next level-up.
    struct Banner {
        engine::RefPtr<engine::Sprite> lightning;
        engine::RefPtr<engine::Texture2D> picture;  // the lightning's first picture
        engine::RefPtr<engine::Sprite> text;
        engine::RefPtr<engine::Action> flash;  // the flickers, then it leaves the layer
        engine::RefPtr<engine::Action> open;   // from a streak to full height
        engine::RefPtr<engine::Action> land;   // the text, from larger to full size
    };

    // The boss warning: a panel with two sliding stripes and a blinking title, fading out
    // after two seconds.
    struct BossWarning {
        engine::RefPtr<engine::Sprite> panel;
        std::array<engine::RefPtr<engine::Sprite>, 2> stripes;
        std::array<engine::Point, 2> stripeStarts;
        std::array<engine::RefPtr<engine::Action>, 2> slides;
        engine::RefPtr<engine::Sprite> title;
        engine::RefPtr<engine::Texture2D> titlePicture;
        engine::RefPtr<engine::Action> blink;
        engine::RefPtr<engine::Action> fade;  // then it leaves the layer
    };

    void observeBaoZou();
    void drawWarningStripe();
    // Made with the HUD, after the stripe; nothing shows when its panel is missing.
    void makeBossWarning();
    // The rampage's length: the super-mode upgrade level plus six seconds.
    static float rampageSeconds();
    // The rampage bar's run over `seconds` (from 95 % to 70 %, then hidden), kept and made
    // again only when the length changes.
    engine::Action* rampageRun(float seconds);
    // A banner that is not showing, made when every one is; null when its picture is
    // missing.
    Banner* idleBanner();
    // A new banner, kept in m_banners; null when its picture is missing.
    Banner* makeBanner();

    engine::MenuItem* m_pauseItem = nullptr;
    engine::MenuItem* m_shieldItem = nullptr;
    engine::Sprite* m_bossBar = nullptr;
    SkillButton* m_bombButton = nullptr;
    engine::LabelBMFont* m_bombLabel = nullptr;
    engine::Sprite* m_fireGauge = nullptr;
    engine::ProgressTimer* m_rampageBar = nullptr;
    engine::LabelBMFont* m_shieldLabel = nullptr;
    engine::ProgressTimer* m_frontBlood = nullptr;
    engine::ProgressTimer* m_backBlood = nullptr;
    // Retained; the boss warning's stripes are cut from its texture.
    engine::RenderTexture* m_warningStripe = nullptr;
    bool m_paused = false;
    // Widths the numbers have before they shrink.
    float m_goldRoom = 0;
    float m_scoreRoom = 0;
    float m_bombRoom = 0;
    float m_shieldRoom = 0;
    // Where the shield's number is centred while it fits on the screen.
    float m_shieldCentreX = 0;
    // The gauge's pictures by fire level ("game/energy_1.png" to "_5"; null where
    // missing), looked up once so a level change allocates nothing.
    std::array<engine::RefPtr<engine::Texture2D>, 5> m_gaugePictures;
    std::vector<Banner> m_banners;
    BossWarning m_bossWarning;
    engine::RefPtr<engine::Animation> m_bannerFlash;  // the flickers, shared by the banners
    engine::RefPtr<engine::Action> m_rampageRun;
    float m_rampageSeconds = 0;
};

#include "Classes/GamePlay/GameBG.h"

#include "Classes/DataModel/DataModel.h"
#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "engine/core/Format.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionIntervals.h"

namespace {

constexpr float kTileScaleX = 1.08f;
// The second tiles start one unit low, so the first tick moves them to where they belong.
constexpr float kSecondTileStart = 959;
constexpr float kTick = 0.01f;
constexpr double kFrontSpeedFactor = 1.5;
// Picture set 2 carries a slowly turning planet.
constexpr int kBallSet = 2;
const engine::Point kBallPosition(0, 510);
constexpr float kBallTurnSeconds = 45;

// Moves the lower tile of a pair back above the other when it has left the screen; at
// most one tile of a pair jumps per tick.
void wrapPair(float& first, float& second) {
    // The jump is twice the 959 units between the tiles, so the spacing survives it: with the
    // tiles at -960 and -1, the first goes to 958, again 959 above the second.
    if (first <= GameBG::kWrapLimit) {
        first = static_cast<float>(first + GameBG::kWrapJump);
    } else if (second <= GameBG::kWrapLimit) {
        second = static_cast<float>(second + GameBG::kWrapJump);
    }
}

// A front tile's last row is transparent: the other tile's first row draws that seam row,
// as translucent clouds drawn twice would show a bright line. Filtering next to that
// transparent row would still draw a darker line across the clouds whenever the picture's
// rows do not fall on the screen's pixels, so the tile shows its picture without the last row and a
// half (never sampling it), stretched back over the other 959 rows and drawn one unit
// up: the two tiles then meet at the seam instead of overlapping.
constexpr float kFrontLift = 1;
constexpr float kLeftOutRows = 1.5f;

void leaveOutTheSeamRow(engine::Sprite* tile) {
    engine::Texture2D* texture = tile->getTexture();
    if (!texture) return;
    const engine::Size size = texture->getContentSize();
    if (size.height <= 2) return;
    tile->setTextureRect({0, 0, size.width, size.height - kLeftOutRows});
    tile->setScaleY((size.height - kFrontLift) / (size.height - kLeftOutRows));
}

}  // namespace

GameBG* GameBG::create() {
    return engine::createWithInit<GameBG>();
}

bool GameBG::init() {
    if (!engine::Layer::init()) return false;
    g_GlobalAppData.setMoveSpeedFactor(1.0f);
    m_bgIndex = 0;
    schedule(engine::schedule_selector(&GameBG::updatePosition), kTick);
    return true;
}

void GameBG::setBGIndex(int index) {
    m_bgIndex = index < 1 ? 1 : index;
    removeAllChildrenWithCleanup(true);

    auto tile = [this](const std::string& file, float y) {
        engine::Sprite* sprite = engine::Sprite::create(file);
        if (!sprite) {
            // The scroll still runs over an empty tile; the battle is playable on black.
            ROOKLOG("background picture %s is missing", file.c_str());
            sprite = engine::Sprite::create();
        }
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setScaleX(kTileScaleX);
        sprite->setPosition({kDesignWidth / 2, y});
        addChild(sprite, 0);
        return sprite;
    };
    const int set = m_bgIndex;
    m_BG0 = tile(engine::format("bg/bg_%d_0.jpg", set), 0);
    m_BG1 = tile(engine::format("bg/bg_%d_1.jpg", set), kDesignHeight);
    m_BgFront0 = tile(engine::format("bg/bg_front_%d_0.png", set), kFrontLift);
    m_BgFront1 = tile(engine::format("bg/bg_front_%d_1.png", set), kDesignHeight + kFrontLift);
    leaveOutTheSeamRow(m_BgFront0);
    leaveOutTheSeamRow(m_BgFront1);

    if (set == kBallSet) {
        if (engine::Sprite* ball = engine::Sprite::create("bg/ball.png")) {
            ball->setPosition(kBallPosition);
            m_BG0->addChild(ball);
            ball->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(kBallTurnSeconds, 90)));
        }
    }

    m_BGPositionY0 = 0;
    m_BGPositionY1 = kSecondTileStart;
    m_BGFrontPositionY0 = 0;
    m_BGFrontPositionY1 = kSecondTileStart;

    for (const char* pattern : {"bg_%d_0", "bg_%d_1", "bg_front_%d_0", "bg_front_%d_1"}) {
        addParticle(engine::format(pattern, set), m_BG0);
    }
}

void GameBG::addParticle(const std::string& key, engine::Sprite* parent) {
    if (!parent) return;
    for (const MapBg& piece : DataModel::sharedInstance()->getMapBg(key)) {
        engine::ParticleEmitter* emitter =
            engine::ParticleEmitter::create("bg/" + piece.name + ".plist");
        if (!emitter) continue;
        emitter->setPosition({piece.x, piece.y});
        parent->addChild(emitter);
    }
}

void GameBG::updatePosition(float) {
    if (!m_BG0) return;
    m_BG0->setPositionY(m_BGPositionY0);
    m_BG1->setPositionY(m_BGPositionY1);
    m_BgFront0->setPositionY(m_BGFrontPositionY0 + kFrontLift);
    m_BgFront1->setPositionY(m_BGFrontPositionY1 + kFrontLift);

    wrapPair(m_BGPositionY0, m_BGPositionY1);
    wrapPair(m_BGFrontPositionY0, m_BGFrontPositionY1);

    const int speed = static_cast<int>(static_cast<float>(g_GlobalAppData.getMoveBaseSpeed()) *
                                       g_GlobalAppData.getMoveSpeedFactor());
    m_BGPositionY0 -= static_cast<float>(speed);
    m_BGPositionY1 -= static_cast<float>(speed);
    m_BGFrontPositionY0 = static_cast<float>(m_BGFrontPositionY0 - speed * kFrontSpeedFactor);
    m_BGFrontPositionY1 = static_cast<float>(m_BGFrontPositionY1 - speed * kFrontSpeedFactor);
}

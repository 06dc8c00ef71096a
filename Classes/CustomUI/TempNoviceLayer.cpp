/*
 * Paints a dark picture with a rectangular gap, places a moving hand at it and filters touches by
 * the same rectangle. init leaves the hole at the default rectangle, which stands for "no hole";
 * each setMaskRect stores a new one and rebuilds the picture from it. ccTouchBegan reads that
 * stored rectangle, so what is seen and what can be touched agree.
 */
#include "Classes/CustomUI/TempNoviceLayer.h"

#include "Classes/CustomUI/KeyPadCCLayer.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionIntervals.h"

namespace {
constexpr const char* kHandFile = "game/hand.png";
constexpr std::uint8_t kMaskOpacity = 153;  // 60 % black

// One dark rectangle of the mask, from corner (x0, y0) to corner (x1, y1).
void drawDark(engine::RenderTexture* target, float x0, float y0, float x1, float y1) {
    // A hole touching a screen edge leaves a strip without width or height, which is skipped.
    if (x1 <= x0 || y1 <= y0) return;
    engine::LayerColor* dark =
        engine::LayerColor::create({0, 0, 0, kMaskOpacity}, x1 - x0, y1 - y0);
    dark->setPosition({x0, y0});
    target->visitNode(dark);
}
}  // namespace

TempNoviceLayer* TempNoviceLayer::create() {
    return engine::createWithInit<TempNoviceLayer>();
}

bool TempNoviceLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    setTouchEnabled(true);
    m_hole = engine::Rect();
    m_hand = engine::Sprite::create(kHandFile);
    if (!m_hand) {
        engine::log("TempNoviceLayer: no picture \"%s\"; the hole is shown without a hand",
                    kHandFile);
        // An empty sprite stands in, so setMaskRect can use m_hand without a null check.
        m_hand = engine::Sprite::create();
    }
    m_hand->setFlipY(true);
    m_hand->setPosition({0, 0});
    m_hand->setVisible(false);
    // Z-order 1 keeps the hand above the mask, which is added later at the default order.
    addChild(m_hand, 1);
    return true;
}

void TempNoviceLayer::setMaskRect(const engine::Rect& rect) {
    if (m_mask) {
        m_mask->removeFromParentAndCleanup(true);
        m_mask = nullptr;
    }
    m_hole = rect;

    const engine::Size win = engine::Director::shared().getWinSize();
    engine::RenderTexture* target = engine::RenderTexture::create(
        static_cast<int>(win.width + 0.5f), static_cast<int>(win.height + 0.5f));
    target->begin();
    // Left and right strips take the full height, the other two only the hole's width. For a hole
    // of x 100 to 300 they cover 0 to 100, 300 to the right edge, and twice 100 to 300. Nothing
    // overlaps, as doubled translucent black would look darker.
    drawDark(target, 0, 0, m_hole.getMinX(), win.height);
    drawDark(target, m_hole.getMaxX(), 0, win.width, win.height);
    drawDark(target, m_hole.getMinX(), 0, m_hole.getMaxX(), m_hole.getMinY());
    drawDark(target, m_hole.getMinX(), m_hole.getMaxY(), m_hole.getMaxX(), win.height);
    target->end();

    m_mask = engine::Sprite::createWithTexture(target->getTexture());
    m_mask->setFlipY(true);
    m_mask->setAnchorPoint({0, 0});
    m_mask->setPosition({0, 0});
    addChild(m_mask);

    const float handHeight = m_hand->getContentSize().height;
    // The old bobbing must stop first, or it would go on moving the hand along with the new one.
    m_hand->stopAllActions();
    m_hand->setVisible(true);
    // With the hole's top at 260 and a hand 80 high, the hand starts at y 300, rises 24 and sinks
    // back.
    m_hand->setPosition({m_hole.getMidX(), m_hole.getMaxY() + handHeight / 2});
    m_hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(0.5f, {0, 0.3f * handHeight}),
                                  engine::MoveBy::create(0.5f, {0, -0.3f * handHeight})})));
}

bool TempNoviceLayer::ccTouchBegan(engine::Touch* touch) {
    if (m_hole == engine::Rect()) return true;
    return !m_hole.containsPoint(touch->getLocation());
}

void TempNoviceLayer::keyBackClicked() {
    // Starts at the parent because this layer is a KeyPadCCLayer too and would otherwise find
    // itself and recurse without end.
    for (engine::Node* node = getParent(); node; node = node->getParent()) {
        if (auto* screen = dynamic_cast<KeyPadCCLayer*>(node)) {
            // The screen may close and take this layer with it: nothing after this call.
            screen->keyBackClicked();
            return;
        }
    }
}

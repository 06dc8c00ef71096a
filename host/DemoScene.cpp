/*
 * Paints its own small textures and arranges them into one animated layer. The picture functions
 * supply a colour rule to paint(), which samples it for every texel and makes a texture of the
 * result. init() builds the children and keeps pointers to those that move, then turns on touches,
 * keys and the frame update. update() drives the timers and stripes from a frame counter and the
 * stars from elapsed time, while touches place the plane and the menu item toggles only the stars.
 */
#include "host/DemoScene.h"

#include <cmath>
#include <cstdint>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

namespace host {

namespace {

using engine::Color4B;
using engine::Image;
using engine::Texture2D;

// A picture drawn by `shade(x, y)` for each texel (x right, y down, in 0..1).
template <class F>
Texture2D* paint(int w, int h, const char* name, F shade) {
    Image img;
    img.width = w;
    img.height = h;
    // Four bytes per texel, in the order red, green, blue, alpha. The cast comes first so that the
    // whole product is computed as size_t.
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples texel centres: 8 texels across give x = 0.0625 to 0.9375, which keeps
            // pictures symmetrical about 0.5.
            const Color4B c = shade((x + 0.5f) / w, (y + 0.5f) / h);
            std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return Texture2D::createWithImage(std::move(img), name);
}

Texture2D* starPicture() {
    return paint(8, 8, "demo star", [](float x, float y) {
        const float d = std::hypot(x - 0.5f, y - 0.5f) * 2;
        // Fades from the centre to nothing at the edge. The corner texels lie at d = 1.24, so
        // without the clamp a negative value would be converted to a byte.
        const auto a = static_cast<std::uint8_t>(255 * std::fmax(0.0f, 1 - d));
        return Color4B{255, 255, 255, a};
    });
}

// An arrow-head plane pointing up, with a blue canopy.
Texture2D* planePicture() {
    return paint(64, 64, "demo plane", [](float x, float y) {
        const float half = 0.5f * y;  // wider towards the bottom
        const bool body = std::fabs(x - 0.5f) <= half && y > 0.05f && y < 0.95f;
        if (!body) return Color4B{0, 0, 0, 0};
        // Tested only inside the body. At y = 0.45 the body reaches 0.225 to each side, so the
        // canopy of radius 0.08 fits.
        const bool canopy = std::hypot(x - 0.5f, y - 0.45f) < 0.08f;
        return canopy ? Color4B{80, 160, 255, 255} : Color4B{220, 225, 235, 255};
    });
}

// White, so that a node's colour can tint it, and transparent outside the circle. It serves both
// as the radial timer's picture and as the stencil of the clipped window.
Texture2D* discPicture() {
    return paint(128, 128, "demo disc", [](float x, float y) {
        const bool in = std::hypot(x - 0.5f, y - 0.5f) < 0.5f;
        return Color4B{255, 255, 255, static_cast<std::uint8_t>(in ? 255 : 0)};
    });
}

Texture2D* gaugePicture() {
    return paint(200, 24, "demo gauge", [](float x, float) {
        return Color4B{static_cast<std::uint8_t>(255 * x), static_cast<std::uint8_t>(255 * (1 - x)),
                       60, 255};
    });
}

// A rounded frame for nine-patch panels: 8-texel border, translucent centre.
Texture2D* panelPicture() {
    return paint(24, 24, "demo panel", [](float x, float y) {
        // The distance to the nearest edge in texels. Centres give 0.5, 1.5 and so on, so the
        // outermost texel is clear, the next three form the frame, and the fill starts at the
        // fifth.
        const float e = std::fmin(std::fmin(x, 1 - x), std::fmin(y, 1 - y)) * 24;
        if (e < 1) return Color4B{0, 0, 0, 0};
        if (e < 4) return Color4B{120, 200, 255, 255};
        return Color4B{20, 40, 80, 200};
    });
}

}  // namespace

engine::Scene* DemoScene::scene() {
    engine::Scene* s = engine::Scene::create();
    s->addChild(DemoScene::create());
    return s;
}

DemoScene* DemoScene::create() {
    auto* d = new DemoScene();
    if (!d->init()) {
        // Not yet autoreleased at this point, so a failed object has to be deleted by hand.
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool DemoScene::init() {
    using namespace engine;
    if (!Layer::init()) return false;
    // Order values layer the scene: backdrop -10, stars -5, timers and panel 0, labels 1, menu 2,
    // plane 5.
    addChild(LayerColor::create(Color4B{10, 14, 36, 255}), -10);

    Texture2D* star = starPicture();
    for (int i = 0; i < 80; ++i) {
        Sprite* s = Sprite::createWithTexture(star);
        // A fixed pattern, not a random one: the demo looks the same every run.
        s->setPosition(static_cast<float>((i * 197) % 540), static_cast<float>((i * 331) % 960));
        // Scales are 0.5, 0.9 and 1.3 by i % 3. update() takes its speed from the same remainder,
        // so bigger stars fall faster and look nearer; m_stars must therefore keep this order.
        s->setScale(0.5f + static_cast<float>(i % 3) * 0.4f);
        s->setOpacity(static_cast<std::uint8_t>(120 + (i % 4) * 40));
        addChild(s, -5);
        m_stars.push_back(s);
    }

    m_plane = Sprite::createWithTexture(planePicture());
    m_plane->setPosition(270, 200);
    addChild(m_plane, 5);

    m_radial = ProgressTimer::create(Sprite::createWithTexture(discPicture()));
    m_radial->setPosition(130, 620);
    m_radial->setColor({255, 200, 60});
    addChild(m_radial);

    m_bar = ProgressTimer::create(Sprite::createWithTexture(gaugePicture()));
    m_bar->setType(ProgressTimer::Type::Bar);
    // Anchored at the left edge and changing only in width, so the bar shrinks towards the left at
    // full height.
    m_bar->setMidpoint({0, 0.5f});
    m_bar->setBarChangeRate({1, 0});
    m_bar->setPosition(270, 470);
    addChild(m_bar);

    // Stripes seen through a disc-shaped stencil.
    ClippingNode* window = ClippingNode::create(Sprite::createWithTexture(discPicture()));
    // Keeps the disc's transparent corners out of the stencil; the window would otherwise be the
    // picture's square.
    window->setAlphaThreshold(0.5f);
    window->setPosition(410, 620);
    m_stripes = Node::create();
    for (int i = 0; i < 12; ++i) {
        LayerColor* stripe = LayerColor::create(
            i % 2 ? Color4B{255, 90, 90, 255} : Color4B{255, 240, 240, 255}, 24, 200);
        // Twelve stripes of 24 span -144 to 144. Even when update() shifts them by up to 24 either
        // way, they still cover the 128-wide disc.
        stripe->setPosition(static_cast<float>(i * 24 - 144), -100);
        m_stripes->addChild(stripe);
    }
    window->addChild(m_stripes);
    addChild(window);

    SpriteFrame* panelFrame = SpriteFrame::create(panelPicture(), Rect{0, 0, 24, 24});
    // The inner rectangle leaves 8-texel margins on all sides of the 24-texel picture, so the
    // corners keep their size while the middle stretches.
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(panelFrame, Rect{8, 8, 8, 8});
    panel->setPreferredSize({440, 150});
    panel->setPosition(270, 820);
    addChild(panel);

    LabelTTF* title = LabelTTF::create("Zephyrix", "Helvetica-Bold", 48);
    title->setPosition(270, 850);
    title->setColor({255, 237, 47});
    addChild(title, 1);
    m_status = LabelTTF::create("drag the plane - Esc quits", "", 22);
    m_status->setPosition(270, 790);
    addChild(m_status, 1);

    MenuItemLabel* pause = MenuItemLabel::create(LabelTTF::create("Pause stars", "", 28), this,
                                                 engine::menu_selector(&DemoScene::onPause));
    Menu* menu = Menu::create(pause);
    menu->setPosition(270, 380);
    addChild(menu, 2);

    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

void DemoScene::update(float dt) {
    // Counts on while paused, so only the stars stop.
    ++m_frame;
    if (!m_paused) {
        for (std::size_t i = 0; i < m_stars.size(); ++i) {
            engine::Sprite* s = m_stars[i];
            float y = s->getPositionY() - (60 + static_cast<float>(i % 3) * 60) * dt;
            // A star that has left the bottom re-enters just above the 960-high screen: -9 becomes
            // 967.
            if (y < -8) y += 976;
            s->setPositionY(y);
        }
    }
    // One cycle lasts 240 frames. At frame 60 it is 0.25, so the radial timer shows 25 and the bar
    // 75.
    const float cycle = static_cast<float>(m_frame % 240) / 240;
    m_radial->setPercentage(cycle * 100);
    m_bar->setPercentage(100 - cycle * 100);
    // The stripe pattern repeats every 48 units, two stripes, so the jump from 23 back to -24
    // cannot be seen.
    m_stripes->setPositionX(std::fmod(static_cast<float>(m_frame), 48.0f) - 24);
}

void DemoScene::keyBackClicked() {
    engine::Director::shared().end();
}

bool DemoScene::ccTouchBegan(engine::Touch* touch) {
    m_plane->setPosition(touch->getLocation());
    // Claims the touch, so that its moves are delivered to ccTouchMoved().
    return true;
}

void DemoScene::ccTouchMoved(engine::Touch* touch) {
    m_plane->setPosition(touch->getLocation());
}

void DemoScene::onPause(engine::Ref*) {
    m_paused = !m_paused;
    m_status->setString(m_paused ? "stars paused" : "drag the plane - Esc quits");
}

}  // namespace host

/*
 * Builds the hangar screen, where a plane is picked and the level select or the tutorial battle is
 * started. init sets up what lasts as long as the layer: backdrop, pedestal, name picture and
 * bottom bar. The plane ring and the preview are made in onEnter and dropped in onExit. Picks
 * arrive through onSelectIndex, which passes the index to the global data, ring, preview and name
 * picture, and keeps it in m_shownIndex for the start button. Flags in the key-value store decide
 * whether onEnter also opens the shop or the level select.
 */
#include "Classes/SelectPlaneScene/SelectPlaneLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/BottomLayer.h"
#include "Classes/SelectPlaneScene/LayerPlaneHall.h"
#include "Classes/SelectPlaneScene/PlaneShowLayer.h"
#include "Classes/SelectPlaneScene/SelectGateLayerNew.h"
#include "Classes/ShopScene/ShopLayer.h"
#include "Classes/Sound.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/armature/Armature.h"
#include "engine/core/Format.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"

bool SelectPlaneLayer::s_bIsBossMode = false;
const char* const SelectPlaneLayer::PlaneName[kPlaneCount] = {"飞空承影", "七星龙渊", "朱曦素影",
                                                              "雷霆之翼"};

namespace {

constexpr engine::Point kCentre{270, 480};
constexpr engine::Point kPedestalStart{270, -96};
constexpr engine::Point kPedestalRise{270, 336};
// The pedestal rises to 336 and then drops 48 units to rest here, which gives the entrance a small
// bounce.
constexpr engine::Point kPedestalRest{270, 288};
constexpr engine::Point kParticlePosition{270, 380};
constexpr float kParticleDelay = 2;
constexpr engine::Point kNamePosition{361.8f, 912};
constexpr engine::Point kNameArmaturePosition{324, 912};
const engine::Rect kRingRect{0, 100, 540, 300};
constexpr engine::Point kRingStart{-200, 300};
constexpr engine::Point kRingRest{30, 125};
constexpr float kRingDelay = 0.6f;
constexpr float kRingSlideSeconds = 0.3f;
const engine::Size kPreviewSize{480, 270};
constexpr engine::Point kPreviewPosition{40, 560};
constexpr std::uint8_t kLightBright = 255;
// 102 of 255 is 40 percent opacity, so a light dims but does not go out between swells.
constexpr std::uint8_t kLightDim = 102;

// A pedestal light that swells and fades for ever.
void addLight(engine::Node* pedestal, const char* file, const engine::Point& position,
              const engine::Point& anchor, float swellX, float swellY, float restX, float restY,
              float finalWait) {
    engine::Sprite* light = CREATE_SP(pedestal, file, position, 1.0f);
    if (!light) return;
    light->setAnchorPoint(anchor);
    light->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(0.7f),
                                  engine::Spawn::create({engine::ScaleTo::create(1, swellX, swellY),
                                                         engine::FadeTo::create(1, kLightBright)}),
                                  engine::Spawn::create({engine::ScaleTo::create(1, restX, restY),
                                                         engine::FadeTo::create(1, kLightDim)}),
                                  engine::DelayTime::create(finalWait)})));
}

// When the file cannot be loaded the sprite keeps the picture it had, and the miss is only logged.
void showPicture(engine::Sprite* sprite, const std::string& file) {
    if (engine::Texture2D* texture = engine::TextureCache::shared().addImage(file)) {
        sprite->setTexture(texture);
    } else {
        ROOKLOG("hangar: name picture %s is missing", file.c_str());
    }
}

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

}  // namespace

// The mode is a static shared by the whole class and is set before the layer is built, so it
// already holds during init. If the layer cannot be created, the caller still gets a scene, but an
// empty one.
engine::Scene* SelectPlaneLayer::scene(bool bossMode) {
    s_bIsBossMode = bossMode;
    engine::Scene* scene = engine::Scene::create();
    if (SelectPlaneLayer* layer = create()) scene->addChild(layer);
    return scene;
}

SelectPlaneLayer* SelectPlaneLayer::create() {
    return engine::createWithInit<SelectPlaneLayer>();
}

SelectPlaneLayer::~SelectPlaneLayer() {
    // Balances the retain calls made in init; entries whose picture failed to load are null and
    // are skipped.
    for (engine::Texture2D* texture : m_nameTextures) {
        if (texture) texture->release();
    }
}

bool SelectPlaneLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    Sound::playmp3(Sound::kButtonSound);

    CREATE_SP(this, "bg.jpg", kCentre, 1.0f);
    CREATE_SP(this, "mask.png", kCentre, 1.0f);
    // The plain name pictures are loaded up front and held for the layer's life, so the swap in
    // changePlaneName finds them in memory. File numbers start at 1 while indices start at 0:
    // index 2 is plane3.png.
    for (int i = 0; i < kPlaneCount; ++i) {
        const std::string file = engine::format("selectPlane/plane%d.png", i + 1);
        m_nameTextures[i] = engine::TextureCache::shared().addImage(file);
        if (m_nameTextures[i]) {
            m_nameTextures[i]->retain();
        } else {
            ROOKLOG("hangar: name picture %s is missing", file.c_str());
        }
    }
    onLoadResComplete();

    // Clears the flag for a newly built hangar. onEnter runs after init, so it opens the level
    // select by itself only if the flag was set again in between, for example before returning
    // from a pushed scene.
    SaveKeys::kContinuePlay.write(store(), false);
    store().flush();
    return true;
}

void SelectPlaneLayer::onLoadResComplete() {
    if (engine::Sprite* top =
            CREATE_SP(this, "selectPlane/selectPlaneTop.png", {0, kDesignHeight}, 1.0f)) {
        // Anchoring at the top left corner hangs the panel from the top edge of the design area,
        // whatever the picture's height.
        top->setAnchorPoint({0, 1});
    }
    if (engine::Sprite* pedestal =
            CREATE_SP(this, "selectPlane/selectPlaneBottom.png", kPedestalStart, 1.0f)) {
        // Waits 0.4 s, rises for 0.3 s and settles for 0.1 s, so the pedestal is at rest after 0.8
        // s, well before the particles start at 2 s.
        pedestal->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.4f), engine::MoveTo::create(0.3f, kPedestalRise),
             engine::MoveTo::create(0.1f, kPedestalRest)}));
        addLight(pedestal, "selectPlane/light_1.png", {80, 60}, {0.5f, 0.5f}, 1.6f, 1.6f, 1, 1,
                 0.3f);
        addLight(pedestal, "selectPlane/light_2.png", {360, 60}, {0.5f, 0.5f}, 1.6f, 1.6f, 1, 1,
                 0.7f);
        // Anchored at its bottom edge and scaled only in height, from 0.5 to 0.8, so this light
        // grows upward from its base.
        addLight(pedestal, "selectPlane/light_3.png", {223, 151}, {0.5f, 0}, 1, 0.8f, 1, 0.5f, 1);
    }
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kParticleDelay),
         engine::CallFuncN::create(this,
                                   engine::callfuncN_selector(&SelectPlaneLayer::addParticle))}));
    CREATE_SP(this, "selectPlane/selectPlaneBg1.png", {270, 691.2f}, 1.0f);

    m_namePicture = CREATE_SP(this, "selectPlane/plane1.png", kNamePosition, 1.0f);
    if (!m_namePicture) {
        // An empty sprite keeps the name logic whole; it shows nothing.
        m_namePicture = engine::Sprite::create();
        m_namePicture->setPosition(kNamePosition);
        addChild(m_namePicture);
    }
    m_namePicture->setTag(kNameTag);
    m_nameArmature =
        CREATE_SPINE(this, "spine/name.ExportJson", "name", kNameArmaturePosition, nullptr);
    if (!m_nameArmature) ROOKLOG("hangar: the name armature is missing; names show without it");

    m_bottom = BottomLayer::create();
    m_bottom->setTarget(this, engine::menu_selector(&SelectPlaneLayer::menuCallBack));
    addChild(m_bottom);
    m_bottom->reset(kBarTouchPriority);
}

void SelectPlaneLayer::addParticle(engine::Node*) {
    engine::ParticleEmitter* sparks = engine::ParticleEmitter::create("spine/selectPlane.plist");
    if (!sparks) {
        ROOKLOG("hangar: particle spine/selectPlane.plist is missing");
        return;
    }
    sparks->setPosition(kParticlePosition);
    addChild(sparks);
}

// Runs each time the scene comes to the front, including after a pushed battle is popped, so
// everything made here must be undone in onExit or it would pile up.
void SelectPlaneLayer::onEnter() {
    AutoMaskLayer::onEnter();
    // The same layer can be entered again, so the back guard is re-armed here.
    m_leaving = false;

    m_PlaneHall = LayerPlaneHall::create(kRingRect.size, kRingRect, nullptr);
    if (m_PlaneHall) {
        m_PlaneHall->setPosition(kRingStart);
        m_PlaneHall->setVisible(false);
        m_PlaneHall->setSelectDelegate(this);
        // The ring stays hidden for 0.6 s, then appears and slides for 0.3 s, arriving 0.9 s after
        // entry, just after the pedestal settles.
        m_PlaneHall->runAction(
            engine::Sequence::create({engine::DelayTime::create(kRingDelay), engine::Show::create(),
                                      engine::MoveTo::create(kRingSlideSeconds, kRingRest)}));
        addChild(m_PlaneHall);
    }
    m_preview = PlaneShowLayer::create(kPreviewSize, nullptr);
    if (m_preview) {
        m_preview->setPosition(kPreviewPosition);
        addChild(m_preview);
    }

    // The ring and preview must exist by now, since onSelectIndex passes the index only to those
    // that are present.
    const int index = LayerPlaneHall::storedPlaneIndex();
    onSelectIndex(index);

    // The shop takes precedence: the level select is considered only when no shop was asked for.
    // Each flag is cleared and flushed once used, so a later entry does not open the same screen
    // again.
    if (SaveKeys::kNeedOpenShop.read(store())) {
        SaveKeys::kNeedOpenShop.write(store(), false);
        store().flush();
        if (ShopLayer* shop = ShopLayer::create()) addChild(shop, shop->getZOrder(), kShopLayerTag);
    } else if (SaveKeys::kContinuePlay.read(store())) {
        openLevelSelect();
        SaveKeys::kContinuePlay.write(store(), false);
        store().flush();
    }
}

void SelectPlaneLayer::onExit() {
    if (m_preview) m_preview->removeFromParentAndCleanup(true);
    if (m_PlaneHall) m_PlaneHall->removeFromParentAndCleanup(true);
    // The pointers are cleared because onSelectIndex and refreshPreview test them before use, and
    // removal may have freed the nodes.
    m_preview = nullptr;
    m_PlaneHall = nullptr;
    AutoMaskLayer::onExit();
}

// Accepts 0 to kPlaneCount - 1; any other index is logged and leaves the current selection
// untouched. For index 2 the tag becomes 3, plane3_1.png shows at once, and after
// kNameFlashSeconds changePlaneName puts plane3.png in its place.
void SelectPlaneLayer::onSelectIndex(int index) {
    if (index < 0 || index >= kPlaneCount) {
        ROOKLOG("hangar: no plane %d", index);
        return;
    }
    g_GlobalAppData.setCurrUsedPlaneID(index);
    m_shownIndex = index;
    if (m_PlaneHall) m_PlaneHall->setCurrIndex(index);
    if (m_preview) m_preview->onSelectIndex(index);

    Sound::playmp3("mp3/Select.mp3");
    if (m_nameArmature) m_nameArmature->getAnimation()->playByIndex(0);

    // Cancels the swap still pending from an earlier pick; otherwise that older timer would cut
    // the new flash short.
    m_namePicture->stopAllActions();
    m_namePicture->setTag(index + 1);
    showPicture(m_namePicture, engine::format("selectPlane/plane%d_1.png", index + 1));
    m_namePicture->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kNameFlashSeconds),
         engine::CallFuncN::create(
             this, engine::callfuncN_selector(&SelectPlaneLayer::changePlaneName))}));
}

// Shows the current plane again in the preview alone, without the sound, name flash or global
// update that a full onSelectIndex would bring.
void SelectPlaneLayer::refreshPreview() {
    if (m_preview) m_preview->onSelectIndex(m_shownIndex);
}

// The node is the sprite that ran the action, and its tag carries the one-based picture number set
// by onSelectIndex.
void SelectPlaneLayer::changePlaneName(engine::Node* node) {
    auto* name = dynamic_cast<engine::Sprite*>(node);
    if (!name) return;
    showPicture(name, engine::format("selectPlane/plane%d.png", name->getTag()));
}

void SelectPlaneLayer::menuCallBack(engine::Ref* item) {
    Sound::playmp3(Sound::kButtonSound);
    auto* node = dynamic_cast<engine::Node*>(item);
    if (!node) return;
    switch (node->getTag()) {
        case BottomLayer::kBackTag:
            keyBackClicked();
            break;
        case BottomLayer::kStartTag:
            // onSelectIndex changes the plane only in memory; the hangar writes it to the store
            // here, before either way of starting.
            SaveKeys::kPlaneDefault.write(store(), m_shownIndex);
            store().flush();
            // Only game mode 0 with this flag true goes to the tutorial. That branch leaves the
            // switch even if no battle scene could be made, so the level select does not open in
            // its place.
            if (g_GlobalAppData.getGameMode() == 0 && g_GlobalAppData.getFinishNovice()) {
                Statistics::onEvent("进入新手引导");
                // The tutorial level is gate 0, whatever gate the last battle flew: its
                // win opens gate 1 and nothing beyond.
                g_GlobalAppData.setGateIndex(0);
                if (engine::Scene* battle = MainGameLayer::scene())
                    engine::Director::shared().pushScene(battle);
                break;
            }
            g_GlobalAppData.setCurrUsedPlaneID(m_shownIndex);
            openLevelSelect();
            break;
        default:
            break;
    }
}

void SelectPlaneLayer::openLevelSelect() {
    // The tag doubles as the open marker, so a second press of start, or a return to a hangar
    // whose level select is still attached, does not stack another one.
    if (getChildByTag(kSelectGateLayerTag)) return;
    if (SelectGateLayerNew* gates = SelectGateLayerNew::create())
        addChild(gates, gates->getZOrder(), kSelectGateLayerTag);
    if (m_preview) m_preview->playShutSound(false);
}

void SelectPlaneLayer::keyBackClicked() {
    // A second back before the scene has gone must not pop the main menu as well.
    if (m_leaving) return;
    m_leaving = true;
    engine::Director::shared().popScene();
}

/*
 * Shows one live hero in a private collision world inside a scroll view. init builds the world
 * before the first hero, because addPlane hands that world to the hero it makes; onSelectIndex
 * then swaps the hero for the one of the chosen plane. m_ShowPlane is null while no hero could be
 * made, and the methods here test for that.
 */
#include "Classes/SelectPlaneScene/PlaneShowLayer.h"

#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/RookLog.h"
#include "Classes/SpriteUnit/SpriteHero.h"

namespace {

constexpr int kPlaneCount = 4;
// Turns a plane index into a hero id: index 2 gives 1000 + 100 * 2 = 1200.
constexpr int kFirstHeroId = 1000;
constexpr int kHeroIdStep = 100;

}  // namespace

PlaneShowLayer* PlaneShowLayer::create(const engine::Size& viewSize, engine::Node* container) {
    return engine::createWithInit<PlaneShowLayer>(viewSize, container);
}

bool PlaneShowLayer::init(const engine::Size& viewSize, engine::Node* container) {
    if (!initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::Vertical);
    setBounceable(false);
    setDelegate(this);
    // Content exactly the view's size: a drag finds nothing to scroll.
    setContentSize(viewSize);
    m_world = GameCollisionWorld::create();
    if (!m_world) return false;
    m_world->setPosition({0, 0});
    addChild(m_world);
    // A placeholder until the first selection replaces it.
    m_ShowPlane = addPlane(kFirstHeroId);
    if (m_ShowPlane) {
        m_ShowPlane->setVisible(false);
        m_world->addChild(m_ShowPlane, kHeroZOrder);
    }
    return true;
}

// Only prepares the hero; the caller adds it to m_world, so showBaoJi can run before the hero
// enters the scene.
SpriteHero* PlaneShowLayer::addPlane(int heroId) {
    SpriteHero* plane = SpriteHero::create(heroId);
    if (!plane) {
        ROOKLOG("hangar preview: hero %d cannot be made; the preview stays empty", heroId);
        return nullptr;
    }
    plane->setPosition(
        {getViewSize().width * 0.5f, plane->getContentSize().height * 0.5f + kHeroLift});
    plane->setCollisionWorld(m_world);
    return plane;
}

void PlaneShowLayer::onSelectIndex(int index) {
    if (index < 0 || index >= kPlaneCount) return;
    if (m_ShowPlane) {
        // The old plane leaves before its successor is made, so a failed creation leaves the
        // preview empty instead of showing the wrong plane.
        m_ShowPlane->removeFromCollisionWorld();
        m_ShowPlane = nullptr;
    }
    m_ShowPlane = addPlane(kFirstHeroId + kHeroIdStep * index);
    if (!m_ShowPlane) return;
    m_ShowPlane->showBaoJi();
    // Entering the running scene starts its main and auxiliary weapons.
    m_world->addChild(m_ShowPlane, kHeroZOrder);
}

void PlaneShowLayer::playShutSound(bool flag) {
    if (m_ShowPlane) m_ShowPlane->setNeedPlayShutSound(flag);
}

void PlaneShowLayer::scrollViewDidScroll(engine::ScrollView* view) {
    if (view->getContentOffset().y < 0) view->setContentOffset({0, 0}, false);
}

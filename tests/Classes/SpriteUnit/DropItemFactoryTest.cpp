#include "Classes/SpriteUnit/DropItemFactory.h"

#include <string>
#include <vector>

#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteItemNew.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

// One frame of a pickup as a player sees it.
struct Sample {
    float x = 0, y = 0;
    bool shown = false;
    bool inWorld = false;
    const void* picture = nullptr;
    const void* frame = nullptr;
    float ringTurn = 0;
    bool operator==(const Sample&) const = default;
};

// Everything a new pickup starts with that its life can change, and what it carries.
std::string describe(SpriteItemNew* item) {
    std::string text = engine::format(
        "%s at (%.2f, %.2f) shown %d running %d parent %p world %p picture %p frame %p "
        "rect %.1f %.1f %.1f %.1f size %.1f %.1f turn %.2f scale %.2f opacity %d actions %zu "
        "collidable %d unbeatable %d life %.2f radius %.2f group %d speed %.2f wander %.2f "
        "angle %.2f target %p walker %p children",
        item->getItemName().c_str(), item->getPositionX(), item->getPositionY(), item->isVisible(),
        item->isRunning(), static_cast<void*>(item->getParent()),
        static_cast<void*>(item->getCollisionWorld()), static_cast<void*>(item->getTexture()),
        static_cast<void*>(item->displayFrame()), item->getTextureRect().origin.x,
        item->getTextureRect().origin.y, item->getTextureRect().size.width,
        item->getTextureRect().size.height, item->getContentSize().width,
        item->getContentSize().height, item->getRotation(), item->getScale(), item->getOpacity(),
        item->numberOfRunningActions(), item->getCollisonable(), item->getUnBeatable(),
        item->getCurrLife(), item->getCollisionRadius(), static_cast<int>(item->getUnitGroup()),
        item->getMoveSpeed(), item->getRandomMoveCount(), item->getMoveAngle(),
        static_cast<void*>(item->getTargetSprite()),
        static_cast<const void*>(item->getBresenham()));
    for (engine::Node* child : item->getChildren()) {
        text += engine::format(" [z %d turn %.2f shown %d actions %zu]", child->getZOrder(),
                               child->getRotation(), child->isVisible(),
                               child->numberOfRunningActions());
    }
    return text;
}

class DropItemFactoryTest : public BattleFixtureTablesTest {
protected:
    void SetUp() override {
        BattleFixtureTablesTest::SetUp();
        m_hero = addHero({270, 200});
    }

    void seed() {
        srand48(7);
        engine::Random::shared().seed(7);
    }

    // Puts `item` in the world at `pos` the way enemies drop their pickups.
    void drop(SpriteItemNew* item, engine::Point pos) {
        item->setPosition(pos);
        m_layer->addChildCollisionNode(item);
        m_layer->addChild(item, 92);
    }

    // Frames of `item` from its drop at `pos` until it is gone (collected or fallen off),
    // at most `frames`. Samples go into `out`, whose room is made beforehand.
    void follow(SpriteItemNew* item, engine::Point pos, int frames, std::vector<Sample>& out) {
        out.clear();
        seed();
        drop(item, pos);
        for (int i = 0; i < frames && item->getParent(); ++i) {
            step();
            Sample s;
            s.x = item->getPositionX();
            s.y = item->getPositionY();
            s.shown = item->isVisible();
            s.inWorld = item->getCollisionWorld() != nullptr;
            s.picture = item->getTexture();
            s.frame = item->displayFrame();
            for (engine::Node* child : item->getChildren()) s.ringTurn += child->getRotation();
            out.push_back(s);
        }
    }

    // A whole life of a pickup: a coin pulled in and collected by the plane, a wandering
    // bomb touched after a while, during which the battle paused and resumed.
    void live(SpriteItemNew* item, std::vector<Sample>& out) {
        const bool coin = !item->isWandering();
        follow(item, coin ? engine::Point(300, 450) : engine::Point(270, 900), coin ? 240 : 90,
               out);
        if (item->getParent()) {
            item->setUnBeatable(true);
            item->onPauseGame(true);
            step(3);
            item->onPauseGame(false);
            item->OnCollisionedByUnit(m_hero);
            step(2);
        }
        ASSERT_EQ(item->getParent(), nullptr) << item->getItemName() << " is still there";
    }

    DropItemFactory& factory() { return m_layer->getDropItems(); }

    SpriteHero* m_hero = nullptr;
};

TEST_F(DropItemFactoryTest, APickupBackFromTheBattleStartsAndPlaysLikeANewOneAllocatingNothing) {
    for (const char* kind : {"coin_01", "item_bomb"}) {
        SCOPED_TRACE(kind);
        std::vector<Sample> first, again;
        first.reserve(400);
        again.reserve(400);
        SpriteItemNew* item = factory().obtain(kind);
        ASSERT_NE(item, nullptr);
        const std::string fresh = describe(item);
        live(item, first);
        EXPECT_FALSE(first.empty());

        // The same pickup comes back, as it was when new, and its second life is its
        // first again, frame by frame, with nothing allocated from the drop on.
        const std::uint64_t before = engine::allocationsOnThisThread();
        SpriteItemNew* reused = factory().obtain(kind);
        ASSERT_EQ(reused, item);
        live(reused, again);
        const std::uint64_t allocated = engine::allocationsOnThisThread() - before;
        EXPECT_EQ(allocated, 0u);
        EXPECT_EQ(again, first);
        ASSERT_EQ(factory().obtain(kind), item);
        EXPECT_EQ(describe(item), fresh);

        // And a pickup made from scratch plays the same life.
        engine::RefPtr<SpriteItemNew> made(SpriteItemNew::create(kind));
        std::vector<Sample> scratch;
        live(made.get(), scratch);
        EXPECT_EQ(scratch, first);
    }
    EXPECT_EQ(g_GlobalAppData.getGold(), 3 * 5);
    EXPECT_EQ(g_GlobalAppData.getBomb(), 3);
}

TEST_F(DropItemFactoryTest, PickupsInUseAreNotHandedOutAndMissingPicturesGiveNone) {
    SpriteItemNew* a = factory().obtain("coin_01");
    ASSERT_NE(a, nullptr);
    drop(a, {100, 800});
    SpriteItemNew* b = factory().obtain("coin_01");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    drop(b, {400, 800});
    // Another kind never gets one of these, even once they are free.
    a->EndMove();
    EXPECT_NE(factory().obtain("item_bomb"), a);
    EXPECT_EQ(factory().obtain("coin_01"), a);

    const std::size_t made = factory().size();
    EXPECT_EQ(factory().obtain("coin_99"), nullptr);
    EXPECT_EQ(factory().obtain(""), nullptr);
    EXPECT_EQ(factory().size(), made);

    // Made ahead of the drops: the next ones come without a pickup being made, and a
    // kind that runs out makes half as many again as it has (5 coins: 2 more).
    factory().reserve("coin_01", 4);
    EXPECT_EQ(factory().size(), made + 3);
    for (int i = 0; i < 4; ++i) drop(factory().obtain("coin_01"), {270, 800});
    EXPECT_EQ(factory().size(), made + 3);
    drop(factory().obtain("coin_01"), {270, 800});
    EXPECT_EQ(factory().size(), made + 6);
    std::vector<engine::RefPtr<SpriteItemNew>> held;
    held.reserve(2);
    const std::uint64_t before = engine::allocationsOnThisThread();
    for (int i = 0; i < 2; ++i) held.emplace_back(factory().obtain("coin_01"));
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(factory().size(), made + 6);
}

}  // namespace

// A level made ready has the pickups of its busiest moments: a spent shield turning a
// screen of enemy bullets into coins at once (88 in the gates) while a falling plane
// leaves its bombs. Dropping them all in one frame makes nothing, and each is as a new
// pickup is.
TEST_F(DropItemFactoryTest, ALevelMadeReadyDropsAScreenOfCoinsAndAPlanesBombsWithoutMaking) {
    factory().reserveFor(*map());
    const std::size_t made = factory().size();
    engine::RefPtr<SpriteItemNew> newCoin(SpriteItemNew::create(kCoinSmall));
    engine::RefPtr<SpriteItemNew> newBomb(SpriteItemNew::create(kItemBomb));
    ASSERT_NE(newCoin.get(), nullptr);
    ASSERT_NE(newBomb.get(), nullptr);
    const std::string coin = describe(newCoin.get()), bomb = describe(newBomb.get());

    // Counted around the drops only: describing one allocates.
    std::uint64_t allocated = 0;
    auto dropOne = [&](const char* kind, engine::Point at, const std::string* asNew) {
        std::uint64_t mark = engine::allocationsOnThisThread();
        SpriteItemNew* item = factory().obtain(kind);
        allocated += engine::allocationsOnThisThread() - mark;
        ASSERT_NE(item, nullptr);
        if (asNew) {
            EXPECT_EQ(describe(item), *asNew);
        }
        mark = engine::allocationsOnThisThread();
        drop(item, at);
        allocated += engine::allocationsOnThisThread() - mark;
    };
    for (int i = 0; i < 88; ++i) {
        dropOne(kCoinSmall, {static_cast<float>(5 * i), 600}, i == 87 ? &coin : nullptr);
    }
    for (int i = 0; i < 3; ++i) dropOne(kItemBomb, {270, 300}, i == 2 ? &bomb : nullptr);
    EXPECT_EQ(allocated, 0u);
    EXPECT_EQ(factory().size(), made);
}

/*
 * Checks that an enemy taken back from the pool cannot be told from one just created, and that
 * reusing it allocates nothing. State is compared as text: one helper prints an enemy at rest,
 * another prints one frame of its flight. The first test kills an enemy, obtains the same object
 * again and flies it beside a new one; the second has the layer stock the pool for a level and
 * compares two identical waves. Order matters: a returned enemy comes back only after further
 * frames, and the random generator is seeded before each wave.
 */
#include "Classes/SpriteUnit/SpriteMonsterPool.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/GameConstants.h"
#include "Classes/SpriteUnit/GameMapControler.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "Classes/SpriteUnit/SpriteMonsterGroup.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "engine/armature/Armature.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleEmitter.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

// Everything a new enemy shows through its getters, and each child (pointers only where a
// new one has none).
std::string describe(SpriteMonster* e) {
    // Addresses differ between two equal enemies, so for the objects each one has to itself only
    // presence is printed. The texture, and each skill further down, are printed by address
    // instead: there the two enemies must share the very same object.
    auto nullness = [](const void* p) { return p ? "set" : "null"; };
    std::string text = engine::format(
        "id %d kind %d model %s at (%.2f, %.2f) turn %.2f scale %.2f %.2f skew %.2f %.2f "
        "anchor %.2f %.2f size %.1f %.1f shown %d opacity %d colour %d %d %d z %d tag %d "
        "running %d parent %s picture %p frame %s rect %.1f %.1f %.1f %.1f flip %d %d "
        "actions %zu timers %d %d %d user %s ",
        e->getObjectID(), e->getModelKind(), e->modelName().c_str(), e->getPositionX(),
        e->getPositionY(), e->getRotation(), e->getScaleX(), e->getScaleY(), e->getSkewX(),
        e->getSkewY(), e->getAnchorPoint().x, e->getAnchorPoint().y, e->getContentSize().width,
        e->getContentSize().height, e->isVisible(), e->getOpacity(), e->getColor().r,
        e->getColor().g, e->getColor().b, e->getZOrder(), e->getTag(), e->isRunning(),
        nullness(e->getParent()), static_cast<void*>(e->getTexture()), nullness(e->displayFrame()),
        e->getTextureRect().origin.x, e->getTextureRect().origin.y, e->getTextureRect().size.width,
        e->getTextureRect().size.height, e->isFlipX(), e->isFlipY(), e->numberOfRunningActions(),
        e->isScheduled(engine::schedule_selector(&SpriteMonster::exeAction)),
        e->isScheduled(engine::schedule_selector(&SpriteMonster::finishAction)),
        e->isScheduled(engine::schedule_selector(&SpriteUnit::showNormalStyle)),
        nullness(e->getUserObject()));
    text += engine::format(
        "world %s particle %u boss %d level %d life %.2f/%.2f unbeatable %d collidable %d "
        "impact %d targetable %d magnetable %d group %d damage %.2f move %d config level %d "
        "destroy %s/%s scale %.2f score %d shape %d offset %.2f %.2f radius %.2f box %.1f %.1f "
        "%.1f %.1f normal %s transform %s name '%s' story '%s' desc '%s' blood %d paths %zu ",
        nullness(e->getCollisionWorld()), e->getParticle(), e->getIsBoss(), e->getCurrLevel(),
        e->getCurrLife(), e->getConfigLife(), e->getUnBeatable(), e->getCollisonable(),
        e->getImpact(), e->getTargetable(), e->getMagnetable(), static_cast<int>(e->getUnitGroup()),
        e->getAttackDamage(), e->getMoveAct(), e->getConfigLevel(), e->getDestroyEffect().c_str(),
        e->getDestroySound().c_str(), e->getDataScale(), e->getScore(),
        static_cast<int>(e->getCollisionShapeType()), e->getCollisionCenterOffset().x,
        e->getCollisionCenterOffset().y, e->getCollisionRadius(), e->getCollisionRect().origin.x,
        e->getCollisionRect().origin.y, e->getCollisionRect().size.width,
        e->getCollisionRect().size.height, nullness(e->getNormalAction()),
        nullness(e->getTransformAction()), e->getName().c_str(), e->getStory().c_str(),
        e->getDesc().c_str(), e->getBlood(), e->getMovementAIVec().size());
    text += engine::format(
        "fire %d start %d attach %s path %s controllers %zu last (%.2f, %.2f) debug %s "
        "step %d body %s mode %d wave %s aura %s skills",
        e->getIsFire(), e->getIsStartFire(), nullness(e->m_AttachNode),
        nullness(e->getCurrMovementAI()), e->getSkillAIBaseVec().size(), e->getLastPos().x,
        e->getLastPos().y, nullness(e->getDebugRectSpr()), e->getActionStep(),
        nullness(e->getArmature()), e->getMoveMode(), nullness(e->getMoveGroup()),
        nullness(e->getSpecialEffect()));
    // The FightSkill records are made per enemy, so the text holds the Skill behind each record
    // and its delay. The list order is part of the comparison.
    for (FightSkill* skill : e->m_Skills) {
        text += engine::format(" [%p %.2f]", static_cast<void*>(skill->getSkill()),
                               skill->getSkillDelayTime());
    }
    text += " steps";
    for (UnitAction* step : e->m_ActionSteps) {
        text +=
            engine::format(" [%s %.2f]", step->getActionName().c_str(), step->getActionDelayTime());
    }
    text += " children";
    // Asking for the debug label here would create it as a child and change the enemy being
    // described, so getDebugLabel is left out of the text.
    for (engine::Node* child : e->getChildren()) {
        text += engine::format(" [z %d tag %d shown %d]", child->getZOrder(), child->getTag(),
                               child->isVisible());
    }
    return text;
}

// One frame of an enemy in flight, relative to `origin`: where it is, what it shows, its
// children in order and every bullet of its weapons.
std::string frameOf(SpriteMonster* e, engine::Point origin, bool bullets = true) {
    // With origin (200, 700) an enemy at (200, 610) prints as (0.000, -90.000). The texture goes
    // in by address, so a different banking picture shows up even where the sizes match.
    std::string text =
        engine::format("at (%.3f, %.3f) picture %p rect %.1f %.1f life %.2f children",
                       e->getPositionX() - origin.x, e->getPositionY() - origin.y,
                       static_cast<void*>(e->getTexture()), e->getTextureRect().size.width,
                       e->getTextureRect().size.height, e->getCurrLife());
    for (engine::Node* child : e->getChildren()) {
        text += engine::format(" [z %d]", child->getZOrder());
        if (auto* aura = dynamic_cast<engine::ParticleEmitter*>(child)) {
            text += engine::format(" aura %zu", aura->getParticleCount());
        }
        if (auto* body = dynamic_cast<engine::Armature*>(child)) {
            text += engine::format(" %s@%.2f", body->getAnimation()->getCurrentMovementID().c_str(),
                                   body->getAnimation()->getCurrentFrame());
        }
    }
    for (SkillAIBase* controller : e->getSkillAIBaseVec()) {
        if (!bullets) break;
        for (engine::Ref* ref : *controller->getSkillEffect()) {
            auto* emitter = static_cast<SkillEffectBase*>(ref);
            text += engine::format(" emitter %zu:", emitter->getParticleCount());
            // Particles are printed in the emitter's own order, so two emitters match only if they
            // hold the same bullets in the same order.
            for (const engine::Particle& p : emitter->particles()) {
                const engine::Point at = emitter->particlePosition(p);
                text += engine::format(" (%.3f, %.3f)", at.x - origin.x, at.y - origin.y);
            }
        }
    }
    return text;
}

// Prints what a used carrier could bring along, such as position, picture, children, running
// actions and tag. Parent and z order are left out, because the caller compares a sprite already
// in the layer with a new one that has no parent.
std::string describeCarrier(engine::Sprite* s) {
    return engine::format(
        "at (%.2f, %.2f) anchor %.2f %.2f size %.1f %.1f turn %.2f scale %.2f "
        "shown %d opacity %d picture %p children %zu actions %zu tag %d",
        s->getPositionX(), s->getPositionY(), s->getAnchorPoint().x, s->getAnchorPoint().y,
        s->getContentSize().width, s->getContentSize().height, s->getRotation(), s->getScale(),
        s->isVisible(), s->getOpacity(), static_cast<void*>(s->getTexture()), s->getChildrenCount(),
        s->numberOfRunningActions(), s->getTag());
}

class SpriteMonsterPoolTest : public BattleFixtureTablesTest {
protected:
    SpriteMonsterPool& pool() { return m_layer->getEnemies(); }

    // In the world at `pos` as a wave puts its enemies there, with an aura (any particle
    // file) and a carried sprite.
    void spawn(SpriteMonster* enemy, engine::Point pos) {
        enemy->addSpecial("path/wave8");
        // The world is set before the enemy enters the layer, since entering a running scene
        // registers a unit with the world it has by then.
        enemy->setCollisionWorld(m_layer);
        // Direction is taken from the last position to the new one. Starting both at the same
        // point keeps the first move from being measured from a stale place, which could choose
        // the wrong banking picture.
        enemy->setLastPos(pos);
        enemy->setPosition(pos);
        m_layer->addChild(enemy, 0);
        m_layer->addChildCollisionNode(enemy);
        engine::Sprite* carrier = pool().obtainCarrier();
        m_layer->addChild(carrier, kWaveAttachZOrder);
        enemy->m_AttachNode = carrier;
    }
};

TEST_F(SpriteMonsterPoolTest, AnEnemyBackFromThePoolIsANewOneAndFliesLikeIt) {
    // A picture, one firing slow bullets and a skeletal body with its animation steps.
    for (int id : {101, 103, 102}) {
        SCOPED_TRACE(id);
        // Held by a plain pointer: a RefPtr would keep a reference, and the enemy could not return
        // to the pool when it is killed below.
        SpriteMonster* first = pool().obtain(id);
        ASSERT_NE(first, nullptr);
        const std::string fresh = describe(first);
        EXPECT_EQ(fresh, describe(SpriteMonster::create(id)));
        spawn(first, {200, 700});
        Movement leg;
        leg.setPlistName("path/leg");
        leg.setDelayTime(3);
        leg.setStartSpeed(60);
        leg.setStartAngle(-90);
        first->exeMovementAI(&leg);
        // Half of the 3 s path at 60 units per second, so the enemy is killed about 90 units down
        // with its movement still running.
        run(1.5f);
        // Fetched now, as the enemy may not be touched after the kill. The position given to it
        // next must be gone when the carrier is used again.
        auto* carrier = static_cast<engine::Sprite*>(first->m_AttachNode);
        carrier->setPosition(first->getPosition());
        // A life worth remembering: hurt, made unbeatable, moved, banked, then shot down.
        first->BeAttacked(1);
        first->setUnBeatable(true);
        first->setCollisionRadius(99);
        first->setTag(7);
        first->setOpacity(3);
        first->setUnBeatable(false);
        first->BeAttacked(100);  // its last reference goes (not to be touched again)
        EXPECT_EQ(pool().idleCount(id), 1u);
        // Not in the frame it went back: something of that frame may still point at it.
        EXPECT_NE(pool().obtain(id), first);
        step();
        step();

        // Obtaining is measured by itself; the text built afterwards allocates and must stay
        // outside the two readings.
        std::uint64_t mark = engine::allocationsOnThisThread();
        SpriteMonster* again = pool().obtain(id);
        EXPECT_EQ(engine::allocationsOnThisThread() - mark, 0u);
        // Without this the comparison would prove little, since an enemy created on the spot would
        // match the text as well.
        ASSERT_EQ(again, first);
        engine::RefPtr<SpriteMonster> reused(again);
        EXPECT_EQ(describe(reused.get()), fresh);
        // Side by side on the same path (one over the other: float sums differ elsewhere):
        // the same flight, pictures and bullets.
        const engine::Point start{200, 700};
        mark = engine::allocationsOnThisThread();
        spawn(reused.get(), start);
        reused->exeMovementAI(&leg);
        // Its skeletal body is the first one's and its carried sprite one taken back, both
        // made as new.
        EXPECT_EQ(engine::allocationsOnThisThread() - mark, 0u);
        EXPECT_EQ(describeCarrier(carrier), describeCarrier(engine::Sprite::create()));
        engine::RefPtr<SpriteMonster> made(SpriteMonster::create(id));
        EXPECT_EQ(describe(made.get()), fresh);
        spawn(made.get(), start);
        made->exeMovementAI(&leg);
        std::size_t bullets = 0;
        // 150 frames are 2.5 s at 60 per second, within the 3 s path, so neither enemy reaches its
        // end and leaves during the comparison.
        for (int frame = 0; frame < 150; ++frame) {
            step();
            ASSERT_EQ(frameOf(reused.get(), start), frameOf(made.get(), start))
                << "frame " << frame;
            for (SkillAIBase* c : made->getSkillAIBaseVec()) {
                for (engine::Ref* ref : *c->getSkillEffect()) {
                    // Bullets alive are added up in each frame, so one bullet can count many
                    // times; only whether the sum is zero matters.
                    bullets += static_cast<SkillEffectBase*>(ref)->getParticleCount();
                }
            }
        }
        // Shows that enemy 103 really had bullets to compare, and that the two others fired none.
        EXPECT_EQ(bullets > 0, id == 103);
        made->removeFromCollisionWorld();
        reused->removeFromCollisionWorld();
    }
}

TEST_F(SpriteMonsterPoolTest, AWaveMadeAheadSpawnsWithoutAllocatingAndFliesAsTheFirst) {
    // Two waves of two firing enemies with an aura (any particle file), the second once the
    // first has gone.
    for (float at : {0.0f, 5.0f}) {
        group(103, 2, at, {270, 900}, {{1, "path/wave8"}, {1.5f, "path/leg"}})
            ->setSpecial("path/leg");
    }
    GameMap* level = map();
    m_layer->makeReadyFor(*level);
    // Two waves of two enemies give 4, with a carrier for each. The stock covers the whole level,
    // although the second wave starts after the first has gone.
    EXPECT_EQ(pool().idleCount(103), 4u);
    EXPECT_EQ(pool().idleCarriers(), 4u);
    // Seeded before the controller exists, so that whatever the first wave draws starts from the
    // same point as after the second seeding.
    engine::Random::shared().seed(5);
    GameMapControler* controller = GameMapControler::create(level, m_layer);
    ASSERT_NE(controller, nullptr);
    m_layer->addChild(controller);
    struct Flight {
        std::vector<SpriteMonster*> enemies;
        std::vector<std::string> frames;  // from its first enemy on
        std::uint64_t allocations = 0;
    };
    Flight flights[2];
    for (int frame = 0; frame < 10 * 60; ++frame) {
        // The second wave is launched at 5 s; nothing draws between the two.
        if (frame == 5 * 60 - 10) engine::Random::shared().seed(5);
        // The switch comes at frame 290, ten frames before the launch at 300, so the launch itself
        // is counted with the second wave. The first wave must be gone by then, or its enemies
        // would be entered in the second record as well.
        Flight& flight = flights[frame < 5 * 60 - 10 ? 0 : 1];
        const std::uint64_t mark = engine::allocationsOnThisThread();
        step();
        // Only the step is measured: the strings and vectors filled below allocate on their own.
        flight.allocations += engine::allocationsOnThisThread() - mark;
        engine::Array* enemies = m_layer->getGroupUnits(GroupMonster);
        // Frames without enemies are skipped, so index 0 is the first frame with an enemy in both
        // records, however long the wait before it.
        if (enemies->empty()) continue;
        std::string at;
        for (engine::Ref* ref : *enemies) {
            auto* enemy = static_cast<SpriteMonster*>(ref);
            if (std::find(flight.enemies.begin(), flight.enemies.end(), enemy) ==
                flight.enemies.end()) {
                flight.enemies.push_back(enemy);
            }
            at += frameOf(enemy, {}, false) + "; ";
        }
        flight.frames.push_back(at);
    }
    ASSERT_EQ(flights[0].enemies.size(), 2u);
    ASSERT_EQ(flights[1].enemies.size(), 2u);
    EXPECT_GT(flights[1].frames.size(), 60u);
    ASSERT_EQ(flights[1].frames.size(), flights[0].frames.size());
    for (std::size_t i = 0; i < flights[0].frames.size(); ++i) {
        ASSERT_EQ(flights[1].frames[i], flights[0].frames[i]) << "frame " << i;
    }
    // Its enemies were made with the level: the second wave makes nothing.
    EXPECT_EQ(flights[1].allocations, 0u);
    EXPECT_EQ(units(GroupMonster), 0u);
}

}  // namespace

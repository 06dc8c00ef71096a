/*
 * Checks that a trip to the background leaves a running battle paused behind a single pause menu,
 * even when the trip is repeated.
 */
#include "Classes/AppDelegate.h"

#include <gtest/gtest.h>

#include "Classes/GameConstants.h"
#include "engine/director/Director.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

using BackgroundPauseTest = Battle2Test;

// Going to the background opens the pause menu of a running battle, once.
TEST_F(BackgroundPauseTest, TheBackgroundPausesARunningBattleOnly) {
    addHero({270, 200});
    AppDelegate app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(m_layer->getIsGamePause());
    ASSERT_NE(m_layer->getChildByTag(kPauseMenuTag), nullptr);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // getChildByTag returns just one child and would miss a duplicate, so the menus are counted
    // over all children.
    int menus = 0;
    for (engine::Node* child : m_layer->getChildren()) menus += child->getTag() == kPauseMenuTag;
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(engine::Director::shared().isAnimating());
}

}  // namespace

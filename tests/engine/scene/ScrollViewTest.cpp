/*
 * Drives a scroll view with queued touches and stepped frames, then checks its offset, zoom,
 * bounce and delegate calls; a last test renders it to check clipping. The content offset is the
 * container's place relative to the view, so vertical scrolling of tall content runs from view
 * height minus content height up to 0. Queued touches are followed by a frame before their result
 * is read. The dispatcher and director are shared objects, which the fixture resets after each
 * test.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/ScrollViewDelegate.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {
namespace {

// Counts the callbacks, so tests can tell a single jump from a run of animated steps.
struct Recorder : ScrollViewDelegate {
    int scrolls = 0;
    int zooms = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        // A 200×300 view at (100, 100) onto 200×900 of content, scrolling vertically.
        view = ScrollView::create({200, 300});
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize({200, 900});
        // The view is given the address of a fixture member, which outlives the test body and the
        // resets in TearDown.
        view->setDelegate(&recorder);
        scene->addChild(view);
        Director::shared().runWithScene(scene);
        Director::shared().step();
    }
    void TearDown() override {
        // Both objects outlive the test, so leftover delegates or a running scene would carry over
        // into the next one.
        TouchDispatcher::shared().removeAllDelegates();
        Director::shared().reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::shared().step();
    }
    // Drags a finger from `from` in `steps` frame-sized moves of `by` each, then lifts it.
    void drag(const Point& from, const Point& by, int steps, bool lift = true) {
        TouchDispatcher& d = TouchDispatcher::shared();
        d.queue(TouchDispatcher::Phase::Began, 1, from);
        frames(1);
        Point p = from;
        for (int i = 0; i < steps; ++i) {
            p += by;
            d.queue(TouchDispatcher::Phase::Moved, 1, p);
            frames(1);
        }
        // With lift false the finger stays down, and the caller has to queue Ended before another
        // drag reuses id 1.
        if (lift) {
            d.queue(TouchDispatcher::Phase::Ended, 1, p);
            frames(1);
        }
    }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Recorder recorder;
};

TEST_F(ScrollViewTest, OffsetsRangeOverTheContentAndTellTheDelegate) {
    EXPECT_EQ(view->getContentSize(), Size(200, 900));
    // 300 - 900 = -600 brings the content's top to the view's top; 0 lines up the bottoms.
    EXPECT_EQ(view->minContainerOffset(), Point(0, -600));
    EXPECT_EQ(view->maxContainerOffset(), Point(0, 0));
    view->setContentOffset({0, -600});
    EXPECT_EQ(view->getContentOffset(), Point(0, -600));
    EXPECT_EQ(recorder.scrolls, 1);

    view->setContentOffset({0, -300}, true);
    EXPECT_EQ(view->getContentOffset(), Point(0, -600));  // animates over the next frames
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Point(0, -300));
    // One call came from the jump above, so more than 3 means the animation reported several steps
    // of its own.
    EXPECT_GT(recorder.scrolls, 3);

    // Children added to the view live in the container, in content coordinates.
    Node* row = Node::create();
    view->addChild(row);
    EXPECT_EQ(row->getParent(), view->getContainer());

    // Content shorter than the view sits at its top.
    view->setContentSize({200, 100});
    // 300 - 100 = 200 for both limits, which leaves no range to scroll.
    EXPECT_EQ(view->minContainerOffset(), Point(0, 200));
    EXPECT_EQ(view->maxContainerOffset(), Point(0, 200));
}

TEST_F(ScrollViewTest, DraggingMovesAlongTheDirectionAndGlidesToARest) {
    view->setContentOffset({0, -600});
    drag({200, 200}, {5, 10}, 20, false);
    // The first few units only arm the drag; then the content follows, vertically only.
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(view->isTouchMoved());
    const Point held = view->getContentOffset();
    EXPECT_EQ(held.x, 0);
    // The finger rose 20 × 10 = 200 units, so following it fully would reach -400; the bounds -450
    // and -399 leave room for what arming the drag used up.
    EXPECT_GT(held.y, -600 + 150);
    EXPECT_LT(held.y, -600 + 201);
    // Lifted where the last move ended, so the release adds no movement and what follows is the
    // glide.
    TouchDispatcher::shared().queue(TouchDispatcher::Phase::Ended, 1, {300, 400});
    frames(1);
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->isMoving());
    frames(240);
    EXPECT_FALSE(view->isMoving());
    EXPECT_GT(view->getContentOffset().y, held.y);  // glided on
    EXPECT_LE(view->getContentOffset().y, 0);

    // Touches outside the view are not taken.
    const Point before = view->getContentOffset();
    drag({50, 50}, {0, 10}, 10);
    EXPECT_EQ(view->getContentOffset(), before);
}

TEST_F(ScrollViewTest, BounceOverscrollsAndSpringsBackWhileNoBounceStopsAtTheEdge) {
    view->setContentOffset({0, 0});
    drag({200, 200}, {0, 10}, 15);  // pulls past the top edge
    frames(120);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));

    view->setBounceable(false);
    drag({200, 200}, {0, 10}, 10, false);
    // Checked while the finger is still down, so it shows a hard stop and not a finished spring
    // back.
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    TouchDispatcher::shared().queue(TouchDispatcher::Phase::Ended, 1, {200, 300});
    frames(1);

    view->setBounceable(true);
    drag({200, 200}, {0, 10}, 10, false);
    EXPECT_GT(view->getContentOffset().y, 0);  // overshoot while held
    TouchDispatcher::shared().queue(TouchDispatcher::Phase::Ended, 1, {200, 300});
    frames(120);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, ZoomKeepsTheCentreAndTellsTheDelegate) {
    view->setDirection(ScrollView::Direction::Both);
    view->setContentOffset({0, -300});
    view->setZoomScale(2);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
    EXPECT_EQ(recorder.zooms, 1);
    // The content point under the view centre (100, 150) was (100, 450); it still is.
    const Point o = view->getContentOffset();
    // Solved for the offset, the two checks give (100 - 200, 150 - 900) = (-100, -750).
    EXPECT_FLOAT_EQ(o.x + 100 * 2, 100);
    EXPECT_FLOAT_EQ(o.y + 450 * 2, 150);
    view->setZoomScale(10);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2);  // clamped to the maximum
}

TEST_F(ScrollViewTest, TwoFingersPinchZoom) {
    view->setDirection(ScrollView::Direction::Both);
    TouchDispatcher& d = TouchDispatcher::shared();
    d.queue(TouchDispatcher::Phase::Began, 1, {180, 250});
    d.queue(TouchDispatcher::Phase::Began, 2, {220, 250});
    frames(1);
    // The fingers go from 40 to 80 units apart, and their midpoint stays at (200, 250), the middle
    // of the view.
    d.queue(TouchDispatcher::Phase::Moved, 1, {160, 250});
    d.queue(TouchDispatcher::Phase::Moved, 2, {240, 250});
    frames(1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2);  // fingers twice as far apart
    EXPECT_GE(recorder.zooms, 1);
    d.queue(TouchDispatcher::Phase::Ended, 1, {160, 250});
    d.queue(TouchDispatcher::Phase::Ended, 2, {240, 250});
    frames(1);
    EXPECT_FALSE(view->isDragging());
}

using ScrollViewDrawTest = GlTest;

TEST_F(ScrollViewDrawTest, ContentIsClippedToTheViewWithAnOptionalBackdrop) {
    Scene* scene = Scene::create();
    ScrollView* view = ScrollView::create({200, 300});
    view->setPosition(100, 100);
    // At 600×900 the layer is larger than the 200×300 view, so without clipping it would cover
    // both outer probes, which lie 50 units past the right and top edges.
    view->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 600, 900));
    scene->addChild(view);
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 150, 150), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(img, 350, 150), {0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(img, 150, 450), {0, 0, 0, 255}));

    // The red layer is removed so that blue inside the view can come only from the backdrop.
    view->getContainer()->removeAllChildren();
    view->setBackdropEnabled(true);
    view->setBackdropColor({0, 0, 255, 255});
    img = renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(img, 150, 150), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(pixelAt(img, 350, 150), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::testing

/*
 * Checks how the shared view maps window pixels, with y growing downwards, to design units, with y
 * growing upwards, and which viewport each policy gives. Each test sets a frame size or a design
 * size and reads the result back. The view outlives the tests, so the fixture restores both sizes
 * to 540 × 960 after each one.
 */
#include "engine/director/GLView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/director/Director.h"

namespace engine {
namespace {

class GLViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        view.setFrameSize(540, 960);
        view.setDesignResolutionSize(540, 960, ResolutionPolicy::ExactFit);
    }
    GLView& view = GLView::shared();
};

TEST_F(GLViewTest, ExactFitMapsWindowPixelsToDesignUnitsWithYUp) {
    struct Case {
        const char* what;
        Size frame;
        Point window;
        Point design;
    };
    // For the stretched square the axes scale apart: pixel (500, 250) gives x = 500 × 540 / 1000 =
    // 270 and y = 960 − 250 × 960 / 1000 = 720.
    const Case cases[] = {
        {"same size, top-left", {540, 960}, {0, 0}, {0, 960}},
        {"same size, bottom-right", {540, 960}, {540, 960}, {540, 0}},
        {"double, centre", {1080, 1920}, {540, 960}, {270, 480}},
        {"double, near the top", {1080, 1920}, {100, 20}, {50, 950}},
        {"stretched square", {1000, 1000}, {500, 250}, {270, 720}},
        {"stretched square, bottom-left", {1000, 1000}, {0, 1000}, {0, 0}},
    };
    for (const Case& c : cases) {
        view.setFrameSize(c.frame.width, c.frame.height);
        view.setDesignResolutionSize(540, 960, ResolutionPolicy::ExactFit);
        const Point p = view.windowToDesign(c.window);
        EXPECT_NEAR(p.x, c.design.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.y, c.design.y, 1e-3f) << c.what;
        // Exact fit covers the whole window, stretched per axis.
        EXPECT_EQ(view.getViewportRect(), (Rect{0, 0, c.frame.width, c.frame.height})) << c.what;
        EXPECT_FLOAT_EQ(view.getScaleX(), c.frame.width / 540) << c.what;
        EXPECT_FLOAT_EQ(view.getScaleY(), c.frame.height / 960) << c.what;
    }
}

TEST_F(GLViewTest, ShowAllKeepsTheAspectWithBars) {
    view.setFrameSize(1000, 960);
    view.setDesignResolutionSize(540, 960, ResolutionPolicy::ShowAll);
    // The smaller scale wins, min(1000 / 540, 960 / 960) = 1, so the picture stays 540 wide and
    // the spare 460 pixels become two bars of 230.
    EXPECT_EQ(view.getViewportRect(), (Rect{230, 0, 540, 960}));
    const Point p = view.windowToDesign({230 + 270, 480});
    EXPECT_NEAR(p.x, 270, 1e-3f);
    EXPECT_NEAR(p.y, 480, 1e-3f);
}

TEST_F(GLViewTest, DesignSizeIsTheDirectorsWinSizeAndBadSizesAreIgnored) {
    view.setDesignResolutionSize(320, 480, ResolutionPolicy::ExactFit);
    EXPECT_EQ(Director::shared().getWinSize(), (Size{320, 480}));
    // One zero or negative side is enough for the call to leave the earlier 320 × 480 in place.
    view.setDesignResolutionSize(0, 480, ResolutionPolicy::ExactFit);
    view.setDesignResolutionSize(320, -1, ResolutionPolicy::ExactFit);
    EXPECT_EQ(Director::shared().getWinSize(), (Size{320, 480}));
    // A window minimised to nothing must not turn every touch into NaN or infinity.
    view.setFrameSize(0, 0);
    const Point p = view.windowToDesign({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace engine

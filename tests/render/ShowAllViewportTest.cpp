/*
 * Checks the arithmetic that fits a 1280x720 design area into a window, without opening one.
 * compute() gives a centred rectangle at the largest scale that fits, and the two conversions map
 * between window pixels, with y down, and design points, with y up. The cases cover bars on either
 * side, rounding, agreement with SceneRunner's input mapping, points on the bars and an empty
 * window.
 */
#include "engine/render/ShowAllViewport.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"

namespace {

using engine::Point;
using engine::ShowAllViewport;
using engine::Size;

// x and y are the viewport's lower-left corner, with y counted from the bottom of the framebuffer.
struct Case {
    int fbWidth, fbHeight;
    int x, y, width, height;  // expected viewport
};

TEST(ShowAllViewport, LetterboxesEveryWindowShape) {
    // The smaller of width / 1280 and height / 720 sets the scale. For 801x600 the width decides:
    // 801 * 720 / 1280 = 450.56 rounds to 451, and half of the remaining 149 rows is 74, rounded
    // down.
    const Size design{1280, 720};
    const Case cases[] = {
        {1280, 720, 0, 0, 1280, 720},     // exact
        {2560, 1440, 0, 0, 2560, 1440},   // high-DPI double
        {640, 360, 0, 0, 640, 360},       // half
        {1280, 1024, 0, 152, 1280, 720},  // taller: bars top and bottom
        {1920, 720, 320, 0, 1280, 720},   // wider: bars left and right
        {1000, 1000, 0, 218, 1000, 563},  // square: 720 * 1000 / 1280 = 562.5 rounds to 563
        {801, 600, 0, 74, 801, 451},      // odd width
        {100, 1000, 0, 472, 100, 56},     // very tall
    };
    for (const Case& c : cases) {
        // Adds the window shape to any failure message, since all cases share the same checks.
        SCOPED_TRACE(testing::Message() << c.fbWidth << "x" << c.fbHeight);
        ShowAllViewport v = ShowAllViewport::compute(design, c.fbWidth, c.fbHeight);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(v.width, c.width);
        EXPECT_EQ(v.height, c.height);

        // Window corners of the viewport map to the design corners, and back.
        const float top = static_cast<float>(c.fbHeight - c.y - c.height);
        Point topLeft = v.windowPixelToDesign({static_cast<float>(c.x), top});
        EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
        EXPECT_NEAR(topLeft.y, 720.0f, 1e-3f);
        // The far corner hits the design edge even where the height was rounded, so the conversion
        // has to divide by the rounded viewport size.
        Point bottomRight = v.windowPixelToDesign({static_cast<float>(c.x + c.width), top + c.height});
        EXPECT_NEAR(bottomRight.x, 1280.0f, 1e-3f);
        EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
        Point centre = v.windowPixelToDesign({c.fbWidth / 2.0f, c.fbHeight / 2.0f});
        // The viewport centre can be half a pixel away from the window centre after rounding, so
        // the tolerance is one pixel expressed in design points.
        EXPECT_NEAR(centre.x, 640.0f, 1280.0f / c.width);
        EXPECT_NEAR(centre.y, 360.0f, 720.0f / c.height);
        // In some shapes this pixel lies on a bar, so the round trip also shows that neither
        // direction clamps.
        Point back = v.designToWindowPixel(v.windowPixelToDesign({13.0f, 17.0f}));
        EXPECT_NEAR(back.x, 13.0f, 1e-3f);
        EXPECT_NEAR(back.y, 17.0f, 1e-3f);
    }
}

TEST(ShowAllViewport, SceneRunnerMapsInputOntoTheDrawnPixels) {
    // Input goes through the scene runner; drawing through ShowAllViewport. They must agree, also when the
    // window reports coordinates at half the framebuffer's pixels (high-DPI).
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    struct Shape {
        int fbWidth, fbHeight;
        float density;
    };
    for (Shape shape :
         {Shape{1280, 720, 1}, Shape{1000, 1000, 1}, Shape{1920, 720, 1}, Shape{2560, 1600, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << shape.fbWidth << "x" << shape.fbHeight << " density " << shape.density);
        // The runner is told both sizes: the framebuffer in pixels and the window in its own
        // coordinates. For 2560x1600 at density 2 the window is 1280x800.
        runner.setFramePixelSize(Size(static_cast<float>(shape.fbWidth), static_cast<float>(shape.fbHeight)));
        runner.setWindowSize(Size(shape.fbWidth / shape.density, shape.fbHeight / shape.density));
        ShowAllViewport v = ShowAllViewport::compute({1280, 720}, shape.fbWidth, shape.fbHeight);
        // Two opposite corners and one inner point. In shapes with bars the corners fall on them,
        // so both mappings must agree there too.
        for (Point pixel : {Point(0, 0), Point(shape.fbWidth / 2.0f, shape.fbHeight / 3.0f),
                            Point(static_cast<float>(shape.fbWidth), static_cast<float>(shape.fbHeight))}) {
            Point expected = v.windowPixelToDesign(pixel);
            Point mapped = runner.windowToDesign(pixel / shape.density);
            EXPECT_NEAR(mapped.x, expected.x, 1e-3f);
            EXPECT_NEAR(mapped.y, expected.y, 1e-3f);
        }
    }
    // The runner is a singleton that outlives this test, so the last shape's sizes are replaced.
    runner.setFramePixelSize(Size(1280, 720));
    runner.setWindowSize(Size(0, 0));
}

TEST(ShowAllViewport, PixelsOnTheBarsFallOutsideTheDesignArea) {
    ShowAllViewport wide = ShowAllViewport::compute({1280, 720}, 1920, 720);
    // The bars are 320 wide, so pixel 100 maps to 100 - 320 = -220 and pixel 1800 to 1480.
    EXPECT_LT(wide.windowPixelToDesign({100, 360}).x, 0.0f);
    EXPECT_GT(wide.windowPixelToDesign({1800, 360}).x, 1280.0f);
    ShowAllViewport tall = ShowAllViewport::compute({1280, 720}, 1280, 1024);
    // With 152-row bars, row 10 maps to 720 + 142 = 862 and row 1010 to 720 - 858 = -138.
    EXPECT_GT(tall.windowPixelToDesign({640, 10}).y, 720.0f);
    EXPECT_LT(tall.windowPixelToDesign({640, 1010}).y, 0.0f);
}

TEST(ShowAllViewport, MinimisedWindowGivesAnEmptyViewport) {
    ShowAllViewport v = ShowAllViewport::compute({1280, 720}, 0, 0);
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.height, 0);
    // There is no scale to divide by here, so the conversion gives the origin instead of an
    // infinite or undefined value.
    EXPECT_EQ(v.windowPixelToDesign({5, 5}), Point(0, 0));
}

}  // namespace

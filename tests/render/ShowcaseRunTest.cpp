// Runs the real `quarrion` program headless and looks at the screenshot it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "support/TempFolder.h"

namespace {

// Runs quarrion with the arguments (and environment assignments before it); returns its exit status.
int runQuarrion(const std::string& arguments, const std::string& environment = "") {
    std::string command =
        environment + " " + std::string(QUARRION_BINARY_DIR) + "/quarrion " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ShowcaseRun, HeadlessScreenshotShowsTheScene) {
    std::string shot = testsupport::tempDir() + "showcase_run.png";
    std::remove(shot.c_str());
    ASSERT_EQ(runQuarrion("--showcase --headless --frames 30 --seed 7 --screenshot " + shot), 0);
    std::optional<engine::Image> image = engine::Image::decodeFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);
    // The background layer's colour in an empty corner, and the opaque white step of the opacity strip.
    EXPECT_EQ(image->pixel(1270, 710), 0x12162CFFu);
    EXPECT_EQ(image->pixel(323, 381), 0xFFFFFFFFu);
}

TEST(ShowcaseRun, EmbeddedAndDesktopGLDrawTheSameFrame) {
    // Headless runs are deterministic (fixed 1/60 s steps), so the two GL flavours, with their own shader
    // preludes, must agree up to rounding.
    std::string desktop = testsupport::tempDir() + "showcase_desktop.png";
    std::string embedded = testsupport::tempDir() + "showcase_es.png";
    ASSERT_EQ(runQuarrion("--showcase --headless --frames 40 --screenshot " + desktop, "QUARRION_GL=desktop"),
              0);
    ASSERT_EQ(runQuarrion("--showcase --headless --frames 40 --screenshot " + embedded, "QUARRION_GL=es"), 0);
    std::optional<engine::Image> a = engine::Image::decodeFile(desktop);
    std::optional<engine::Image> b = engine::Image::decodeFile(embedded);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->rgba.size(), b->rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a->rgba.size(); ++i)
        differing += std::abs(static_cast<int>(a->rgba[i]) - static_cast<int>(b->rgba[i])) > 2;
    EXPECT_LT(differing, a->rgba.size() / 1000) << differing << " channel values differ";
}

TEST(ShowcaseRun, NoRenderWritesNoScreenshotAndBadOptionsFail) {
    std::string shot = testsupport::tempDir() + "showcase_norender.png";
    std::remove(shot.c_str());
    // A screenshot cannot be taken without drawing: refused up front.
    EXPECT_EQ(runQuarrion("--showcase --headless --no-render --frames 5 --screenshot " + shot), 2);
    EXPECT_FALSE(std::fopen(shot.c_str(), "rb"));
    EXPECT_EQ(runQuarrion("--headless --frames"), 2);
    EXPECT_EQ(runQuarrion("--help"), 0);
}

}  // namespace

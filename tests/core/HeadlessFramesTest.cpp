// A long headless run shows the state of its last frame: what the shell writes after 600 frames is the
// picture of the scene as the frames left it, pixel for pixel the same as that state drawn afresh.
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Move.h"
#include "engine/actions/Rotate.h"
#include "engine/core/Application.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SolidLayer.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

// A background and a square that moves and turns over the run, or that stands where the run leaves it.
class SquareApplication : public Application {
  public:
    explicit SquareApplication(bool moving) : moving_(moving) {}
    bool launched() override {
        Scene* scene = Scene::create();
        scene->addChild(SolidLayer::create(Color{20, 40, 90, 255}));
        SolidLayer* square = SolidLayer::create(Color{230, 200, 40, 255}, Size{160, 90});
        square->setPosition(100, 100);
        if (moving_) {
            square->runAction(Move::createBy(10.0f, {700, 350}));
            square->runAction(Rotate::createBy(10.0f, 30.0f));
        } else {
            square->setPosition(800, 450);
            square->setRotation(30.0f);
        }
        scene->addChild(square);
        SceneRunner::instance().runWithScene(scene);
        return true;
    }

  private:
    bool moving_;
};

Image runAndCapture(bool moving, int frames, const std::string& file) {
    SquareApplication app(moving);
    LaunchOptions options;
    options.headless = true;
    options.frames = frames;
    options.seed = 1;
    options.screenshotFile = file;
    EXPECT_EQ(app.run(options), 0);
    std::optional<Image> image = Image::decodeFile(file);
    return image ? *image : Image{};
}

TEST(HeadlessFrames, TheLastOfManyFramesIsTheStateTheyReached) {
    if (Window::current())
        GTEST_SKIP()
            << "another test of this process holds the window; run this test on its own (ctest does)";
    // A folder of this run: other checkouts running this test at the same time write the same file names.
    const testsupport::TempFolder temp("headless-frames");
    ASSERT_TRUE(temp.made());
    const std::string folder = temp.path();
    const Image run = runAndCapture(true, 600, folder + "/headless-run.png");
    const Image still = runAndCapture(false, 1, folder + "/headless-still.png");
    ASSERT_FALSE(run.empty());
    ASSERT_EQ(run.width, still.width);
    ASSERT_EQ(run.height, still.height);
    // The square is drawn whole (about 160 x 90 pixels of its colour) and has left its starting place.
    std::size_t squarePixels = 0;
    for (int y = 0; y < still.height; ++y) {
        for (int x = 0; x < still.width; ++x)
            squarePixels += still.pixel(x, y) == 0xE6C828FFu;
    }
    EXPECT_GT(squarePixels, 160u * 90u * 9 / 10);  // the headless surface is 1280 x 720, one pixel a point
    EXPECT_EQ(run.pixel(run.width * 180 / 1280, run.height * 575 / 720), still.pixel(0, 0));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < run.rgba.size(); ++i)
        differing += run.rgba[i] != still.rgba[i];
    EXPECT_EQ(differing, 0u);
}

}  // namespace

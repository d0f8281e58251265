// The main map's layout, as generated into the resource folder, built and drawn headless half way through
// its timeline. The picture is written to the build folder for a look; the checks below hold for any
// pictures the generator draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Timeline.h"
#include "support/LogCapture.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

TEST(LayoutScreenshot, MainMapMidTimeline) {
    Window* window = testsupport::TestWindow::get();
    ASSERT_NE(window, nullptr);
    const std::string res = QUARRION_RES_DIR;
    if (!std::filesystem::exists(res + "/MainMapScene.csb"))
        GTEST_SKIP() << "resources not generated";
    const std::int64_t baseline = RefCounted::liveObjects();
    FileSystem::instance().addSearchPath(res);
    // As the application shell does: picture names resolve through the search paths.
    TextureCache::instance().setPathResolver([](const std::string& name) {
        std::string path = FileSystem::instance().fullPathFor(name);
        return path.empty() ? name : path;
    });
    {
        testsupport::LogCapture log;
        Retained<Scene> scene(Scene::create());
        Node* root = LayoutReader::createNode("MainMapScene.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        Retained<Timeline> timeline(LayoutReader::createTimeline("MainMapScene.csb"));
        ASSERT_TRUE(timeline);
        timeline->play(0, true);
        timeline->start(root);
        const int half = timeline->duration() / 2;
        for (int i = 0; i < half; ++i)
            timeline->step(1.0f / timeline->fps());

        // The buttons the main map wires are there, of the right kind, with their pictures' sizes.
        for (const char* name : {"Button_guanka_1", "Button_guanka_2", "Button_guanka_3", "Button_gongneng_1",
                                 "Button_gongneng_6", "Button_tianjia_1"}) {
            auto* button = LayoutReader::find<Button>(root, name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_GT(button->contentSize().width, 0.0f) << name;
        }
        EXPECT_NE(LayoutReader::find<ImageView>(root, "Image_yuan_2"), nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.joined();

        Renderer renderer;
        renderer.beginFrame(ShowAllViewport::compute({1280, 720}, 1280, 720));
        scene->visit(renderer, Transform2D::identity(), Color::white(), 255);
        renderer.render();
        Image frame = window->readPixels();
        std::filesystem::create_directories(std::string(QUARRION_BINARY_DIR) + "/screenshots");
        EXPECT_TRUE(frame.savePng(std::string(QUARRION_BINARY_DIR) + "/screenshots/layout_main_map.png"));
        // The background covers the screen: no pixel of the black clear colour in the corners.
        for (auto [x, y] : {std::pair{5, 5}, std::pair{1275, 5}, std::pair{5, 715}, std::pair{1275, 715}}) {
            EXPECT_NE(frame.pixel(x, 719 - y) & 0xFFFFFF00u, 0u) << x << "," << y;
        }
        timeline->stop();
        timeline.reset();
    }
    LayoutReader::clearCache();
    TextureCache::instance().setPathResolver({});
    FileSystem::instance().resetSearchPaths();
    LabelGlyphAtlas::instance().clear();
    SpriteFrameCache::instance().clear();
    TextureCache::instance().clear();
    ProgramCache::instance().clear();
    ReleasePool::instance().drain();
    EXPECT_EQ(RefCounted::liveObjects(), baseline);
}

}  // namespace

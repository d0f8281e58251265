// Every screen's layout built by the engine and drawn headless, half way through its timeline, into
// build/screenshots/layouts/NAME.png for a look. Building must log nothing (every picture and font found),
// and every screen must draw something.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Classes/ResourceManifest.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Timeline.h"
#include "support/LogCapture.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Pictures other tools draw that may not be there yet; a missing one of these is not a fault of a layout.
std::set<std::string> missingExternalPictures(const std::string& res) {
    std::set<std::string> out;
    fs::path list =
        fs::path(QUARRION_TEST_DATA_DIR).parent_path().parent_path() / "res" / "ui" / "external.txt";
    std::ifstream f(list);
    std::string line;
    while (std::getline(f, line)) {
        if (!line.empty() && line[0] != '#' && !fs::exists(res + "/" + line)) {
            out.insert(line);
        }
    }
    return out;
}

TEST(LayoutEngineScreenshot, EveryLayoutBuildsCleanlyAndDraws) {
    Window* window = testsupport::TestWindow::get();
    ASSERT_NE(window, nullptr);
    const std::string res = QUARRION_RES_DIR;
    const std::int64_t baseline = RefCounted::liveObjects();
    FileSystem::instance().addSearchPath(res);
    TextureCache::instance().setPathResolver([](const std::string& name) {
        std::string path = FileSystem::instance().fullPathFor(name);
        return path.empty() ? name : path;
    });
    const auto notYetDrawn = missingExternalPictures(res);
    const std::string outDir = std::string(QUARRION_BINARY_DIR) + "/screenshots/layouts";
    fs::create_directories(outDir);
    int drawn = 0;
    for (const auto& entry : ResourceManifest::entriesOfKind(ResourceManifest::Kind::Layout)) {
        const std::string file = entry.path;
        SCOPED_TRACE(file);
        testsupport::LogCapture log;
        Retained<Scene> scene(Scene::create());
        Node* root = LayoutReader::createNode(file);
        ASSERT_NE(root, nullptr);
        // A floating number or a tip is placed by its screen; show it where it would appear.
        if (file == "GoldTipsNode.csb") {
            root->setPosition({640, 360});
        } else if (file == "beattackLayer.csb") {
            root->setPosition({0, 0});
        }
        scene->addChild(root);
        Retained<Timeline> timeline(LayoutReader::createTimeline(file));
        ASSERT_TRUE(timeline);
        if (timeline->duration() > 0) {
            timeline->play(0, false);
            timeline->start(root);
            for (int i = 0; i < timeline->duration() / 2; ++i) {
                timeline->step(1.0f / timeline->fps());
            }
        }
        for (const std::string& line : log.lines()) {
            bool external = false;
            for (const std::string& p : notYetDrawn) {
                external = external || line.find(p) != std::string::npos;
            }
            EXPECT_TRUE(external) << line;
        }
        Renderer renderer;
        renderer.beginFrame(ShowAllViewport::compute({1280, 720}, 1280, 720));
        scene->visit(renderer, Transform2D::identity(), Color::white(), 255);
        renderer.render();
        Image frame = window->readPixels();
        std::string stem = file.substr(0, file.find('.'));
        EXPECT_TRUE(frame.savePng(outDir + "/" + stem + ".png"));
        int lit = 0;
        for (int y = 0; y < 720; y += 8) {
            for (int x = 0; x < 1280; x += 8) {
                lit += (frame.pixel(x, y) & 0xFFFFFF00u) != 0;
            }
        }
        EXPECT_GT(lit, 20) << "nothing drawn";
        if (timeline->duration() > 0) {
            timeline->stop();
        }
        timeline.reset();
        scene.reset();
        ReleasePool::instance().drain();
        ++drawn;
    }
    EXPECT_GE(drawn, 23);
    LayoutReader::clearCache();
    TextureCache::instance().setPathResolver({});
    FileSystem::instance().resetSearchPaths();
    LabelGlyphAtlas::instance().clear();  // text widgets draw through labels, whose glyph pages stay cached
    SpriteFrameCache::instance().clear();
    TextureCache::instance().clear();
    ProgramCache::instance().clear();
    ReleasePool::instance().drain();
    EXPECT_EQ(RefCounted::liveObjects(), baseline);
}

}  // namespace

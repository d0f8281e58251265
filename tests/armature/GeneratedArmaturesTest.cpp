// The armatures the asset generator writes into the resource folder, through the registry as the game
// uses them: each registers with its sheet, builds with every skin's frame found, and plays every movement
// to its end. One hero is drawn half way through an attack for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SolidLayer.h"
#include "support/LogCapture.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

// Points the process-wide file search path and texture path resolver at the generated resources
// for each test, and undoes both afterwards. It needs a window because the sheets' textures and
// the screenshot go through the renderer.
class GeneratedArmatures : public testing::Test {
  protected:
    void SetUp() override {
        window_ = testsupport::TestWindow::get();
        ASSERT_NE(window_, nullptr);
        // Skipping comes before any shared setting is changed, which TearDown relies on.
        if (!std::filesystem::exists(res_ + "/guge"))
            GTEST_SKIP() << "resources not generated";
        baseline_ = RefCounted::liveObjects();
        FileSystem::instance().addSearchPath(res_);
        // A name that cannot be found is passed on unchanged instead of becoming an empty path.
        TextureCache::instance().setPathResolver([](const std::string& name) {
            std::string path = FileSystem::instance().fullPathFor(name);
            return path.empty() ? name : path;
        });
        ArmatureDataRegistry::instance().clear();
    }
    void TearDown() override {
        // TearDown also runs after a skip or a failed window check. In those cases SetUp stopped
        // before changing anything and took no baseline, so there is nothing to restore or
        // compare.
        if (!window_ || !std::filesystem::exists(res_ + "/guge"))
            return;
        ArmatureDataRegistry::instance().clear();
        TextureCache::instance().setPathResolver({});
        FileSystem::instance().resetSearchPaths();
        // The caches may keep frames, textures and programs alive, so they are emptied and the
        // pool drained before the live count is compared.
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
        ProgramCache::instance().clear();
        ReleasePool::instance().drain();
        EXPECT_EQ(RefCounted::liveObjects(), baseline_);
    }
    const std::string res_ = QUARRION_RES_DIR;
    Window* window_ = nullptr;
    std::int64_t baseline_ = 0;
};

TEST_F(GeneratedArmatures, EveryFileRegistersBuildsAndPlaysEveryMovement) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(res_ + "/guge")) {
        if (entry.path().extension() != ".csb")
            continue;
        const std::string file = "guge/" + entry.path().filename().string();
        // The file's stem doubles as the armature's name, so each file must define an armature
        // called like itself.
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(file);
        // Starts before registering, so that a complaint from either loading or building fails the
        // test.
        testsupport::LogCapture log;
        ASSERT_TRUE(ArmatureDataRegistry::instance().addFile(file));
        // The armature is in no scene, so this handle is what keeps it alive while it is played.
        Retained<Armature> armature(Armature::create(name));
        ASSERT_TRUE(armature);
        EXPECT_TRUE(log.lines().empty()) << log.joined();
        for (Bone* bone : armature->bones()) {
            for (Skin* skin : bone->skins())
                EXPECT_NE(skin->spriteFrame(), nullptr) << skin->frameName();
        }
        auto& animation = armature->animation();
        for (int i = 0; i < animation.movementCount(); ++i) {
            int ends = 0;
            // Set again for each movement because it captures that movement's counter by
            // reference. Any type other than 0, the start, counts as an end.
            animation.setMovementCallback(
                [&](Armature*, int type, const std::string&) { ends += type != 0; });
            // Looping is forced off, so even a movement that loops in the data must end exactly
            // once.
            animation.playByIndex(i, 0, 0);
            const MovementData* movement = animation.currentMovement();
            // One frame more than the duration, in seconds: 12 frames at 30 fps would give 13/30
            // s. Calling update directly leaves the scheduler and its time scale out of it.
            animation.update(static_cast<float>(movement->duration + 1) / movement->frameRate);
            EXPECT_EQ(ends, 1) << movement->name;
            EXPECT_TRUE(animation.isComplete()) << movement->name;
        }
        ++files;
        ReleasePool::instance().drain();
    }
    // Without this, a folder holding no armature files would pass.
    EXPECT_GT(files, 0);
}

TEST_F(GeneratedArmatures, ScreenshotOfAHeroHalfWayThroughAnAttack) {
    ASSERT_TRUE(ArmatureDataRegistry::instance().addFile("guge/kelm_hero_1.csb"));
    Retained<Scene> scene(Scene::create());
    scene->addChild(SolidLayer::create(Color{70, 90, 110}));
    const char* movements[] = {"idle", "attack_1", "attack_2", "run"};
    for (int i = 0; i < 4; ++i) {
        Armature* hero = Armature::create("kelm_hero_1");
        ASSERT_NE(hero, nullptr);
        // The four heroes stand at x = 200, 490, 780 and 1070, all within the 1280-wide view.
        hero->setPosition(200.0f + 290.0f * i, 200.0f);
        hero->setScale(1.5f);
        ASSERT_TRUE(hero->animation().play(movements[i], 0, 0));
        const MovementData* m = hero->animation().currentMovement();
        hero->animation().update(0.5f * m->duration / m->frameRate);
        // Integer division: a movement of 13 frames is moved to 6.5 and must report frame 6.
        EXPECT_EQ(hero->animation().currentFrameIndex(), m->duration / 2);
        scene->addChild(hero);
    }
    Renderer renderer;
    // The scene is not given to a runner; it is visited by hand between beginFrame and render, and
    // the pixels are read only after that.
    renderer.beginFrame(ShowAllViewport::compute({1280, 720}, 1280, 720));
    scene->visit(renderer, Transform2D::identity(), Color::white(), 255);
    renderer.render();
    // More than ten quads per hero on average, which a hero reduced to a few skins would not
    // reach.
    EXPECT_GT(renderer.quadsLastFrame(), 4u * 10u);
    Image frame = window_->readPixels();
    std::filesystem::create_directories(std::string(QUARRION_BINARY_DIR) + "/screenshots");
    EXPECT_TRUE(frame.savePng(std::string(QUARRION_BINARY_DIR) + "/screenshots/armature_hero_movements.png"));
}

}  // namespace

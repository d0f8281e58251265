// The equipment screens driven end to end by automation scripts (tests/ui/equip.script and
// equip-upgrade.script): each screen over a fixture save written through the stores, in a running test
// scene, with the game's state providers registered, input going through the event dispatcher and
// screenshots drawn into the headless window (written to build/screenshots/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/GameBLL/DayRewardBLL.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameStateProviders.h"
#include "Classes/UI/EquipLayer.h"
#include "Classes/UI/EquipUpgradeLayer.h"
#include "engine/actions/ActionRunner.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/testing/AutomationDriver.h"
#include "engine/testing/StateProviders.h"
#include "engine/ui/LayoutReader.h"
#include "support/GeneratedResources.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

// The driver and the scene runner are both given this step, so script time and scene time advance
// together whatever the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;
// Frame time after which a script still running counts as failed.
constexpr float kLimitSeconds = 60.0f;

// A test first writes its save through the stores, then adds the screen to scene_ and hands
// control to play(), which returns an empty string on success. The database, the save and the
// rewritten script live in folder_, so each test starts from the factory state.
class EquipScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        // Skipping returns from here with scene_ still null, which is what TearDown checks.
        if (!std::filesystem::exists(std::string(QUARRION_RES_DIR) + "/EquipLayer.csb"))
            GTEST_SKIP() << "resources not generated";
        ASSERT_TRUE(folder_.made());
        testsupport::useGeneratedResources(folder_.path() + "/", QUARRION_RES_DIR);
        // copy_file does not create missing directories, so the target folder has to exist first.
        std::filesystem::create_directories(folder_.path() + "/0.2");
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", GameDatabase::path());
        // The log level is shared by the whole process; the old one is kept here for TearDown to
        // put back.
        logLevel_ = engine::logLevel();
        engine::setLogLevel(engine::LogLevel::Error);
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        GameStateProviders::registerAll();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
    }

    void TearDown() override {
        // TearDown runs even when SetUp stopped at an assertion or the skip. Nothing has been
        // registered then, and logLevel_ may not hold the real level yet.
        if (!scene_)
            return;
        engine::StateProviders::instance().clear();
        // Singletons the dumps' providers made.
        LevelBLL::destory();
        DayRewardBLL::destroyInstance();
        SoundBLL::destroyInstance();
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        engine::ActionRunner::instance().reset();
        engine::ArmatureDataRegistry::instance().clear();
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
        engine::LabelGlyphAtlas::instance().clear();
        engine::ProgramCache::instance().clear();
        engine::LayoutReader::clearCache();
        engine::TextureCache::instance().setPathResolver({});
        engine::ProgramCache::instance().setPathResolver({});
        // Drained after the scene and the caches have let go, so that objects still waiting in the
        // pool are released within this test.
        engine::ReleasePool::instance().drain();
        engine::setLogLevel(logLevel_);
        // The file system outlives the fixture, so its paths must stop pointing into folder_
        // before that member is destroyed.
        files().resetSearchPaths();
        files().setWritablePath("");
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }

    // Plays tests/ui/NAME with its /tmp/quarrion- files written into build/screenshots/ instead; the
    // script's failure, if any.
    std::string play(const std::string& name) {
        std::string text = testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/../ui/" + name);
        if (text.empty())
            return "cannot read " + name;
        const std::string shots = std::string(QUARRION_BINARY_DIR) + "/screenshots/";
        std::filesystem::create_directories(shots);
        const std::string from = "/tmp/quarrion-";
        // The search resumes behind the inserted text. Starting again at the same place would
        // never end if the build folder's own path contained the prefix. For example,
        // /tmp/quarrion-a.png becomes a.png in the screenshots folder.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + shots.size()))
            text.replace(at, from.size(), shots);
        const std::string script = folder_.path() + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the script is completely
        // on disk before load() reads it.
        std::ofstream(script) << text;
        std::unique_ptr<engine::AutomationDriver> driver = engine::AutomationDriver::load(script);
        if (!driver)
            return "cannot load " + script;
        engine::Renderer renderer;
        // The running scene is looked up for every screenshot, because a script may change it;
        // with none running the writer reports failure.
        driver->setScreenshotWriter([&renderer](const std::string& file) {
            engine::Node* running = engine::SceneRunner::instance().runningScene();
            return running && testsupport::drawAndRead(renderer, *running).savePng(file);
        });
        // The limit counts simulated time, about 3600 steps for 60 seconds, so a slow machine does
        // not cut a script short.
        for (float t = 0.0f; t < kLimitSeconds && !driver->isDone(); t += kFrame) {
            driver->beforeFrame(kFrame);
            engine::SceneRunner::instance().runFrame(kFrame);
            driver->afterDraw();
        }
        if (!driver->isDone())
            driver->runner().cutShort("the frame limit was reached");
        // The tests compare this text with "", so a failing script shows its reason in the test
        // output.
        return driver->exitCode() == 0 ? "" : driver->runner().failure();
    }

    testsupport::TempFolder folder_{"equipscripts"};
    engine::Scene* scene_ = nullptr;
    engine::LogLevel logLevel_ = engine::LogLevel::Info;
};

TEST_F(EquipScripts, WearAndSellOnTheEquipmentScreen) {
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    ASSERT_TRUE(store->addEquip(1));  // iron sword
    ASSERT_TRUE(store->addEquip(2));  // bronze sword
    ASSERT_TRUE(store->addEquip(6));  // leather cap
    // Here 0 is the inventory index of the iron sword and 1 the hero id, whereas addEquip takes a
    // kind. The other two pieces stay in the backpack.
    ASSERT_TRUE(store->wearEquip(0, 1));
    PlayerBLL* player = PlayerBLL::create();
    // addGold takes a difference: a save holding 300 would get 700 added to reach 1000.
    ASSERT_TRUE(player->addGold(1000 - player->getPlayerGold()));

    EquipLayer* screen = EquipLayer::create();
    ASSERT_NE(screen, nullptr);
    int closes = 0;
    screen->closeCallback = [&closes] { ++closes; };
    scene_->addChild(screen);
    EXPECT_EQ(play("equip.script"), "");
    EXPECT_EQ(closes, 1);
    // Nothing in the test removes the screen, so an empty scene shows that the script's closing of
    // it took it out.
    EXPECT_TRUE(scene_->children().empty());
}

TEST_F(EquipScripts, UpgradeOnTheEquipmentUpgradeScreen) {
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    ASSERT_TRUE(store->addEquip(1));  // iron sword
    ASSERT_TRUE(store->addEquip(6));  // leather cap, raised to its maximum level 10 below
    ASSERT_TRUE(store->wearEquip(0, 1));
    ASSERT_TRUE(store->wearEquip(1, 1));
    // Nine calls take the piece at index 1, the cap, from level 1 to level 10.
    for (int level = 1; level < 10; ++level)
        ASSERT_TRUE(store->upEquip(1));
    PlayerBLL* player = PlayerBLL::create();
    // Exactly the price of the iron sword's first upgrade, so one upgrade uses up all the gold. It
    // is set after the cap was raised, so the balance is right whatever the earlier steps did to
    // it.
    ASSERT_TRUE(player->addGold(240 - player->getPlayerGold()));

    EquipUpgradeLayer* screen = EquipUpgradeLayer::create();
    ASSERT_NE(screen, nullptr);
    int closes = 0;
    screen->closeCallback = [&closes] { ++closes; };
    scene_->addChild(screen);
    EXPECT_EQ(play("equip-upgrade.script"), "");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(scene_->children().empty());
}

}  // namespace

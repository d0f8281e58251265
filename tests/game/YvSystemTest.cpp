#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameStateProviders.h"
#include "Classes/YvSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"

namespace {

class YvSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SceneRunner::instance().end();
        scene_ = engine::Scene::create();
        // Kept while another scene runs in its place.
        scene_->retain();
        engine::SceneRunner::instance().runWithScene(scene_);
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            lines_.push_back(tag + ": " + message);
        });
        LevelBLL::destory();
    }
    void TearDown() override {
        engine::setLogSink({});
        LevelBLL::destory();
        engine::SceneRunner::instance().end();
        engine::SceneRunner::instance().runFrame(0.0f);
        scene_->release();
    }

    // Chooses a level and heroes the way the selection screens do.
    static void chooseBattle() {
        LevelBLL* level = LevelBLL::instance();
        level->setPlayerSelecLevelID(7);
        level->setIsTryGame(true);
        level->setIsBossLevel(true);
        level->getHeroList() = {2, 0};
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> lines_;
};

TEST_F(YvSystemTest, EveryEventOfTheTableIsRoutedAndOthersAreIgnored) {
    struct Case {
        int event;
        bool logs;           // the running scene stays, and the router says why
        bool endsTheBattle;  // the level logic is reset
        bool battleAlive = true;
        bool replaces = false;    // a new scene runs
        bool keepsBattle = true;  // a battle alive before is still alive
        const char* screen = "";  // the screen now running (its class), "" for the test's own scene
    };
    // Event 5 builds a real battle: the battle tests cover it, and the loading scene's tests cover the
    // battle event 1 builds with a game database. Here there is none: the loading scene still comes, keeps
    // the choice (a trial plays level 0) and finds no level to build. The hero choice, the main map, the
    // title screen come without their layouts and with an empty purse; the hero choice and the title
    // leave a battle alive as it is. The equipment scene needs a game database: without one it is not
    // built and the router says so.
    const Case cases[] = {
        {EventLoading, false, false, true, true, false, "LoadingScene"},
        {EventChooseHero, false, false, true, true, true, "ChooseCharacterLayer"},
        {EventMainMap, false, true, true, true, true, "MainMapScene"},
        {EventMainMenu, false, false, true, true, true, "MainMenuScene"},
        {EventEquip, true, false},
        {0, false, false},
        {7, false, false},
        {-1, false, false},
        // With no battle alive the level logic holds the next battle's choice: it stays.
        {EventLoading, false, false, false, true, false, "LoadingScene"},
        {EventMainMap, false, false, false, true, true, "MainMapScene"},
    };
    for (const Case& c : cases) {
        engine::SceneRunner::instance().replaceScene(scene_);
        engine::SceneRunner::instance().runFrame(1.0f / 60.0f);
        if (!c.battleAlive)
            GameBLL::destory();
        chooseBattle();
        if (c.battleAlive)
            GameBLL::instance();
        lines_.clear();
        YvSystem::getInstance()->sendEvent(static_cast<YvEvent>(c.event));
        engine::SceneRunner::instance().runFrame(1.0f / 60.0f);

        EXPECT_EQ(engine::SceneRunner::instance().runningScene() != scene_, c.replaces) << c.event;
        if (c.replaces) {
            EXPECT_EQ(GameStateProviders::screen()["scene"], c.screen) << c.event;
        }
        const std::string tag = "YvSystem: event " + std::to_string(c.event) + ":";
        bool logged = false;
        for (const std::string& line : lines_)
            logged = logged || line.rfind(tag, 0) == 0;
        EXPECT_EQ(logged, c.logs) << c.event;
        if (!c.logs && !c.replaces) {
            EXPECT_TRUE(lines_.empty()) << c.event;
        }
        const int trialLevel = c.event == EventLoading ? 0 : 7;
        EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), c.endsTheBattle ? -1 : trialLevel)
            << c.event;
        EXPECT_EQ(LevelBLL::instance()->getHeroList().empty(), c.endsTheBattle) << c.event;
        EXPECT_EQ(GameBLL::existing() == nullptr, c.endsTheBattle || !c.battleAlive || !c.keepsBattle)
            << c.event;
    }
    GameBLL::destory();
}

TEST_F(YvSystemTest, RestartKeepsLevelHeroesTrialAndBossFlags) {
    chooseBattle();
    LevelBLL* before = LevelBLL::instance();
    before->setLevelHeight(123.0f);
    GameBLL::instance();

    YvSystem::getInstance()->sendEvent(EventRestart);
    EXPECT_EQ(GameBLL::existing(), nullptr);

    LevelBLL* after = LevelBLL::instance();
    EXPECT_EQ(after->getPlayerSelecLevelID(), 7);
    EXPECT_EQ(after->getHeroList(), (std::vector<int>{2, 0}));
    EXPECT_TRUE(after->getIsTryGame());
    EXPECT_TRUE(after->getIsBossLevel()) << "a restarted boss battle is still the boss battle";
    // Everything else starts afresh with the new level logic.
    EXPECT_EQ(after->getLevelHeight(), 0.0f);
}

TEST_F(YvSystemTest, SingletonIsCreatedOnFirstUseAndCanBeDestroyed) {
    YvSystem* first = YvSystem::getInstance();
    EXPECT_EQ(YvSystem::getInstance(), first);
    YvSystem::destroyInstance();
    YvSystem::destroyInstance();  // a second destroy is harmless
    EXPECT_NE(YvSystem::getInstance(), nullptr);
}

}  // namespace

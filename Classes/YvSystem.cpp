#include "Classes/YvSystem.h"

#include <new>
#include <utility>
#include <vector>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModel.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/UI/ChooseCharacterLayer.h"
#include "Classes/UI/EquipLayer.h"
#include "Classes/UI/LoadingScene.h"
#include "Classes/UI/MainMapScene.h"
#include "Classes/UI/MainMenuScene.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"

namespace {

YvSystem* gInstance = nullptr;

// Each row of the routing table that builds a scene has its maker here. A maker returns the new scene
// (released at the end of the frame unless the runner keeps it), or null, with a log line, when the scene
// cannot be built.
engine::Scene* makeLoadingScene(void* arg) {
    return LoadingScene::createScene(arg);
}

// `scene`, or a log line when it could not be built.
engine::Scene* built(engine::Scene* scene, YvEvent event, const char* what) {
    if (!scene)
        ENGINE_LOG_WARN("YvSystem", "event %d: the %s could not be built; the running scene stays", event,
                        what);
    return scene;
}

engine::Scene* makeChooseHeroScene() {
    return built(ChooseCharacterLayer::createScene(), EventChooseHero, "hero-choice scene");
}

engine::Scene* makeMainMapScene() {
    return built(MainMapScene::createScene(), EventMainMap, "main map");
}

engine::Scene* makeMainMenuScene() {
    return built(MainMenuScene::createScene(), EventMainMenu, "main menu");
}

engine::Scene* makeBattleScene(LevelModel* level) {
    return GameBLL::instance()->createGame(level);
}

engine::Scene* makeEquipScene() {
    return built(EquipLayer::createScene(), EventEquip, "equipment scene");
}

// Ends a finished or abandoned battle: the battle controller and with it the level logic. With no battle
// alive the level logic holds what the hero choice or the victory pop-up has just chosen for the next
// battle, and stays.
void tearDownBattle() {
    if (GameBLL::existing())
        GameBLL::destory();
}

void show(engine::Scene* scene) {
    if (!scene)
        return;
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    if (runner.runningScene())
        runner.replaceScene(scene);
    else
        runner.runWithScene(scene);
}

// Ends the battle, if one is alive, keeping what the next one plays: the selected level, its heroes and the
// trial and boss flags (the level logic is reset with the battle), then shows the loading scene.
void loadBattle(void* arg) {
    LevelBLL* before = LevelBLL::instance();
    const int levelId = before->getPlayerSelecLevelID();
    std::vector<int> heroes = before->getHeroList();
    const bool tryGame = before->getIsTryGame();
    const bool bossLevel = before->getIsBossLevel();

    tearDownBattle();

    LevelBLL* after = LevelBLL::instance();
    after->setPlayerSelecLevelID(levelId);
    after->getHeroList() = std::move(heroes);
    after->setIsTryGame(tryGame);
    after->setIsBossLevel(bossLevel);
    show(makeLoadingScene(arg));
}

}  // namespace

YvSystem* YvSystem::getInstance() {
    if (!gInstance)
        gInstance = new (std::nothrow) YvSystem();
    return gInstance;
}

void YvSystem::destroyInstance() {
    if (gInstance) {
        YvSystem* dying = gInstance;
        gInstance = nullptr;
        dying->release();
    }
}

void YvSystem::sendEvent(YvEvent event, void* arg) {
    switch (event) {
        case EventLoading:
            loadBattle(arg);
            break;
        case EventChooseHero:
            show(makeChooseHeroScene());
            break;
        case EventMainMap:
            tearDownBattle();
            show(makeMainMapScene());
            break;
        case EventMainMenu:
            show(makeMainMenuScene());
            break;
        case EventStartGame: {
            // An empty level record; the battle keeps its own copy of it.
            LevelModel level{};
            show(makeBattleScene(&level));
            break;
        }
        case EventEquip:
            show(makeEquipScene());
            break;
        case EventRestart:
            loadBattle(arg);
            break;
        default:
            break;
    }
}

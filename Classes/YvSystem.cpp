#include "Classes/YvSystem.h"

#include <new>
#include <utility>
#include <vector>

#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModel.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/UI/PurseScene.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"

namespace {

YvSystem* gInstance = nullptr;

// Each row of the routing table that builds a scene has its maker here. A maker returns the new scene
// (released at the end of the frame unless the runner keeps it), or null when the scene cannot be built;
// rows whose screens do not exist yet say so in the log.
engine::Scene* notBuiltYet(YvEvent event, const char* what) {
    ENGINE_LOG_WARN("YvSystem", "event %d: the %s is not available yet; the running scene stays", event,
                    what);
    return nullptr;
}

// Until the loading scene exists the battle is built at once, the way the arena builds it: the level
// record the level logic selected, its heroes, started.
engine::Scene* makeLoadingScene(void* /*arg*/) {
    LevelModelBLL* levels = LevelModelBLL::create(GameDatabase::path());
    if (!levels || !levels->isLoaded()) {
        ENGINE_LOG_WARN("YvSystem", "event %d: the game database cannot be read; the running scene stays",
                        EventLoading);
        return nullptr;
    }
    const int index = LevelBLL::instance()->getPlayerSelecLevelID();
    const LevelModel* level =
        index >= 0 && index < static_cast<int>(kLevelSection.count) ? levels->getLevel(index) : nullptr;
    if (!level) {
        ENGINE_LOG_WARN("YvSystem", "event %d: no level record %d; the running scene stays", EventLoading,
                        index);
        return nullptr;
    }
    return GameBLL::instance()->createGame(level);
}

engine::Scene* makeChooseHeroScene() {
    return notBuiltYet(EventChooseHero, "hero-choice scene");
}

// Until the main map exists the first screen (the purse) stands in for it.
engine::Scene* makeMainMapScene() {
    return PurseScene::create();
}

engine::Scene* makeMainMenuScene() {
    return notBuiltYet(EventMainMenu, "main menu");
}

engine::Scene* makeBattleScene(LevelModel* level) {
    return GameBLL::instance()->createGame(level);
}

engine::Scene* makeEquipScene() {
    return notBuiltYet(EventEquip, "equipment scene");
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

// A battle scene just built by the stand-in of the loading scene starts at once.
void showBattle(engine::Scene* scene) {
    show(scene);
    if (scene)
        if (GameBLL* battle = GameBLL::existing())
            battle->gameStart();
}

void restart(void* arg) {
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
    showBattle(makeLoadingScene(arg));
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
            tearDownBattle();
            showBattle(makeLoadingScene(arg));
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
            restart(arg);
            break;
        default:
            break;
    }
}

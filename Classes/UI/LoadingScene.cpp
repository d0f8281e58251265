/*
 * Preloads the enemy sheets of the selected level as a chain of single loads and then hands over
 * to the battle. The end of the entrance transition triggers collectSheets, which fills `names_`
 * once; addImg requests the sheet at index `loaded_`, and its callback advances that index and
 * calls addImg again until `total_` is reached. A sheet that fails counts as done, so the chain
 * still reaches its end. The level number travels through LevelBLL: levelToPlay corrects it there,
 * and startBattle reads it back.
 */
#include "Classes/UI/LoadingScene.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "Classes/GameBLL/ActionFileModelBLL.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/UI/PopBase.h"
#include "Classes/YvSystem.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"

namespace {

// The picture and its frame list differ only in extension: for a name "abc" they are
// "guge/abc0.png" and "guge/abc0.plist".
std::string sheetFile(const std::string& name, const char* extension) {
    return "guge/" + name + "0." + extension;
}

}  // namespace

engine::Scene* LoadingScene::createScene(void* arg) {
    engine::Scene* scene = engine::Scene::create();
    LoadingScene* layer = create(arg);
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create(void* arg) {
    return engine::finishCreate(new (std::nothrow) LoadingScene(),
                                [arg](LoadingScene* layer) { return layer->init(arg); });
}

bool LoadingScene::init(void* /*arg*/) {
    // Neither a missing layout nor a missing bar makes init fail; the bar only shows progress and
    // the loading does not depend on it.
    root_ = PopHelpers::loadLayout("LoadingScene.csb");
    if (root_) {
        addChild(root_);
        bar_ = engine::LayoutReader::find<engine::LoadingBar>(root_, "LoadingBar_loding");
        if (!bar_)
            ENGINE_LOG_WARN("LoadingScene",
                            "the layout has no bar \"LoadingBar_loding\"; loading goes on unseen");
    }
    if (bar_)
        bar_->setPercent(0.0f);
    return true;
}

void LoadingScene::onEntranceComplete() {
    engine::Layer::onEntranceComplete();
    // The entrance can complete more than once for the same layer; a second pass would start
    // another chain of loads on the same counters.
    if (collected_)
        return;
    collected_ = true;
    collectSheets();
    // Also the case when the database could not be read or every enemy was skipped; startBattle
    // checks the level record itself and goes back to the map if there is none.
    if (total_ == 0) {
        // Nothing to load: the battle starts at once.
        startBattle();
        return;
    }
    addImg();
}

// Besides returning the level it writes a replaced selection back, because startBattle asks
// LevelBLL again and must get the same level.
int LoadingScene::levelToPlay() {
    LevelBLL* logic = LevelBLL::instance();
    int level = logic->getPlayerSelecLevelID();
    if (logic->getIsTryGame()) {
        // A hero trial always plays the first level.
        level = 0;
        logic->setPlayerSelecLevelID(0);
    } else if (level < 0 || level >= LevelModelBLL::recordCount()) {
        ENGINE_LOG_WARN("LoadingScene", "selected level %d is not one of 0..%d; level 0 is played", level,
                        LevelModelBLL::recordCount() - 1);
        level = 0;
        logic->setPlayerSelecLevelID(0);
    }
    return level;
}

// Each early return leaves `total_` at 0, which the caller takes as nothing to load. A bad enemy
// or action entry costs only its own sheet.
void LoadingScene::collectSheets() {
    const int levelId = levelToPlay();
    const std::string path = GameDatabase::path();
    LevelModelBLL* levels = LevelModelBLL::create(path);
    EnemyModelBLL* enemies = EnemyModelBLL::create(path);
    ActionFileModelBLL* actions = ActionFileModelBLL::create(path);
    if (!levels || !levels->isLoaded() || !enemies || !enemies->isLoaded() || !actions ||
        !actions->isLoaded()) {
        ENGINE_LOG_WARN("LoadingScene", "the game database cannot be read; no sheet is preloaded");
        return;
    }
    LevelBLL* logic = LevelBLL::instance();
    // The enemy ids are read from LevelBLL after this parse, so they belong to the level about to
    // be played.
    logic->parse(levels->getLevel(levelId));
    for (int enemyId : logic->getEnemyIds()) {  // ascending, each once
        if (enemyId < 0 || enemyId >= EnemyModelBLL::recordCount()) {
            ENGINE_LOG_WARN("LoadingScene", "level %d names enemy %d, not one of 0..%d; skipped", levelId,
                            enemyId, EnemyModelBLL::recordCount() - 1);
            continue;
        }
        const int actionId = enemies->getEnemy(enemyId)->actionFile;
        const ActionFileModel* action = actions->getActionFile(actionId);
        if (!action) {
            ENGINE_LOG_WARN("LoadingScene", "enemy %d names action file %d, not one of 1..%d; skipped",
                            enemyId, actionId, ActionFileModelBLL::getModelSize());
            continue;
        }
        // The name sits in a fixed-size array: the copy ends at the first zero byte, or at the end
        // of the array when the name fills it without a terminator.
        const std::string name(action->armatureName,
                               std::find(action->armatureName, std::end(action->armatureName), '\0'));
        if (name.empty()) {
            ENGINE_LOG_WARN("LoadingScene", "action file %d names no armature; skipped", actionId);
            continue;
        }
        // Two kinds sharing one armature share its sheet.
        if (std::find(names_.begin(), names_.end(), name) == names_.end())
            names_.push_back(name);
    }
    total_ = static_cast<int>(names_.size());
}

// Only one load is in flight at a time, so `loaded_` is both the number of finished sheets and the
// index of the one being loaded.
void LoadingScene::addImg() {
    if (loaded_ >= total_)
        return;
    // Held until the load completes, so a scene replaced meanwhile is not freed under the callback.
    engine::Retained<LoadingScene> self(this);
    engine::TextureCache::instance().loadAsync(
        sheetFile(names_[static_cast<std::size_t>(loaded_)], "png"),
        [self](engine::Texture* texture) { self->plistImageAsyncCallback(texture); });
}

void LoadingScene::plistImageAsyncCallback(engine::Texture* texture) {
    if (loaded_ >= total_)
        return;
    const std::string& name = names_[static_cast<std::size_t>(loaded_)];
    if (texture) {
        // The frames are registered only after their picture has arrived; without a picture the
        // frame list is left out as well.
        engine::SpriteFrameCache::instance().addSheet(sheetFile(name, "plist"));
    } else {
        ++failed_;
        ENGINE_LOG_WARN("LoadingScene", "sheet \"%s\" could not be loaded; its enemies will show without it",
                        sheetFile(name, "png").c_str());
    }
    // Failures advance the count too, otherwise one missing picture would stop the bar and the
    // battle would never start.
    ++loaded_;
    // Three of four sheets give 75. `total_` cannot be 0 here, since the check at the top has
    // already returned in that case.
    percent_ = static_cast<float>(loaded_) / static_cast<float>(total_) * 100.0f;
    if (bar_)
        bar_->setPercent(percent_);
    if (loaded_ == total_) {
        // If the layer has left the stage while the last sheet was loading, no battle is started,
        // as it would replace whatever scene is showing now. Otherwise the full bar stays for 0.1
        // s.
        if (isRunning())
            scheduleOnce(
                "LoadingScene.start", [this](float) { startBattle(); }, kStartDelay);
    } else {
        addImg();
    }
}

// Reached from the delayed call or straight from onEntranceComplete. The record is fetched anew,
// as collectSheets keeps none, and each failure leads to the main map so the player is not left on
// the loading screen.
void LoadingScene::startBattle() {
    const int levelId = LevelBLL::instance()->getPlayerSelecLevelID();
    LevelModelBLL* levels = LevelModelBLL::create(GameDatabase::path());
    const LevelModel* level =
        levels && levels->isLoaded() && levelId >= 0 && levelId < LevelModelBLL::recordCount()
            ? levels->getLevel(levelId)
            : nullptr;
    if (!level) {
        ENGINE_LOG_WARN("LoadingScene", "no level record %d to build the battle from; back to the map",
                        levelId);
        YvSystem::getInstance()->sendEvent(EventMainMap);
        return;
    }
    engine::Scene* battle = GameBLL::instance()->createGame(level);
    if (!battle) {
        ENGINE_LOG_WARN("LoadingScene", "the battle of level %d could not be built; back to the map",
                        levelId);
        YvSystem::getInstance()->sendEvent(EventMainMap);
        return;
    }
    // The new scene is handed over before the game starts, and from here on no member of this
    // layer is used, since it is on its way out.
    engine::SceneRunner::instance().replaceScene(battle);
    GameBLL::instance()->gameStart();
}

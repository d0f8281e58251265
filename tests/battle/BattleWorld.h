#pragma once

#include <vector>

#include "Classes/GameBLL/EnemyGroup.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameState.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/LevelModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameControls.h"
#include "Classes/UI/GameLayer.h"
#include "Classes/UI/GameUILayer.h"
#include "actors/ActorWorld.h"
#include "engine/armature/Armature.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/Sprite.h"

// A battle built the way the loading scene builds it (GameBLL::createGame on a level record of the
// factory database copy), running in the scene runner.
class BattleWorld : public ActorWorld {
  protected:
    void SetUp() override {
        ActorWorld::SetUp();
        // The game's own key and controller map, as the launch installs it (without a controls file).
        engine::InputBindings::instance().setDefaults(GameControls::defaults());
    }
    // Level record index `levelIndex` (level id = index + 1) with the hero indices `heroes`, started.
    GameBLL* startBattle(int levelIndex, const std::vector<int>& heroes) {
        LevelBLL::instance()->getHeroList() = heroes;
        LevelModelBLL* levels = LevelModelBLL::create(GameDatabase::path());
        EXPECT_TRUE(levels && levels->isLoaded());
        GameBLL* battle = GameBLL::instance();
        engine::Scene* scene = battle->createGame(levels->getLevel(levelIndex));
        EXPECT_NE(scene, nullptr);
        engine::SceneRunner::instance().replaceScene(scene);
        frame();
        battle->gameStart();
        return battle;
    }

    // Takes every pending group out of the level's wave tree (its enemies never come), so the enemies a test
    // adds are the level's last.
    static void releaseEveryWave() {
        std::vector<engine::Retained<EnemyGroup>> released;
        engine::Rect area;
        while (LevelBLL::instance()->nextPendingArea(area))
            LevelBLL::instance()->getEnemyRect(area.origin, released);
    }

    // An enemy of record 0 at `x` on the ground, in the battle.
    EnemyBase* addEnemy(float x) {
        EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
        EnemyModel record = *enemies->getEnemy(0);
        record.level = 1;
        EnemyBase* enemy = EnemyBase::create();
        enemy->loadData(&record);
        enemy->puton({x, 128.0f});
        GameBLL::instance()->addEnemy(enemy);
        return enemy;
    }

    static HeroBase* hero(int slot) { return GameBLL::instance()->getHeroes().at(slot).get(); }
    static GameLayer* layer() { return GameBLL::instance()->getGameLayer(); }
    static engine::Node* map() { return layer()->getMapLayer(); }
    static GameUILayer* hud() { return GameBLL::instance()->getHudLayer(); }
    static float timeScale() { return engine::Scheduler::instance().timeScale(); }
    static uint32_t buttons() { return GameBLL::instance()->buttonMask(); }
    static bool hasMarker(HeroBase* h) { return h->getShadow()->childByTag(HeroBase::kMarkerTag) != nullptr; }
};

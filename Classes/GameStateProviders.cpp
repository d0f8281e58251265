#include "Classes/GameStateProviders.h"

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "engine/testing/StateProviders.h"

nlohmann::json GameStateProviders::purse() {
    PlayerBLL* player = PlayerBLL::create();
    if (!player)
        return nlohmann::json::object();
    int bought = 0;
    int picked = 0;
    for (int index = 0; index < HeroModelBLL::getModelSize(); ++index) {
        bought |= player->getIsBuyHero(index) ? 1 << index : 0;
        picked |= player->getIsSelectHero(index) ? 1 << index : 0;
    }
    return {
        {"gold", player->getPlayerGold()},
        {"diamonds", player->getPlayerDia()},
        {"boughtHeroes", bought},
        {"pickedHeroes", picked},
        {"openLevel", player->getOpenLevelID(false)},
        {"openBossLevel", player->getOpenLevelID(true)},
    };
}

nlohmann::json GameStateProviders::heroes() {
    nlohmann::json list = nlohmann::json::array();
    HeroModelBLL* store = HeroModelBLL::create(GameDatabase::path());
    if (!store || !store->isLoaded())
        return list;
    for (int index = 0; index < HeroModelBLL::getModelSize(); ++index) {
        const HeroModel& hero = store->modelData[index];
        list.push_back(
            {{"index", index}, {"id", hero.id}, {"level", hero.level}, {"experience", hero.experience}});
    }
    return list;
}

void GameStateProviders::registerAll() {
    engine::StateProviders& providers = engine::StateProviders::instance();
    providers.add("purse", &GameStateProviders::purse);
    providers.add("heroes", &GameStateProviders::heroes);
}

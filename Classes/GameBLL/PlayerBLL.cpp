#include "Classes/GameBLL/PlayerBLL.h"

#include <new>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/PlayerModelBLL.h"
#include "Classes/GameBLL/Saturate.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace {

// The player record of a freshly loaded store, or null when the database could not be read.
PlayerModel* loadPlayer(PlayerModelBLL*& store) {
    store = PlayerModelBLL::create(GameDatabase::path());
    return store && store->isLoaded() ? store->modelData : nullptr;
}

bool validHeroIndex(int index, const char* message) {
    if (index < 0 || index > 4) {
        engine::logAssert(message);
        return false;
    }
    return true;
}

int heroBit(int index) {
    return static_cast<int>(1u << index);
}

}  // namespace

PlayerBLL* PlayerBLL::create() {
    return engine::finishCreate(new (std::nothrow) PlayerBLL());
}

int PlayerBLL::getPlayerGold() const {
    PlayerModelBLL* store;
    const PlayerModel* player = loadPlayer(store);
    return player ? player->gold : 0;
}

int PlayerBLL::getPlayerDia() const {
    PlayerModelBLL* store;
    const PlayerModel* player = loadPlayer(store);
    return player ? player->diamonds : 0;
}

void PlayerBLL::addGold(int amount) const {
    PlayerModelBLL* store;
    if (PlayerModel* player = loadPlayer(store)) {
        player->gold = saturate::toInt32(int64_t{player->gold} + amount);
        store->saveData();
    }
}

void PlayerBLL::addDia(int amount) const {
    PlayerModelBLL* store;
    if (PlayerModel* player = loadPlayer(store)) {
        player->diamonds = saturate::toInt32(int64_t{player->diamonds} + amount);
        store->saveData();
    }
}

bool PlayerBLL::getIsSelectHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::getIsSelectHero index must be from 0 to 4"))
        return false;
    PlayerModelBLL* store;
    const PlayerModel* player = loadPlayer(store);
    return player && (player->pickedHeroes & heroBit(index)) != 0;
}

void PlayerBLL::setSelectHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::setSelectHero index must be from 0 to 4"))
        return;
    PlayerModelBLL* store;
    if (PlayerModel* player = loadPlayer(store)) {
        player->pickedHeroes |= heroBit(index);
        store->saveData();
    }
}

void PlayerBLL::setUnSelectHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::setUnSelectHero index must be from 0 to 4"))
        return;
    PlayerModelBLL* store;
    if (PlayerModel* player = loadPlayer(store)) {
        player->pickedHeroes &= ~heroBit(index);
        store->saveData();
    }
}

std::vector<int> PlayerBLL::getSelectMainHero() const {
    std::vector<int> picked;
    PlayerModelBLL* store;
    if (const PlayerModel* player = loadPlayer(store)) {
        for (int index = 0; index < 5; ++index) {
            if (player->pickedHeroes & heroBit(index))
                picked.push_back(index);
        }
    }
    return picked;
}

void PlayerBLL::setBuyHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::setBuyHero index must be from 0 to 4"))
        return;
    PlayerModelBLL* store;
    if (PlayerModel* player = loadPlayer(store)) {
        player->boughtHeroes |= heroBit(index);
        store->saveData();
    }
}

bool PlayerBLL::getIsBuyHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::getIsBuyHero index must be from 0 to 4"))
        return false;
    PlayerModelBLL* store;
    const PlayerModel* player = loadPlayer(store);
    return player && (player->boughtHeroes & heroBit(index)) != 0;
}

int PlayerBLL::getOpenLevelID(bool isBoss) const {
    PlayerModelBLL* store;
    const PlayerModel* player = loadPlayer(store);
    if (!player)
        return 0;
    const int open = isBoss ? player->openBossLevel : player->openLevel;
    return open < 0 ? 0 : open;
}

void PlayerBLL::setOpenLevelID(int level, bool isBoss) const {
    if (level <= getOpenLevelID(isBoss))
        return;
    PlayerModelBLL* store;
    if (PlayerModel* player = loadPlayer(store)) {
        (isBoss ? player->openBossLevel : player->openLevel) = level;
        store->saveData();
    }
}

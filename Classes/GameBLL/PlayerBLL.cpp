/*
 * Reads and changes the player's record in the game database: gold, diamonds, picked and bought
 * heroes, and the open levels. These methods keep no copy, so each getter loads a store anew and
 * each change goes through changePlayer as one read-change-write of the player section. Getters
 * answer 0, false or an empty list when the database cannot be read, which looks the same as a
 * real zero or no heroes. The two hero sets are bit masks, one bit per hero index.
 */
#include "Classes/GameBLL/PlayerBLL.h"

#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/PlayerModelBLL.h"
#include "Classes/GameBLL/RecordCheck.h"
#include "Classes/GameBLL/Saturate.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace {

// The player record of a freshly loaded store, or null when the database could not be read.
PlayerModel* loadPlayer(PlayerModelBLL*& store) {
    store = PlayerModelBLL::create(GameDatabase::path());
    return store && store->isLoaded() ? store->modelData : nullptr;
}

// One read-change-write of the player record: the database is read once into the shared buffer, the
// record changed there and the buffer written back atomically. `change` returns false to write nothing.
bool changePlayer(const std::function<bool(PlayerModel&)>& change) {
    return GameDatabase::updateSection(
        GameDatabase::path(), kPlayerSection,
        [&](void* bytes) {
            // The change works on a local copy that goes back only when `change` returns true, so
            // a refusal leaves the shared buffer as it was read.
            PlayerModel player;
            std::memcpy(&player, bytes, sizeof player);
            // The same safe form a store's load gives a damaged record.
            const std::string faults = RecordCheck::check(player, 0);
            GameDatabase::reportDamage(PlayerModelBLL::kStoreName, GameDatabase::path(),
                                       faults.empty() ? faults : "record 0: " + faults);
            if (!change(player))
                return false;
            std::memcpy(bytes, &player, sizeof player);
            return true;
        },
        PlayerModelBLL::kStoreName);
}

// Callers must turn back on false, because heroBit shifts by the index without a check and a
// negative shift is undefined.
bool validHeroIndex(int index, const char* message) {
    if (index < 0 || index > 4) {
        engine::logAssert(message);
        return false;
    }
    return true;
}

// Index 0 gives 1 and index 4 gives 16, so the five heroes fit in the low five bits.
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

bool PlayerBLL::addGold(int amount) const {
    return changePlayer([amount](PlayerModel& player) {
        // The sum is made in 64 bits, so 2147483000 + 1000 does not wrap before toInt32 brings it
        // back to the field's type. A negative amount takes gold away.
        player.gold = saturate::toInt32(int64_t{player.gold} + amount);
        return true;
    });
}

bool PlayerBLL::addDia(int amount) const {
    return changePlayer([amount](PlayerModel& player) {
        player.diamonds = saturate::toInt32(int64_t{player.diamonds} + amount);
        return true;
    });
}

bool PlayerBLL::getIsSelectHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::getIsSelectHero index must be from 0 to 4"))
        return false;
    PlayerModelBLL* store;
    const PlayerModel* player = loadPlayer(store);
    return player && (player->pickedHeroes & heroBit(index)) != 0;
}

bool PlayerBLL::setSelectHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::setSelectHero index must be from 0 to 4"))
        return false;
    return changePlayer([index](PlayerModel& player) {
        player.pickedHeroes |= heroBit(index);
        return true;
    });
}

bool PlayerBLL::setUnSelectHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::setUnSelectHero index must be from 0 to 4"))
        return false;
    return changePlayer([index](PlayerModel& player) {
        player.pickedHeroes &= ~heroBit(index);
        return true;
    });
}

std::vector<int> PlayerBLL::getSelectMainHero() const {
    std::vector<int> picked;
    PlayerModelBLL* store;
    if (const PlayerModel* player = loadPlayer(store)) {
        // Goes by index, not by the order of picking: a mask of 5 gives {0, 2}.
        for (int index = 0; index < 5; ++index) {
            if (player->pickedHeroes & heroBit(index))
                picked.push_back(index);
        }
    }
    return picked;
}

bool PlayerBLL::setBuyHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::setBuyHero index must be from 0 to 4"))
        return false;
    return changePlayer([index](PlayerModel& player) {
        player.boughtHeroes |= heroBit(index);
        return true;
    });
}

bool PlayerBLL::getIsBuyHero(int index) const {
    if (!validHeroIndex(index, "PlayerBLL::getIsBuyHero index must be from 0 to 4"))
        return false;
    PlayerModelBLL* store;
    const PlayerModel* player = loadPlayer(store);
    return player && (player->boughtHeroes & heroBit(index)) != 0;
}

PlayerBLL::BuyResult PlayerBLL::buyHero(int index, int price) const {
    if (!validHeroIndex(index, "PlayerBLL::buyHero index must be from 0 to 4"))
        return BuyResult::Failed;
    // A negative price would add diamonds instead of taking them.
    if (price < 0) {
        ENGINE_LOG_WARN("player", "hero %d has the price %d; not sold", index, price);
        return BuyResult::Failed;
    }
    bool tooFew = false;
    const bool saved = changePlayer([&](PlayerModel& player) {
        // With 100 diamonds a price of 100 leaves 0 and sells, while 120 gives -20 and is refused.
        // The 64-bit difference cannot overflow, even if the stored count is negative.
        if (int64_t{player.diamonds} - price < 0) {
            tooFew = true;
            return false;
        }
        player.diamonds -= price;
        // Payment and hero go into the same write, so neither is saved without the other.
        player.boughtHeroes |= heroBit(index);
        return true;
    });
    if (!saved)
        return BuyResult::Failed;
    return tooFew ? BuyResult::TooFew : BuyResult::Bought;
}

int PlayerBLL::getOpenLevelID(bool isBoss) const {
    PlayerModelBLL* store;
    const PlayerModel* player = loadPlayer(store);
    if (!player)
        return 0;
    const int open = isBoss ? player->openBossLevel : player->openLevel;
    // A negative stored value counts as level 0 here and in setOpenLevelID, so both agree on what
    // is open.
    return open < 0 ? 0 : open;
}

bool PlayerBLL::setOpenLevelID(int level, bool isBoss) const {
    return changePlayer([level, isBoss](PlayerModel& player) {
        int32_t& open = isBoss ? player.openBossLevel : player.openLevel;
        // The open level only rises: with 7 stored, 5 and 7 write nothing and 8 is saved.
        if (level <= (open < 0 ? 0 : open))
            return false;  // already open: nothing to write
        open = level;
        return true;
    });
}

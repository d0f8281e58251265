#pragma once

#include <vector>

#include "engine/base/RefCounted.h"

// Rules on the player record: purse, picked and bought heroes, open levels.
//
// Holds nothing: every call opens the game database, reads the record and, for a change, saves it at once
// (one read of the file and one atomic write, done when the call returns). Changes return true when saved
// (or when there was nothing to change) and false, with a log line and the old file kept, when the
// database cannot be read or the write fails. When the database cannot be read, getters give 0 / false /
// an empty list (the failure is logged once). Hero indices are 0..4; any other index is reported through the
// assertion log and the call does nothing.
class PlayerBLL : public engine::RefCounted {
  public:
    // A new object handed to the release pool (retain it to keep it past this frame).
    static PlayerBLL* create();

    [[nodiscard]] int getPlayerGold() const;
    [[nodiscard]] int getPlayerDia() const;
    // Add a signed amount (negative to spend) and save. No bound is applied: callers check the purse
    // before spending.
    bool addGold(int amount) const;
    bool addDia(int amount) const;

    [[nodiscard]] bool getIsSelectHero(int index) const;
    bool setSelectHero(int index) const;
    bool setUnSelectHero(int index) const;
    // Picked hero indices in ascending order.
    [[nodiscard]] std::vector<int> getSelectMainHero() const;

    bool setBuyHero(int index) const;
    [[nodiscard]] bool getIsBuyHero(int index) const;

    enum class BuyResult {
        Bought,  // the price is paid and the hero marked bought, both in one save
        TooFew,  // the stored diamonds do not cover the price; nothing written
        Failed,  // bad index or price, or the database could not be read or written; nothing changed
    };
    // Pays `price` (>= 0) diamonds for hero `index` and sets its bought bit in one read-change-write of the
    // player record: either both change or neither does.
    [[nodiscard]] BuyResult buyHero(int index, int price) const;

    // Highest level id won on the boss map (isBoss) or the normal map; a negative stored value reads as 0.
    [[nodiscard]] int getOpenLevelID(bool isBoss) const;
    // Raises the matching field to `level` only when it is above getOpenLevelID(isBoss), then saves.
    bool setOpenLevelID(int level, bool isBoss) const;

  private:
    PlayerBLL() = default;
};

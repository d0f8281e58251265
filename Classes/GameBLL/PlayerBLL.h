#pragma once

#include <vector>

#include "engine/base/RefCounted.h"

// Rules on the player record: purse, picked and bought heroes, open levels.
//
// Holds nothing: every call opens the game database, reads the record and, for a change, saves it at once.
// When the database cannot be read, getters give 0 / false / an empty list and changes write nothing (the
// store logs the failure once). Hero indices are 0..4; any other index is reported through the assertion
// log and the call does nothing.
class PlayerBLL : public engine::RefCounted {
  public:
    // A new object handed to the release pool (retain it to keep it past this frame).
    static PlayerBLL* create();

    [[nodiscard]] int getPlayerGold() const;
    [[nodiscard]] int getPlayerDia() const;
    // Add a signed amount (negative to spend) and save. No bound is applied: callers check the purse
    // before spending.
    void addGold(int amount) const;
    void addDia(int amount) const;

    [[nodiscard]] bool getIsSelectHero(int index) const;
    void setSelectHero(int index) const;
    void setUnSelectHero(int index) const;
    // Picked hero indices in ascending order.
    [[nodiscard]] std::vector<int> getSelectMainHero() const;

    void setBuyHero(int index) const;
    [[nodiscard]] bool getIsBuyHero(int index) const;

    // Highest level id won on the boss map (isBoss) or the normal map; a negative stored value reads as 0.
    [[nodiscard]] int getOpenLevelID(bool isBoss) const;
    // Raises the matching field to `level` only when it is above getOpenLevelID(isBoss), then saves.
    void setOpenLevelID(int level, bool isBoss) const;

  private:
    PlayerBLL() = default;
};

#pragma once

#include <cstdint>
#include <string>

// A Markdown balance sheet of a game database: whether the first level is winnable by the starting hero, and
// how enemies, the hero and the rewards grow over the fifty levels when the starting hero plays them in
// order. It applies the game's growth, damage and reward rules to the tables; it is an estimate (no
// equipment, no skills, no critical hits, every enemy fought one at a time), not a simulation of the battle.
class BalanceSheet {
  public:
    // `database` is a whole file of kDatabaseSize bytes.
    [[nodiscard]] static std::string render(const uint8_t* database);
};

#pragma once

#include <nlohmann/json.hpp>

// State the automation driver dumps by name, read from the game database on every call.
class GameStateProviders {
  public:
    GameStateProviders() = delete;

    // {"gold", "diamonds", "boughtHeroes", "pickedHeroes" (bit masks of hero indices), "openLevel",
    // "openBossLevel"} through PlayerBLL.
    [[nodiscard]] static nlohmann::json purse();
    // [{"index", "id", "level", "experience"}, ...] for the five hero records; empty when the database
    // cannot be read.
    [[nodiscard]] static nlohmann::json heroes();

    // Registers both with the automation driver's state providers under "purse" and "heroes".
    static void registerAll();
};

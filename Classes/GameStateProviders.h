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

    // The running battle, null without one: {"state" ("ready", "run", "pause", ...), "level", "heroes"
    // [{"slot", "index", "main", "x", "y", "bodyState", "hp", "maxHp", "cooldowns" [4 seconds]}], "enemies"
    // [{"id", "kind", "index" (record), "leaf" (the tree's running leaf, "" between leaves), "x", "y",
    // "bodyState", "hp"}], "bullets", "buttons" (IUIControl's bit set), "timeScale",
    // "zoom" (the map's scale), "mapX" (the camera), "mapMoveWidth", "combo", "battleExp", "battleGold"}.
    [[nodiscard]] static nlohmann::json battle();

    // [{"index", "kind" (equipment id), "name", "level", "wearer" (hero id, 0 for the backpack),
    // "wornOrder"},
    // ...] for every piece of the equipment inventory, in inventory order.
    [[nodiscard]] static nlohmann::json inventory();

    // The daily sign-in on the game's clock: {"date" (today's key, "YYYYMMDD"), "cycleDay" (1..7, the day
    // today's collection pays), "collectedToday"}.
    [[nodiscard]] static nlohmann::json signin();

    // Sound and keys: {"musicMute", "effectMute", "musicLevel", "effectLevel" (0..100), "music" (the path
    // playing, "0" before any), "musicVolume", "effectsVolume" (the audio player's volumes now, 0..1),
    // "keys" {action: [key names by place, as in the controls file]} for the battle actions}.
    [[nodiscard]] static nlohmann::json settings();

    // The skills of the hero on the open skill upgrade screen, else of the first bought hero: {"hero"
    // (index, -1 when none is bought), "screen" (whether the skill screen is open), "skills" [{"id",
    // "level", "damage", "nextDamage" (after one more level), "cost" (gold of the next level)}, ...] for
    // skills A..D}.
    [[nodiscard]] static nlohmann::json skills();

    // Registers them with the automation driver's state providers under "purse", "heroes", "battle",
    // "inventory", "signin", "settings" and "skills".
    static void registerAll();
};

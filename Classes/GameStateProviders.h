#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}  // namespace engine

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

    // What the player sees: {"scene" (the running screen's class: "MainMapScene", "MainMenuScene",
    // "ChooseCharacterLayer", "LoadingScene", "GameLayer" for a battle, "EquipLayer" alone in its scene,
    // else the scene's name; null without a
    // scene), "popups" (the popName() of every pop-up in the scene, bottom to top), "top" (the last of
    // them, null when none is open), "focus" (what focusSource() reports; null when nothing has set it)}.
    [[nodiscard]] static nlohmann::json screen();
    // The same for `scene` (null: no scene).
    [[nodiscard]] static nlohmann::json screenOf(const engine::Node* scene);
    // Where the keyboard focus is, for "screen": set by the focus navigator (name of the focused widget or
    // null); empty until then.
    static std::function<nlohmann::json()>& focusSource();

    // What the next battle plays, from LevelBLL and the player record: {"level" (selected level index),
    // "boss", "trial", "picked" (the stored picks, ascending hero indices), "heroes" (the battle's hero list
    // as LevelBLL holds it)}.
    [[nodiscard]] static nlohmann::json selection();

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
    // "inventory", "signin", "screen", "selection", "settings" and "skills".
    static void registerAll();
};

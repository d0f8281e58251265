#pragma once

#include <optional>
#include <string>

// The one table from keys and controller buttons to the battle's buttons. A bound key or controller
// button acts as if its on-screen button were touched while it is held (down = began, up = ended), so the
// HUD feeds both through the same handlers and a key and a touch can never disagree.
class BattleControls {
  public:
    enum class Action {
        MoveLeft,
        MoveRight,
        Attack,
        Skill1,
        Skill2,
        Skill3,
        Skill4,
        SwitchHero,
        Pause,
    };
    // Controller stick deflection beyond which `leftx` moves (fraction of the half range).
    static constexpr float kStickThreshold = 0.5f;

    // The action of a key by SDL's key name, in any case ("Left", "a", "Space"); none when unbound.
    [[nodiscard]] static std::optional<Action> forKey(const std::string& key);
    // The action of a controller button by SDL's button name ("a", "dpleft", "leftshoulder").
    [[nodiscard]] static std::optional<Action> forControllerButton(const std::string& button);
    // The move of the left stick's x value: left below -threshold, right above it, none in between.
    [[nodiscard]] static std::optional<Action> forStickX(float value);
    // The action's name in docs/controls.md's words ("move left", "skill 1", ...).
    [[nodiscard]] static const char* name(Action action);
};

#pragma once

#include <optional>
#include <string>

// The battle's side of the named actions (GameControls): which on-screen button each action presses.
// Keys, controller buttons and sticks reach the battle only as these actions, and the HUD hands an action
// to the same handler as its on-screen button (down = began, up = ended), so a key and a touch can never
// disagree.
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

    // The battle button of a GameControls action name ("move_left", "skill_1", ...); none for others.
    [[nodiscard]] static std::optional<Action> forAction(const std::string& name);
    // The GameControls action name of a battle button.
    [[nodiscard]] static const char* name(Action action);
};

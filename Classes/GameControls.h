#pragma once

#include <vector>

#include "engine/input/InputBindings.h"

// The game's named actions and their default keys and controller inputs. Keys are given by position
// (scancode), so they sit in the same place on any keyboard layout. The player's controls file
// (<config>/controls.txt) may rebind them; see docs/controls.md.
namespace GameControls {

inline constexpr const char* kMoveLeft = "move_left";
inline constexpr const char* kMoveRight = "move_right";
inline constexpr const char* kAttack = "attack";
inline constexpr const char* kSkill1 = "skill_1";
inline constexpr const char* kSkill2 = "skill_2";
inline constexpr const char* kSkill3 = "skill_3";
inline constexpr const char* kSkill4 = "skill_4";
inline constexpr const char* kSwitchHero = "switch_hero";
inline constexpr const char* kPause = "pause";
// On pop-ups: the main button (resume, revive, next, confirm, buy) and the way back (resume, leave, back,
// cancel).
inline constexpr const char* kConfirm = "confirm";
inline constexpr const char* kBack = "back";
// Menus and pop-ups: the keyboard focus (engine::FocusNavigator) moves with these, and confirm and back
// press the focused button and the way back.
inline constexpr const char* kFocusUp = "focus_up";
inline constexpr const char* kFocusDown = "focus_down";
inline constexpr const char* kFocusLeft = "focus_left";
inline constexpr const char* kFocusRight = "focus_right";
inline constexpr const char* kFocusNext = "focus_next";
inline constexpr const char* kFocusPrevious = "focus_previous";

[[nodiscard]] std::vector<engine::ActionBinding> defaults();

// Gives the defaults to the engine and reads (or, the first time, writes) the player's controls file, and
// starts the keyboard focus on menus and pop-ups.
void install();

}  // namespace GameControls

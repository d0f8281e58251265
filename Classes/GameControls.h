#pragma once

#include <string>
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

// The controls file of this run (<config>/controls.txt); empty without a settings folder.
[[nodiscard]] std::string controlsPath();
// Writes the bindings in force to the controls file. A file that had lines the game could not read is
// kept as controls.txt.bak first, so the player's text is not lost. False (logged) when it cannot be
// written, or the save folder is not usable; the bindings in force stay as they are.
bool save();
// Every action back to its defaults, saved.
bool restoreDefaults();

// The actions of the battle buttons that the settings screen rebinds, in the order it lists them.
[[nodiscard]] const std::vector<std::string>& battleActions();
// The keys (scancodes) of `action` in order: slot 0 is the first key in its bindings, slot 1 the second.
[[nodiscard]] std::vector<int> keySlots(const std::string& action);

struct RebindResult {
    bool changed = false;       // the bindings in force changed
    std::string swappedAction;  // the battle action that held the key and took the old one ("" none)
    int swappedSlot = -1;       // its slot
    std::string refusal;        // why nothing changed when the key was not taken ("" otherwise)
};
// Puts the key `scancode` into key slot `slot` (0 or 1) of the battle action `action`. A key another
// battle action holds is swapped: that action takes the key the slot held (a slot that held none: it
// loses the key, unless that would leave it with no input at all, which is refused). A key in the
// action's other slot swaps the two. Controller bindings stay as they are. Not saved: call save().
RebindResult rebindKey(const std::string& action, int slot, int scancode);

}  // namespace GameControls

#include "Classes/UI/BattleControls.h"

#include <array>
#include <cctype>

namespace {

struct Binding {
    BattleControls::Action action;
    const char* name;
    std::array<const char*, 2> keys;
    const char* controllerButton;
};

// Keys by SDL's names; docs/controls.md shows the same table to players.
constexpr std::array<Binding, 9> kBindings{{
    {BattleControls::Action::MoveLeft, "move left", {"Left", "A"}, "dpleft"},
    {BattleControls::Action::MoveRight, "move right", {"Right", "D"}, "dpright"},
    {BattleControls::Action::Attack, "attack", {"J", "Space"}, "a"},
    {BattleControls::Action::Skill1, "skill 1", {"U", "1"}, "x"},
    {BattleControls::Action::Skill2, "skill 2", {"I", "2"}, "y"},
    {BattleControls::Action::Skill3, "skill 3", {"O", "3"}, "b"},
    {BattleControls::Action::Skill4, "skill 4", {"K", "4"}, "rightshoulder"},
    {BattleControls::Action::SwitchHero, "switch hero", {"Tab", "Q"}, "leftshoulder"},
    {BattleControls::Action::Pause, "pause", {"Escape", "P"}, "start"},
}};

bool sameName(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

}  // namespace

std::optional<BattleControls::Action> BattleControls::forKey(const std::string& key) {
    for (const Binding& binding : kBindings)
        for (const char* bound : binding.keys)
            if (sameName(key, bound))
                return binding.action;
    return std::nullopt;
}

std::optional<BattleControls::Action> BattleControls::forControllerButton(const std::string& button) {
    for (const Binding& binding : kBindings)
        if (sameName(button, binding.controllerButton))
            return binding.action;
    return std::nullopt;
}

std::optional<BattleControls::Action> BattleControls::forStickX(float value) {
    if (value < -kStickThreshold)
        return Action::MoveLeft;
    if (value > kStickThreshold)
        return Action::MoveRight;
    return std::nullopt;
}

const char* BattleControls::name(Action action) {
    for (const Binding& binding : kBindings)
        if (binding.action == action)
            return binding.name;
    return "";
}

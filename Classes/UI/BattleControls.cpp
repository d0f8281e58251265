/*
 * Translates between battle buttons and GameControls action names. Both directions scan the same
 * table, so they cannot drift apart.
 */
#include "Classes/UI/BattleControls.h"

#include <array>
#include <utility>

#include "Classes/GameControls.h"

namespace {

// A new Action needs a row here and a matching array size; without one, neither lookup finds it.
constexpr std::array<std::pair<BattleControls::Action, const char*>, 9> kActions{{
    {BattleControls::Action::MoveLeft, GameControls::kMoveLeft},
    {BattleControls::Action::MoveRight, GameControls::kMoveRight},
    {BattleControls::Action::Attack, GameControls::kAttack},
    {BattleControls::Action::Skill1, GameControls::kSkill1},
    {BattleControls::Action::Skill2, GameControls::kSkill2},
    {BattleControls::Action::Skill3, GameControls::kSkill3},
    {BattleControls::Action::Skill4, GameControls::kSkill4},
    {BattleControls::Action::SwitchHero, GameControls::kSwitchHero},
    {BattleControls::Action::Pause, GameControls::kPause},
}};

}  // namespace

std::optional<BattleControls::Action> BattleControls::forAction(const std::string& name) {
    // The std::string comparison goes by content, not by pointer.
    for (const auto& [action, actionName] : kActions)
        if (name == actionName)
            return action;
    return std::nullopt;
}

const char* BattleControls::name(Action action) {
    for (const auto& [each, actionName] : kActions)
        if (each == action)
            return actionName;
    // Reached only for a value with no row; callers get an empty string, not null.
    return "";
}

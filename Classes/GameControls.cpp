#include "Classes/GameControls.h"

#include <SDL2/SDL_scancode.h>

#include "engine/platform/FileSystem.h"
#include "engine/ui/FocusNavigator.h"

namespace GameControls {

std::vector<engine::ActionBinding> defaults() {
    using engine::InputSource;
    return {
        {kMoveLeft,
         {InputSource::key(SDL_SCANCODE_LEFT), InputSource::key(SDL_SCANCODE_A),
          InputSource::button("dpleft"), InputSource::axis("leftx", -0.5f)},
         "move left (hold)"},
        {kMoveRight,
         {InputSource::key(SDL_SCANCODE_RIGHT), InputSource::key(SDL_SCANCODE_D),
          InputSource::button("dpright"), InputSource::axis("leftx", 0.5f)},
         "move right (hold)"},
        {kAttack,
         {InputSource::key(SDL_SCANCODE_J), InputSource::key(SDL_SCANCODE_SPACE), InputSource::button("a")},
         "attack (hold for combos)"},
        {kSkill1,
         {InputSource::key(SDL_SCANCODE_U), InputSource::key(SDL_SCANCODE_1), InputSource::button("x")},
         "skill 1"},
        {kSkill2,
         {InputSource::key(SDL_SCANCODE_I), InputSource::key(SDL_SCANCODE_2), InputSource::button("y")},
         "skill 2"},
        {kSkill3,
         {InputSource::key(SDL_SCANCODE_O), InputSource::key(SDL_SCANCODE_3), InputSource::button("b")},
         "skill 3"},
        {kSkill4,
         {InputSource::key(SDL_SCANCODE_K), InputSource::key(SDL_SCANCODE_4),
          InputSource::button("rightshoulder")},
         "skill 4"},
        {kSwitchHero,
         {InputSource::key(SDL_SCANCODE_TAB), InputSource::key(SDL_SCANCODE_Q),
          InputSource::button("leftshoulder")},
         "switch hero"},
        {kPause,
         {InputSource::key(SDL_SCANCODE_ESCAPE), InputSource::key(SDL_SCANCODE_P),
          InputSource::button("start")},
         "pause"},
        {kConfirm,
         {InputSource::key(SDL_SCANCODE_RETURN), InputSource::key(SDL_SCANCODE_KP_ENTER),
          InputSource::key(SDL_SCANCODE_SPACE), InputSource::button("a")},
         "menus and pop-ups: press the focused button (the main one while no focus shows)"},
        {kBack,
         {InputSource::key(SDL_SCANCODE_ESCAPE), InputSource::key(SDL_SCANCODE_BACKSPACE),
          InputSource::button("b")},
         "menus and pop-ups: the way back"},
        {kFocusUp,
         {InputSource::key(SDL_SCANCODE_UP), InputSource::button("dpup"), InputSource::axis("lefty", -0.5f)},
         "menus: focus up"},
        {kFocusDown,
         {InputSource::key(SDL_SCANCODE_DOWN), InputSource::button("dpdown"),
          InputSource::axis("lefty", 0.5f)},
         "menus: focus down"},
        {kFocusLeft,
         {InputSource::key(SDL_SCANCODE_LEFT), InputSource::button("dpleft"),
          InputSource::axis("leftx", -0.5f)},
         "menus: focus left"},
        {kFocusRight,
         {InputSource::key(SDL_SCANCODE_RIGHT), InputSource::button("dpright"),
          InputSource::axis("leftx", 0.5f)},
         "menus: focus right"},
        {kFocusNext,
         {InputSource::key(SDL_SCANCODE_TAB), InputSource::button("rightshoulder")},
         "menus: focus on the next button (with Shift: the one before)"},
        {kFocusPrevious, {InputSource::button("leftshoulder")}, "menus: focus on the button before"},
    };
}

void install() {
    engine::InputBindings& bindings = engine::InputBindings::instance();
    bindings.setDefaults(defaults());
    const engine::FileSystem& files = engine::FileSystem::instance();
    const std::string folder = files.configPath();
    // In a save folder that cannot be used (reported once already) the file is read if it is there, but
    // not written.
    const bool writable = folder != files.writablePath() || files.isWritable();
    bindings.loadFile(folder.empty() ? std::string{} : folder + "controls.txt", writable);
    engine::FocusNavigator::instance().install(
        {kFocusUp, kFocusDown, kFocusLeft, kFocusRight, kFocusNext, kFocusPrevious, kConfirm, kBack});
}

}  // namespace GameControls

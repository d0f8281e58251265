#include "Classes/GameControls.h"

#include <SDL2/SDL_scancode.h>

#include "engine/platform/FileSystem.h"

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
          InputSource::button("a")},
         "pop-ups: the main button"},
        {kBack,
         {InputSource::key(SDL_SCANCODE_ESCAPE), InputSource::key(SDL_SCANCODE_BACKSPACE),
          InputSource::button("b")},
         "pop-ups: the way back"},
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
}

}  // namespace GameControls

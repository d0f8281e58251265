#pragma once

namespace engine {
class Armature;
}

// The hit flash of an actor: a sequence on its armature that draws every skin with a tint shader, waits
// 0.1 s of scaled time and draws them with the restore shader again. Each hit starts a sequence of its own;
// earlier ones are not stopped, so the last restore always wins.
//
// The sequence belongs to the armature (the action runner retains it while it runs), so an actor removed
// during a flash frees nothing the flash still uses.
class ActorTint {
  public:
    ActorTint() = delete;

    static constexpr const char* kHeroTint = "shader/herored.fsh";
    static constexpr const char* kEnemyTint = "shader/gold.fsh";
    static constexpr const char* kRestore = "shader/reset.fsh";
    static constexpr float kTintSeconds = 0.1f;

    static void run(engine::Armature* armature, const char* tintShader);
    // Puts the fragment shader on every skin of every bone; false when it cannot be built.
    static bool apply(engine::Armature* armature, const char* shader);
};

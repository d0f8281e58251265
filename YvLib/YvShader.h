#pragma once

#include <string>

namespace engine {
class Armature;
}

// Fragment-shader effects on skeletal armatures (hit flashes and their reset).
class YvShader {
  public:
    YvShader() = delete;

    // Draws every skin of every display of every bone of `armature` with the engine's vertex shader and
    // the fragment shader file `fragmentFile` (a resource name such as "shader/gold.fsh"). A missing file
    // or a shader that does not compile is logged and leaves the skins as they were; a null armature does
    // nothing. Returns whether the shader was applied.
    static bool addShaderArmature(engine::Armature* armature, const std::string& fragmentFile);
};

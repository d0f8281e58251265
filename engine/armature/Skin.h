#pragma once

#include "engine/armature/ArmatureData.h"
#include "engine/scene/Sprite.h"

namespace engine {

// One display of a bone: a sprite of a sprite frame placed with the display's fixed transform in the
// bone's space. A bone shows at most one of its skins at a time. Being a sprite, a skin takes a GL program
// (tint shaders), uniforms and a blend function.
class Skin : public Sprite {
  public:
    // Null only when allocation fails. A frame missing from the sprite-frame cache gives an empty skin
    // (it draws nothing) and a log line.
    static Skin* create(const DisplayData& display);

    [[nodiscard]] const char* kind() const override { return "skin"; }
    [[nodiscard]] const std::string& frameName() const { return frameName_; }

  protected:
    Skin() = default;
    bool init(const DisplayData& display);

  private:
    std::string frameName_;
};

}  // namespace engine

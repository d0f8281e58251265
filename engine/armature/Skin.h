#pragma once

#include "engine/armature/ArmatureData.h"
#include "engine/scene/Node.h"

namespace engine {

// One display of a bone: the picture of a sprite frame placed with the display's fixed transform in the
// bone's space. A bone shows at most one of its skins at a time.
class Skin : public Node {
  public:
    // Null only when allocation fails. A frame missing from the sprite-frame cache gives an empty skin.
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

#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree that the scene runner runs. Its content size is the design size; its position
// places its lower-left corner.
class Scene : public Node {
  public:
    static Scene* create();
    [[nodiscard]] const char* kind() const override { return "scene"; }

  protected:
    Scene();
    bool init();
};

}  // namespace engine

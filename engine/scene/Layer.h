#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen container. Its position places its lower-left corner whatever its anchor point; the
// anchor is only the pivot of scale and rotation, so a layer zooms around a chosen point by moving its
// anchor there and then scaling, without jumping.
class Layer : public Node {
  public:
    static Layer* create();
    [[nodiscard]] const char* kind() const override { return "layer"; }

  protected:
    Layer();
    bool init();
};

}  // namespace engine

#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Node;

// A JSON snapshot of a scene for scripts and bug reports (layout in docs/automation.md):
//   frame   frames run so far
//   scene   the node tree: kind, name, tag, position (in the parent), world (anchor in world space),
//           size, visible, text (labels and text widgets), percentage (progress bars, dials, loading
//           bars), children
//   nodes   the named nodes by name (the first visible one in depth-first order wins, else the first)
//   state   every registered state provider
class SceneDump {
  public:
    // `root` may be null (no running scene): the dump then has a null scene.
    [[nodiscard]] static nlohmann::json capture(const Node* root);
    // One node without its children.
    [[nodiscard]] static nlohmann::json describe(const Node& node);
};

}  // namespace engine

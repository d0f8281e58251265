#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Layout points as fractions of the screen or of a node.

// The visible area's origin + (visible width * rx, visible height * ry), in design points.
[[nodiscard]] engine::Point YvVec2Make(float rx, float ry);

// (content width * rx, content height * ry) of `node`, in the node's own space; (0, 0) for a null node.
[[nodiscard]] engine::Point YvVec2RateMake(const engine::Node* node, float rx, float ry);

#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Renderer;

// Cuts drawing to a rectangle for the nodes recorded between push() and pop(), with the GL scissor test.
// Nested clips intersect. The rectangle is the world-space bounding box of `box` (axis-aligned on screen).
class ScissorClip {
  public:
    // `world` maps the node's space to world (design) points; `box` is in the node's space.
    static void push(Renderer& renderer, const Transform2D& world, Rect box);
    static void pop(Renderer& renderer);
};

}  // namespace engine

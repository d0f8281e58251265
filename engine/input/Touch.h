#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Node;

// One finger (or the mouse, id 0) from the moment it goes down until it is lifted or cancelled.
// Locations are design points: origin bottom-left of the design area, y up (the running scene's world
// space).
class Touch {
  public:
    Touch(int id, Point start) : id_(id), start_(start), previous_(start), location_(start) {}

    [[nodiscard]] int id() const { return id_; }
    [[nodiscard]] Point location() const { return location_; }
    // Location before the last move (the start location until the first move).
    [[nodiscard]] Point previousLocation() const { return previous_; }
    [[nodiscard]] Point startLocation() const { return start_; }
    [[nodiscard]] Point delta() const { return location_ - previous_; }
    // True when the location falls on the node's content rectangle (edges included), through the node's
    // full transform.
    [[nodiscard]] bool isInside(const Node& node) const;

    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_;
    Point start_;
    Point previous_;
    Point location_;
};

}  // namespace engine

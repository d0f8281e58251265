#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Puts the target at a position (parent space, points) at once.
class Place : public InstantAction {
  public:
    static Place* create(Point position);
    [[nodiscard]] Place* clone() const override { return create(position_); }

  protected:
    void perform() override;

  private:
    explicit Place(Point position) : position_(position) {}
    Point position_;
};

}  // namespace engine

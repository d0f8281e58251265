#pragma once

#include "YvLib/SteeringAgent.h"
#include "engine/base/Geometry.h"

// Turns an actor's pending push into this frame's displacement.
//
// Lifetime: owned by the actor it steers; `actor` must outlive it (it is the owner).
class SteeringBehaviors {
  public:
    explicit SteeringBehaviors(SteeringAgent* actor) : actor_(actor) {}

    // Consumes up to pushRate * dtSeconds of the push and returns heading * step, in points (zero when no
    // push is pending). The result is also kept as the last steering force.
    engine::Point calculate(float dtSeconds);

    [[nodiscard]] engine::Point steeringForce() const { return steeringForce_; }

  private:
    SteeringAgent* actor_;
    engine::Point steeringForce_{0.0f, 0.0f};
};

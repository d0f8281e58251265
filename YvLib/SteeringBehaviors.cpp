/*
 * Spends an actor's pending push frame by frame, writing the remaining distance back into the
 * actor.
 */
#include "YvLib/SteeringBehaviors.h"

#include <algorithm>

engine::Point SteeringBehaviors::calculate(float dtSeconds) {
    steeringForce_ = engine::Point{0.0f, 0.0f};
    if (!actor_)
        return steeringForce_;
    float step = 0.0f;
    if (actor_->pushDistance > 0.0f) {
        // The last step is cut to what remains: 3 points left at 200 points per second over 0.1 s
        // give 3, not 20.
        step = std::min(actor_->pushRate * dtSeconds, actor_->pushDistance);
        actor_->pushDistance -= step;
    } else if (actor_->pushDistance < 0.0f) {
        step = actor_->pushRate * dtSeconds;
        actor_->pushDistance -= step;
        if (actor_->pushDistance > 0.0f)
            actor_->pushDistance = 0.0f;
    } else {
        return steeringForce_;
    }
    steeringForce_ = actor_->heading * step;
    return steeringForce_;
}

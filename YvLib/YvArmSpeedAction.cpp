/*
 * Changes an armature's animation speed along a straight line: start measures the line and update
 * sets the point on it for the given fraction.
 */
#include "YvLib/YvArmSpeedAction.h"

#include <cmath>
#include <new>

#include "engine/armature/Armature.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"

YvArmSpeedAction* YvArmSpeedAction::create(float durationSeconds, float targetSpeed) {
    if (!checkDuration("YvArmSpeedAction::create", durationSeconds))
        return nullptr;
    if (!std::isfinite(targetSpeed) || targetSpeed < 0.0f) {
        ENGINE_LOG_ERROR("actions", "YvArmSpeedAction::create: speed %g is not a speed", targetSpeed);
        return nullptr;
    }
    return engine::finishCreate(new (std::nothrow) YvArmSpeedAction(durationSeconds, targetSpeed));
}

void YvArmSpeedAction::start(engine::Node* target) {
    TimedAction::start(target);
    // Set again on each start; on another kind of node it becomes null and update does nothing.
    armature_ = dynamic_cast<engine::Armature*>(target);
    if (!armature_) {
        engine::logAssert("YvArmSpeedAction must run on an armature");
        return;
    }
    // Read here rather than at creation, so the change begins at the current speed: from 1 to 0.5,
    // fraction 0.5 sets 0.75.
    startSpeed_ = armature_->animation().speedScale();
    difference_ = targetSpeed_ - startSpeed_;
}

void YvArmSpeedAction::update(float fraction) {
    if (!armature_ || !target())
        return;
    armature_->animation().setSpeedScale(startSpeed_ + difference_ * fraction);
}

YvArmSpeedAction* YvArmSpeedAction::clone() const {
    return create(duration(), targetSpeed_);
}

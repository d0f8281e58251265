#pragma once

#include "engine/actions/Action.h"

namespace engine {
class Armature;
}

// Eases an armature's playback speed scale from its value at start to a target speed over the duration
// (1 = normal speed). Started on a node that is not an armature it reports through the assertion log and
// leaves the node alone.
class YvArmSpeedAction : public engine::TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration or a negative or non-finite speed.
    static YvArmSpeedAction* create(float durationSeconds, float targetSpeed);

    void start(engine::Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] YvArmSpeedAction* clone() const override;

  private:
    YvArmSpeedAction(float durationSeconds, float targetSpeed)
        : TimedAction(durationSeconds), targetSpeed_(targetSpeed) {}

    float startSpeed_ = 1.0f;
    float targetSpeed_;
    float difference_ = 0.0f;
    engine::Armature* armature_ =
        nullptr;  // the target while it is an armature; not retained (the runner is)
};

#pragma once

#include "engine/actions/Action.h"

namespace engine {
class ProgressTarget;
}

// Moves a progress bar or dial (any node that shows a percentage) from its percentage at start to a goal,
// and optionally counts the remaining seconds down on a text node ("%0.1f": 4.0 ... 0.0), as the skill
// buttons' cooldown dials do.
//
// Lifetime: retains the countdown label while the action exists.
class YvProgressTo : public engine::TimedAction {
  public:
    // `label` may be null. Null (with a log line) for a negative or non-finite duration or percentage.
    static YvProgressTo* create(float durationSeconds, float toPercent, engine::Node* label);
    ~YvProgressTo() override;

    void start(engine::Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] YvProgressTo* clone() const override;
    // Not supported: reports through the assertion log and returns null.
    [[nodiscard]] YvProgressTo* reversed() const override;

  private:
    YvProgressTo(float durationSeconds, float toPercent, engine::Node* label);

    engine::Node* label_;
    float to_;
    float from_ = 0.0f;
    engine::ProgressTarget* bar_ = nullptr;
};

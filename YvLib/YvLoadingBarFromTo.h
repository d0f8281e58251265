#pragma once

#include "engine/actions/Action.h"

namespace engine {
class ProgressTarget;
}

// Moves a loading bar (any node that shows a percentage) from one percentage to another: the bar jumps to
// `from` at start. On a node that shows no percentage it does nothing.
class YvLoadingBarFromTo : public engine::TimedAction {
  public:
    // Percentages 0..100. Null (with a log line) for a negative or non-finite duration or percentage.
    static YvLoadingBarFromTo* create(float durationSeconds, float fromPercent, float toPercent);

    void start(engine::Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] YvLoadingBarFromTo* clone() const override;
    // Not supported: reports through the assertion log and returns null.
    [[nodiscard]] YvLoadingBarFromTo* reversed() const override;

  private:
    YvLoadingBarFromTo(float durationSeconds, float fromPercent, float toPercent)
        : TimedAction(durationSeconds), to_(toPercent), from_(fromPercent) {}

    float to_;
    float from_;
    engine::ProgressTarget* bar_ = nullptr;  // the target seen as a bar; null when it is none
};

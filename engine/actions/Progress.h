#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ProgressTarget;

// Moves the percentage of a node that implements ProgressTarget: from its current value (createTo) or
// from a given value (createFromTo) to a goal. On any other node it logs once at start and does nothing.
class Progress : public TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration or percentage.
    static Progress* createTo(float seconds, float toPercent);
    static Progress* createFromTo(float seconds, float fromPercent, float toPercent);

    void start(Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] Progress* clone() const override;
    // Only the from-to form reverses (goal and start swapped).
    [[nodiscard]] Progress* reversed() const override;

  private:
    Progress(float seconds, bool hasFrom, float from, float to)
        : TimedAction(seconds), hasFrom_(hasFrom), givenFrom_(from), to_(to) {}
    static Progress* make(const char* who, float seconds, bool hasFrom, float from, float to);
    bool hasFrom_;
    float givenFrom_;
    float to_;
    float from_ = 0.0f;
    ProgressTarget* bar_ = nullptr;
};

}  // namespace engine

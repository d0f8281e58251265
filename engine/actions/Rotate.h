#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Turns the target (degrees, positive clockwise). A rotate-to takes the shorter way round (at most 180
// degrees) and ends on the given angle modulo 360; a rotate-by turns by exactly the given amount.
class Rotate : public TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration or angle.
    static Rotate* createTo(float seconds, float degrees);
    static Rotate* createBy(float seconds, float degrees);

    void start(Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] Rotate* clone() const override;
    // Only a rotate-by reverses.
    [[nodiscard]] Rotate* reversed() const override;

  private:
    Rotate(float seconds, float degrees, bool relative)
        : TimedAction(seconds), degrees_(degrees), relative_(relative) {}
    static Rotate* make(const char* who, float seconds, float degrees, bool relative);
    float degrees_;
    bool relative_;
    float from_ = 0.0f;
    float turn_ = 0.0f;
};

}  // namespace engine

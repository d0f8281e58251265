#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

// Runs a timed action with its elapsed fraction reshaped by an easing curve (see Easing.h).
class Ease : public TimedAction {
  public:
    // Retains `inner`. With the curve's default parameter.
    static Ease* create(TimedAction* inner, EaseCurve curve, EaseMode mode);
    // Null (with a log line) for a null inner action, or a rate or period that is not > 0.
    static Ease* create(TimedAction* inner, EaseCurve curve, EaseMode mode, float parameter);
    ~Ease() override;

    void start(Node* target) override;
    void stop() override;
    void update(float fraction) override;
    [[nodiscard]] Ease* clone() const override;
    // The reversed inner action, In and Out swapped.
    [[nodiscard]] Ease* reversed() const override;

  private:
    Ease(TimedAction* inner, EaseCurve curve, EaseMode mode, float parameter);
    TimedAction* inner_;
    EaseCurve curve_;
    EaseMode mode_;
    float parameter_;
};

}  // namespace engine

#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs another action with its time multiplied by a rate (2 twice as fast, 0.5 half speed, 0 frozen).
// The rate can change while it runs. It is done when the inner action is.
class Speed : public Action {
  public:
    // Retains `inner`. Null (with a log line) for a null inner action or a negative or non-finite rate.
    static Speed* create(Action* inner, float rate);
    ~Speed() override;

    void start(Node* target) override;
    void step(float dtSeconds) override;
    void stop() override;
    [[nodiscard]] bool isDone() const override { return inner_->isDone(); }
    [[nodiscard]] Speed* clone() const override;
    [[nodiscard]] Speed* reversed() const override;

    // Negative or non-finite rates are ignored with a log line.
    void setRate(float rate);
    [[nodiscard]] float rate() const { return rate_; }
    [[nodiscard]] Action* inner() const { return inner_; }

  private:
    Speed(Action* inner, float rate);
    Action* inner_;
    float rate_;
    bool innerStarted_ = false;
};

}  // namespace engine

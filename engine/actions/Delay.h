#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Does nothing for a while; used between the steps of a sequence.
class Delay : public TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration.
    static Delay* create(float seconds);
    void update(float) override {}
    [[nodiscard]] Delay* clone() const override { return create(duration()); }
    [[nodiscard]] Delay* reversed() const override { return create(duration()); }

  private:
    explicit Delay(float seconds) : TimedAction(seconds) {}
};

}  // namespace engine

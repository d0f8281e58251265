#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Makes the target blink: it is hidden for the first half of each of `times` equal slices of the
// duration and shown for the second half. When the action stops, the target's visibility is what it was
// at the start.
class Blink : public TimedAction {
  public:
    // Null (with a log line) for a bad duration or fewer than one blink.
    static Blink* create(float seconds, int times);

    void start(Node* target) override;
    void stop() override;
    void update(float fraction) override;
    [[nodiscard]] Blink* clone() const override { return create(duration(), times_); }
    [[nodiscard]] Blink* reversed() const override { return clone(); }

  private:
    Blink(float seconds, int times) : TimedAction(seconds), times_(times) {}
    int times_;
    bool wasVisible_ = true;
};

}  // namespace engine
